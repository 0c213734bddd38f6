// A forest battle and a plain battle in the window at 1024 x 768: the same
// fixture armies on the field of each terrain, against their stored
// pictures, the forest's ground brown where the plain's is green, and trees
// closing round the forest's field.
#include <cstdint>
#include <cstdio>
#include <string>

#include "battle/battlemap.h"
#include "battle/battlestate.h"
#include "battle/driver.h"
#include "battleview/battlemsgs.h"
#include "battleview/refresh.h"
#include "battleview/screens/battleview.h"
#include "game/records_land.h"
#include "gfx/frame.h"
#include "startup/spritelabels.h"
#include "tests/screens/screenfixture.h"
#include "tests/support/battle/plainbattle.h"
#include "tests/support/display/picture.h"
#include "tests/support/display/uiscript.h"
#include "tests/support/display/vdisplay.h"

namespace {

// The fixture battle laid on the field of the terrain and shown paused.
void terrainbattle(uint32_t terrain) {
  plainbattle(12, 0);
  landgeorec &g = landgeo[PB_LAND];
  g.terrain = terrain;
  // The ground, rock and fog of the terrain, as a map's province has them.
  g.groundcol[0] = g.rockcol[0] = g.fogcol[0] = 0xffff;
  snprintf(g.skybox, sizeof g.skybox, "skybox1.tga");
  initbattle(PB_LAND, PB_DEF, PB_ATT, 0, 0, 0);
  lbm("random", 1, 1, 1);
  setupbtl(PB_LAND, PB_DEF, PB_ATT);
  battle_hooks.showstart();
  bgvisible = 1;
  battlepaused = 1;
  battlemsg("The terrain's battle");
}

// A frame of the shown battle once its camera stands.
vframe battleframe(uint32_t terrain, const char *name) {
  vframe got;
  uiscript s;
  s.name = name;
  s.shots = false;
  uistep look = uicheck("The terrain's battle", [&] {
    captureframe();
    got = lastframe;
    savescreen(name);
  });
  look.frames = 4;
  s.steps = {look, uikey("", 'p')};
  // Shown as the battle driver shows a frame: the field placed, then the view.
  const auto show = [terrain] { terrainbattle(terrain), bgshow(), bgvisible = 0, battle_hooks.showend(); };
  EXPECT_EQ(uirun(s, show), "") << name;
  return got;
}

struct band {
  double r = 0, g = 0, b = 0;
  int32_t n = 0;
};

// The mean colour of the rows y0 .. y1 - 1 of the frame (0 is the top).
band meanof(const vframe &f, int32_t y0, int32_t y1) {
  band m;
  for (int32_t y = y0; y < y1 && y < f.h; y++)
    for (int32_t x = 0; x < f.w; x++) {
      const uint8_t *p = &f.rgba[4 * (static_cast<size_t>(f.h - 1 - y) * f.w + x)];
      m.r += p[0], m.g += p[1], m.b += p[2], m.n++;
    }
  if (m.n) m.r /= m.n, m.g /= m.n, m.b /= m.n;
  return m;
}

// Pixels of the rows y0 .. y1 - 1 in the bright yellow green of the trees'
// leaves, which neither ground shows.
int32_t leafpixels(const vframe &f, int32_t y0, int32_t y1) {
  int32_t n = 0;
  for (int32_t y = y0; y < y1 && y < f.h; y++)
    for (int32_t x = 0; x < f.w; x++) {
      const uint8_t *p = &f.rgba[4 * (static_cast<size_t>(f.h - 1 - y) * f.w + x)];
      n += p[1] > 140 && p[0] > 100 && p[2] < 110;
    }
  return n;
}

using ForestBattle = ScreenTest;

TEST_F(ForestBattle, AForestLooksLikeAForestAndAPlainLikeAPlain) {
  ASSERT_EQ(windowsize(1024, 768), "");
  spritelabels();
  registerbattleviewscreens();
  const vframe plain = battleframe(0, "battle_plain");
  const vframe forest = battleframe(TER_FOREST, "battle_forest");
  ASSERT_EQ(plain.w, 1024);
  ASSERT_EQ(forest.w, 1024);
  EXPECT_EQ(matchpicture(plain, storedpictures() + "/battle_plain.tga"), "");
  EXPECT_EQ(matchpicture(forest, storedpictures() + "/battle_forest.tga"), "");
  // The ground the armies stand on, the lower half of the view: grass on
  // the plain, brown leaf litter in the forest.
  const band p = meanof(plain, 384, 768), f = meanof(forest, 384, 768);
  EXPECT_GT(p.g, 1.3 * p.r) << "the plain's ground is green";
  EXPECT_GT(f.r, f.g) << "the forest's ground is brown";
  // The upper half beyond the armies: the forest's trees close round the
  // field, the plain has a tree here and there.
  const int32_t band = 1024 * (384 - 120);
  EXPECT_GT(leafpixels(forest, 120, 384), band / 10);
  EXPECT_LT(leafpixels(plain, 120, 384), band / 20);
}

}  // namespace
