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
float farranges[9];
}

void nearbattleview() {
  float *r[9] = {&worldrange, &worldlod1, &worldlod2, &worldlod3, &worldlod4, &mbnear, &mbmid, &mbbillboard, &mbfar};
  const float near[9] = {48, 40, 36, 32, 24, 12, 18, 24, 30};
  for (int32_t i = 0; i < 9; i++) farranges[i] = *r[i], *r[i] = near[i];
}

void farbattleview() {
  float *r[9] = {&worldrange, &worldlod1, &worldlod2, &worldlod3, &worldlod4, &mbnear, &mbmid, &mbbillboard, &mbfar};
  if (farranges[0] > 0)
    for (int32_t i = 0; i < 9; i++) *r[i] = farranges[i];
}
