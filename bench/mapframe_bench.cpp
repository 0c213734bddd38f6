// One frame of the mid-size map with every province's overlay (flags, forts,
// income boxes, names, army icons) against a frame of the title scene with
// the GUI test screen, measured side by side in one run on the virtual
// display, the frame limiter out of the way through the test clock.
// Counter x_title: the map frame's time over the title frame's.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/fatal.h"
#include "foundation/random.h"
#include "foundation/sprfiles.h"
#include "foundation/strings.h"
#include "game/files_master.h"
#include "game/records_gameinfo.h"
#include "game/records_land.h"
#include "game/rules_links.h"
#include "game/runpaths.h"
#include "gamedata/general.h"
#include "gfx/frame.h"
#include "gfx/sky.h"
#include "gfx/titlescene.h"
#include "gfx/window.h"
#include "gui/font.h"
#include "gui/guidata.h"
#include "gui/testscreen.h"
#include "startup/spritelabels.h"
#include "tests/support/display/vdisplay.h"
#include "tests/support/game/fixturegame.h"
#include "worldmap/bigmap.h"
#include "worldmap/mapfile.h"
#include "worldmap/picture.h"
#include "worldmap/screens/mapview.h"
#include "worldmap/screens/overlay.h"

namespace {

std::string exedir() {
  char exe[4096];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return ".";
  exe[n] = 0;
  *strrchr(exe, '/') = 0;
  return exe;
}

bool setup() {
  static int ok = -1;
  if (ok >= 0) return ok == 1;
  dbglevel = 0;
  const std::string why = vdisplay_window();
  if (!why.empty()) fprintf(stderr, "no window: %s\n", why.c_str());
  ok = why.empty();
  if (!ok) return false;
  fakeclock_on();
  const std::string data = exedir() + "/data";
  initsprites(data.c_str());
  setskynames(data.c_str(), "", "");
  spritelabels();
  // The mid-size map as a new game reads it, held by the fixture's nations.
  makefixturegame();
  resetgeneral();
  const std::string maps = exedir() + "/../../maps";
  mystrcpy(mappath, maps.c_str(), PATHSIZE);
  mystrcpy(localmappath, "nowhere", PATHSIZE);
  ok = readmapfile("", "midsize.map", 1) == 1 && FindCapitals("", mapimagename) == 1;
  if (!ok) return fprintf(stderr, "no mid-size map in %s\n", maps.c_str()), false;
  CalcAutozoom();
  readmapfile("", "midsize.map", 3);
  readmapfile("", "midsize.map", 2);
  CreateMapTextures("", mapimagename);
  const int16_t owners[3] = {FIXA, FIXB, FIXC};
  for (int32_t p = 1; p <= landcount; p++) {
    landrec &l = land[p];
    l.owner = l.fortowner = owners[p % 3];
    l.viewinfo = 0xffff;
    l.fort = p % 5 == 0 ? 1 : 0;
    l.temple = p % 4 == 0;
    l.baseinc = 100;
    armysizecache[p] = {1, 30 + p % 50, FIXTROOPTYPE, 20, FIXLEADERTYPE, 10};
  }
  // The whole map on the screen: every province's overlay is drawn.
  mapzoom = std::min(vscrw / static_cast<float>(bigmap.w), vscrh / static_cast<float>(bigmap.h));
  mapcamx = bigmap.w / 2.0f, mapcamy = bigmap.h / 2.0f;
  return true;
}

void mapframe() {
  cleargui();
  setmapview(0, 0, static_cast<float>(vscrw), static_cast<float>(vscrh));
  for (int32_t p = 1; p <= landcount; p++) drawlandsymbols(FIXA, p, OVERLAY_GAME, 0);
  drawframe(0, BG_MAP);
}

void titleframe(guitestvalues *v) {
  guitestscreen(v);
  drawframe(0, BG_TITLE);
}

template <typename F>
double perframe(int32_t frames, F frame) {
  const auto t0 = std::chrono::steady_clock::now();
  for (int32_t i = 0; i < frames; i++) frame();
  glFinish();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / frames;
}

void BM_MidsizeMapFrame(benchmark::State &state) {
  if (!setup()) return state.SkipWithError("no virtual display or map");
  titlebenchrun = 1;
  seedrandom(1);
  guitestvalues v = {0, 0, 50, "Name"};
  setbackground(-1);
  titleframe(&v);
  const double title = perframe(20, [&] { titleframe(&v); });
  titlebenchrun = 0;
  setbackground(-1);
  mapframe();
  int64_t frames = 0;
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    mapframe();
    frames++;
  }
  glFinish();
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  state.counters["x_title"] = frames > 0 && title > 0 ? ms / frames / title : 0;
  state.counters["title_ms"] = title;
  state.counters["provinces"] = landcount;
  state.counters["areas"] = highestarea + 1;
}
BENCHMARK(BM_MidsizeMapFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
