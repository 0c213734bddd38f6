// The frames of the screens against a frame of the title scene with the GUI
// test screen and a frame that only clears and swaps, each benchmark timing
// those two just before its own, all in one run on the virtual display, the
// frame limiter out of the way through the test clock and no frame read back:
// the mid-size map with every province's overlay (flags, forts, income boxes,
// names, army icons), the province view of a turn over that map, and the
// battle view of 250 soldiers a side as their battle is fought and shown, at
// a graphics level. Counters x_title and x_bare: the frame's time over those
// frames' times.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "battle/battlemap.h"
#include "battle/battlestate.h"
#include "battle/driver.h"
#include "battleview/refresh.h"
#include "battleview/screens/battleview.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "foundation/files.h"
#include "foundation/sprfiles.h"
#include "foundation/strings.h"
#include "game/files_master.h"
#include "game/landunits.h"
#include "game/records_gameinfo.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_links.h"
#include "game/rules_predicates.h"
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
#include "tests/support/battle/plainbattle.h"
#include "tests/support/display/vdisplay.h"
#include "tests/support/game/fixturegame.h"
#include "turn/playturn.h"
#include "turn/screens/provview.h"
#include "worldmap/bigmap.h"
#include "worldmap/mapfile.h"
#include "worldmap/picture.h"
#include "worldmap/screens/mapview.h"
#include "worldmap/screens/overlay.h"

// From game/settings.h, whose setting "benchmark" would hide the library's
// namespace.
extern int32_t gfxlevel;
void resetsettings();

namespace {

std::string exedir() {
  char exe[4096];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return ".";
  exe[n] = 0;
  *strrchr(exe, '/') = 0;
  return exe;
}

bool openwindow() {
  static int ok = -1;
  if (ok >= 0) return ok == 1;
  resetsettings();
  dbglevel = 0;
  const std::string why = vdisplay_window();
  if (!why.empty()) fprintf(stderr, "no window: %s\n", why.c_str());
  ok = why.empty();
  if (!ok) return false;
  beforeswap_hook = nullptr;  // the display's read-back of every frame is no part of a frame
  fakeclock_on();
  const std::string data = exedir() + "/data";
  PrintLoadWidths((data + "/smallfont.trs").c_str());
  initsprites(data.c_str());
  setskynames(data.c_str(), "", "");
  spritelabels();
  gfxlevel = 10;  // the program's start level
  return true;
}

float wholemapzoom;

// The mid-size map as a new game reads it, held by the fixture's nations.
bool loadmap() {
  makefixturegame();
  resetgeneral();
  // The maps as the program finds them beside its data (their painted
  // pictures), else those of the source tree.
  std::string maps = exedir() + "/data/maps";
  if (!fileexists((maps + "/midsize.tga").c_str())) maps = exedir() + "/../../maps";
  mystrcpy(mappath, maps.c_str(), PATHSIZE);
  mystrcpy(localmappath, "nowhere", PATHSIZE);
  if (readmapfile("", "midsize.map", 1) != 1 || FindCapitals("", mapimagename) != 1)
    return fprintf(stderr, "no mid-size map in %s\n", maps.c_str()), false;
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
  wholemapzoom = std::min(vscrw / static_cast<float>(bigmap.w), vscrh / static_cast<float>(bigmap.h));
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

double msince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

template <typename F>
double perframe(int32_t frames, F frame) {
  const auto t0 = std::chrono::steady_clock::now();
  for (int32_t i = 0; i < frames; i++) frame();
  glFinish();
  return msince(t0) / frames;
}

// The two frames a screen's frame is set beside, timed just before it.
struct reference {
  double bare, title;
};
reference references() {
  titlebenchrun = 1;  // the fixed province and path of benchmark runs
  seedrandom(1);
  fxsrand(555);  // the same path in every call, as the program's own benchmark draws it
  guitestvalues v = {0, 0, 50, "Name"};
  setbackground(-1);
  perframe(10, [&] { titleframe(&v); });  // the scene's first frames make its textures and lists
  const double title = perframe(40, [&] { titleframe(&v); });
  titlebenchrun = 0;
  const double bare = perframe(200, [] {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    swapbuffers();
  });
  setbackground(-1);
  return {bare, title};
}

void against(benchmark::State &state, const reference &r, int64_t frames, double ms) {
  const double each = frames > 0 ? ms / frames : 0;
  state.counters["x_title"] = r.title > 0 ? each / r.title : 0;
  state.counters["x_bare"] = r.bare > 0 ? each / r.bare : 0;
  state.counters["title_ms"] = r.title;
  state.counters["bare_ms"] = r.bare;
}

// The frames of a screen's own loop, timed at the window's swap: each swap
// of a frame of the kind ends one benchmark iteration; after the last the
// screen is asked to leave.
struct swapclock {
  benchmark::State *state;
  int32_t kind;
  void (*leave)();
  int64_t frames;
  std::chrono::steady_clock::time_point start;
  double ms;
};
swapclock clock_;

void swapiteration() {
  swapclock &c = clock_;
  if (!c.state || curbgkind != c.kind) return;
  if (c.frames == 0) c.start = std::chrono::steady_clock::now();
  if (c.state->KeepRunning()) {
    c.frames++;
    return;
  }
  c.ms = msince(c.start);
  c.state = nullptr;
  c.leave();
}

// Runs the screen under the swap clock: false when it returned before the
// benchmark's iterations were done.
template <typename F>
bool swapframes(benchmark::State &state, int32_t kind, void (*leave)(), F screen) {
  clock_ = {&state, kind, leave, 0, {}, 0};
  beforeswap_hook = swapiteration;
  screen();
  beforeswap_hook = nullptr;
  glFinish();
  const bool done = clock_.state == nullptr;
  clock_.state = nullptr;
  return done;
}

void BM_MidsizeMapFrame(benchmark::State &state) {
  if (!openwindow() || !loadmap()) return state.SkipWithError("no virtual display or map");
  const reference r = references();
  mapzoom = wholemapzoom;
  mapcamx = bigmap.w / 2.0f, mapcamy = bigmap.h / 2.0f;
  mapframe();
  int64_t frames = 0;
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    mapframe();
    frames++;
  }
  glFinish();
  against(state, r, frames, msince(t0));
  state.counters["provinces"] = landcount;
  state.counters["areas"] = highestarea + 1;
}
BENCHMARK(BM_MidsizeMapFrame)->Iterations(100)->Unit(benchmark::kMillisecond);

// A's turn in the province view of the province nearest the map's centre,
// where A's god and prophet stand with their army, at the zoom a new game
// starts with: the map around it, the panels, the buttons and the tokens.
void BM_ProvinceViewFrame(benchmark::State &state) {
  if (!openwindow() || !loadmap()) return state.SkipWithError("no virtual display or map");
  const reference r = references();
  int32_t centre = 1;
  const auto offcentre = [](int32_t p) {
    const float dx = landgeo[p].x - bigmap.w / 2.0f, dy = landgeo[p].y - bigmap.h / 2.0f;
    return dx * dx + dy * dy;
  };
  for (int32_t p = 2; p <= landcount; p++)
    if (offcentre(p) < offcentre(centre)) centre = p;
  land[centre].owner = land[centre].fortowner = FIXA;
  for (int32_t u = 0; u <= highestunit; u++)
    if (unit[u].lnr == FIXCAPA) setunitlnr(u, centre);
  mapzoom = autozoom;
  quitflag = 0;
  const bool done = swapframes(state, BG_MAP, [] { quitflag = 1; }, [&] {
    viewland(centre, FIXA, 0, "bench", FIXTURETURN, FIXTUREGAMENBR, 0, 0, FIXTUREKEY);
  });
  quitflag = 0;
  if (!done) return state.SkipWithError("the province view left before its frames were counted");
  against(state, r, clock_.frames, clock_.ms);
  state.counters["areas"] = highestarea + 1;
}
BENCHMARK(BM_ProvinceViewFrame)->Iterations(100)->Unit(benchmark::kMillisecond);

// The battle view of 250 soldiers a side (506 units with their commanders)
// from the first frame of their battle as it is fought and shown, the
// armies moving up, at the graphics level of the argument: 10 is the
// program's start level, which the view applies when the battle starts.
void BM_BattleViewFrame(benchmark::State &state) {
  if (!openwindow()) return state.SkipWithError("no virtual display");
  const reference r = references();
  plainbattle(250, 0);
  // Ground and rock in the terrain's own colours, as a map's province has them.
  landgeo[PB_LAND].groundcol[0] = landgeo[PB_LAND].rockcol[0] = 65535;
  // Clear weather and the sky of the terrain, whatever the title scene drew,
  // and the same effects in every call.
  bgskyoverride = 0;
  weathersnow = weatherrain = 0;
  fxsrand(1);
  registerbattleviewscreens();
  battle_hooks.getready = nullptr;  // no get-ready screen: the battle's frames alone
  gfxlevel = static_cast<int32_t>(state.range(0));
  battlepaused = 0;
  seedrandom(1);
  initbattle(PB_LAND, PB_DEF, PB_ATT, 0, 0, 0);
  const bool done = swapframes(state, BG_BATTLE, bvquit, [] { dobatl(PB_DEF, PB_ATT, 0, 0, 1, PB_LAND); });
  gfxlevel = 10;
  if (!done) return state.SkipWithError("the battle ended before its frames were counted");
  against(state, r, clock_.frames, clock_.ms);
  state.counters["units"] = highestunit + 1;
}
// The battle lasts far longer than these frames.
BENCHMARK(BM_BattleViewFrame)->Arg(0)->Arg(10)->Iterations(100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
