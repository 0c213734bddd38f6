// Mercenary companies from the band table: creation, drawing bands without
// repeats, the leader's health and the price percentage.
#include <gtest/gtest.h>
#include <cstring>
#include <set>
#include <string>
#include <vector>
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "foundation/strings.h"
#include "game/armies.h"
#include "game/landunits.h"
#include "game/mercbands.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_merc.h"
#include "game/records_unit.h"
#include "game/unithooks.h"
#include "gamedata/items.h"
#include "gamedata/mercs.h"
#include "gamedata/monsters.h"
#include "tests/game/rulesfixture.h"
#include "tests/game/unitfixture.h"

namespace mercbands_test_file {

namespace {

// The first two are monster types, the last two rows of the item table: one real item, then the
// end marker.
enum { CAPTAIN = 6951, SOLDIER = 6952, SWORD = 1, ITEMEND = 2 };

// Filled by the hook below, which is a plain function and cannot reach fixture members. SetUp
// empties it, so each test sees its own gifts.
std::vector<int32_t> gifts;
int32_t takeitem(int32_t, int32_t item) {
  gifts.push_back(item);
  return 0;
}

class Mercs : public testing::Test {
 protected:
  void SetUp() override {
    emptygame(MERCPROVINCE);
    maketype(CAPTAIN, "Test Captain", 12);
    maketype(SOLDIER, "Test Sellsword", 10);
    spellab[0].mnr = -1;
    makeitem(SWORD, {});
    mystrcpy(itemdata[SWORD].name, "Test Blade", NAMELEN);
    itemdata[ITEMEND].constlevel = CL_END;
    // Replaces the real item handling, so tests can check which items were handed over without the
    // item rules running.
    unit_hooks.getitem = takeitem;
    gifts.clear();
    memset(mercdata, 0, sizeof mercdata);
    bands = 0;
    // A fixed seed keeps the random band draws the same on each run.
    seedrandom(555);
  }
  // The hooks are global; left in place, takeitem would go on being called by tests of other
  // fixtures.
  void TearDown() override { unit_hooks = {}; }
  // Band rows after the empty row 0, then the END row.
  int32_t bands = 0;
  // Appends a row and moves the END row behind it. Numbers start at 1 because row 0 stays empty,
  // so the first band is 1 with END in row 2, and the next call overwrites that END.
  int32_t band(uint8_t eramask, int8_t level, const char *name) {
    int32_t b = ++bands;
    mercrow &r = mercdata[b];
    memset(&r, 0, sizeof r);
    r.eramask = eramask;
    r.level = level;
    mystrcpy(r.name, name, NAMELEN);
    mystrcpy(r.bossname, "Boss", NAMELEN);
    r.com = CAPTAIN;
    r.unit = SOLDIER;
    r.nrunits = 4;
    r.minmen = 2;
    r.minpay = 120;
    r.xp = 15;
    r.recrate = 30;
    mercdata[b + 1] = {};
    mercdata[b + 1].level = MERC_ENDLEVEL;
    return b;
  }
  // A leader of -1 marks a free slot, so companies are counted by their leader number.
  static int32_t companies() {
    int32_t n = 0;
    for (const mercrec &m : merc) n += m.leader >= 0;
    return n;
  }
};

TEST_F(Mercs, CompanyWaitsWithTheHoldingSide) {
  int32_t c = popmercs("The Crows", "Blackwing", CAPTAIN, SOLDIER, 4, 2, 150, 15, 40);
  ASSERT_GE(c, 0);
  const mercrec &m = merc[0];
  EXPECT_EQ(m.leader, c);
  EXPECT_STREQ(m.name, "The Crows");
  EXPECT_EQ(m.employer, -1);
  EXPECT_EQ(m.minpay, 150);
  EXPECT_EQ(m.minmen, 2);
  EXPECT_EQ(m.trooptype, SOLDIER);
  EXPECT_EQ(m.nrunits, 4);
  EXPECT_EQ(m.recrate, 40);
  EXPECT_EQ(m.monthsleft, 0);
  EXPECT_STREQ(com[c].name, "Blackwing");
  int32_t troops = 0;
  // The game starts without units, so walking the whole table meets the captain and his four
  // troops and nobody else.
  for (int32_t u = 0; u <= highestunit; u++) {
    EXPECT_EQ(unit[u].owner, MERCHOLDER);
    EXPECT_EQ(unit[u].lnr, MERCPROVINCE);
    EXPECT_EQ(unit[u].home, MERCHOME);
    if (u == com[c].unr) {
      // The captain starts with 30 experience where the company was given 15.
      EXPECT_EQ(unit[u].xp, 30);
    } else {
      EXPECT_EQ(unit[u].xp, 15);
      troops++;
    }
  }
  EXPECT_EQ(troops, 4);
  EXPECT_NE(readlog().find("Creating new mercs The Crows cnr 0 comtype Test Captain unittype Test Sellsword\n"),
            std::string::npos)
      << readlog();
}

TEST_F(Mercs, FiveCompaniesAtMost) {
  for (int32_t i = 0; i < MAXMERCS; i++) ASSERT_GE(popmercs("Band", "", CAPTAIN, SOLDIER, 1, 1, 10, 0, 0), 0);
  int32_t units = highestunit;
  EXPECT_EQ(popmercs("One Too Many", "", CAPTAIN, SOLDIER, 1, 1, 10, 0, 0), -1);
  // The refusal has to come before anything is placed, or units without a company would be left
  // behind.
  EXPECT_EQ(highestunit, units);
  EXPECT_NE(readlog().find("Can't create new mercs\n"), std::string::npos);
  // A freed slot takes the next company, without the old prices.
  merc[2].prices[4] = 9;
  // Slot 2 is now the one free slot, so the next company must land there; the stale price shows
  // whether the record is reset first.
  merc[2].leader = -1;
  EXPECT_GE(popmercs("Next", "", CAPTAIN, SOLDIER, 1, 1, 10, 0, 0), 0);
  EXPECT_STREQ(merc[2].name, "Next");
  EXPECT_EQ(merc[2].prices[4], 0);
  // All five slots are taken again at this point, so a bad type must exit even when the answer
  // would otherwise be -1.
  EXPECT_EXIT(popmercs("Nobody", "", -1, SOLDIER, 1, 1, 10, 0, 0), testing::ExitedWithCode(1),
              "popmercs: bad commnr");
}

TEST_F(Mercs, LastBandRow) {
  // SetUp zeroed the table, so no row carries the end level and the search runs to its limit.
  EXPECT_EQ(mercbandlast(), 99) << "no END row";
  band(1, 0, "A");
  band(1, 0, "B");
  EXPECT_EQ(mercbandlast(), 2);
}

// The first argument is an era number, matched against a bit mask: era 1 tests bit 1, era 2 bit 2
// and era 3 bit 4. Bands 1 and 2 therefore suit era 1, while band 3 waits for era 3.
TEST_F(Mercs, BandsAreDrawnOnceByEraAndLevel) {
  band(1, 0, "Early");
  band(1 | 2, 0, "Early and middle");
  band(4, 0, "Late");
  band(1, 1, "Early but stronger");
  std::set<int32_t> got;
  for (int32_t i = 0; i < 2; i++) {
    int32_t b = newmercband(1, 0);
    ASSERT_TRUE(b == 1 || b == 2) << b;
    got.insert(b);
  }
  EXPECT_EQ(got.size(), 2u) << "no band twice";
  // Band 4 is still unused in this era but has level 1, so the level must match exactly; a
  // stronger band does not fill in.
  EXPECT_EQ(newmercband(1, 0), -1);
  EXPECT_EQ(newmercband(3, 0), 3);
  EXPECT_EQ(newmercband(1, 1), 4);
  EXPECT_EQ(companies(), 4);
  EXPECT_EQ(newmercband(7, 1), -1) << "any era, but all of the level used";
}

TEST_F(Mercs, EveryBandUsedTakesExactlyAHundredDraws) {
  band(2, 0, "A");
  band(2, 0, "B");
  usedbands[1] = usedbands[2] = 1;
  seedrandom(31);
  EXPECT_EQ(newmercband(2, 0), -1);
  int32_t after = peekrandom(1000);
  seedrandom(31);
  // Replays the expected draws from the same seed: rows 0 to 2 give a range of 3. Equal peeks
  // afterwards mean the random stream was advanced identically, so changing the number of tries
  // would shift later random results.
  for (int32_t i = 0; i < 100; i++) random(3);
  EXPECT_EQ(peekrandom(1000), after);
}

TEST_F(Mercs, BandsTakeTheirPricesAndItems) {
  int32_t b = band(1, 0, "Priced");
  mercrow &r = mercdata[b];
  // Prices are stored as pairs of nation and percentage, so nation 12 pays 80 percent, as the bid
  // at the end confirms.
  r.natprices[0] = 12;
  r.natprices[1] = 80;
  r.natprices[14] = 5;
  mystrcpy(r.items[0], "Test Blade", NAMELEN);
  mystrcpy(r.items[2], "Test Blade", NAMELEN);  // after the first empty name: not given
  EXPECT_EQ(newmercband(1, 0), b);
  EXPECT_EQ(merc[0].prices[0], 12);
  EXPECT_EQ(merc[0].prices[1], 80);
  EXPECT_EQ(merc[0].prices[14], 5);
  EXPECT_EQ(gifts, std::vector<int32_t>{SWORD});
  EXPECT_EQ(mercminbid(12, 0), 80);
}

TEST_F(Mercs, ABandIsUsedUpEvenWhenNoCompanyCouldBeMade) {
  for (int32_t i = 0; i < MAXMERCS; i++) popmercs("Band", "", CAPTAIN, SOLDIER, 1, 1, 10, 0, 0);
  int32_t b = band(1, 0, "Unlucky");
  // The band number comes back although popmercs found no free slot, so a result of 0 or more does
  // not prove that a company exists.
  EXPECT_EQ(newmercband(1, 0), b);
  EXPECT_EQ(usedbands[b], 1);
  EXPECT_EQ(newmercband(1, 0), -1);
}

TEST_F(Mercs, PricePercentages) {
  makenation(7, {{271, -95}});
  makenation(8, {{271, 25}});
  makenation(9, {});
  // The pairs are written straight into slot 1 without creating a company, since the price lookup
  // does not need a leader.
  merc[1].prices[0] = 9;
  merc[1].prices[1] = 60;
  merc[1].prices[12] = 8;
  merc[1].prices[13] = 4;
  // Nation 7 has no pair here, so its own percentage applies: 100 - 95 = 5, raised to the floor of
  // 10.
  EXPECT_EQ(mercminbid(7, 1), 10) << "never below 10";
  // The pair's 4 replaces the nation's 125 instead of adding to it, and the floor then lifts it to
  // 10.
  EXPECT_EQ(mercminbid(8, 1), 10) << "a pair's price, held at 10";
  EXPECT_EQ(mercminbid(8, 0), 125);
  EXPECT_EQ(mercminbid(9, 1), 60);
  EXPECT_EQ(mercminbid(9, 0), 100);
  // An invalid nation or company gives the plain 100 percent.
  EXPECT_EQ(mercminbid(-1, 1), 100);
  EXPECT_EQ(mercminbid(9, -1), 100);
}

TEST_F(Mercs, DeadLeaderFreesTheSlotOnce) {
  int32_t c = popmercs("The Lost", "", CAPTAIN, SOLDIER, 2, 1, 10, 0, 0);
  EXPECT_EQ(mercok(0, 5), 1);
  EXPECT_EQ(mercok(0, 6), 1);
  setunithp(com[c].unr, 0);
  // Clears the log of the company's creation so that the exact comparison below sees the warning
  // alone.
  dbgreset();
  EXPECT_EQ(mercok(0, 5), 0);
  EXPECT_EQ(merc[0].leader, -1);
  // The first call set the leader to -1, so this one finds an empty slot and adds no second
  // warning.
  EXPECT_EQ(mercok(0, 5), 0);
  std::string log = readlog();
  EXPECT_EQ(log, "*** Warning: merc commander dead\n");
}

TEST_F(Mercs, WhereACompanyMayGo) {
  setterrain(6, TER_SEA);
  int32_t c = popmercs("Sailors", "", CAPTAIN, SOLDIER, 2, 1, 10, 0, 0);
  EXPECT_EQ(mercok(0, 5), 1);
  EXPECT_EQ(mercok(0, 6), 0) << "the leader cannot act under water";
  unit[com[c].unr].fxid[0] = 110;  // breathes water
  unit[com[c].unr].fxval[0] = 1;
  EXPECT_EQ(mercok(0, 6), 0) << "his troops drown";
  unit[com[c].unr].fxid[1] = 111;
  // With the leader already able to breathe, effect 111 at 4 is enough to take his two troops
  // along.
  unit[com[c].unr].fxval[1] = 4;
  EXPECT_EQ(mercok(0, 6), 1) << "he carries them";
  // The flag goes on the type, so the captain already placed is affected, and land province 5,
  // accepted above, is now refused.
  mondata[CAPTAIN].flags = MF_AQUATIC;
  EXPECT_EQ(mercok(0, 5), 0) << "bound to the sea";
  EXPECT_EQ(mercok(1, 5), 0) << "no company";
}

}  // namespace

}  // namespace mercbands_test_file
