// Squad operations and helpers that no rule calls.
#pragma once
#include <cstdint>

int32_t squadempty(int32_t snr);    // 1 when no living unit has the squad
void setsquadacted(int32_t snr);    // its living units have acted this tick
int32_t squadmaxcnt(int32_t snr);   // largest per-battle counter of its living units
void clearsquadcnt(int32_t snr);    // their per-battle counters to 0
int32_t randomdrift(int32_t n);     // n draws of -1, 0 or +1 added
// wanted 0 or more: lnr is it; else lnr is a province of the map.
int32_t landmatch(int32_t lnr, int32_t ignored, int32_t wanted);
