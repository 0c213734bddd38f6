// The map camera moved by pushed keys, wheel steps, drags and the edges.
#include <gtest/gtest.h>

#include <cmath>

#include "game/files_master.h"
#include "game/records_gameinfo.h"
#include "game/settings.h"
#include "gfx/frame.h"
#include "gfx/input.h"
#include "gui/guidata.h"
#include "tests/screens/mapscreens.h"
#include "tests/support/display/vdisplay.h"
#include "worldmap/bigmap.h"
#include "worldmap/screens/mapview.h"

namespace mapscroll_test {

enum { UP = 273, LEFT = 276 };

class MapScroll : public MapWindowTest {
 protected:
  void SetUp() override {
    MapWindowTest::SetUp();
    resizewindow(800, 600);  // virtual units are window pixels
    fixturemap(1000, 800);
    frame();
  }
  void TearDown() override {
    resizewindow(1024, 768);
    MapWindowTest::TearDown();
  }
  static void frame() {
    cleargui();
    drawframe(0, BG_MAP);
  }
  // The camera's move in picture pixels while the key is held for a frame of t seconds.
  static float held(int32_t sym, float t) {
    pushkey(sym, 0, 0, true);
    pollevents();
    const float x = mapcamx, y = mapcamy;
    keyscrollmap(t);
    pushkey(sym, 0, 0, false);
    pollevents();
    return std::fabs(mapcamx - x) + std::fabs(mapcamy - y);
  }
};

TEST_F(MapScroll, KeysMoveAsAtMostHalfASecond) {
  const float half = held(LEFT, 0.5f);
  EXPECT_FLOAT_EQ(half, 0.5f * 750 / 1.5f);
  mapcamx = 500;
  EXPECT_FLOAT_EQ(held(LEFT, 2.0f), half);
  EXPECT_FLOAT_EQ(held(UP, 2.0f), half);
  // Without wraparound the camera stops at the edge; with it, it goes on from the other side.
  mapcamx = 5;
  held(LEFT, 0.1f);
  EXPECT_FLOAT_EQ(mapcamx, 0);
  gameinfo.wrapmap = 1;
  mapcamx = 5;
  const float step = 0.1f * 750 / 1.5f;
  held(LEFT, 0.1f);
  EXPECT_FLOAT_EQ(mapcamx, 1000 + 5 - step);
}

TEST_F(MapScroll, WheelZoomsInStepsDownToTheSmallestZoom) {
  mapzoom = 1;
  pushbutton(4, true, 400, 300);
  pushbutton(4, false, 400, 300);
  frame();
  EXPECT_NEAR(mapzoom, 1.1f, 1e-5);
  for (int32_t i = 0; i < 10; i++) {
    pushbutton(5, true, 400, 300);
    pushbutton(5, false, 400, 300);
  }
  frame();
  EXPECT_FLOAT_EQ(mapzoom, std::fmax(480.0f / 1000, 360.0f / 800));
  // Off in the preferences: the wheel leaves the zoom.
  wheelzoom = 0;
  pushbutton(4, true, 400, 300);
  pushbutton(4, false, 400, 300);
  frame();
  EXPECT_FLOAT_EQ(mapzoom, 0.48f);
}

TEST_F(MapScroll, MiddleDragMovesAgainstTheDragAndEdgesOnlyWhenAsked) {
  mapzoom = 2;
  mapcamx = 500, mapcamy = 400;
  pushmotion(400, 300);
  pushbutton(2, true, 400, 300);
  frame();
  pushmotion(410, 300);
  frame();
  EXPECT_FLOAT_EQ(mapcamx, 495);
  EXPECT_FLOAT_EQ(mapcamy, 400);
  pushbutton(2, false, 410, 300);
  frame();
  // The pointer at the window's left edge: setting 1 scrolls in full screen only.
  edgescroll = 1;
  pushmotion(0, 300);
  frame();
  const float x = mapcamx;
  frame();
  EXPECT_FLOAT_EQ(mapcamx, x);
  edgescroll = 2;
  frame();
  EXPECT_LT(mapcamx, x);
  edgescroll = 1;
}

}  // namespace mapscroll_test
