// Lasting afflictions of units: wounds, disease and old age give them, and
// healing takes them away one at a time or many at once. Lost eyes and arms
// are counted in the unit's own abilities 602 and 600.
#pragma once
#include <cstdint>

// One affliction of kind 1..4 (below 1: a random kind); the battle-time
// marks apply only during a battle.
void addafflict(int32_t unr, int32_t kind);
// One serious affliction of kind 1..4 (below 1: random; -1 also rules out
// feeble-mindedness).
void addafflict2(int32_t unr, int32_t kind);
int32_t addfx600(int32_t unr);   // 1 when the unit lost an arm
int32_t addfx602(int32_t unr);   // 1 when the unit lost an eye
int32_t regainarm(int32_t unr);  // 1 when a lost arm grew back
int32_t regaineye(int32_t unr);  // 1 when a lost eye grew back
int32_t healafflict(int32_t unr);  // 1 when one affliction was healed
void healafflicts(int32_t unr);    // strong healing of many afflictions at once
void healafflictn(int32_t unr, int32_t n);  // healafflict n times
