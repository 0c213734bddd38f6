// The graphics benchmark under a clock that moves one second per frame:
// twenty frames a scene, so each prints one frame per second.
#include <gtest/gtest.h>

#include <string>

#include "game/settings.h"
#include "info/screens/benchmark.h"
#include "tests/screens/screenfixture.h"
#include "tests/support/display/uiscript.h"
#include "tests/support/display/vdisplay.h"

namespace benchmark_test_file {
namespace {

class Benchmark : public ScreenTest {};

TEST_F(Benchmark, OneFramePerSecondPrintsOnePerScene) {
  uiscript s;
  s.name = "benchmark";
  s.shots = false;
  animback = 0;  // the title scene's black stand-in: the counting is what is tested
  uieveryframe = [] { fakeclock_add(1000); };
  testing::internal::CaptureStdout();
  const std::string failure = uirun(s, grxbenchmark);
  const std::string out = testing::internal::GetCapturedStdout();
  uieveryframe = nullptr;
  EXPECT_EQ(failure, "");
  EXPECT_EQ(out, "Scene 1: 1.00 frames per seconds\nScene 2: 1.00 frames per seconds\n");
}

}  // namespace
}  // namespace benchmark_test_file
