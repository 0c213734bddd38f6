#include "tests/screens/screenfixture.h"

#include <unistd.h>

#include <filesystem>

#include "foundation/random.h"
#include "foundation/sprfiles.h"
#include "foundation/strings.h"
#include "game/files_header.h"
#include "game/files_master.h"
#include "game/reset.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "gfx/frame.h"
#include "gfx/input.h"
#include "gfx/window.h"
#include "gui/font.h"
#include "gui/guidata.h"
#include "host/hostturn.h"
#include "startup/spritelabels.h"
#include "tests/support/game/fixturegame.h"
#include "turn/turnload.h"
#include "tests/support/display/vdisplay.h"

void ScreenTest::SetUp() {
  resetsettings();
  // The host's temporary files (the computer players' orders among them) go
  // into the test's own directory: with none set they would go to the root,
  // where tests run side by side take each other's.
  ASSERT_TRUE(getcwd(temppath, PATHSIZE));
  const std::string why = vdisplay_window();
  ASSERT_EQ(why, "") << "the screen tests need Xvfb and Mesa's software renderer";
  static const bool loaded = PrintLoadWidths(ORV4_DATADIR "/smallfont.trs") == 1;
  ASSERT_TRUE(loaded);
  static const bool sprites = (initsprites(ORV4_DATADIR), true);
  (void)sprites;
  // The types show their pictures, as the program's start-up makes them.
  spritelabels();
  ASSERT_EQ(windowsize(1024, 768), "");
  fakeclock_on();
  guicolor = savedguicolor = {1, 1, 1, 1};
  // A still background: frames differ only by what the screen shows.
  setbackground(BG_BLACK);
  cleargui();
  vdisplay_settle();
}

void ScreenTest::TearDown() {
  fakeclock_off();
  cleargui();
}

std::string windowsize(int32_t w, int32_t h) {
  if (scrw != w || scrh != h) {
    pushresize(w, h);
    pollevents();
  }
  if (scrw != w || scrh != h)
    return "the window is " + std::to_string(scrw) + " x " + std::to_string(scrh) + ", not " + std::to_string(w) +
           " x " + std::to_string(h);
  // One frame takes the new size in, so that no screen's first frame ends on it.
  void (*hook)() = beforeswap_hook;
  beforeswap_hook = nullptr;
  cleargui();
  drawframe(0, BG_KEEP);
  beforeswap_hook = hook;
  return "";
}

std::string boxesinside() {
  const float slack = 0.5f;
  for (int32_t b = 0; b <= highestbox; b++) {
    const box &x = boxes[b];
    if (x.x < -slack || x.y < -slack || x.x + x.w > vscrw + slack || x.y + x.h > vscrh + slack)
      return "box " + std::to_string(b) + " \"" + x.title + "\" at " + std::to_string(x.x) + ", " +
             std::to_string(x.y) + " size " + std::to_string(x.w) + " x " + std::to_string(x.h) + " on " +
             std::to_string(vscrw) + " x " + std::to_string(vscrh);
  }
  return "";
}

std::string storedpictures() { return ORV4_SOURCE_DIR "/tests/screens/pictures"; }

static uint32_t fixedhostclock() { return 913000; }

static int32_t typedfixapassword(const char *, char *buf, int32_t n) { return mystrcpy(buf, FIXAPASSWORD, n), 1; }

void freshgamedirs() {
  std::filesystem::remove_all("saves");
  std::filesystem::remove_all("tmp");
  std::filesystem::create_directories("saves");
  std::filesystem::create_directories("tmp");
  mystrcpy(savepath, "saves", PATHSIZE);
  mystrcpy(temppath, "tmp", PATHSIZE);
  turnload_hooks = {nullptr, typedfixapassword};
}

int32_t hostfixed(const char *game, int32_t turn) {
  const int32_t keep = textonly;
  textonly = 1;
  uint32_t (*clock)() = randomclock;
  randomclock = fixedhostclock;
  seedrandomtime();
  const int32_t hosted = hostturn(game, turn);
  randomclock = clock;
  textonly = keep;
  return hosted;
}

int32_t hostandload(const char *game, int32_t turn) {
  const int32_t hosted = hostfixed(game, turn);
  if (hosted != 0) return -1;
  cleargame(1);
  int32_t got = -1;
  FILE *f = readfileheader(game, 0, -1, 1, -1, &got, nullptr, nullptr, nullptr, 1);
  if (!f) return -1;
  const bool ok = getfatherland(f);
  fclose(f);
  return ok ? got : -1;
}
