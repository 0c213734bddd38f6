// Description key search over small description tables.
#include <gtest/gtest.h>

#include "gamedata/descriptions.h"
#include "gamedata/monsters.h"
#include "gamedata/spells.h"
#include "tablefixture.h"

// A row starting with a colon is a key, and a run of keys shares the text below it. Searches
// answer with the row number of that text, so the keys in rows 1 to 3 all lead to 4, and 0 means
// that no usable text was found.
class Descriptions : public TablesTest {
 protected:
  void SetUp() override {
    TablesTest::SetUp();
    const char *d[] = {"no description available",
                       ":Sun Slayer", ":Dawn Blade", ":mon12", "A bright sword.",  // 4
                       ":Knight", "A knight.",                                      // 6
                       ":mon5", "",                                                 // 8
                       ":Ghoul", "",                                                // 10
                       ":era1 Cindria", "Early Cindria.",                           // 12
                       ":100% Pure", "Full strength.",                              // 14
                       ":end"};
    // The index stands at 16 after the first loop, so the rows behind the closing line become null
    // and nothing of an earlier table is left there.
    int i = 0;
    for (const char *t : d) descrdata[i++] = t;
    while (i < DESCRROWS) descrdata[i++] = nullptr;
  }
};

TEST_F(Descriptions, EveryKeyOfAGroupFindsItsText) {
  struct {
    const char *key;
    int32_t want;
  } cases[] = {
      {"sun slayer", 4}, {"DAWN BLADE", 4}, {"mon12", 4}, {"knight", 6}, {"era1 cindria", 12},
      {"end", 0},  // only the closing line has that text
      {"Missing", 0}, {"no description available", 0},
  };
  // The key goes in as an argument, so a percent sign inside it would not be read as a format.
  for (auto &c : cases) EXPECT_EQ(finddescr("%s", c.key), c.want) << c.key;
  EXPECT_EQ(finddescr("era%d %s", 1, "Cindria"), 12);
  EXPECT_EQ(finddescr("100%% Pure"), 14);  // the key is formatted first
}

TEST_F(Descriptions, EmptyOrDamagedTablesAnswerZero) {
  descrdata[0] = ":end";
  EXPECT_EQ(finddescr("Knight"), 0);
  descrdata[0] = "no description available";
  descrdata[15] = nullptr;  // the closing line lost: the walk stops at the null
  EXPECT_EQ(finddescr("Nowhere"), 0);
  // Row 2 closes the table, so it must not be taken for the text of row 1.
  descrdata[1] = ":Last";
  descrdata[2] = ":end";  // a key line with nothing after it
  EXPECT_EQ(finddescr("Last"), 0);
}

// Monster 5 has the key mon5, but its text in row 8 is empty, so the name Knight leads to row 6.
// Monster 13 has no number key, and Ghoul leads to the empty row 10, which counts as no
// description.
TEST_F(Descriptions, MondescrPrefersTheNumberKeyUnlessItsTextIsEmpty) {
  setname(mondata[5].name, "Knight");
  setname(mondata[12].name, "Other");
  setname(mondata[13].name, "Ghoul");
  setname(mondata[14].name, "Nameless");
  EXPECT_EQ(mondescr(12), 4);  // by number
  EXPECT_EQ(mondescr(5), 6);   // empty number text: by name
  EXPECT_EQ(mondescr(13), 0);  // empty name text
  EXPECT_EQ(mondescr(14), 0);
  EXPECT_EXIT(mondescr(MONROWS), testing::ExitedWithCode(1), "mondescr: bad m");
}

TEST_F(Descriptions, SpellDescriptions) {
  const char *d[] = {"No description available.", ":Thunder Shock", ":Lightning", "Zap.", ":end"};
  for (int i = 0; i < 5; i++) spldscrdata[i] = d[i];
  setname(spelldata[3].name, "lightning");
  setname(spelldata[4].name, "Area Decay");
  EXPECT_EQ(getspldscr(3), 3);
  EXPECT_EQ(getspldscr(4), 0);
  // The closing line is recognised in capitals too, so the search ends in row 0 before it gets to
  // Lightning.
  spldscrdata[0] = ":END";
  EXPECT_EQ(getspldscr(3), 0);
  EXPECT_EXIT(getspldscr(SPELLROWS), testing::ExitedWithCode(1), "getspldscr: bad splnr");
  EXPECT_EXIT(getspldscr(-1), testing::ExitedWithCode(1), "getspldscr: bad splnr");
}
