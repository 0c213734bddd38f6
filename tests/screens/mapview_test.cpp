// The map picture in tiles on the map background, and every province's
// overlay on the frame's GUI areas.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/strings.h"
#include "game/dialogs.h"
#include "game/files_master.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_income.h"
#include "game/rules_links.h"
#include "game/runpaths.h"
#include "game/landunits.h"
#include "gfx/frame.h"
#include "gui/guiareas.h"
#include "gui/guidata.h"
#include "turn/playturn.h"
#include "turn/screens/provview.h"
#include "tests/screens/mapscreens.h"
#include "tests/support/display/vdisplay.h"
#include "tests/support/game/fixturegame.h"
#include "worldmap/bigmap.h"
#include "worldmap/mapfile.h"
#include "worldmap/screens/mapview.h"
#include "worldmap/screens/flags.h"
#include "worldmap/screens/overlay.h"
#include "worldmap/screens/provmark.h"

namespace mapview_test {

using MapView = MapWindowTest;

// The window pixel under a virtual point, as 0..255 channels.
void shown(float vx, float vy, uint8_t out[3]) {
  const int32_t x = static_cast<int32_t>(vx * lastframe.w / vscrw), y = static_cast<int32_t>(vy * lastframe.h / vscrh);
  for (int32_t c = 0; c < 3; c++) out[c] = lastframe.at(x, y, c);
}

int32_t differs(const uint8_t a[3], const uint8_t b[3]) {
  int32_t d = 0;
  for (int32_t c = 0; c < 3; c++) d = std::max(d, std::abs(a[c] - b[c]));
  return d;
}

TEST_F(MapView, ShippedMapShowsItsPictureAtTheProvinceCentres) {
  smallmap();
  ASSERT_GT(maptexw, 0);
  const int32_t w = bigmap.w;
  for (float zoom : {0.5f, 1.0f, 2.0f}) {
    mapzoom = zoom;
    mapcamx = w / 2.0f, mapcamy = bigmap.h / 2.0f;
    setmapview(0, 0, static_cast<float>(vscrw), static_cast<float>(vscrh));
    cleargui();
    drawframe(0, BG_MAP);
    int32_t sampled = 0, matched = 0;
    for (int32_t p = 1; p <= landcount; p++) {
      // Beside the marker, at a point that is the same picture pixel at every zoom.
      const int32_t px = landgeo[p].x + 6, py = landgeo[p].y;
      const float sx = L2Sx(p) + 6 * zoom, sy = L2Sy(p);
      if (sx < 2 || sy < 2 || sx > vscrw - 2 || sy > vscrh - 2) continue;
      const uint8_t *want = bigmap.pix + (static_cast<size_t>(py) * w + px) * 4;
      uint8_t got[3];
      shown(sx, sy, got);
      sampled++;
      matched += differs(got, want) <= 40;
    }
    EXPECT_GE(sampled, 5) << zoom;
    EXPECT_GE(matched * 10, sampled * 8) << "zoom " << zoom << ": " << matched << " of " << sampled;
  }
}

TEST_F(MapView, TilesTransparencyAndWraparound) {
  fixturemap();
  testpicture("tiles.tga", 600, 400);
  CreateMapTextures("", "tiles.tga");
  EXPECT_EQ(maptexw, 600);
  EXPECT_EQ(lasttilew, 88);
  EXPECT_EQ(lasttileh, 400);
  EXPECT_NE(maptex[0][0][8], 0u);
  EXPECT_NE(maptex[1][0][0], 0u);
  EXPECT_EQ(maptex[2][0][0], 0u);
  EXPECT_EQ(maptex[0][1][0], 0u);
  EXPECT_EQ(maptransparent, 0);
  EXPECT_EQ(mapcoversscreen(300, 200, 2), 1);
  EXPECT_EQ(mapcoversscreen(300, 200, 1), 0);

  // East-west wraparound: left of the left edge shows the right edge.
  mapzoom = 1;
  mapcamx = 0, mapcamy = 210;
  gameinfo.wrapmap = 1;
  cleargui();
  drawframe(0, BG_MAP);
  uint8_t want[3], got[3];
  picturecolour(600, 590, 210, want);
  shown(vscrw / 2.0f - 10, vscrh / 2.0f, got);
  EXPECT_LE(differs(got, want), 12) << int(got[0]) << " " << int(got[1]) << " " << int(got[2]);
  picturecolour(600, 10, 210, want);
  shown(vscrw / 2.0f + 10, vscrh / 2.0f, got);
  EXPECT_LE(differs(got, want), 12);
  gameinfo.wrapmap = 0;

  testpicture("seethrough.tga", 600, 400, 550, 300, 200);
  CreateMapTextures("", "seethrough.tga");
  EXPECT_EQ(maptransparent, 1);
  EXPECT_EQ(mapcoversscreen(300, 200, 2), 0);
  // Loaded once: asking again neither reloads nor resets the zoom.
  mapzoom = 3;
  CreateMapTextures("", "seethrough.tga");
  EXPECT_EQ(LoadBigMap("", "seethrough.tga"), 0);
  EXPECT_FLOAT_EQ(mapzoom, 3);
}

std::string told;
int32_t tellings;
int32_t tell(const char *text) {
  told = text;
  tellings++;
  return 1;
}

TEST_F(MapView, AMissingPictureIsToldOnceAndTheMapStaysEmpty) {
  fixturemap();
  auto keep = dialog_hooks.msgbox;
  dialog_hooks.msgbox = tell;
  tellings = 0;
  mystrcpy(localmappath, ".", PATHSIZE);
  CreateMapTextures("", "nosuch.tga");
  EXPECT_EQ(tellings, 1);
  EXPECT_NE(told.find("Can't find map image: nosuch.tga"), std::string::npos) << told;
  EXPECT_EQ(maptexw, 0);
  for (int32_t i = 0; i < 3; i++) {
    cleargui();
    drawframe(0, BG_MAP);
  }
  EXPECT_EQ(tellings, 1);
  EXPECT_EQ(mapcoversscreen(250, 200, 4), 0);
  dialog_hooks.msgbox = keep;
}

struct at {
  float x, y;
};

bool hasarea(int32_t file, int32_t nr, at p) {
  for (const guiarea *g : areasof(file, nr))
    if (std::fabs(g->x - p.x) < 0.01f && std::fabs(g->y - p.y) < 0.01f) return true;
  return false;
}

TEST_F(MapView, OverlayOfTheFixtureGame) {
  fixturemap();
  const float s = 36, f = MAPFLAG * s;  // zoom 1
  cleargui();
  for (int32_t p = 1; p <= landcount; p++) drawlandsymbols(FIXA, p, OVERLAY_GAME, 0);
  // The owner's flag; a siege shows the fort's holder at the centre and the besieger up left.
  const float ax = L2Sx(FIXCAPA), ay = L2Sy(FIXCAPA);
  EXPECT_TRUE(hasarea(8, land[FIXCAPA].owner + 1, {ax - f / 2, ay + 0.05f * s}));
  const float bx = L2Sx(FIXBESIEGED), by = L2Sy(FIXBESIEGED);
  EXPECT_TRUE(hasarea(8, FIXA + 1, {bx - f / 2, by + 0.05f * s}));
  EXPECT_TRUE(hasarea(8, FIXC + 1, {bx - f / 2 - 0.25f * s, by - 0.1f * s}));

  // Foreign sway of 5 without the income box: three pairs, the last one short.
  const int32_t p = 3;
  land[p].orvane = 5;
  land[p].orvowner = FIXC;
  mapfilter = 0x7ff & ~MF_INCOMEBOX;
  cleargui();
  drawlandsymbols(FIXA, p, OVERLAY_GAME, 0);
  EXPECT_EQ(areasof(27, 191).size(), 5u);
  EXPECT_EQ(areasof(27, 194).size(), 0u);

  // Base income 300 gives 10 income icons, not 12.
  land[p].orvane = 0;
  land[p].population = 0;
  land[p].baseinc = 300;
  ASSERT_EQ(gbi(p), 300);
  mapfilter = 0x7ff;
  cleargui();
  drawlandsymbols(FIXA, p, OVERLAY_GAME, 0);
  EXPECT_EQ(areasof(27, 224).size(), 10u);

  // Three commanders moving to one target and a sneak: one arrow each pass.
  const int32_t from = 12, target = 13;
  const int32_t extra = FIXFREECOM1;  // a fourth commander of A
  const int32_t eu = ++highestunit;
  clearunit(eu);
  setunitmnr(eu, FIXLEADERTYPE);
  unit[eu].owner = FIXA;
  setunitlnr(eu, from);
  setunithp(eu, 10);
  clearcom(extra);
  setcomunr(extra, eu);
  unit[eu].cnr = extra;
  int32_t movers = 0;
  for (int32_t c = 0; c <= highestcom && movers < 4; c++) {
    const int32_t u = com[c].unr;
    if (u < 0 || unit[u].owner != FIXA || unit[u].hp <= 0) continue;
    setunitlnr(u, from);
    com[c].host_order = movers == 3 ? 2 : 1;
    com[c]._a1 = target;
    movers++;
  }
  ASSERT_EQ(movers, 4) << "the fixture's nation A has four commanders";
  armysizecache[from].coms = 4;
  cleargui();
  drawlandsymbols(FIXA, from, OVERLAY_GAME, 0);
  EXPECT_EQ(areasof(28).size(), 2u);
  EXPECT_EQ(areasof(28, 15).size(), 1u);
  EXPECT_EQ(areasof(28, 28).size(), 1u);

  // A damaged scouting type draws no army icons, and the frame goes on.
  armysizecache[from] = {0, 40, 9000, 40, -1, 0};
  cleargui();
  drawlandsymbols(FIXA, from, OVERLAY_GAME, 0);
  EXPECT_EQ(areasof(33).size(), 0u);
  armysizecache[from] = {0, 40, FIXTROOPTYPE, 30, FIXLEADERTYPE, 10};
  cleargui();
  drawlandsymbols(FIXA, from, OVERLAY_GAME, 0);
  EXPECT_EQ(areasof(33).size(), 8u);  // 40 / 5 icons
}

TEST_F(MapView, EditorIconsFollowTheFourSwitches) {
  fixturemap();
  const int32_t p = 7;
  landgeo[p].terrain = TER_FOREST | TER_MOUNTAIN | TER_THRONE | TER_START | TER_MANYSITES;
  struct row {
    int32_t terrain, throne, start, many;
    size_t icons;
  } rows[] = {{0, 1, 1, 0, 2}, {1, 1, 1, 0, 4}, {0, 0, 0, 0, 0}, {1, 1, 1, 1, 5}, {0, 0, 0, 1, 1}};
  for (const row &r : rows) {
    markterrain = r.terrain, markthrone = r.throne, markstart = r.start, markmanysites = r.many;
    cleargui();
    drawlandsymbols(0, p, OVERLAY_EDITOR, 0);
    EXPECT_EQ(areasof(27).size(), r.icons) << r.terrain << r.throne << r.start << r.many;
    EXPECT_EQ(areasof(8, 0).size(), 1u);
  }
  markterrain = 0, markthrone = 1, markstart = 1, markmanysites = 0;
}

TEST_F(MapView, TheSmallMapWithItsOverlay) {
  smallmap();
  for (int32_t p = 1; p <= landcount; p++) {
    land[p].owner = land[p].fortowner = static_cast<int16_t>(p % 3 == 0 ? FIXA : p % 3 == 1 ? FIXB : 0);
    armysizecache[p] = {0, p % 4 ? 0 : 25, FIXTROOPTYPE, 25, -1, 0};
  }
  mapcamx = bigmap.w / 2.0f, mapcamy = bigmap.h / 2.0f;
  mapzoom = 1;
  // The frame before the one that leaves is kept.
  everyframe([](int32_t n) {
    if (n == 3) savescreen("mapview"), matchesstored("mapview"), typekey(27);
  });
  EXPECT_EQ(mapframe(FIXA), 4);
  uint8_t centre[3];
  shown(vscrw / 2.0f, vscrh / 2.0f, centre);
  EXPECT_GT(centre[0] + centre[1] + centre[2], 60);
}

// The province view of the province nearest the centre of the mid-size map,
// A's god and army in it, every province held by one of the three nations,
// at the zoom a new game starts with: the painted map around the panels.
TEST_F(MapView, TheProvinceViewOnTheMidsizeMap) {
  const int32_t centre = midsizegame();
  mapzoom = autozoom;
  makeflags();
  // A clock that moves only with the frames, so that the fades and the
  // scrolling stand at the same point in every run.
  fakeclock_on();
  everyframe([](int32_t n) {
    fakeclock_add(20);
    if (n == 5) savescreen("provview_midsize"), matchesstored("provview_midsize"), quitflag = 1;
  });
  quitflag = 0;
  viewland(centre, FIXA, 0, "g", FIXTURETURN, FIXTUREGAMENBR, 0, 0, FIXTUREKEY);
  quitflag = 0;
  fakeclock_off();
}

// The province view at the mid-size map's edges and corners: the picture
// under the whole view, the viewed province marked by a line along its own
// borders, its flag on in every frame, and no flag over another province's
// centre.
TEST_F(MapView, TheProvinceViewMarksItsProvinceAndKeepsTheMapUnderTheView) {
  shippedmap("midsize.map");
  for (int32_t p = 1; p <= landcount; p++) land[p].owner = land[p].fortowner = static_cast<int16_t>(p % 2 ? FIXA : FIXB);
  // The westmost, eastmost, northmost and southmost provinces.
  int32_t edge[4] = {1, 1, 1, 1};
  for (int32_t p = 1; p <= landcount; p++) {
    if (landgeo[p].x < landgeo[edge[0]].x) edge[0] = p;
    if (landgeo[p].x > landgeo[edge[1]].x) edge[1] = p;
    if (landgeo[p].y < landgeo[edge[2]].y) edge[2] = p;
    if (landgeo[p].y > landgeo[edge[3]].y) edge[3] = p;
  }
  struct seen {
    int32_t frames = 0, flagged = 0, blinking = 0, marked = 0, covered = 0;
    std::string covers;
  };
  for (int32_t view : edge) {
    SCOPED_TRACE("province " + std::to_string(view));
    for (int32_t u = 0; u <= highestunit; u++)
      if (unit[u].lnr == FIXCAPA || unit[u].lnr == edge[0] || unit[u].lnr == edge[1] || unit[u].lnr == edge[2] ||
          unit[u].lnr == edge[3])
        setunitlnr(u, view);
    mapzoom = autozoom;
    static seen at;
    at = seen{};
    static int32_t viewed;
    viewed = view;
    everyframe([](int32_t n) {
      at.frames++;
      const float z = mapzoom, s = std::fmax(36 * z, 10.0f), f = MAPFLAG * s;
      // The picture's edges lie on or beyond the screen's.
      const float left = (0 - mapcamx) * z + mapscreenw / 2.0f, right = left + bigmap.w * z;
      const float top = mapviewy + mapviewh / 2.0f + mapcamy * z, bottom = top - bigmap.h * z;
      at.covered += left <= 0.5f && right >= mapscreenw - 0.5f && bottom <= 0.5f && top >= mapscreenh - 0.5f;
      float mx, my, mw, mh;
      at.marked += markedprovince(&mx, &my, &mw, &mh) == viewed && mx <= landgeo[viewed].x &&
                   mx + mw >= landgeo[viewed].x && my <= landgeo[viewed].y && my + mh >= landgeo[viewed].y;
      const float vx = L2Sx(viewed), vy = L2Sy(viewed);
      for (const guiarea *g : areasof(8)) {
        if (std::fabs(g->x - (vx - f / 2)) < 0.01f && std::fabs(g->y - (vy + 0.05f * s)) < 0.01f) at.flagged++;
        if (g->type == GA_BLINK) at.blinking++;
        // No flag over another province's centre.
        for (int32_t p = 1; p <= landcount; p++) {
          const float px = L2Sx(p), py = L2Sy(p);
          const float fx = g->x + f / 2, fy = g->y - 0.05f * s;  // the flag's own province centre
          if (std::fabs(px - fx) < 0.5f && std::fabs(py - fy) < 0.5f) continue;
          if (px > g->x && px < g->x + g->w && py > g->y && py < g->y + g->h && at.covers.empty())
            at.covers = "a flag at " + std::to_string(g->x) + "," + std::to_string(g->y) + " covers province " +
                        std::to_string(p);
        }
      }
      if (n == 4) quitflag = 1;
    });
    quitflag = 0;
    viewland(view, FIXA, 0, "g", FIXTURETURN, FIXTUREGAMENBR, 0, 0, FIXTUREKEY);
    quitflag = 0;
    ASSERT_GE(at.frames, 4);
    EXPECT_EQ(at.covered, at.frames) << "the void beyond the map shows";
    EXPECT_EQ(at.marked, at.frames);
    EXPECT_EQ(at.flagged, at.frames) << "the viewed province's flag is not in every frame";
    EXPECT_EQ(at.blinking, 0);
    EXPECT_EQ(at.covers, "");
  }
  everyframe(nullptr);
}

}  // namespace mapview_test
