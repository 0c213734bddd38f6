// The screen protocol's tables: shortcuts with their modifiers, help texts
// attached to items, the style a cleared GUI starts from.
#include <string>

#include "gui/boxitems.h"
#include "gfx/frame.h"
#include "gui/font.h"
#include "gui/guidata.h"
#include "gui/guitex.h"
#include "tests/gui/guifixture.h"

using GuiData = GuiTest;

// The modifier is folded into the stored key. With 'c' as 99, the plain, Ctrl, Alt and held forms
// store 99, 100099, 200099 and -99, so one letter can take four separate slots.
TEST_F(GuiData, ShortcutKeys) {
  struct {
    int32_t (*add)(int32_t, int32_t);
    int32_t key;
  } cases[] = {{addshortcut, 'c'}, {addshortcutctrl, 'c' + 100000}, {addshortcutalt, 'c' + 200000},
               {addshortcutheld, -'c'}};
  int32_t slot = 0;
  for (auto &c : cases) {
    EXPECT_EQ(c.add(5, 'c'), slot);
    EXPECT_EQ(shortcuts[slot].key, c.key);
    EXPECT_EQ(shortcuts[slot].action, 5);
    slot++;
  }
}

TEST_F(GuiData, TheHundredAndFirstShortcutIsRefused) {
  // The letters repeat after 26 entries, so this also shows that duplicate keys each take their
  // own slot.
  for (int32_t i = 0; i < MAXSHORTCUTS; i++) ASSERT_EQ(addshortcut(i + 1, 'a' + i % 26), i);
  EXPECT_EQ(logcount("Warning: out of shortcuts"), 0);
  EXPECT_EQ(addshortcut(999, 27), -1);
  EXPECT_EQ(logcount("Warning: out of shortcuts\n"), 1);
  // The refused call must not have overwritten an existing entry.
  for (int32_t i = 0; i < MAXSHORTCUTS; i++) EXPECT_EQ(shortcuts[i].action, i + 1);
  EXPECT_EQ(highestshortcut, MAXSHORTCUTS - 1);
  cleargui();
  EXPECT_EQ(addshortcut(1, 'x'), 0) << "a cleared GUI has every slot free";
}

TEST_F(GuiData, HelpGoesToTheLastItemThatIsNoMarker) {
  EXPECT_EQ(boxhelp("nothing to attach to"), -1);
  const int32_t text = boxtext(1, "Name");
  boxtab(40);
  boxoverlay1();
  // The tab and overlay calls come after the text, yet the help has to land on the text.
  const int32_t h = boxhelp("Help %d", 7);
  ASSERT_GE(h, 0);
  EXPECT_EQ(boxitems[text].help, h);
  EXPECT_STREQ(helptexts[h], "Help 7");
  const int32_t bar = boxbar(0, 20, 1, 1, 1, 1);
  EXPECT_GE(boxhelpsz(-1, 30, "tall"), 0);
  EXPECT_EQ(boxitems[bar].w, 20) << "-1 keeps the width";
  EXPECT_EQ(boxitems[bar].h, 30);
  // Longer than a help slot, so the text is cut to HELPTEXTSIZE - 1 characters, leaving room for
  // the terminator.
  const std::string big(3000, 'x');
  const int32_t cut = boxhelp("%s", big.c_str());
  EXPECT_EQ(std::string(helptexts[cut]).size(), HELPTEXTSIZE - 1u);
}

TEST_F(GuiData, FiveThousandHelpTexts) {
  // Help needs an item to attach to; without one the first boxhelp would already return -1.
  boxtext(0, "item");
  for (int32_t i = 0; i < MAXHELPTEXTS; i++) ASSERT_EQ(boxhelp("h%d", i), i);
  EXPECT_EQ(boxhelp("one more"), -1);
  // General help takes a slot from the same table, and none was claimed before it filled up.
  EXPECT_EQ(pophelp("general"), -1);
}

TEST_F(GuiData, GeneralHelpKeepsOneSlot) {
  const int32_t a = pophelp("first");
  EXPECT_EQ(pophelp("second"), a);
  EXPECT_STREQ(helptexts[a], "second");
  EXPECT_EQ(highesthelp, a);
}

TEST_F(GuiData, ClearedStyle) {
  setfontscale(2);
  setnewline(0);
  setboxw(300);
  boxtitle("%s", "Title");
  markitems();
  // A channel of -1 is left as it is, so green is still the fixture's 1 after the clear.
  setguicolor(0.5f, -1, -1, -1);
  setboxcolor(-1, -1, -1, 0.3f);
  // Set before the clear so that the sizes worked out there follow it, such as the text width of
  // 900.
  vscrw = 1000;
  cleargui();
  EXPECT_EQ(fontsize, 15);
  EXPECT_EQ(boxnewline, 1);
  EXPECT_EQ(boxtextwidth, 900);
  EXPECT_EQ(boxminw, 100);
  EXPECT_EQ(boxmaxh, 525);
  EXPECT_STREQ(pendingtitle, "");
  EXPECT_EQ(headermark, -1);
  EXPECT_EQ(highestitem, -1);
  EXPECT_FLOAT_EQ(guicolor.r, 0.5f) << "the GUI colour persists";
  EXPECT_EQ(guicolor.g, 1);
  EXPECT_FLOAT_EQ(titlecolor.a, 0.3f) << "from the default title colour";
  boxtitlec(1, -1, -1, -1, "%s", "Coloured");
  EXPECT_EQ(titlecolor.r, 1);
  EXPECT_EQ(titlecolor.g, 0);
  // A null format is accepted and shows up as the text "<null>".
  boxtitle(nullptr);
  EXPECT_STREQ(pendingtitle, "<null>");
}

TEST_F(GuiData, TitlesWidenBoxesWithABorderTexture) {
  const std::string title = "A long title for a box";
  activeborder = -1;
  boxtitle("%s", title.c_str());
  EXPECT_EQ(boxminw, 100) << "no border texture";
  activeborder = 0;
  boxtitle("%s", title.c_str());
  // The title's measured width is in font units, and 20 turns it into the box's minimum width.
  EXPECT_FLOAT_EQ(boxminw, static_cast<float>(textwidth(title.c_str()) * 20));
  activeborder = -1;
}
