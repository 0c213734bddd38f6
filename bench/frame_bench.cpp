// One frame of the title scene with the GUI test screen over it against a
// frame that only clears and swaps, with the ground and the mass boxes at
// their start distances and at those of the "Normal" graphics level,
// on one renderer in one run, with the frame limiter out of the way through
// the test clock: the title frame should cost at most twice the bare one.
// Counters: the sprite texture cache's hit rate and the share of settexmode
// calls that changed nothing.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "battleview/massboxcells.h"
#include "battleview/worldpatches.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "gfx/frame.h"
#include "gfx/renderstate.h"
#include "gfx/sky.h"
#include "gfx/sprites.h"
#include "gfx/titlescene.h"
#include "gfx/window.h"
#include "gui/testscreen.h"
#include "tests/support/display/vdisplay.h"

namespace {

bool openwindow() {
  static int ok = -1;
  if (ok < 0) {
    dbglevel = 0;
    const std::string why = vdisplay_window();
    if (!why.empty()) fprintf(stderr, "no window: %s\n", why.c_str());
    ok = why.empty();
    fakeclock_on();  // the frame limiter sleeps on the test clock: no real wait
  }
  return ok == 1;
}

double clearswapms(int32_t frames) {
  const auto t0 = std::chrono::steady_clock::now();
  for (int32_t i = 0; i < frames; i++) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    swapbuffers();
  }
  glFinish();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / frames;
}

void BM_ClearAndSwap(benchmark::State &state) {
  if (!openwindow()) return state.SkipWithError("no virtual display");
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    swapbuffers();
  }
  glFinish();
}
BENCHMARK(BM_ClearAndSwap)->Unit(benchmark::kMillisecond);

// The detail distances of the ground and the mass boxes.
struct detail {
  float range, lod[4], mb[4];
};
detail getdetail() {
  return {worldrange, {worldlod1, worldlod2, worldlod3, worldlod4}, {mbnear, mbmid, mbbillboard, mbfar}};
}
void setdetail(const detail &d) {
  worldrange = d.range;
  worldlod1 = d.lod[0], worldlod2 = d.lod[1], worldlod3 = d.lod[2], worldlod4 = d.lod[3];
  mbnear = d.mb[0], mbmid = d.mb[1], mbbillboard = d.mb[2], mbfar = d.mb[3];
}

void titleframes(benchmark::State &state) {
  if (!openwindow()) return state.SkipWithError("no virtual display");
  char exe[4096];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n > 0) {
    exe[n] = 0;
    *strrchr(exe, '/') = 0;
    const std::string data = std::string(exe) + "/data";
    initsprites(data.c_str());
    setskynames(data.c_str(), "", "");
  }
  titlebenchrun = 1;  // the fixed province and path of benchmark runs
  seedrandom(1);
  setbackground(-1);
  guitestvalues v = {0, 0, 50, "Name"};
  guitestscreen(&v);
  drawframe(0, BG_TITLE);
  const double bare = clearswapms(50);
  const int32_t hits = sprtexhits, misses = sprtexmisses, calls = rs_calls, idle = rs_idlecalls;
  const auto t0 = std::chrono::steady_clock::now();
  int64_t frames = 0;
  for (auto _ : state) {
    guitestscreen(&v);
    drawframe(0, BG_TITLE);
    frames++;
  }
  glFinish();
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  const double lookups = (sprtexhits - hits) + (sprtexmisses - misses);
  state.counters["x_clearswap"] = frames > 0 && bare > 0 ? ms / frames / bare : 0;  // target at most 2
  state.counters["sprite_hit_rate"] = lookups > 0 ? (sprtexhits - hits) / lookups : 1;
  state.counters["settexmode_idle"] = rs_calls > calls ? double(rs_idlecalls - idle) / (rs_calls - calls) : 0;
  titlebenchrun = 0;
}

// The detail distances at their start values.
void BM_TitleSceneFrame(benchmark::State &state) { titleframes(state); }
BENCHMARK(BM_TitleSceneFrame)->Unit(benchmark::kMillisecond);

// The distances of the "Normal" graphics level at a view range of 100 %.
void BM_TitleSceneFrameNormalDetail(benchmark::State &state) {
  const detail keep = getdetail();
  setdetail({450, {9999, 450, 350, 250}, {30, 50, 110, 190}});
  titleframes(state);
  setdetail(keep);
}
BENCHMARK(BM_TitleSceneFrameNormalDetail)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
