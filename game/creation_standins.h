// Stand-ins for rules getters that unit and commander creation calls and that
// are not written yet. Each does the least its real counterpart promises for
// a freshly made unit; replace each by the real call when that lands.
#pragma once
#include <cstdint>

void standin_randomname(int32_t owner, char *name, int32_t mode);  // an empty name
void standin_healafflicts(int32_t unr);               // heals nothing
void standin_addafflict(int32_t unr, int32_t loc);    // gives nothing
const char *standin_unitname(int32_t unr);            // "%s the %s" or the type name
