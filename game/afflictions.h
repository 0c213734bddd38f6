// Lasting afflictions of units and their healing.
#pragma once
#include <cstdint>

int32_t addfx602(int32_t unr);   // loses an eye; 1 when it did
int32_t regaineye(int32_t unr);
int32_t addfx600(int32_t unr);   // loses an arm; 1 when it did
int32_t regainarm(int32_t unr);
void addafflict(int32_t unr, int32_t kind);
void addafflict2(int32_t unr, int32_t kind);
int32_t healafflict(int32_t unr);  // 1 when one was healed
void healafflicts(int32_t unr);
void healafflictn(int32_t unr, int32_t n);
