// Box layout without a window, from the font's widths: placement at the
// pointer, rows, overlays, alignment markers, scrolling and the box limit.
#include <cstring>
#include <string>

#include "gfx/frame.h"
#include "gui/boxitems.h"
#include "gui/font.h"
#include "gui/gui.h"
#include "gui/guiareas.h"
#include "gui/layout.h"
#include "tests/gui/guifixture.h"

namespace {

// The first text area showing the text, -1 none.
int32_t textarea(const char *text) {
  // highestarea is the last index in use, not a count, hence the <=. Areas without height are
  // passed over, so -1 covers both a text with no area and one whose area has no height.
  for (int32_t i = 0; i <= highestarea; i++)
    if (guiareas[i].h > 0 && guiareas[i].type == IT_TEXT && strcmp(guiareas[i].text, text) == 0) return i;
  return -1;
}

}  // namespace

using Layout = GuiTest;

TEST_F(Layout, Cases) {
  // The lambdas capture nothing, which lets them convert to plain function pointers; build and
  // check share state only through the GUI's globals.
  struct {
    const char *name;
    void (*build)();
    void (*check)();
  } cases[] = {
      {"a box at the pointer near the right edge stays 25 inside",
       [] {
         // Only 10 units remain to the right of the pointer on a screen 800 wide, so the box has
         // to move left until its right edge is at 775.
         vmousex = 790, vmousey = 300;
         savemousepos();
         boxtext(0, "Somewhat wide text here");
         showbox(-2, -2);
       },
       [] {
         EXPECT_FLOAT_EQ(boxes[0].x + boxes[0].w, 800 - 25);
         EXPECT_LE(boxes[0].y + boxes[0].h, 600 - 25);
       }},
      {"two texts in one row",
       [] {
         setnewline(0);
         boxtext(0, "First");
         setfontsize(20);
         boxtext(0, "Second");
         setnewline(1);
         showbox(100, 400);
       },
       [] {
         const guiarea &a = guiareas[textarea("First")], &b = guiareas[textarea("Second")];
         // The gap is a tenth of the first text's size: 0.1 * 15 = 1.5.
         EXPECT_FLOAT_EQ(b.x, a.x + a.w + 0.1f * 15);
         // The tallest text sets the row's height: 1.1 * 20 = 22, which puts the second text at
         // 400 - 22 = 378.
         EXPECT_FLOAT_EQ(boxes[0].contenth, 1.1f * 20);
         EXPECT_FLOAT_EQ(b.y, 400 - 1.1f * 20);
       }},
      {"an overlay after a bar puts the text over the bar's start",
       [] {
         boxbar(0, 120, 0.5f, 0.2f, 0.2f, 0.6f);
         boxoverlay1();
         boxtext(0, "Over");
         showbox(100, 400);
       },
       [] {
         int32_t bar = -1;
         // The width of 120 tells the bar built above from any other bar area in the box.
         for (int32_t i = 0; i <= highestarea; i++)
           if (guiareas[i].type == IT_BAR && guiareas[i].w == 120) bar = i;
         ASSERT_GE(bar, 0);
         const guiarea &t = guiareas[textarea("Over")];
         EXPECT_FLOAT_EQ(t.x, guiareas[bar].x);
         EXPECT_FLOAT_EQ(t.y, guiareas[bar].y);
         EXPECT_FLOAT_EQ(boxes[0].contenth, 1.1f * 15) << "one row";
       }},
      {"a left marker starts rows at the left edge, a centre marker centres again",
       [] {
         // The long line makes the box wider than the short texts, so left and centred placement
         // give different x values.
         boxtext(0, "A rather long line of text");
         boxmarker(IT_LEFT);
         boxtext(0, "L1");
         boxtext(0, "L2");
         boxmarker(IT_CENTRE);
         boxtext(0, "C");
         showbox(100, 400);
       },
       [] {
         const box &b = boxes[0];
         EXPECT_FLOAT_EQ(guiareas[textarea("L1")].x, b.x);
         EXPECT_FLOAT_EQ(guiareas[textarea("L2")].x, b.x);
         const guiarea &c = guiareas[textarea("C")];
         EXPECT_FLOAT_EQ(c.x, b.x + b.w * 0.5f - c.w * 0.5f);
       }},
      {"scrolled by 40 past the header",
       [] {
         boxtext(0, "Header");
         markitems();
         // Sixty rows of 1.1 * 15 = 16.5 come to 990, more than the screen's 600, so the box has
         // to scroll.
         for (int32_t r = 0; r < 60; r++) boxtext(0, "Row %d", r);
         showbox(-1, -1);
         // The scroll value counts from above the header, so its height is added to move the rows
         // by 40. Rows 0 and 1 end at 16.5 and 33 and are gone; row 2 ends at 49.5 and still shows
         // in part.
         boxes[0].scroll = static_cast<int32_t>(boxheaderh()) + 40;
         // The areas showbox made belong to the old scroll position; they are cleared and laid out
         // again so that check finds only the new ones.
         clearguiareas();
         showboxes();
       },
       [] {
         EXPECT_GE(textarea("Header"), 0) << "the header never scrolls";
         EXPECT_LT(textarea("Row 0"), 0);
         EXPECT_LT(textarea("Row 1"), 0);
         EXPECT_GE(textarea("Row 2"), 0);
         EXPECT_GE(guiframe.scrollarea, 0);
         EXPECT_LT(textarea("Row 59"), 0) << "below the visible height";
       }},
      {"a sixth box is refused",
       [] {
         for (int32_t b = 0; b < 5; b++) {
           boxtext(0, "Box %d", b);
           // Checked while building, because the returned index is no longer at hand when check
           // runs. The five boxes get 0 to 4.
           EXPECT_EQ(showbox(-1, -1), b);
         }
         boxtext(0, "Sixth");
         EXPECT_EQ(showbox(-1, -1), -1);
       },
       [] { EXPECT_LT(textarea("Sixth"), 0); }},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the last case's boxes, since the checks read boxes[0].
    cleargui();
    c.build();
    c.check();
  }
}

TEST_F(Layout, AnEmptyScrollRangeKeepsTheKnobAtTheTop) {
  setboxtextw(10000);
  setfontsize(600);  // one row taller than the box: nothing to scroll to
  boxtext(0, "Tall");
  showbox(-1, -1);
  const int32_t sa = guiframe.scrollarea;
  ASSERT_GE(sa, 0);
  // With both ends equal, the knob's place cannot be worked out as a fraction of the range without
  // dividing by zero.
  EXPECT_EQ(guiareas[sa].lo, guiareas[sa].hi);
  placeknob();
  EXPECT_FLOAT_EQ(boxes[0].knoby, boxes[0].top);
  // A copy, so the events below keep using the area's position from before the drag.
  const guiarea g = guiareas[sa];
  guievent(0, g.x + g.w * 0.5f, g.y + g.h * 0.5f, 0, 1, 1);  // takes the knob
  guievent(0, g.x + g.w * 0.5f, g.y - 50, 0, 1, 1);          // and drags it
  EXPECT_EQ(boxes[0].scroll, guiareas[sa].lo);
  // Lets the button go outside the box, so no drag is left over for the next test.
  guievent(0, -50, -50, 0, 0, 1);
}

TEST_F(Layout, AnEmptySliderSitsAtTheStart) {
  int32_t v = 5;
  boxslider(100, 5, 5, 1, &v, 1, 1, 1, 1, 0, 5);
  showbox(-1, -1);
  int32_t s = -1;
  for (int32_t i = 0; i <= highestarea; i++)
    if (guiareas[i].type == IT_SLIDER) s = i;
  ASSERT_GE(s, 0);
  EXPECT_EQ(guiareas[s].u, 0) << "no fraction of an empty range";
  const guiarea &g = guiareas[s];
  // A press at three quarters of the bar still has to give 5, the only value in the range.
  guievent(0, g.x + g.w * 0.75f, g.y + g.h * 0.5f, 0, 1, 1);
  EXPECT_EQ(v, 5);
  guievent(0, g.x + g.w * 0.75f, g.y + g.h * 0.5f, 0, 0, 1);
}
