// Box items: the type and fields each adder sets, rows of long texts, the
// stripe and sub-box rules, and a full table refusing quietly.
#include <functional>
#include <string>

#include "gui/boxitems.h"
#include "gui/font.h"
#include "tests/gui/guifixture.h"

namespace {

// Adds items to the global box item table and reads back what each adder stored. Adders append
// behind highestitem and return an index, or -1 when they add no item of their own; the tests find
// items by position, so the order of the calls matters. The row widths, the current guicolor and
// the sub-box level carry over from one call to the next. Expected widths are textwidth times 15,
// which is also the height of a plain text item.
float tw(const char *s) { return static_cast<float>(textwidth(s) * 15); }
// Needs static storage: the toggle keeps this address in ptr, not a copy of the value.
int32_t boundint;
char inputbuf[64];
void drawnothing(float, float, float, float, float) {}

}  // namespace

using BoxItems = GuiTest;

// All cases fill one table that starts empty, so up to the sub-box an item's index is its place in
// the list. A toggle or radio is 20 wider than its label, and the input is 15 * 0.7 * 10 + 20 =
// 125 wider.
TEST_F(BoxItems, TypesAndFields) {
  struct {
    const char *name;
    std::function<int32_t()> add;
    int32_t type, action;
    float w, h, val1, val2;
  } cases[] = {
      {"text", [] { return boxtext(5, "Hi %d", 3); }, 1, 5, tw("Hi 3"), 15, 0, 0},
      {"toggle", [] { return boxtoggle(3, &boundint, "Tog"); }, 3, 3, tw("Tog") + 20, 15, 0, 0},
      {"rule", [] { return boxrule(); }, 5, 0, 15, 7.5f, 0, 0},
      {"radio", [] { return boxradio(7, 1, 0, "R"); }, 6, 7, tw("R") + 20, 15, 1, 0},
      {"disabled radio", [] { return boxradio(7, 0, 1, "R"); }, 6, 0, tw("R") + 20, 15, 0, 0},
      {"left", [] { return boxmarker(IT_LEFT); }, 8, 0, 0, 15, 0, 0},
      {"vspace", [] { return boxvspace(4); }, 10, 0, 1, 4, 0, 0},
      {"input", [] { return boxinput(inputbuf, 10, 44, -1, "Name"); }, 11, -2, tw("Name") + 15 * 0.7f * 10 + 20, 15,
       44, tw("Name")},
      {"tab", [] { return boxtab(50); }, 12, 0, 50, 15, 0, 0},
      {"overlay", [] { return boxoverlay(0.5f); }, 14, 0, 15, 15, 0.5f, 0},
      {"bar", [] { return boxbar(9, 30, 0.1f, 0.2f, 0.3f, 0.4f); }, 15, 9, 30, 15, 0, 0},
      {"tex", [] { return boxtex(2, 2, 77, 5); }, 16, 2, 30, 15, 0, 0},
      {"rows", [] { return boxrows(1, 2, "One\nLonger"); }, 17, 1, tw("Longer") * 0.5f, 15, 0, 0},
      {"gauge", [] { return boxgauge(4, 60, 0.3f, 1, 0, 0, 1); }, 26, 4, 60, 15, 0.3f, 0},
      {"rulec", [] { return boxrulec(0, 40, 0.5f, 1, 0, 0, 1); }, 30, 0, 40, 15, 0.5f, 0},
      {"slider", [] { return boxslider(100, 0, 50, 1, &boundint, 1, 1, 1, 1, 2, 200); }, 31, -1, 100, 15, 0, 4},
      {"slider2", [] { return boxslider2(100, 0, 50, 1, &boundint, 1, 1, 1, 1, 0); }, 31, -1, 100, 15, 0, 1},
      {"multi-line input", [] { return boxinputml(8, inputbuf, 20); }, 33, -2, 210, 180, 8, 15},
      {"custom", [] { return boxcustom(6, 40, 2.5f, drawnothing); }, 34, 6, 40, 15, 2.5f, 0},
      {"hgap", [] { return boxhgap(12); }, 46, 0, 12, 15, 0, 0},
      {"textc2", [] { return boxtextc2(0, 1, -1, 0, 1, 0.8f, 0.1f, "x"); }, 48, 0, tw("x"), 15, 0.8f, 0.1f},
      {"colour row", [] { return boxcolorrow(0.2f, 0.2f, 0.2f, 0.5f); }, 100, 0, 0.00001f, 0.00001f, 0, 0},
      {"sub-box", [] { return beginsubbox(0); }, 101, 0, 15, 15, 0, 0},
      {"spacer", [] { return boxspacer(0, 0.7f); }, 102, 0, 15, 15, 0, 0.7f},
  };
  for (auto &c : cases) {
    const int32_t i = c.add();
    ASSERT_EQ(i, highestitem) << c.name;
    const boxitem &it = boxitems[i];
    EXPECT_EQ(it.type, c.type) << c.name;
    EXPECT_EQ(it.action, c.action) << c.name;
    EXPECT_FLOAT_EQ(it.w, c.w) << c.name;
    EXPECT_FLOAT_EQ(it.h, c.h) << c.name;
    EXPECT_FLOAT_EQ(it.val1, c.val1) << c.name;
    EXPECT_FLOAT_EQ(it.val2, c.val2) << c.name;
    EXPECT_EQ(it.help, -1) << c.name;
  }
  const boxitem &disabled = boxitems[4];
  EXPECT_FLOAT_EQ(disabled.alpha, 0.5f) << "a disabled radio is drawn at half alpha";
  EXPECT_FLOAT_EQ(boxitems[3].alpha, 1);
  EXPECT_EQ(boxitems[1].ptr, &boundint);
  EXPECT_EQ(boxitems[5].newrow, 0) << "markers do not end a row";
  EXPECT_EQ(boxitems[15].hi, 50);
  EXPECT_EQ(boxitems[15].sub, 1);
  EXPECT_EQ(boxitems[15].sprnr, 2) << "the slider's look";
  const boxitem &c2 = boxitems[20];
  EXPECT_EQ(c2.red, 1);
  EXPECT_EQ(c2.green, guicolor.g) << "-1 keeps guicolor's";
  EXPECT_EQ(c2.blue, 0);
  // The sub-box case took indexes 22 to 24: alignment, margin, then the frame whose index
  // beginsubbox returned. The spacer therefore sits at 25.
  EXPECT_EQ(boxitems[22].type, IT_LEFT) << "a sub-box starts left-aligned";
  EXPECT_EQ(boxitems[23].type, IT_VSPACE) << "and with the margin its frame runs in";
  EXPECT_EQ(boxitems[24].sub, 1) << "the sub-box level";
}

TEST_F(BoxItems, LongTextsMakeRowsAndOnlyTheLastIsColoured) {
  setboxtextw(100);
  std::string text;
  for (int32_t i = 0; i < 12; i++) text += "word ";
  // Twelve words do not fit in 100 units, so the text becomes several items that all carry action
  // 3, and the index returned is that of the last row.
  const int32_t last = boxtextc(3, 1, 0.5f, -1, -1, "%s", text.c_str());
  ASSERT_GT(last, 1) << "several rows";
  for (int32_t i = 0; i <= last; i++) {
    EXPECT_EQ(boxitems[i].type, IT_TEXT);
    EXPECT_EQ(boxitems[i].action, 3);
    EXPECT_LE(boxitems[i].w, 100) << i;
    const bool coloured = i == last;
    EXPECT_EQ(boxitems[i].green, coloured ? 0.5f : 1) << i;
  }
  EXPECT_EQ(std::string(boxitems[0].text).rfind("word word", 0), 0u) << boxitems[0].text;
}

TEST_F(BoxItems, StripesAndOverlays) {
  EXPECT_EQ(boxstripe(1, 80), -1);
  EXPECT_EQ(highestitem, 0) << "only the tab";
  EXPECT_EQ(boxitems[0].type, IT_TAB);
  boxtext(0, "next");
  EXPECT_EQ(boxitems[1].newrow, 1) << "not overlaid";

  // Items 0 and 1 are taken, so a bar at 3 means the stripe put one item before it; the overlay
  // follows at 4.
  const int32_t bar = boxstripe(0, 80);
  ASSERT_EQ(bar, 3);
  EXPECT_EQ(boxitems[bar].type, IT_BAR);
  EXPECT_FLOAT_EQ(boxitems[bar].alpha, 0.4f);
  EXPECT_EQ(boxitems[bar].newrow, 0) << "the next item is drawn over it";
  EXPECT_EQ(boxitems[bar + 1].type, IT_OVERLAY);
  EXPECT_FLOAT_EQ(boxitems[boxstripe(2, 80)].alpha, 0.1f);
}

TEST_F(BoxItems, SubBoxesNestTwice) {
  setguicolor(0.3f, 0.3f, 0.3f, 1);
  const int32_t outer = beginsubbox(1);
  EXPECT_EQ(guicolor.r, 0) << "style 1 writes in black";
  const int32_t inner = beginsubbox(2);
  EXPECT_EQ(guicolor.r, 1);
  ASSERT_GT(inner, outer);
  EXPECT_EQ(boxitems[inner].sub, 2);
  EXPECT_EQ(boxitems[inner - 1].type, IT_VSPACE) << "the inner level starts lower";
  const int32_t before = highestitem;
  // The refusal must leave the level alone too, or the endsubbox calls below would not return
  // inner and then outer.
  EXPECT_EQ(beginsubbox(0), -1);
  EXPECT_EQ(highestitem, before) << "a third level adds nothing";
  boxtext(0, "inside");
  EXPECT_EQ(endsubbox(), inner);
  // Closing the box sets its height: (15 + 2) * 1.1 = 18.7, a text row of 15 and a margin of 2,
  // each with a tenth added.
  EXPECT_FLOAT_EQ(boxitems[inner].h, 1.1f * 15 + 1.1f * 2) << "the text and the closing margin under it";
  EXPECT_EQ(guicolor.r, 0) << "back to the outer style";
  EXPECT_EQ(endsubbox(), outer);
  EXPECT_FLOAT_EQ(guicolor.r, 0.3f) << "the colour of the last setguicolor";
  EXPECT_EQ(boxitems[highestitem].type, IT_VSPACE);
  EXPECT_EQ(boxitems[highestitem].h, 6);
  EXPECT_EQ(endsubbox(), -1);
}

TEST_F(BoxItems, RowWidths) {
  // With new rows off both items share a row, and each adds 1.5 to its own width, which makes the
  // width of ab plus 13. Switching them on again records that sum in widestrow and resets
  // rowwidth.
  setnewline(0);
  boxtext(0, "ab");
  boxhgap(10);
  setnewline(1);
  EXPECT_EQ(boxitems[1].newrow, 1) << "setnewline ends the row at the last item";
  EXPECT_FLOAT_EQ(widestrow, tw("ab") + 1.5f + 10 + 1.5f);
  EXPECT_EQ(rowwidth, 0);
  boxradio(1, 0, 0, "a much wider radio label");
  EXPECT_FLOAT_EQ(widestradio, tw("a much wider radio label") + 20);
}

TEST_F(BoxItems, AFullTableRefusesQuietly) {
  // Leaves one free slot, which the space takes; the refused calls after it must not move
  // highestitem.
  highestitem = MAXBOXITEMS - 2;
  EXPECT_EQ(boxvspace(1), MAXBOXITEMS - 1);
  EXPECT_EQ(boxtext(0, "no room"), -1);
  EXPECT_EQ(boxbar(0, 1, 1, 1, 1, 1), -1);
  EXPECT_EQ(beginsubbox(0), -1);
  EXPECT_EQ(highestitem, MAXBOXITEMS - 1);
  // Dropping more than the table holds stops at index 0, not at the empty state of -1.
  dropitems(MAXBOXITEMS + 5);
  EXPECT_EQ(highestitem, 0) << "one item stays";
}
