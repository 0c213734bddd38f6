// Stand-ins for rules getters that unit and commander creation calls and that
// are not written yet. Each does the least its real counterpart promises for
// a freshly made unit; replace each by the real call when that lands.
#pragma once
#include <cstdint>

int32_t standin_startage(int32_t mnr);                // 20 years
int32_t standin_getmaxhp(int32_t unr);                // the unit's present hit points
void standin_randomname(int32_t owner, char *name, int32_t mode);  // an empty name
void standin_healafflicts(int32_t unr);               // heals nothing
void standin_addafflict(int32_t unr, int32_t loc);    // gives nothing
const char *standin_unitname(int32_t unr);            // "%s the %s" or the type name
// For the strength estimate and squad morale.
int32_t standin_getatt(int32_t unr);                  // the type's attack
int32_t standin_getdef(int32_t unr, int32_t mode);    // the type's defence
int32_t standin_getregen(int32_t unr);                // no regeneration
int32_t standin_getmaxmorale(int32_t unr);            // the type's morale
