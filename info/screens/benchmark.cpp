/*
 * Measures drawing speed by running two title scenes for about 20 seconds each and printing the
 * average frame rate of both.
 */
#include "info/screens/benchmark.h"

#include <cstdio>

#include "foundation/random.h"
#include "foundation/timers.h"
#include "frontend/screens/frontstart.h"
#include "game/settings.h"
#include "gfx/frame.h"
#include "gfx/titlescene.h"
#include "gui/boxitems.h"
#include "gui/guidata.h"
#include "gui/layout.h"

namespace benchmark_file {
namespace {

constexpr uint32_t SCENEMS = 20000;

// Frames of the title scene drawn until the scene's time is up (or the
// clock reads backwards).
int32_t runscene(int32_t scene, uint32_t seed, bool box) {
  titlebenchrun = scene;
  setbackground(-1);
  const uint32_t start = timems();
  // A fixed seed per scene gives the effects the same random sequence on each run, so results can
  // be compared.
  fxsrand(seed);
  cleargui();
  if (box) {
    boxtext(0, "Running Benchmark");
    showbox(-1, -1);
  }
  int32_t frames = 0;
  for (;;) {
    drawframe(0, BG_TITLE);
    frames++;
    // The unsigned difference stays right when the millisecond counter wraps, and the signed cast
    // turns a backward clock into a negative value.
    const int32_t elapsed = static_cast<int32_t>(timems() - start);
    if (elapsed >= static_cast<int32_t>(SCENEMS) || elapsed < 0) break;
  }
  return frames;
}

}  // namespace
}  // namespace benchmark_file
using namespace benchmark_file;

void grxbenchmark() {
  maxfps = 1000;
  SetGraphicsQuality(optgfxlevel >= 0 ? optgfxlevel : 10);
  const int32_t f1 = runscene(1, 555, true);
  // The factor 0.05 is one over the 20 seconds of SCENEMS and must change with it: 1200 frames
  // give 60.00.
  printf("Scene 1: %.2f frames per seconds\n", f1 * 0.05);
  const int32_t f2 = runscene(2, 666, false);
  printf("Scene 2: %.2f frames per seconds\n", f2 * 0.05);
  titlebenchrun = 0;
  fflush(stdout);
}
