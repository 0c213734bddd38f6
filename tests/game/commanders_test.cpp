// Creating and removing commanders, and their magic paths at birth.
#include <gtest/gtest.h>
#include <cstring>
#include "foundation/random.h"
#include "game/commanders.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_unit.h"
#include "game/unithooks.h"
#include "game/units.h"
#include "gamedata/items.h"
#include "gamedata/monsters.h"
#include "gamedata/names.h"
#include "tests/game/unitfixture.h"

namespace commanders_test_file {

namespace {

// Tests how newcom and killcom keep the commander and unit tables in step, and how a new
// commander's magic paths come from the skill rows of his type. A commander and his unit point at
// each other through unr and cnr, and highestcom and highestunit bound the slots in use. The path
// tests write rows with skills, seed the generator where draws matter, then call newcom and read
// the paths. SetUp empties the tables first, so the first commander gets record 0.
enum { LEADER = 6980, RELIC = 6981, MAGE = 6982 };

class Commanders : public testing::Test {
 protected:
  void SetUp() override {
    emptytables();
    maketype(LEADER, "Test Captain", 15);
    maketype(RELIC, "Test Oracle", 25);
    // This attribute makes the type unique, which the tests of a second call for the same type
    // rely on.
    addtypefx(RELIC, 275, 1);
    maketype(MAGE, "Test Mage", 8);
    spellab[0].mnr = -1;  // no type has magic unless a test gives it
    // The made-up types would draw their names from the first list: emptied,
    // so that the tests count only the draws of the paths.
    namelist[0][0] = "end";
    seedrandom(99);
  }
  // The magic skill rows of the test mage, then the end of the table.
  static void skills(std::initializer_list<std::pair<int32_t, int32_t>> rows) {
    // Writes from the start of the table and closes it with a row of type -1. The order of the
    // rows is kept, and it decides the order of the draws.
    int32_t i = 0;
    for (auto &r : rows) spellab[i++] = {MAGE, r.first, r.second};
    spellab[i] = {-1, -1, 65535};
  }
};

TEST_F(Commanders, NewCommanderIsLinkedBothWaysAndEmpty) {
  int32_t c = newcom(LEADER, 7);
  ASSERT_EQ(c, 0);
  EXPECT_EQ(highestcom, 0);
  int32_t u = com[c].unr;
  ASSERT_GE(u, 0);
  EXPECT_EQ(unit[u].cnr, c);
  EXPECT_EQ(unit[u].owner, 7);
  EXPECT_EQ(unit[u].lnr, -1) << "the caller places him";
  for (int32_t s = 0; s < COMSQUADS; s++) {
    EXPECT_EQ(com[c].snr[s], -1);
    EXPECT_EQ(com[c].sord[s], 0);
    EXPECT_EQ(com[c].sxpos[s], 0);
  }
  for (int32_t i = 0; i < SCRIPTLEN; i++) EXPECT_EQ(com[c].script[i], -1);
  for (int32_t i = 0; i < COMITEMS; i++) EXPECT_EQ(com[c].items[i], 0);
  for (int32_t p = 0; p < NPATHS; p++) EXPECT_EQ(com[c].paths[p], 0);
}

TEST_F(Commanders, FirstFreeSlotUpToTheHighest) {
  for (int i = 0; i < 3; i++) newcom(LEADER, 7);
  killcom(1);
  // Record 1 lies below the highest, so freeing it leaves the counter at 2. The next commander
  // fills the gap, and only the one after him extends the table to 3.
  EXPECT_EQ(highestcom, 2);
  EXPECT_EQ(newcom(LEADER, 7), 1);
  EXPECT_EQ(newcom(LEADER, 7), 3);
}

TEST_F(Commanders, AFreedSlotKeepsNothingOfItsLastCommander) {
  int32_t c = newcom(LEADER, 7);
  com[c]._a4 = 55;
  com[c].orvanestr = 9;
  com[c].kills = 40;
  com[c].sord[2] = 3;
  // A second commander keeps the freed record below the highest, so the next call has to take it
  // over from the middle of the table.
  newcom(LEADER, 7);
  killcom(c);
  ASSERT_EQ(newcom(LEADER, 8), c);
  EXPECT_EQ(com[c]._a4, 0);
  EXPECT_EQ(com[c].orvanestr, 0);
  EXPECT_EQ(com[c].kills, 0);
  EXPECT_EQ(com[c].sord[2], 0);
}

TEST_F(Commanders, FullTableKillsTheNewUnit) {
  // Pointing each record at a unit is enough to mark it as taken.
  for (int32_t c = 0; c < MAXCOMS; c++) setcomunr(c, MAXUNITS - 1);
  highestcom = MAXCOMS - 1;
  int32_t before = highestunit;
  EXPECT_EQ(newcom(LEADER, 7), -1);
  // The unit is made before the search for a free record. When that fails the unit stays in the
  // table, but dead, so the counter still grows by one.
  ASSERT_EQ(highestunit, before + 1);
  EXPECT_LE(unit[highestunit].hp, 0);
}

TEST_F(Commanders, NoUnitNoCommander) {
  // With hit points in each slot there is no room for a unit, and newcom must give up before it
  // touches the commander table.
  for (int32_t i = 0; i < MAXUNITS; i++) setunithp(i, 1);
  highestunit = MAXUNITS - 1;
  EXPECT_EQ(newcom(LEADER, 7), -1);
  EXPECT_EQ(highestcom, -1);
}

TEST_F(Commanders, UniqueTypeThatLeadsAlreadyAnswersItsCommander) {
  int32_t c = newcom(RELIC, 7);
  com[c].kills = 12;
  com[c].snr[0] = 7 * SQUADSPERKDM + 3;
  com[c].snr[4] = 7 * SQUADSPERKDM + 9;
  // No second oracle is made: the same record comes back under nation 8. Its history is kept, but
  // its squads are cut loose, since their numbers belong to nation 7.
  EXPECT_EQ(newcom(RELIC, 8), c);
  EXPECT_EQ(com[c].kills, 12) << "unchanged";
  EXPECT_EQ(unit[com[c].unr].owner, 8);
  EXPECT_EQ(highestcom, c);
  for (int32_t s = 0; s < COMSQUADS; s++) EXPECT_EQ(com[c].snr[s], -1) << "the old owner's squads stay behind";
}

TEST_F(Commanders, DuplicateLinkIsFatal) {
  int32_t c = newcom(RELIC, 7);
  int32_t u = com[c].unr;
  // Only one side of the link is broken, so no commander is found through the unit while a record
  // still names it. Newcom stops rather than link the unit twice.
  unit[u].cnr = -1;  // the unit forgot its commander, who still holds it
  EXPECT_EXIT(newcom(RELIC, 8), testing::ExitedWithCode(1), "inconsistency shit");
}

TEST_F(Commanders, KillcomFreesTheRecordAndLowersTheCountersByOne) {
  for (int i = 0; i < 4; i++) newcom(LEADER, 7);
  killcom(1);
  killcom(2);
  int32_t u = com[3].unr;
  ASSERT_EQ(u, highestunit);
  killcom(3);
  // The counter goes from 3 to 2 though record 2 is free. It is thus only an upper bound, and a
  // loop up to it must skip records without a unit.
  EXPECT_EQ(highestcom, 2) << "by exactly one although 1 and 2 are free";
  EXPECT_EQ(highestunit, u - 1);
  EXPECT_EQ(com[3].unr, -1);
  EXPECT_EQ(unit[u].hp, 0);
  EXPECT_EQ(unit[u].lnr, -1);
  EXPECT_EQ(unit[u].cnr, -1);
  // Numbers outside the table are ignored.
  killcom(-1);
  killcom(MAXCOMS);
  EXPECT_EQ(highestcom, 2);
}

TEST_F(Commanders, KillcomAboveTheHighestOnlyFreesTheRecord) {
  newcom(LEADER, 7);
  // A record above the highest is made to name the living unit 0. Killing it must not reach
  // through to that unit or lower the counter.
  setcomunr(9, 0);
  killcom(9);
  EXPECT_EQ(com[9].unr, -1);
  EXPECT_GT(unit[0].hp, 0);
  EXPECT_EQ(highestcom, 0);
}

TEST_F(Commanders, FixedPathsAndCertainMasks) {
  // Keys 0 to 8 add fixed levels to that path. Larger keys are masks with fire at 0x80 and air at
  // 0x100, whose value is a chance in percent: 300 gives three certain levels. The 250 for path 2
  // is cut to 100.
  skills({{0, 2}, {8, 1}, {0x100, 100}, {0x80, 300}, {56, 4}, {2, 250}});
  int32_t c = newcom(MAGE, 7);
  EXPECT_EQ(com[c].paths[0], 2 + 3) << "fire 2, then a fire-only mask of three levels";
  EXPECT_EQ(com[c].paths[1], 1) << "an air-only mask of 100 %";
  EXPECT_EQ(com[c].paths[8], 1);
  EXPECT_EQ(com[c].paths[2], 100) << "no level past what the files hold";
  EXPECT_EQ(com[c].paths[4], 0) << "key 56 counts only in sums";
}

TEST_F(Commanders, AMaskWithoutTheFireBitNeverGivesFire) {
  // The mask holds the seven bits from 0x100 to 0x4000, paths 1 to 7, for three certain levels.
  // Row 51 adds one level from paths 0 to 3, so the sum is always 4 and fire is at most 1.
  skills({{0x7f00, 300}, {51, 1}});
  for (int i = 0; i < 200; i++) {
    int32_t c = newcom(MAGE, 7);
    ASSERT_GE(c, 0);
    int32_t sum = 0;
    for (int32_t p = 1; p < 8; p++) sum += com[c].paths[p];
    EXPECT_EQ(com[c].paths[0] + sum, 4);
    EXPECT_LE(com[c].paths[0], 1) << "only the elemental row can give fire";
    // Frees the record and unit in each round, so 200 rounds do not fill the tables.
    killcom(c);
  }
}

TEST_F(Commanders, AMaskWithoutPathBitsGivesNothingAndEnds) {
  // One bit lies above the path bits and one below them. Such rows must not keep the draw
  // searching for a path, yet their chances still add up to 300 + 200.
  skills({{0x8000, 300}, {0x8000 | 0x40, 200}});
  int32_t c = newcom(MAGE, 7);
  for (int32_t p = 0; p < NPATHS; p++) EXPECT_EQ(com[c].paths[p], 0);
  EXPECT_EQ(randpathcost, 500);
}

TEST_F(Commanders, PreviewRollsNoPathButSumsTheirWorth) {
  skills({{0, 1}, {50, 1}, {52, 2}, {0x1000, 40}});
  previewmode = 1;
  // Position and shift are the state of the generator. Both unchanged means that no number was
  // drawn at all, not even the one for the unit's age.
  int32_t pos = randpos, shift = randshift;
  int32_t c = newcom(MAGE, 7);
  EXPECT_EQ(randpos, pos);
  EXPECT_EQ(randshift, shift);
  EXPECT_EQ(randpathcost, 100 + 100 + 40);
  int32_t sum = 0;
  for (int32_t p = 0; p < NPATHS; p++) sum += com[c].paths[p];
  EXPECT_EQ(sum, 1) << "only the fixed fire level";
}

TEST_F(Commanders, GroupRowsDrawTheirPathsInRowOrder) {
  skills({{51, 1}, {52, 1}, {50, 1}});
  seedrandom(4242);
  int32_t c = newcom(MAGE, 7);
  seedrandom(4242);
  drn(4);  // the new unit's age comes first
  int32_t expect[NPATHS] = {};
  // Row 51 draws from paths 0 to 3, row 52 from 4 to 7 and row 50 from all eight. Swapping two of
  // these lines would replay the wrong draws.
  expect[random(4)]++;
  expect[4 + random(4)]++;
  expect[random(8)]++;
  for (int32_t p = 0; p < NPATHS; p++) EXPECT_EQ(com[c].paths[p], expect[p]) << p;
}

TEST_F(Commanders, SpecialStartingItem) {
  // Static, so that the hook can write to them without a capture. The -7 is a value no gift leaves
  // behind, which shows that the plain captain got nothing.
  static int32_t given, to;
  given = -7;
  unit_hooks.getitem = [](int32_t cnr, int32_t item) {
    given = item;
    to = cnr;
    return 0;
  };
  newcom(LEADER, 7);
  EXPECT_EQ(given, -7);
  // The type is made again under another name, and with that name its commander is handed the
  // item.
  maketype(MAGE, "Dragon Girl", 8);
  int32_t c = newcom(MAGE, 7);
  EXPECT_EQ(given, mitemnr("Pearl of Light"));
  EXPECT_EQ(to, c);
  EXPECT_EQ(enc(c), 1);
  EXPECT_EQ(enc(0), 0);
}

TEST_F(Commanders, AgeIsCaughtUpOnceForANewCommander) {
  static int32_t calls;
  // A static keeps its value between runs of the test, so it is set to 0 before the hook goes in.
  calls = 0;
  unit_hooks.catchupage = [](int32_t, int32_t) { calls++; };
  newcom(LEADER, 7);
  EXPECT_EQ(calls, 1);
}

}  // namespace

}  // namespace commanders_test_file
