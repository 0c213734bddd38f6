// Pretender gods: which chassis a nation may take, the god's commander, the
// design points of its orvane and scales, the nation's least scales and the
// texts of the orvane and blessing effects.
#pragma once
#include <cstdint>

// Design modes: an ordinary pretender, the pretender of a team, a disciple.
enum { DM_ORDINARY = 0, DM_TEAMGOD = 1, DM_DISCIPLE = 2 };
enum { GODSTATES = 3 };

// Monster attributes of a chassis.
enum {
  MA_STARTORV = 242,   // start orvane strength; below 3 a disciple's rank
  MA_PATHCOST = 243,   // price of a new magic path
  MA_OTHERSHAPE = 193,
  MA_LINKED1 = 194,
  MA_LINKED2 = 195,
  MA_GODCLASS = 426,
};
enum { DISCIPLERANK = 3 };  // rank from which a chassis leads a team

// 1 when nation n may take chassis m as a god in the design mode.
int32_t godallowed(int32_t n, int32_t m, int32_t mode);
// A chassis drawn among all monster types until godallowed; stops after 500000 draws.
int32_t randomgodtype(int32_t n, int32_t mode);
// "create god unit": a commander of chassis m (or of its weaker other shape)
// for kingdom k; *pathcost gets the price of a new path. The commander's number.
int32_t cgu(int32_t k, int32_t m, int32_t *pathcost);
// Design points of the god's orvane strength above base and of k's scales.
int32_t godcost(int32_t k, int32_t c, int32_t base);
// "fix start dominion scales": raises k's scales to its nation's least values; 1.
int32_t fsds(int32_t k);
// The effects of k's scales as a text; the number of effects.
int32_t orvaneeffects(int32_t k, char *text, int32_t size);
// The blessing of k's team's pretender as a text.
void blesseffects(int32_t k, char *text, int32_t size);
const char *prisonname(int32_t state);
