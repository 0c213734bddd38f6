// The rules fixture of the game tests, built into these tests too.
#include "tests/game/rulesfixture.cpp"
#include "tests/game/unitfixture.cpp"

#include "tests/battle/battlefixture.h"
#include "battle/battlestate.h"
#include "battle/grid.h"
#include "foundation/random.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "gamedata/monsters.h"

void battlegame(int32_t w, int32_t h) {
  emptygame(4);
  for (int32_t t : {T_MAN, T_GIANT, T_SPRITE, T_IMP, T_GHOST}) {
    maketype(t, "Test Soldier", 10);
    mondata[t].ap = 12;
    mondata[t].str = 10;
    mondata[t].att = 10;
    mondata[t].def = 10;
    mondata[t].mor = 10;
  }
  mondata[T_GIANT].size = 6;
  mondata[T_SPRITE].size = 0;
  mondata[T_IMP].size = 1;
  mondata[T_GHOST].flags = MF_ETHEREAL;
  batland = BLAND;
  rightplayer = DEF;
  leftplayer = ATT;
  battleturn = 0;
  routedside = -1;
  boxcachesq = -1;
  bg.w = (int16_t)w;
  bg.h = (int16_t)h;
  // Both columns lie equally far from their edges: a width of 60 gives 14 and 46.
  bgleftcol = w / 5 + 2;
  bgrightcol = w - (w / 5 + 2);
  // The whole array is cleared, not just w x h, so a small field inherits nothing from a larger
  // one before it.
  for (int32_t x = 0; x < BGMAXW; x++)
    for (int32_t y = 0; y < BGMAXH; y++) {
      bgobst[x][y] = 0;
      for (int32_t &s : bgsq[x][y].u) s = -1;
    }
  // Tests that do not seed for themselves still get the same draws each run.
  seedrandom(777);
}

int32_t fieldunit(int32_t mnr, int32_t owner, int32_t x, int32_t y) {
  int32_t u = placeunit(mnr, owner, BLAND, 10);
  unit[u].ap = 12;
  // With a negative x the unit belongs to the province but stands on no square.
  if (x >= 0) deploy(u, x, y);
  return u;
}

int32_t fieldcom(int32_t mnr, int32_t owner, int32_t x, int32_t y) {
  int32_t c = placecom(mnr, owner, BLAND);
  int32_t u = com[c].unr;
  setunithp(u, 10);
  unit[u].ap = 12;
  if (x >= 0) deploy(u, x, y);
  return c;
}

// The three parts are digits of one number, randpos the lowest, so a move of randpos from 5 to 8
// alone gives a difference of 3.
int64_t randposition() { return ((int64_t)((uint32_t)randmix / 4113) * 31 + randshift) * RANDTABSIZE + randpos; }

int32_t draws(uint32_t seed, int32_t (*fn)()) {
  seedrandom(seed);
  int64_t a = randposition();
  fn();
  return (int32_t)(randposition() - a);
}
