// The Battle Summary's tables without a window: like-named types merged,
// gains, types only at the end, a replay that is not there; and the parts
// of a message that the message box shows apart.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/strings.h"
#include "game/msgs.h"
#include "game/names.h"
#include "game/reset.h"
#include "game/runpaths.h"
#include "gamedata/monsters.h"
#include "host/battlesupport.h"
#include "info/battlesummary.h"
#include "info/msgstore.h"
#include "tests/support/game/fixturegame.h"

namespace battlesummary_test_file {
namespace {

constexpr int32_t LOWER = 3, HIGHER = 9, OTHER = 5;  // shipped types

battleside side;

// A null row asks for the text of the whole side, taken from the totals in side, so battlesiderows
// must have filled side first.
std::string help(const battlerow *r) {
  char b[300];
  battlerowhelp(&side, r, b, sizeof b);
  return b;
}
std::string losthelp(const battlerow *r) {
  char b[300];
  battlelosthelp(&side, r, b, sizeof b);
  return b;
}

class BattleSummary : public testing::Test {
 protected:
  void SetUp() override {
    cleargame(1);  // the first reset settles the highest monster type
    memset(&battlecounts, 0, sizeof battlecounts);
  }
  void TearDown() override { memcpy(mondata[HIGHER].name, keptname, sizeof keptname); }
  char keptname[sizeof mondata[0].name];
  // Keeps the HIGHER type's own name before overwriting it with LOWER's, so two types with
  // different numbers read alike. A second call in one test would keep the copy and lose the real
  // name.
  void samename() {
    memcpy(keptname, mondata[HIGHER].name, sizeof keptname);
    memcpy(mondata[HIGHER].name, mondata[LOWER].name, sizeof keptname);
  }
};

TEST_F(BattleSummary, LikeNamedTypesAreOneRowUnderTheLowerNumber) {
  samename();
  // LOWER goes from 3 to 1 and HIGHER from 2 to 2. Merged they go from 5 to 3, which is where
  // taken 5 and lost 2 below come from.
  battlecounts.units[BS_ATTSTART][LOWER] = 3, battlecounts.units[BS_ATTEND][LOWER] = 1;
  battlecounts.units[BS_ATTSTART][HIGHER] = 2, battlecounts.units[BS_ATTEND][HIGHER] = 2;
  battlecounts.coms[BS_ATTSTART][OTHER] = 1;
  // Merging works on battlecounts itself and must come before the rows are built. It moves
  // HIGHER's counts to LOWER, so HIGHER's start count is 0 afterwards.
  mergebattletypes(BS_ATTSTART, BS_ATTEND);
  battlesiderows(BS_ATTSTART, BS_ATTEND, &side);
  ASSERT_EQ(side.rows, 2);
  EXPECT_EQ(side.row[0].commander, 1) << "commanders come first";
  EXPECT_EQ(side.row[0].mnr, OTHER);
  EXPECT_EQ(side.row[0].lost, 1);
  EXPECT_EQ(side.row[1].mnr, LOWER);
  EXPECT_EQ(side.row[1].taken, 5);
  EXPECT_EQ(side.row[1].lost, 2);
  EXPECT_EQ(battlecounts.units[BS_ATTSTART][HIGHER], 0);
  EXPECT_EQ(help(&side.row[1]), "5 " + std::string(montypename(LOWER, 5)) + " participated in the battle.");
  EXPECT_EQ(losthelp(&side.row[1]), "2 " + std::string(montypename(LOWER, 2)) + " were killed.");
  // The totals span commanders and units: 1 + 5 taken and 1 + 2 lost.
  EXPECT_EQ(side.taken, 6);
  EXPECT_EQ(side.lost, 3);
  EXPECT_EQ(help(nullptr), "6 units participated in the battle.");
  EXPECT_EQ(losthelp(nullptr), "3 units were killed.");
}

// A row's lost is its start count minus its end count, so a gain is a negative loss: 2 at the
// start and 5 at the end give -3, worded as "3 ... were gained". A difference of 0 gives no text
// at all.
TEST_F(BattleSummary, GainsAndTypesOnlyAtTheEnd) {
  const struct {
    const char *what;
    int32_t start, end, taken, lost;
    std::string losttext;
  } rows[] = {
      {"one gained", 1, 2, 1, -1, "1 " + std::string(montypename(OTHER, 1)) + " was gained."},
      {"several gained", 2, 5, 2, -3, "3 " + std::string(montypename(OTHER, 3)) + " were gained."},
      {"only at the end", 0, 4, 0, -4, "4 " + std::string(montypename(OTHER, 4)) + " were gained."},
      {"none lost", 3, 3, 3, 0, ""},
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(r.what);
    // The counts are global, so without this a row would start from the merged counts of the row
    // before.
    memset(&battlecounts, 0, sizeof battlecounts);
    battlecounts.units[BS_DEFSTART][OTHER] = r.start, battlecounts.units[BS_DEFEND][OTHER] = r.end;
    mergebattletypes(BS_DEFSTART, BS_DEFEND);
    battlesiderows(BS_DEFSTART, BS_DEFEND, &side);
    // A type with 0 at the start and 4 at the end must still get its row, with taken 0.
    ASSERT_EQ(side.rows, 1);
    EXPECT_EQ(side.row[0].taken, r.taken);
    EXPECT_EQ(side.row[0].lost, r.lost);
    EXPECT_EQ(losthelp(&side.row[0]), r.losttext);
    EXPECT_EQ(help(&side.row[0]),
              std::to_string(r.taken) + " " + montypename(OTHER, r.taken) + " participated in the battle.");
  }
  // Here side still holds the last table row, "none lost", whose total loss is 0.
  EXPECT_EQ(losthelp(nullptr), "");
  // The whole-side text reads side.lost directly, so a gain can be set by hand without building
  // new counts.
  side.lost = -2;
  EXPECT_EQ(losthelp(nullptr), "2 units were gained.");
}

TEST_F(BattleSummary, AReplayThatIsNotThereGivesNoSidesAndNoRows) {
  mystrcpy(savepath, ".", PATHSIZE);
  makefixturegame();
  writefixturegame("g");
  const int32_t m = newmsg(-1, FIXA, MSG_BATTLE, 4242);
  ASSERT_GE(m, 0);
  // Left over on purpose: the empty rows below show that a failed load does not leave the counts
  // of an earlier battle standing.
  battlecounts.units[BS_ATTSTART][OTHER] = 7;
  int32_t att = 0, def = 0;
  loadbattlesummary(FIXA, "g", m, &att, &def);
  EXPECT_EQ(att, -1);
  EXPECT_EQ(def, -1);
  // Passing a + 1 relies on each side's end index following directly after its start index.
  for (int32_t a : {BS_ATTSTART, BS_DEFSTART}) {
    battlesiderows(a, a + 1, &side);
    EXPECT_EQ(side.rows, 0);
    EXPECT_EQ(side.taken, 0);
  }
  EXPECT_EQ(help(nullptr), "0 units participated in the battle.");
}

TEST(MessageBox, EffectsOfAnEventAreSetApart) {
  // The text splits at "##EFF", with or without a blank after it. Blanks around the effect are
  // dropped, so " gold income +20" becomes "gold income +20", and without the mark the whole text
  // stays in the main part.
  const struct {
    const char *text, *mainpart, *effect;
    int32_t marked;
  } rows[] = {
      {"The harvest was good.\nNothing else.", "The harvest was good.\nNothing else.", "", 0},
      {"##EFF gold income +20", "", "gold income +20", 1},
      {"Locusts came.##EFFPopulation -300 ", "Locusts came.", "Population -300", 1},
  };
  for (const auto &r : rows) {
    char mainpart[MSGTEXTLEN], effect[MSGTEXTLEN];
    EXPECT_EQ(msgparts(r.text, mainpart, sizeof mainpart, effect, sizeof effect), r.marked) << r.text;
    EXPECT_STREQ(mainpart, r.mainpart);
    EXPECT_STREQ(effect, r.effect);
  }
}

}  // namespace
}  // namespace battlesummary_test_file
