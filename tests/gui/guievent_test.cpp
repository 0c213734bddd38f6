// The input pass without a window: shortcuts against Ctrl, typing into a
// focused input, clicks, the click lock, right clicks, inert areas and the
// wheel.
#include <cstring>
#include <functional>
#include <string>

#include "gfx/input.h"
#include "gui/boxitems.h"
#include "gui/gui.h"
#include "gui/guiareas.h"
#include "gui/layout.h"
#include "tests/gui/guifixture.h"

namespace {

// highestkey is the index of the last queued key, so it is raised before the write.
void typed(int32_t code) { keyqueue[++highestkey] = static_cast<uint16_t>(code); }

// Runs one input pass with the pointer at the area's centre and returns the resulting action.
// Button 1 is the left and 2 the right. The area must be a valid index, so a failed areaof must
// not be passed on.
int32_t at(int32_t area, int32_t buttons, int32_t wheel = 0) {
  const guiarea &g = guiareas[area];
  return guievent(0, g.x + g.w * 0.5f, g.y + g.h * 0.5f, wheel, buttons, 1);
}

// Finds the nth area of a type, counting from 0 and skipping those without height. nth drops only
// on a match: with nth = 1 the first match lowers it to 0 and the second is returned.
int32_t areaof(int32_t type, int32_t nth = 0) {
  for (int32_t i = 0; i <= highestarea; i++)
    if (guiareas[i].h > 0 && guiareas[i].type == type && nth-- == 0) return i;
  return -1;
}

// These live at file scope because the items keep writing to them in later input passes, and the
// cases' lambdas capture nothing.
char buf1[20], buf2[20];
int32_t flag;

}  // namespace

class GuiEvent : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    fillkeycodes();
    clearkeys();
    clearkeydowntab();
    guievent(0, -50, -50, 0, 0, 1);  // releases any button of an earlier test
  }
};

TEST_F(GuiEvent, Cases) {
  struct {
    const char *name;
    std::function<void()> run;
  } cases[] = {
      {"the Ctrl binding wins",
       [] {
         addshortcut(5, 'c');
         addshortcutctrl(6, 'c');
         keydowntab[k_lctrl] = 1;
         typed('c');
         EXPECT_EQ(guievent(0, -50, -50, 0, 0, 1), 6);
         // Has to be undone by hand, as the loop that runs the cases does not clear the table of
         // held keys.
         keydowntab[k_lctrl] = 0;
         typed('c');
         EXPECT_EQ(guievent(0, -50, -50, 0, 0, 1), 5);
       }},
      {"a focused input types a shortcut's key and ignores Esc",
       [] {
         addshortcut(7, 'c');
         addshortcut(ACTION_EXIT, 27);
         boxinput(buf1, 20, 0, -1, "Name");
         showbox(-1, -1);
         const int32_t in = areaof(IT_INPUT);
         EXPECT_EQ(at(in, 1), 0);
         // Releases the button so that the next pass only types.
         at(in, 0);
         typed('c');
         typed(27);
         // Neither 7 nor ACTION_EXIT comes back: the focused input takes both keys before the
         // shortcuts see them.
         EXPECT_EQ(at(in, 0), 0);
         EXPECT_STREQ(buf1, "c");
       }},
      {"a click empties an input, Tab empties the next",
       [] {
         strcpy(buf1, "old one");
         strcpy(buf2, "old two");
         boxinput(buf1, 20, 0, -1, "One");
         boxinput(buf2, 20, 0, -1, "Two");
         showbox(-1, -1);
         at(areaof(IT_INPUT, 0), 1);
         EXPECT_STREQ(buf1, "");
         EXPECT_STREQ(buf2, "old two");
         // Keys are handled in queue order, so the x still reaches the first input before Tab
         // moves the focus.
         typed('x');
         typed(9);
         at(areaof(IT_INPUT, 0), 0);
         EXPECT_STREQ(buf1, "x");
         EXPECT_STREQ(buf2, "");
         EXPECT_EQ(guiframe.focusinput, areaof(IT_INPUT, 1));
       }},
      {"Backspace on an empty field does nothing; Alt+Backspace takes the last word and its space",
       [] {
         boxinput(buf1, 20, 0, -1, "Name");
         showbox(-1, -1);
         const int32_t in = areaof(IT_INPUT);
         at(in, 1);
         typed(8);
         at(in, 0);
         EXPECT_STREQ(buf1, "");
         // The trailing space matters: Alt+Backspace removes "two " as a whole and leaves "one ".
         for (const char *c = "one two "; *c; c++) typed(*c);
         at(in, 0);
         keydowntab[k_alt] = 1;
         typed(8);
         at(in, 0);
         keydowntab[k_alt] = 0;
         EXPECT_STREQ(buf1, "one ");
       }},
      {"a held button acts once",
       [] {
         boxtext(4, "Button");
         showbox(-1, -1);
         const int32_t b = areaof(IT_TEXT);
         EXPECT_EQ(at(b, 1), 4);
         EXPECT_EQ(at(b, 1), 0);
         EXPECT_EQ(at(b, 1), 0);
         // Only a pass without the button lifts the lock, after which the next press acts again.
         EXPECT_EQ(at(b, 0), 0);
         EXPECT_EQ(at(b, 1), 4);
       }},
      {"a right click is negated, on a toggle it is 0 and flips nothing",
       [] {
         flag = 0;
         boxtext(7, "Info");
         boxtoggle(3, &flag, "Toggle");
         showbox(-1, -1);
         EXPECT_EQ(at(areaof(IT_TEXT), 2), -7);
         // Without this release the click on the toggle would be swallowed as a held button.
         at(areaof(IT_TEXT), 0);
         EXPECT_EQ(at(areaof(IT_TOGGLE), 2), 0);
         EXPECT_EQ(flag, 0);
         at(areaof(IT_TOGGLE), 0);
         EXPECT_EQ(at(areaof(IT_TOGGLE), 1), 3);
         EXPECT_EQ(flag, 1);
       }},
      {"an inert area gives 0",
       [] {
         guiclick(0, 100, 100, 50, 20);
         guihelp("Only help");
         const int32_t a = highestarea;
         // An action of 0 is stored as ACTION_INERT, but the input pass reports it as 0 for either
         // button.
         EXPECT_EQ(guiareas[a].action, ACTION_INERT);
         EXPECT_EQ(at(a, 1), 0);
         at(a, 0);
         EXPECT_EQ(at(a, 2), 0);
       }},
      {"a wheel step up lowers the value by 40 and raises the knob",
       [] {
         // Enough rows to overflow the box, which gives it a scroll area.
         for (int32_t r = 0; r < 80; r++) boxtext(0, "Row %d", r);
         showbox(-1, -1);
         ASSERT_GE(guiframe.scrollarea, 0);
         boxes[0].scroll = 100;
         placeknob();
         const float knob = boxes[0].knoby;
         const int32_t w0 = 10;
         // The wheel argument is a running counter and only its change scrolls. Going from 0 to 10
         // moves the box, so the scroll is set back to 100; then 11 is one step, and 100 - 40 =
         // 60.
         guievent(0, -50, -50, w0, 0, 1);  // takes up the counter
         boxes[0].scroll = 100;
         placeknob();
         guievent(0, -50, -50, w0 + 1, 0, 1);
         EXPECT_EQ(boxes[0].scroll, 60);
         EXPECT_GT(boxes[0].knoby, knob);
         // Takes the counter back to 0, which the other cases pass.
         guievent(0, -50, -50, 0, 0, 1);
       }},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.name);
    cleargui();
    clearkeys();
    // Some cases end with a button held; this pass away from all areas releases it before the next
    // case clicks.
    guievent(0, -50, -50, 0, 0, 1);
    c.run();
  }
}
