// Input: SDL events pushed into the window's queue, one pollevents, and
// what the key queue, the key table and the mouse say afterwards.
#include <SDL.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "game/settings.h"
#include "gfx/input.h"
#include "gfx/window.h"
#include "tests/gfx/gfxfixture.h"

namespace {

// Takes the keys out as it reads them, so a second call finds nothing. getkey() answers -1 once
// the queue is empty.
std::vector<int32_t> queued() {
  std::vector<int32_t> codes;
  for (int32_t c = getkey(); c != -1; c = getkey()) codes.push_back(c);
  return codes;
}

// Counts in the whole log as it stands now. If there is no log.txt, the text is empty and the
// count is 0, which a case without any logging relies on.
int32_t countlines(const std::string &part) {
  std::ifstream f("log.txt");
  std::stringstream s;
  s << f.rdbuf();
  const std::string text = s.str();
  int32_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) n++;
  return n;
}

int32_t wheelbefore;  // the wheel counter before the case's events

void typed(int32_t sym, int32_t uni, int32_t mod) {
  pushkey(sym, uni, mod, true);
  pushkey(sym, uni, mod, false);
}

}  // namespace

using Input = WindowTest;

// Each case pushes its events, has them handled by a single pollevents and then checks. All cases
// run in one test on one window, so the loop below has to clear away what the case before left
// behind.
TEST_F(Input, PushedEventsAsTheScreensSeeThem) {
  struct {
    const char *what;
    std::function<void()> push;
    std::function<void()> check;
  } cases[] = {
      {"Ctrl+a queues the symbol, not the control character",
       [] { typed('a', 1, KMOD_LCTRL); },
       [] { EXPECT_EQ(queued(), std::vector<int32_t>{97}); }},
      {"a digit with Ctrl queues the digit",
       [] { typed('5', 0, KMOD_LCTRL); },
       [] { EXPECT_EQ(queued(), std::vector<int32_t>{'5'}); }},
      {"a plain key queues its character",
       [] { typed('q', 'Q', KMOD_LSHIFT); },
       [] { EXPECT_EQ(queued(), std::vector<int32_t>{'Q'}); }},
      {"with the shift fix a letter follows the Shift key held",
       [] {
         // The fix has to stay on until check, because the keys are only handled by the pollevents
         // between push and check. 'a' with Shift held becomes 'A', and 'B' without it becomes
         // 'b'.
         shiftbug = 1;
         pushkey(SDLK_LSHIFT, 0, KMOD_LSHIFT, true);
         typed('a', 'a', KMOD_LSHIFT);
         pushkey(SDLK_LSHIFT, 0, 0, false);
         typed('B', 'B', 0);
       },
       [] {
         shiftbug = 0;
         EXPECT_EQ(queued(), (std::vector<int32_t>{'A', 'b'}));
       }},
      {"Shift alone queues nothing but is held",
       [] { pushkey(SDLK_LSHIFT, 0, KMOD_LSHIFT, true); },
       [] {
         EXPECT_EQ(queued(), std::vector<int32_t>{});
         EXPECT_EQ(keydowntab[SDLK_LSHIFT], 1);
       }},
      {"the 51st key is dropped but its key is down",
       [] {
         // Fifty keys fill the queue. 'c' is pushed without its release, since a release would
         // clear its entry in the key table.
         for (int32_t i = 0; i < 50; i++) typed('b', 'b', 0);
         pushkey('c', 'c', 0, true);
       },
       [] {
         EXPECT_EQ(queued(), std::vector<int32_t>(50, 'b'));
         EXPECT_EQ(keydowntab['c'], 1);
       }},
      {"releasing one of two held buttons clears both",
       [] {
         pushbutton(SDL_BUTTON_LEFT, true, 10, 10);
         pushbutton(SDL_BUTTON_RIGHT, true, 10, 10);
         pushbutton(SDL_BUTTON_RIGHT, false, 10, 10);
       },
       [] {
         // Left counts 1 and right 2. The first call returns the presses seen since the last one
         // and uses them up; the second shows only what is still held, so the order of these calls
         // matters.
         EXPECT_EQ(mousebuttons(), 3) << "both presses are latched";
         EXPECT_EQ(mousebuttons(), 0) << "and neither is held";
       }},
      {"a press and release between frames is seen once, at its position",
       [] {
         pushmotion(5, 5);
         pushbutton(SDL_BUTTON_LEFT, true, 100, 200);
         pushbutton(SDL_BUTTON_LEFT, false, 100, 200);
         pushmotion(300, 400);
       },
       [] {
         EXPECT_EQ(mousebuttons(), 1);
         EXPECT_EQ(mousebuttons(), 0);
         // The first reading of each coordinate gives the place of the press, the next one where
         // the mouse is now. y counts from the bottom of the window, so an event at 200 reads as
         // 568.
         EXPECT_EQ(mousex(), 100);
         EXPECT_EQ(mousey(), 768 - 200);
         EXPECT_EQ(mousex(), 300);
         EXPECT_EQ(mousey(), 768 - 400);
       }},
      {"the wheel counts its steps",
       [] {
         pushbutton(SDL_BUTTON_WHEELUP, true, 1, 1);
         pushbutton(SDL_BUTTON_WHEELUP, true, 1, 1);
         // Two steps up and one down leave 1. The wheel arrives as button presses, and no releases
         // are needed.
         pushbutton(SDL_BUTTON_WHEELDOWN, true, 1, 1);
       },
       [] { EXPECT_EQ(mousewheel() - wheelbefore, 1); }},
      {"several resizes in one frame give one mode change, at the last size",
       [] {
         pushresize(800, 600);
         pushresize(700, 500);
         pushresize(640, 480);
       },
       [] {
         // The first count shows that there was one change in all, the second that it was the one
         // to the last size.
         EXPECT_EQ(countlines("window resize event -> "), 1);
         EXPECT_EQ(countlines("window resize event -> 640*480"), 1);
         EXPECT_EQ(scrw, 640);
         EXPECT_EQ(scrh, 480);
         EXPECT_EQ(texreloaded, 1) << "the frame driver must rebuild the screen";
       }},
      {"a resize to a side of 0 is ignored",
       [] { pushresize(500, 0); },
       [] {
         EXPECT_EQ(countlines("window resize event -> "), 0);
         EXPECT_EQ(scrw, 1024);
         EXPECT_EQ(scrh, 768);
       }},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.what);
    vdisplay_settle();
    if (scrw != 1024 || scrh != 768) {
      pushresize(1024, 768);
      pollevents();
    }
    // The log, the flag and the wheel count are taken only after the size is restored, because
    // that resize writes a log line and sets texreloaded itself.
    remove("log.txt");
    texreloaded = 0;
    wheelbefore = mousewheel();
    c.push();
    pollevents();
    c.check();
  }
}

// A width of -2 asks for the largest mode and decides the height too: -2 with 5 gives 1024 x 768,
// not a height of 5.
TEST_F(Input, LargestModeStandsInForMinusTwo) {
  // The virtual display offers 1024 x 768 and nothing larger.
  EXPECT_EQ(largestw, 1024);
  EXPECT_EQ(largesth, 768);
  setwindowsize(-2, -2);
  EXPECT_EQ(winsizew, 1024);
  EXPECT_EQ(winsizeh, 768);
  setfullsize(-2, 5);
  EXPECT_EQ(fullsizew, 1024);
  EXPECT_EQ(fullsizeh, 768);
  setwindowsize(800, 600);
  EXPECT_EQ(winsizew, 800);
}

// The limit is inclusive: 250 ms apart is still a double click, 251 ms is not. The test's clock
// makes both distances exact.
TEST_F(Input, DoubleClickIsTwoPressesWithin250Ms) {
  fakeclock_on();
  pushbutton(SDL_BUTTON_LEFT, true, 1, 1);
  pollevents();
  fakeclock_add(250);
  pushbutton(SDL_BUTTON_LEFT, true, 1, 1);
  pollevents();
  EXPECT_TRUE(isdoubleclick());
  fakeclock_add(251);
  pushbutton(SDL_BUTTON_LEFT, true, 1, 1);
  pollevents();
  EXPECT_FALSE(isdoubleclick());
}

TEST_F(Input, CtrlTabSwitchesModesAndIsNotQueued) {
  setfullsize(1024, 768);
  setwindowsize(1024, 768);
  // The resize makes the window's size differ from the full-screen size, so that scrw tells which
  // of the two is in use.
  pushresize(800, 600);
  pollevents();
  ASSERT_EQ(scrw, 800);
  texreloaded = 0;
  typed(SDLK_TAB, 9, KMOD_LCTRL);
  pollevents();
  EXPECT_EQ(fsstate, 1);
  EXPECT_EQ(scrw, 1024) << "the full-screen size";
  EXPECT_EQ(winsizew, 800) << "the window's size is kept for the way back";
  EXPECT_EQ(texreloaded, 1);
  // Full screen ignores resizes.
  pushresize(640, 480);
  pollevents();
  EXPECT_EQ(scrw, 1024);
  typed(SDLK_TAB, 9, KMOD_LCTRL);
  pollevents();
  EXPECT_EQ(fsstate, 0);
  EXPECT_EQ(scrw, 800);
  // Left Ctrl with left Alt is swallowed and changes nothing.
  typed(SDLK_TAB, 9, KMOD_LCTRL | KMOD_LALT);
  pollevents();
  EXPECT_EQ(fsstate, 0);
  // Checked once at the end, this covers all three Ctrl+Tab strokes, as nothing has emptied the
  // queue since the first.
  EXPECT_EQ(queued(), std::vector<int32_t>{});
}

TEST_F(Input, ChangeResolutionRestartsVideoAtTheNewSize) {
  fakeclock_on();
  texreloaded = 0;
  EXPECT_EQ(changeresolution(800, 600, -1, 0), 1);
  EXPECT_EQ(scrw, 800);
  EXPECT_EQ(scrh, 600);
  EXPECT_EQ(fsstate, 0);
  EXPECT_EQ(texreloaded, 1);
  EXPECT_EQ(mousebuttons(), 0);
  // -1 keeps the window's size when it stays windowed.
  EXPECT_EQ(changeresolution(-1, -1, -1, 0), 1);
  EXPECT_EQ(scrw, 800);
  EXPECT_EQ(winsizew, 800);
  // Goes back to the size that the window tests start from.
  EXPECT_EQ(changeresolution(1024, 768, -1, 0), 1);
  EXPECT_EQ(scrw, 1024);
}
