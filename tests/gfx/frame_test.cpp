// The frame driver on a clock that moves only when the driver sleeps or the
// test moves it, with frames read back before each swap.
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/random.h"
#include "foundation/strings.h"
#include "foundation/tga.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "gfx/frame.h"
#include "gfx/window.h"
#include "gui/gui.h"
#include "gui/guiareas.h"
#include "gui/guidata.h"
#include "tests/gfx/gfxfixture.h"

namespace {

// The limit of 2 per channel allows for rounding in the renderer, and alpha is not looked at. A
// frame without pixels answers false, so a frame that was never read back cannot pass as black.
bool allblack(const vframe &f) {
  for (size_t i = 0; i < f.rgba.size(); i += 4)
    if (f.rgba[i] > 2 || f.rgba[i + 1] > 2 || f.rgba[i + 2] > 2) return false;
  return !f.rgba.empty();
}

// A picture whose top half is red and bottom half blue.
void writepicture(const std::string &path) {
  const int32_t w = 64, h = 64;
  std::vector<uint8_t> top(w * h * 4);
  for (int32_t y = 0; y < h; y++)
    for (int32_t x = 0; x < w; x++) {
      uint8_t *p = &top[(y * w + x) * 4];
      const bool upper = y < h / 2;  // the writer's first row is the top one
      p[0] = upper ? 200 : 40, p[1] = 40, p[2] = upper ? 40 : 200, p[3] = 255;
    }
  ASSERT_EQ(savetga32(top.data(), w, h, path.c_str()), 1);
}

// Holds the fixture's own hook while stall() stands in its place. stall() must still call it, or
// lastframe and framesread would miss that frame.
void (*readback)();
void stall() {
  fakeclock_add(2000);
  readback();
}

}  // namespace

using Frame = WindowTest;

// At 30 frames a second a frame is given 1000 / 30 = 33 ms in whole numbers. The clock moves only
// when the driver sleeps, so the time between the two readings is exactly the driver's own wait.
TEST_F(Frame, FrameRateLimitAndStallCap) {
  fakeclock_on();
  maxfps = 30;
  drawframe(0, BG_BLACK);  // takes up the switch to the test's clock
  drawframe(0, BG_BLACK);
  const uint32_t start = fakeclock_now();
  drawframe(0, BG_BLACK);
  EXPECT_EQ(framedt, 33);
  EXPECT_EQ(lastframems, 33);
  EXPECT_EQ(fakeclock_now() - start, 33u);
  // A frame that takes two seconds advances animations by 500 ms only.
  readback = beforeswap_hook;
  // The two seconds pass inside drawframe, just before the swap, so the same call already reports
  // them, cut to 500. The hook goes back before the checks, since TearDown does not restore it.
  beforeswap_hook = stall;
  drawframe(0, BG_BLACK);
  beforeswap_hook = readback;
  EXPECT_EQ(framedt, 500);
  EXPECT_EQ(lastframems, 500);
}

// At 60 frames a second a frame lasts 1000 / 60 = 16 ms. 312 frames make 4992 ms, which is still
// short of 5000, so a 313th is drawn and the wait ends at 5008 ms, less than one frame late.
TEST_F(Frame, TimeBudgetRunsOutWithoutInput) {
  fakeclock_on();
  drawframe(0, BG_BLACK);
  const uint32_t start = fakeclock_now();
  const int32_t frames = framesread;
  EXPECT_EQ(drawframe(5000, BG_BLACK), 0);
  const uint32_t took = fakeclock_now() - start;
  EXPECT_GE(took, 5000u);
  EXPECT_LT(took, 5000u + 16);
  EXPECT_EQ(framesread - frames, 313) << "16 ms frames at 60 per second";
}

TEST_F(Frame, ResizeEndsAWaitAfterOneFrameAtTheNewSize) {
  fakeclock_on();
  drawframe(0, BG_BLACK);
  const int32_t frames = framesread;
  pushresize(800, 600);
  EXPECT_EQ(drawframe(1, BG_BLACK), 0);
  EXPECT_EQ(framesread - frames, 1);
  EXPECT_EQ(lastframe.w, 800);
  EXPECT_EQ(lastframe.h, 600);
  EXPECT_EQ(vscrw, 800);
  savescreen("frame_resized");
  pushresize(1024, 768);
  EXPECT_EQ(drawframe(1, BG_BLACK), 0);
  EXPECT_EQ(lastframe.w, 1024);
}

TEST_F(Frame, AnActionReturnsAtOnceWithoutDrawing) {
  fakeclock_on();
  drawframe(0, BG_BLACK);
  const int32_t frames = framesread;
  cleargui();
  addshortcut(-5, 'q');
  pushkey('q', 'q', 0, true);
  pushkey('q', 'q', 0, false);
  // The shortcut's number, -5, comes back as the result. No frame is read back, and framedt is 0
  // because no time was spent on one.
  EXPECT_EQ(drawframe(3, BG_BLACK), -5);
  EXPECT_EQ(framesread, frames);
  EXPECT_EQ(framedt, 0);
}

TEST_F(Frame, IconifiedFramesSleepAndDrawNothing) {
  fakeclock_on();
  drawframe(0, BG_BLACK);
  const int32_t frames = framesread;
  cleargui();
  // The zone covers the whole virtual screen, so it is the hovered one wherever the mouse happens
  // to be.
  const int32_t zone = guiclick(7, 0, 0, static_cast<float>(vscrw), static_cast<float>(vscrh));
  appactive = 0;
  const uint32_t start = fakeclock_now();
  drawframe(0, BG_BLACK);
  // Set back before the checks, because TearDown leaves appactive alone and later tests need
  // frames that are drawn.
  appactive = 1;
  EXPECT_EQ(framesread, frames);
  EXPECT_EQ(framedt, 16);
  EXPECT_EQ(fakeclock_now() - start, 16u);
  EXPECT_EQ(guiframe.hoverarea, zone) << "the GUI still gets its input";
}

TEST_F(Frame, PictureBackgroundAndItsReductionToBlack) {
  fakeclock_on();
  char dir[2000];
  ASSERT_TRUE(getcwd(dir, sizeof dir));
  mystrcpy(datapath, dir, PATHSIZE);
  writepicture(std::string(dir) + "/background1.tga");
  // Drops a picture loaded earlier, so that the next frame has to load the one just written under
  // datapath.
  freeframepic();
  setbackground(BG_PICTURE);
  drawframe(0, 0);
  savescreen("frame_picture");
  // Grey 0.3 over the picture: red 200 shows as 60, blue 200 as 60.
  const int32_t cx = lastframe.w / 2;
  // Rows of a read-back frame count from the bottom, so h - 40 lies in the red upper half. The
  // weak channels follow the same sum: 40 * 0.3 = 12.
  for (auto [y, r, b] : {std::tuple{lastframe.h - 40, 60, 12}, std::tuple{40, 12, 60}}) {
    EXPECT_NEAR(lastframe.at(cx, y, 0), r, 4) << "row " << y;
    EXPECT_NEAR(lastframe.at(cx, y, 1), 12, 4) << "row " << y;
    EXPECT_NEAR(lastframe.at(cx, y, 2), b, 4) << "row " << y;
  }
  // Without animated backgrounds the ember flight, the backdrop and the picture are black.
  animback = 0;
  for (int32_t kind : {BG_EMBERS, BG_NEBULA, BG_PICTURE}) {
    setbackground(kind);
    drawframe(0, 0);
    EXPECT_EQ(curbgkind, BG_BLACK) << kind;
    EXPECT_TRUE(allblack(lastframe)) << kind;
  }
  savescreen("frame_noanimback");
}

TEST_F(Frame, FramesShownNeverMoveTheGameGenerator) {
  fakeclock_on();
  seedrandom(77);
  // These three values are the whole state compared here. Backgrounds must take their random
  // numbers elsewhere, or a game's course would depend on how many frames were shown.
  const int32_t pos = randpos, shift = randshift, mix = randmix;
  setbackground(BG_EMBERS);
  const int32_t frames = framesread;
  drawframe(0, 0);
  EXPECT_EQ(framesread - frames, 1) << "of the warm-up frames only the last is drawn";
  EXPECT_EQ(cam.h, 100);
  for (int32_t i = 0; i < 20; i++) drawframe(0, BG_EMBERS);
  setbackground(BG_PICTURE);
  for (int32_t i = 0; i < 20; i++) drawframe(0, 0);
  EXPECT_EQ(randpos, pos);
  EXPECT_EQ(randshift, shift);
  EXPECT_EQ(randmix, mix);
}

// The width is 600 * w / h rounded down, but at least 800: 1920 x 1080 gives 1066, while 1000 x
// 1000 would give 600 and is raised. A height of 0 also gives 800.
TEST(FrameRules, VirtualScreenIsSixHundredHighAndAtLeastFourToThree) {
  struct {
    int32_t w, h, vw;
  } cases[] = {{1024, 768, 800}, {800, 600, 800}, {1920, 1080, 1066}, {1000, 1000, 800}, {1280, 720, 1066},
               {640, 0, 800}};
  for (auto &c : cases) {
    int32_t vw = 0, vh = 0;
    virtualscreen(c.w, c.h, &vw, &vh);
    EXPECT_EQ(vw, c.vw) << c.w << "x" << c.h;
    EXPECT_EQ(vh, 600);
  }
}
