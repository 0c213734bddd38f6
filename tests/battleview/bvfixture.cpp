/*
 * Puts the battle view's global state into one known condition, so that a ground test does not
 * depend on what ran before it. flatfield resets heights, boxes, flags and obstacles; fixturefield
 * calls it after making the fixture game, then empties the squares.
 */
#include "tests/battleview/bvfixture.h"

#include <cstring>

#include "battle/battlemap.h"
#include "battle/battlestate.h"
#include "battle/grid.h"
#include "battleview/groundcolors.h"
#include "battleview/heightfield.h"
#include "battleview/massobjects.h"
#include "foundation/files.h"
#include "foundation/heap.h"
#include "foundation/random.h"
#include "tests/support/game/fixturegame.h"

namespace bvtest {

void flatfield(int32_t w, int32_t h, float height) {
  hfw = w, hfh = h;
  for (int32_t x = 0; x < w; x++)
    for (int32_t y = 0; y < h; y++) hfat(x, y) = height;
  allochf();
  updatehfarrays();
  memset(mbgrid, 0, sizeof mbgrid);
  memset(bgflags, 0, sizeof bgflags);
  memset(bgobst, 0, sizeof bgobst);
  // These hold the highest index in use, so -1 means an empty table.
  lastmassbox = -1;
  lastmassobj = -1;
  bg.w = 20, bg.h = 10;
  bgorigin = {0, 0};
  lightsign = 1.0f;
  shadevalid = 0;
  lastcolorundo = -1;
}

std::string readlog() {
  void *p = tryloadmalloc("log.txt");
  if (!p) return "";
  // The copy is made before the buffer is freed.
  std::string s(static_cast<const char *>(p), loadsize);
  myfree(p);
  return s;
}

void fixturefield() {
  makefixturegame();
  flatfield(64, 64, 1.0f);
  for (auto &col : bgsq)
    for (auto &sq : col)
      for (int32_t &u : sq.u) u = -1;
  batland = FIXCAPA;
}

}  // namespace bvtest
