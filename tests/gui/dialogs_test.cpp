// The dialogs under the virtual display, with the user's events pushed
// between their frames, and the progress box's text-only form.
#include <SDL/SDL.h>

#include <cstring>
#include <functional>
#include <string>

#include "game/dialogs.h"
#include "game/settings.h"
#include "gfx/frame.h"
#include "gfx/window.h"
#include "gui/boxitems.h"
#include "gui/dialogs.h"
#include "gui/gui.h"
#include "gui/guiareas.h"
#include "tests/gui/guifixture.h"
#include "tests/support/display/vdisplay.h"

namespace {

// Runs dialogs that return only once they are closed, so the user's part is played from inside
// their own frame loop. The fixture puts scripted into beforeswap_hook; it runs the earlier hook,
// counts the frame and calls the test's script, which pushes keys or clicks for the dialog to
// read. Clicks are aimed at the centre of the area with a given action, so a frame must have laid
// out guiareas first. Time comes from the fake clock, and the last test covers progress output
// without a window.
void clickarea(int32_t action) {
  const int32_t a = findarea(action);
  ASSERT_GE(a, 0) << action;
  pushclick(guiareas[a].x + guiareas[a].w * 0.5f, guiareas[a].y + guiareas[a].h * 0.5f);
}

// What the user does after each drawn frame of a dialog (numbered from 1).
std::function<void(int32_t)> script;
int32_t frameno;
void (*keptswap)();
void scripted() {
  keptswap();
  frameno++;
  if (script) script(frameno);
}

class Dialogs : public GuiWindowTest {
 protected:
  void SetUp() override {
    GuiWindowTest::SetUp();
    fakeclock_on();
    ASSERT_EQ(dialog_hooks.msgbox, guimsgbox) << "registered when the window opened";
    // Parks the pointer near the corner and draws one frame before the hook is in place, so that
    // frame is not counted or scripted.
    pushmotion(1, 1);
    drawframe(0, BG_BLACK);
    keptswap = beforeswap_hook;
    beforeswap_hook = scripted;
    frameno = 0;
  }
  void TearDown() override {
    // Unhooked first, so that a frame drawn during the rest of the teardown cannot call a script
    // that captured a finished test's locals.
    beforeswap_hook = keptswap;
    script = nullptr;
    GuiWindowTest::TearDown();
  }
  // Call this before each dialog: scripts compare exact frame numbers, so without a restart from 0
  // their events would not be pushed and the dialog would stay open.
  void run(std::function<void(int32_t)> s) {
    frameno = 0;
    script = std::move(s);
  }
};

}  // namespace

TEST_F(Dialogs, MessageBoxClosesOnEnterEscOkAndItsTimeOut) {
  run([](int32_t f) { if (f == 1) pushtyped(SDLK_RETURN); });
  EXPECT_EQ(msgbox("Map not saved"), 1);
  run([](int32_t f) { if (f == 2) pushtyped(SDLK_ESCAPE); });
  EXPECT_EQ(msgbox("Map not saved"), 1);
  run([](int32_t f) { if (f == 1) clickarea(1); });
  EXPECT_EQ(msgbox("Map not saved"), 1);
  savescreen("dialog_msgbox");
  // Without a script only the time-out can end the box: 1 means one second, and the result is 0
  // where a key or click gives 1.
  run(nullptr);
  setmsgtimeout(1);
  const uint32_t start = fakeclock_now();
  EXPECT_EQ(msgbox("Closes by itself"), 0);
  EXPECT_GE(fakeclock_now() - start, 1000u);
  EXPECT_LT(fakeclock_now() - start, 1100u);
  EXPECT_EQ(msgtimeout, 0) << "the next one waits again";
  run([](int32_t f) { if (f == 3) clickarea(1); });
  EXPECT_EQ(msgboxleft("Left %s", "aligned"), 1);
}

TEST_F(Dialogs, InputBoxShowsItsPresetAndCancelEmptiesIt) {
  char buf[30] = "";
  strcpy(inputpreset, "preset");
  std::string shown;
  // The text has to be read through the area's pointer while the box is open, because Cancel
  // empties the buffer before the call returns.
  run([&](int32_t f) {
    if (f != 1) return;
    for (int32_t i = 0; i <= highestarea; i++)
      if (guiareas[i].type == IT_INPUT) shown = static_cast<const char *>(guiareas[i].ptr);
    clickarea(2);
  });
  EXPECT_EQ(inputbox1("Server", buf, sizeof buf, 1), 0);
  EXPECT_EQ(shown, "preset");
  EXPECT_STREQ(buf, "");
  EXPECT_STREQ(inputpreset, "");
  run([](int32_t f) { if (f == 2) clickarea(1); });
  strcpy(buf, "kept");
  strcpy(inputpreset, "typed");
  EXPECT_EQ(inputbox1("Server", buf, sizeof buf, 1), 1);
  EXPECT_STREQ(buf, "typed");
}

TEST_F(Dialogs, ChoiceBoxWithAnEmptyThirdChoiceShowsTwo) {
  int32_t choices = 0;
  run([&](int32_t f) {
    if (f != 1) return;
    for (int32_t i = 0; i <= highestarea; i++)
      if (guiareas[i].h > 0 && (guiareas[i].action == 1 || guiareas[i].action == 2)) choices++;
    clickarea(2);
  });
  EXPECT_EQ(cancelbox("Conflict", "Moves differ", "Send local moves to server", "Retrieve moves from server", "", 1),
            2);
  EXPECT_EQ(choices, 2);
  // Action 9 cancels and gives 0, whereas choice 2 above returned its own number.
  run([](int32_t f) { if (f == 1) clickarea(9); });
  EXPECT_EQ(cancelbox("Conflict", "Moves differ", "One", "Two", "Three", 1), 0);
}

TEST_F(Dialogs, BidPanelIgnoresADisallowedMinus) {
  // Starts at 1 so that the 0 expected later proves the minus was found and carries no action.
  // Both keys typed in frame 1 must be ignored: if either closed the panel, frame 4 and its Enter
  // would not be reached.
  int32_t minusaction = 1;
  run([&](int32_t f) {
    if (f == 1) {
      for (int32_t i = 0; i <= highestarea; i++)
        if (guiareas[i].type == IT_TEXT && static_cast<unsigned char>(guiareas[i].text[0]) == 247)
          minusaction = guiareas[i].action;
      pushtyped('-');
      pushtyped('d');
    }
    if (f == 4) pushtyped(SDLK_RETURN);
  });
  EXPECT_EQ(bidpanel("Bid", "Your bid", "Raise or lower it", 10, 1, 0), 0);
  EXPECT_EQ(minusaction, 0) << "shown but inert";
  EXPECT_GE(frameno, 4);
  run([](int32_t f) { if (f == 1) pushtyped('+'); });
  EXPECT_EQ(bidpanel("Bid", "Your bid", "Raise or lower it", 10, 1, 0), 1);
  run([](int32_t f) { if (f == 1) pushtyped('-'); });
  EXPECT_EQ(bidpanel("Bid", "Your bid", "Raise or lower it", 10, 1, 1), -1);
}

TEST_F(Dialogs, BigMessageWithWaitClosesOnAClick) {
  run([](int32_t f) {
    if (f == 3) pushclick(5, 5);  // empty space: no action there
    ASSERT_LT(f, 50) << "still open";
  });
  bigmsgbox(1, "Waiting for game data, please wait!");
  EXPECT_LE(frameno, 5);
  savescreen("dialog_bigmsg");
}

TEST_F(Dialogs, ProgressRedrawsOnceForOneTextWithin100Ms) {
  run(nullptr);
  showprogress("Map", 10, "Another phase");  // a text unlike the last
  const int32_t frames = framesread;
  showprogress("Map", 20, "Generating height data");
  // A new percentage alone draws nothing while the text stays the same; a new text draws at once,
  // which makes the second frame below.
  showprogress("Map", 30, "Generating height data");
  EXPECT_EQ(framesread - frames, 1);
  showprogress("Map", 30, "Filling up with water");
  EXPECT_EQ(framesread - frames, 2);
  int32_t bar = -1;
  for (int32_t i = 0; i <= highestarea; i++)
    if (guiareas[i].type == IT_SLIDER) bar = i;
  ASSERT_GE(bar, 0);
  EXPECT_EQ(guiareas[bar].ptr, &progresspercent) << "bound to storage that outlives the call";
  EXPECT_EQ(progresspercent, 30);
  clearguiareas();
  showboxes();  // a later re-layout reads the bar's value safely
  savescreen("dialog_progress");
}

TEST_F(GuiTest, ProgressWithoutAWindowPrintsOneLineASecondForOneText) {
  fakeclock_on();
  const int32_t keep = textonly;
  textonly = 1;
  testing::internal::CaptureStdout();
  showprogress("Random map", 5, "Putting down some mountains");
  fakeclock_add(300);
  showprogress("Random map", 6, "Putting down some mountains");
  fakeclock_add(300);
  showprogress("Random map", 7, "Putting down some mountains");
  // This brings the clock to 300 + 300 + 500 = 1100 ms after the first line, past the one-second
  // limit, so the fourth call prints. Its 150 is capped to 100.
  fakeclock_add(500);
  showprogress("Random map", 150, "Putting down some mountains");
  const std::string out = testing::internal::GetCapturedStdout();
  textonly = keep;
  EXPECT_EQ(out,
            "Random map, Putting down some mountains [5]\n"
            "Random map, Putting down some mountains [100]\n");
}
