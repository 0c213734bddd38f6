// The titles of the gods: how many epithets, which ones, and their order.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/fatal.h"
#include "foundation/random.h"
#include "frontend/epithets.h"
#include "frontend/pretender.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_orvanes.h"
#include "game/records_unit.h"
#include "gamedata/epithets.h"
#include "tests/support/game/godfixture.h"

namespace {

struct eprow {
  const char *text;
  // Pairs of condition kind and value, tested against the god in this order.
  std::vector<std::pair<int16_t, int16_t>> conds;
};

// Replaces the shipped table by these rows.
void settable(const std::vector<eprow> &rows) {
  int32_t i = 0;
  for (const eprow &r : rows) {
    // The row is emptied first, so no condition of the shipped row survives behind the new ones;
    // the zero kinds left over end the list. Only the text pointer is stored, so the texts have to
    // outlive the table, as string literals do.
    epithetrow &e = epithets[i++];
    e = {};
    e.text = r.text;
    int32_t j = 0;
    // Both arrays are filled at the same j, which moves on only with the second assignment.
    for (auto [k, v] : r.conds) e.kind[j] = k, e.value[j++] = v;
  }
  epithets[i] = {};
  epithets[i].text = "end";
  // The mark of -1 ends the table. Shipped rows may still follow it, but searches such as rowof
  // stop here.
  epithets[i].mark = -1;
}

// Finds a row by its exact text, so the tests do not depend on row numbers in the shipped table;
// -1 when there is none.
int32_t rowof(const char *text) {
  for (int32_t e = 0; e < EPITHETROWS && epithets[e].mark != -1; e++)
    if (strcmp(epithets[e].text, text) == 0) return e;
  return -1;
}

class Epithets : public GodTest {
 protected:
  void SetUp() override {
    GodTest::SetUp();
    // This table is global and a row marked in it is refused to other gods, so marks from an
    // earlier test would change the outcome. Tests that title several gods clear it again in
    // between.
    memset(epithetused, 0, sizeof epithetused);
  }
  // Kingdom k's god of orvane strength s with these paths; female or not.
  int32_t god(int32_t k, int32_t s, pathlist paths, bool female = false, const char *name = "Aldis") {
    // The chassis number includes the kingdom, so gods of different kingdoms in one test have
    // separate chassis.
    int32_t m = makechassis(TESTCHASSIS + k, 50, 1, 20, {}, female ? uint64_t{MF_FEMALE} : 0);
    int32_t cost;
    int32_t c = cgu(k, m, &cost);
    com[c].orvanestr = (int8_t)s;
    for (auto [p, level] : paths) com[c].paths[p] = (uint8_t)level;
    snprintf(com[c].name, sizeof com[c].name, "%s", name);
    unit[com[c].unr].owner = (int16_t)k;
    kingdom[k].god = (int16_t)c;
    kingdom[k].controller = CTRL_AI;
    // A leader from FIRSTNATION up is kept, so a test can make k a disciple before calling this.
    // Otherwise the god leads itself.
    if (kingdom[k].teamleader < FIRSTNATION) kingdom[k].teamleader = (int16_t)k;
    return c;
  }
  std::string title(int32_t k) { return orvanes[k].title; }
};

TEST_F(Epithets, LevelsOfShippedRows) {
  struct {
    const char *text;
    int32_t level;
  } cases[] = {{"! Who Stole the Fire", 4}, {"# of Every Flame", 5},   {"# of the Desert Sun", 4},
               {"# of the Elements", 12},   {"Master of Magic", 8},    {"Father of Gods", 9},
               {"the Mouth of $", 0},       {"# of the Shield", 2}};
  for (const auto &c : cases) {
    int32_t e = rowof(c.text);
    // Stops at a text that is not in the table, so that -1 is not passed on as a row number.
    ASSERT_GE(e, 0) << c.text;
    EXPECT_EQ(epithetlevel(e), c.level) << c.text;
  }
}

TEST_F(Epithets, StrengthOneWantsOneStrengthTenFiveOrSix) {
  for (uint32_t seed = 0; seed < 8; seed++) {
    seedrandom(seed);
    int32_t c = god(10, 1, {{P_FIRE, 3}, {P_DEATH, 2}});
    memset(epithetused, 0, sizeof epithetused);
    EXPECT_EQ(getepitet(10, c), 1) << "seed " << seed;
    // Level 9 in all eight paths lets many rows fit, so the count is limited by what strength 10
    // wants and not by a lack of candidates.
    int32_t c2 = god(11, 10, {{P_FIRE, 9}, {P_AIR, 9}, {P_WATER, 9}, {P_EARTH, 9}, {P_ASTRAL, 9},
                              {P_DEATH, 9}, {P_NATURE, 9}, {P_BLOOD, 9}});
    memset(epithetused, 0, sizeof epithetused);
    int32_t n = getepitet(11, c2);
    EXPECT_TRUE(n == 5 || n == 6) << "seed " << seed << " gave " << n << ": " << title(11);
  }
}

TEST_F(Epithets, GroupNineteenAtMostOnce) {
  const char *gods[] = {"Lord of Lords", "Father of Gods", "the One True God"};
  for (uint32_t seed = 0; seed < 10; seed++) {
    seedrandom(seed);
    memset(epithetused, 0, sizeof epithetused);
    int32_t c = god(12, 10, {{P_FIRE, 2}});
    getepitet(12, c);
    int32_t found = 0;
    // Each comparison adds 1 or 0, so found is the number of these names in the title; a title
    // holding two of them fails.
    for (const char *g : gods) found += title(12).find(g) != std::string::npos;
    EXPECT_LE(found, 1) << title(12);
  }
}

TEST_F(Epithets, AFailedRowStillMarksItsGroup) {
  // In row 0 the group condition stands before the path. A god without paths fails on fire 9, but
  // by then group 5 is marked, and row 1, which asks for nothing but that group, is refused too.
  settable({{"Marked in Vain", {{EC_GROUP, 5}, {EC_PATH + P_FIRE, 9}}}, {"Also of Group Five", {{EC_GROUP, 5}}}});
  god(13, 1, {});
  // epitetok is called directly here and keeps its group marks in this global table, so the test
  // has to clear it itself.
  memset(epithetgroups, 0, sizeof epithetgroups);
  EXPECT_EQ(epitetok(0, 13), 0);
  EXPECT_EQ(epithetgroups[5], 1);
  EXPECT_EQ(epitetok(1, 13), 0);
}

TEST_F(Epithets, HighLevelInFrontLowerBehind) {
  settable({{"the High", {{EC_ELEMENTS, 3}}}, {"the Low", {{EC_PATH + P_AIR, 1}}}, {"the Lesser", {{EC_PATH + P_AIR, 1}}}});
  int32_t withhigh = 0;
  for (uint32_t seed = 0; seed < 12; seed++) {
    seedrandom(seed);
    memset(epithetused, 0, sizeof epithetused);
    int32_t c = god(14, 4, {{P_FIRE, 3}, {P_AIR, 3}, {P_WATER, 3}, {P_EARTH, 3}});
    getepitet(14, c);
    std::string t = title(14);
    // A title without the High row says nothing about the order, so that seed is passed over.
    if (t.find("the High") == std::string::npos) continue;
    withhigh++;
    // With a start position of 0, rfind can match only at the very beginning, so the result 0
    // means that the title starts with this text.
    EXPECT_EQ(t.rfind("the High", 0), 0u) << t;
  }
  // Keeps the test from passing empty-handed: at least 4 of the 12 seeds must have produced the
  // High row.
  EXPECT_GT(withhigh, 3);
}

TEST_F(Epithets, DiscipleGetsOneWithItsLeadersName) {
  // The leader is made and titled first, since the disciple's title is built with his name in
  // place of the $.
  int32_t lead = god(5, 5, {{P_FIRE, 4}}, false, "Zarathan");
  memset(epithetused, 0, sizeof epithetused);
  getepitet(5, lead);
  kingdom[6].teamleader = 5;
  for (uint32_t seed = 0; seed < 8; seed++) {
    seedrandom(seed);
    int32_t c = god(6, 4, {{P_FIRE, 2}, {P_ASTRAL, 2}});
    // Strength 4 makes no difference here: a disciple gets a single epithet.
    EXPECT_EQ(getepitet(6, c), 1);
    EXPECT_NE(title(6).find("Zarathan"), std::string::npos) << title(6);
    EXPECT_EQ(title(6).find('$'), std::string::npos) << title(6);
  }
}

TEST_F(Epithets, TakenEpithetsAreNotGivenTwiceButDisciplesShare) {
  settable({{"the Only", {{EC_PATH + P_FIRE, 1}}}, {"Hand of $", {{EC_DISCIPLE, 1}}}});
  god(15, 1, {{P_FIRE, 1}});
  god(16, 1, {{P_FIRE, 1}});
  memset(epithetused, 0, sizeof epithetused);
  memset(epithetgroups, 0, sizeof epithetgroups);
  EXPECT_EQ(epitetok(0, 16), 1);
  epithetused[0] = 1;  // taken by kingdom 15's god
  EXPECT_EQ(epitetok(0, 16), 0);
  EXPECT_EQ(epitetok(1, 16), 0);  // a disciple row for a kingdom that is none
  kingdom[16].teamleader = 15;
  epithetused[1] = 1;
  EXPECT_EQ(epitetok(1, 16), 1);  // a disciple may share
  EXPECT_EQ(epitetok(0, 16), 0);  // and needs a disciple condition
}

TEST_F(Epithets, FormsOfAddressByNationAndSex) {
  // A row without conditions fits any god, so only the form of address that replaces the # can
  // vary.
  settable({{"# of Testing", {}}});
  const std::vector<std::string> nation42female = {"Goddess", "Lady", "Empress", "Minister", "Mistress"};
  const std::vector<std::string> otherfemale = {"Goddess", "Lady", "Queen", "Princess", "Mistress"};
  for (uint32_t seed = 0; seed < 10; seed++) {
    for (auto [k, words] : {std::pair{42, nation42female}, std::pair{30, otherfemale}}) {
      // Seeding again for each nation gives both the same random start, whatever the other one
      // drew.
      seedrandom(seed);
      memset(epithetused, 0, sizeof epithetused);
      int32_t c = god(k, 1, {}, true);
      getepitet(k, c);
      std::string t = title(k);
      // The # opens the row, so the form of address is the first word of the title.
      std::string word = t.substr(0, t.find(' '));
      EXPECT_NE(std::find(words.begin(), words.end(), word), words.end()) << k << ": " << t;
    }
  }
}

TEST_F(Epithets, HeOrShe) {
  settable({{"! Who Tests", {}}});
  int32_t c = god(17, 1, {}, true);
  getepitet(17, c);
  EXPECT_EQ(title(17), "She Who Tests");
  c = god(18, 1, {});
  // The table has one row, now taken by kingdom 17's god; it must be free again for the second god
  // to get it.
  memset(epithetused, 0, sizeof epithetused);
  getepitet(18, c);
  EXPECT_EQ(title(18), "He Who Tests");
}

TEST_F(Epithets, RulerOfNothingAfterTheLastTry) {
  settable({{"the Unreachable", {{EC_PATH + P_FIRE, 10}}}});
  int32_t c = god(19, 3, {});
  dbglevel = 2;
  dbgreset();
  EXPECT_EQ(getepitet(19, c), 1);
  EXPECT_EQ(title(19), "Ruler of nothing");
  std::string log = godlog();
  // The search logs its try counter. Finding 10000 but not 10016 shows that it gave up between the
  // two; the trailing space keeps a longer number such as 100000 from matching.
  EXPECT_NE(log.find("tries10000 "), std::string::npos);
  EXPECT_EQ(log.find("tries10016 "), std::string::npos);
}

TEST_F(Epithets, FewerFittingThanWantedStillEnds) {
  settable({{"the Lone", {{EC_PATH + P_FIRE, 1}}}, {"the Unreachable", {{EC_PATH + P_FIRE, 10}}}});
  seedrandom(5);
  int32_t c = god(20, 10, {{P_FIRE, 1}});  // wants five or six, one fits
  // The count returned is that of the epithets found, and the fallback title is not added once one
  // row has fitted.
  EXPECT_EQ(getepitet(20, c), 1);
  EXPECT_EQ(title(20), "the Lone");
}

TEST_F(Epithets, ChooseTitlesGivesEveryGodInPlay) {
  god(21, 3, {{P_FIRE, 3}});
  god(22, 3, {{P_NATURE, 3}}, true);
  // god() makes every kingdom a computer player, so this one is switched to cover both kinds of
  // controller.
  kingdom[22].controller = CTRL_HUMAN;
  seedrandom(9);
  choosetitles();
  EXPECT_FALSE(title(21).empty());
  EXPECT_FALSE(title(22).empty());
  EXPECT_NE(title(21), "Ruler of nothing");
}

}  // namespace

namespace {

// Rows of the shipped table whose conditions include the kind (with the
// value, when one is given) and the distinct levels among them.
struct kindcount {
  int32_t rows = 0, levels = 0;
};
// A negative value means that any value of the kind counts.
kindcount countkind(int32_t kind, int32_t value = -1) {
  kindcount n;
  // Marks the levels already counted. A level outside 0 to 99 still counts as a row but not as a
  // distinct level.
  bool seen[100] = {};
  for (int32_t e = 0; e < EPITHETROWS && epithets[e].mark != -1; e++)
    for (int32_t i = 0; i < EPCONDS && epithets[e].kind[i]; i++)
      if (epithets[e].kind[i] == kind && (value < 0 || epithets[e].value[i] == value)) {
        n.rows++;
        int32_t l = epithetlevel(e);
        if (l >= 0 && l < 100 && !seen[l]) seen[l] = true, n.levels++;
        // A row that names the kind twice is counted once.
        break;
      }
  return n;
}

TEST(EpithetContent, EveryConditionHasSeveralRows) {
  for (int32_t p = 0; p < 8; p++) {
    kindcount n = countkind(EC_PATH + p);
    // Both bounds matter: five rows of levels 1, 1, 2, 3 and 4 pass with four distinct levels,
    // while five rows of one level would fail the second check.
    EXPECT_GE(n.rows, 5) << "path " << p;
    EXPECT_GE(n.levels, 4) << "path " << p;
  }
  for (int32_t s = 0; s < 6; s++) {
    EXPECT_GE(countkind(EC_BADSCALE + s).rows, 3) << "bad side of scale " << s;
    EXPECT_GE(countkind(EC_GOODSCALE + s).rows, 3) << "good side of scale " << s;
  }
  EXPECT_GE(countkind(EC_MALE, 1).rows, 5);
  EXPECT_GE(countkind(EC_MALE, 0).rows, 5);
  for (int32_t k : {EC_UNDEAD, EC_DEMON, EC_IMMORTAL, EC_IMMOBILE, EC_LIFELESS})
    EXPECT_GE(countkind(k, 1).rows, 3) << "kind " << k;
  kindcount disciples = countkind(EC_DISCIPLE);
  EXPECT_GE(disciples.rows, 5);
  EXPECT_GE(disciples.levels, 2);
  EXPECT_GE(countkind(EC_ORVANE).levels, 8);
}

}  // namespace
