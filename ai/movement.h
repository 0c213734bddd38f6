// The computer players' army moves that are no attacks: towards the front,
// towards the targets of the diplomacy phase, towards free troops, to
// thrones, at random inside the own land, and patrols at home.
#pragma once
#include <cstdint>

// A province next to a reachable hostile one, by a random walk over knr's
// provinces at most depth steps deep; -1 none.
int32_t findfront(int32_t knr, int32_t lnr, int32_t depth, int32_t flags);
// A province reached by a random walk over provinces of lnr's countryside owner.
int32_t randwalk(int32_t lnr, int32_t depth, int32_t flags);
// The farthest province on the way to the target that the commander reaches
// this month; 0 none.
int32_t pathstep(int32_t cnr, int32_t target);
// 1 when a move order towards the target was given with this good.
int32_t movetoward(int32_t cnr, int32_t target, int32_t good);
// Living units of the countryside owner in the province, outside squads, no commanders.
int32_t nbrfreelandunits(int32_t lnr);
// Searches findfront made since the last reset, and the most one search made.
int32_t findfrontcalls();
int32_t findfrontmostcalls();

void ai_movetofront(int32_t knr);
void ai_randmove(int32_t knr);
void ai_movetoarmies(int32_t knr);
void ai_magnet(int32_t knr, int32_t lnr, int32_t divisor);
void ai_patrol(int32_t knr);
void ai_move2thrones(int32_t knr);
