// Stand-ins for rules getters that unit and commander creation calls and that
// are not written yet. Each does the least its real counterpart promises for
// a freshly made unit; replace each by the real call when that lands.
#pragma once
#include <cstdint>

void standin_healafflicts(int32_t unr);               // heals nothing
void standin_addafflict(int32_t unr, int32_t loc);    // gives nothing
