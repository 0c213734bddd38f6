/*
 * Sets up a paused fixture battle, plays one turn's fire effects on it, and swaps nine global
 * ranges for near ones. The effects look for a unit on the battle grid, so the battle has to be
 * laid out first. The range swap also wraps the framedetail hook, and farbattleview undoes both
 * from the saved copies.
 */
#include "tests/screens/battlescreens.h"

#include "battle/battlemap.h"
#include "battle/battlestate.h"
#include "battle/driver.h"
#include "battleview/battlemsgs.h"
#include "battleview/burning.h"
#include "battleview/sqfx.h"
#include "battle/grid.h"
#include "game/records_unit.h"
#include "battleview/massboxcells.h"
#include "battleview/refresh.h"
#include "battleview/worldpatches.h"
#include "gfx/frame.h"
#include "tests/support/battle/plainbattle.h"

void shownbattle() {
  plainbattle(12, 0);
  initbattle(PB_LAND, PB_DEF, PB_ATT, 0, 0, 0);
  lbm("random", 1, 1, 1);
  setupbtl(PB_LAND, PB_DEF, PB_ATT);
  bgvisible = 1;
  battlepaused = 1;
  battlemsg("The registry's battle");
}

// Scans column by column and returns after the first square whose first unit slot is not negative;
// with no such square it does nothing.
void fireturn() {
  for (int32_t x = 0; x < bg.w; x++)
    for (int32_t y = 0; y < bg.h; y++) {
      const int32_t u = bgsq[x][y].u[0];
      if (u < 0) continue;
      unitvisfx(u, 113);
      unitvisfx(u, 175);
      float fx, fy;
      unitpos3d(u, &fx, &fy);
      floatnbr(fx, fy, 12);
      BurnSquare(static_cast<int32_t>(x + bgorigin.x), static_cast<int32_t>(y + bgorigin.y));
      sqblastfx(-5);
      return;
    }
}

namespace {
float *const RANGES[9] = {&worldrange, &worldlod1, &worldlod2,   &worldlod3, &worldlod4,
                          &mbnear,     &mbmid,     &mbbillboard, &mbfar};
// Paired with RANGES by index: worldrange becomes 48, mbfar 30.
const float NEAR[9] = {48, 40, 36, 32, 24, 12, 18, 24, 30};
float farranges[9];
void (*fardetail)(int32_t, int32_t);

void neardistances() {
  for (int32_t i = 0; i < 9; i++) *RANGES[i] = NEAR[i];
}

// The frame applies the graphics level (its view distance stays) and then
// the near ranges again.
void neardetail(int32_t level, int32_t percent) {
  fardetail(level, percent);
  neardistances();
}
}  // namespace

void nearbattleview() {
  // A second call would save the near ranges as the far ones and make fardetail point at
  // neardetail, which would then call itself without end.
  if (framedetail == neardetail) return;
  for (int32_t i = 0; i < 9; i++) farranges[i] = *RANGES[i];
  neardistances();
  fardetail = framedetail;
  framedetail = neardetail;
}

void farbattleview() {
  if (framedetail != neardetail) return;
  framedetail = fardetail;
  for (int32_t i = 0; i < 9; i++) *RANGES[i] = farranges[i];
}
