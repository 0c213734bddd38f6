// Whether a commander's army can reach a province this month, by land, by
// water or by boat, leaving behind the units that cannot come along.
#pragma once
#include <cstdint>

// The question of the drop dialogs: "This army is immobile" and the like;
// canremove 0 for a named mercenary, who may only stay put. Answers 1
// remove the unable units, 2 stay put. The turn screens register it; unset,
// the first choice offered is taken.
extern int32_t (*mapmove_dialog)(const char *line, int32_t canremove);

// 1 reachable, 0 not; interactive 0 takes the dialogs' first choice silently.
int32_t mapmove(int32_t cnr, int32_t target, int32_t interactive);
// Units of his squads in his province that have no map move leave their squads.
void dropimmobile(int32_t cnr);
// 1 when an army can sail between the two coastal provinces.
int32_t boatmove(int32_t nation, int32_t from, int32_t to);
// 1 when to borders lnr, or borders a sea province reached from lnr across
// at most saildist - depth further sea provinces.
int32_t boatpath(int32_t lnr, int32_t depth, int32_t to);
// The province whose map centre is nearest to (x, y), -1 none.
int32_t nearestland(int32_t x, int32_t y);
