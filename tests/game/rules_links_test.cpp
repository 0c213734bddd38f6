// Links between units and commanders, and the counts built on them.
#include <gtest/gtest.h>
#include <string>
#include "foundation/fatal.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_links.h"
#include "gamedata/monsters.h"
#include "tests/game/rulesfixture.h"
#include "tests/game/unitfixture.h"
#include "game/squadunits.h"

namespace {

// Rows of mondata set aside for these tests; SetUp fills each of them again before every test.
enum { SOLDIER = 6970, GHOUL = 6971, GOLEM = 6972, LORD = 6973 };

class Links : public testing::Test {
 protected:
  // GHOUL carries both leadership flags, so a count that looked at magic first would put it in the
  // wrong group. GOLEM gets size 4 while the other types keep the size 2 that the sums below rely
  // on, so a sum of sizes can't pass for a count of units.
  void SetUp() override {
    emptygame(10);
    maketype(SOLDIER, "Test Spearman", 10);
    maketype(GHOUL, "Test Ghoul", 10);
    mondata[GHOUL].flags3 = MF3_NEEDUNDEADLDR | MF3_MAGICBEING;  // undead wins
    maketype(GOLEM, "Test Golem", 10);
    mondata[GOLEM].flags3 = MF3_MAGICBEING;
    mondata[GOLEM].size = 4;
    maketype(LORD, "Test Lord", 20);
  }
};

// A unit that is no commander's body answers -1, and -1 goes through both functions as "none". A
// number at the table limit ends the process instead, so those calls sit in EXPECT_EXIT, which
// runs them in a child.
TEST_F(Links, LinksBothWays) {
  int32_t c = placecom(LORD, 7, 3);
  int32_t u = com[c].unr;
  int32_t plain = placeunit(SOLDIER, 7, 3);
  EXPECT_EQ(u2c(u), c);
  EXPECT_EQ(c2u(c), u);
  EXPECT_EQ(u2c(plain), -1);
  EXPECT_EQ(u2c(-1), -1);
  EXPECT_EQ(c2u(-1), -1) << "no check for a negative number";
  EXPECT_EXIT(u2c(MAXUNITS), testing::ExitedWithCode(1), "u2c: bad unr");
  EXPECT_EXIT(c2u(MAXCOMS), testing::ExitedWithCode(1), "c2u: bad cnr");
}

// Damages the link and follows it in the same call. Run it only in a child process: u2c ends the
// process on a bad link, and the damage then dies with the child.
static void brokenlink(int32_t u, int32_t link) {
  unit[u].cnr = link;
  u2c(u);
}

TEST_F(Links, BrokenLinkStopsWithBothSidesInTheLog) {
  int32_t c = placecom(LORD, 7, 3);
  int32_t other = placeunit(SOLDIER, 7, 3);
  // A value other than zero, so that the log line below shows it was read from the commander the
  // unit points at.
  com[c].deaths = 2;
  EXPECT_EXIT(brokenlink(other, c), testing::ExitedWithCode(1), "unit2com inconsistency");
  EXPECT_EQ(childexit([&] { brokenlink(other, c); }), 1);
  std::string log = readlog();
  EXPECT_NE(log.find("---------- unit2com -----------\n"), std::string::npos);
  // The first unit and commander placed get number 0, so the lord is unit 0 with commander 0 and
  // the spearman is unit 1. Unit 1 claims commander 0, whose record names unit 0, and that
  // mismatch is what stops u2c.
  EXPECT_NE(log.find("unr1 cnr0 (deaths2) unr0\n"), std::string::npos) << log;
  EXPECT_NE(log.find("highestunit 1 highestcom 0\n"), std::string::npos);
  EXPECT_NE(log.find("unr1 (hp10) type Test Spearman -> cnr0\n"), std::string::npos);
  EXPECT_NE(log.find("cnr0 unr0 (hp10) type Test Lord\n"), std::string::npos);
  EXPECT_EQ(unit[other].cnr, -1) << "the parent never broke it";
}

// Record 5 names the unit back, so comparing the two sides alone would accept the link. The stop
// shows that the commander's number is held against highestcom too, which is still -1 here as no
// commander was placed.
TEST_F(Links, LinkPastTheHighestCommanderIsBrokenWithoutReadingThatRecord) {
  int32_t u = placeunit(SOLDIER, 7, 3);
  setcomunr(5, u);  // a record beyond highestcom that happens to name the unit
  EXPECT_EXIT(brokenlink(u, 5), testing::ExitedWithCode(1), "unit2com inconsistency");
  EXPECT_EXIT(brokenlink(u, 30000), testing::ExitedWithCode(1), "unit2com inconsistency");
}

// A unit belongs to a commander when its squad number stands in one of his slots; his own body
// counts as his even without a squad number. Being led, as comunits counts it, also needs the same
// province.
TEST_F(Links, SquadMembershipAndTheLeadingCommander) {
  int32_t c = placecom(LORD, 7, 3);
  com[c].snr[2] = 35001;
  int32_t inside = placeunit(SOLDIER, 7, 3);
  setunitsnr(inside, 35001);
  int32_t away = placeunit(SOLDIER, 7, 4);  // same squad, other province
  setunitsnr(away, 35001);
  int32_t loose = placeunit(SOLDIER, 7, 3);
  EXPECT_EQ(unitcom(inside), c);
  EXPECT_EQ(unitcom(com[c].unr), c);
  EXPECT_EQ(unitcom(loose), -1);
  EXPECT_EQ(isunitofcom(inside, c), 1);
  EXPECT_EQ(isunitofcom(away, c), 1) << "membership is not tied to the province";
  EXPECT_EQ(isunitofcom(com[c].unr, c), 1);
  EXPECT_EQ(isunitofcom(loose, c), 0);
  EXPECT_EQ(isunitofcom(-1, c), 0);
  // The start values differ from every expected count, so a leftover can't be mistaken for a
  // result.
  int32_t ord = -1, und = -1, mag = -1;
  ord = comunits(c, &und, &mag);
  EXPECT_EQ(ord, 1) << "the unit in the other province is not led";
  // The unit still holds 35001, but no commander has that number in a slot now, so the lookup
  // finds nobody.
  com[c].snr[2] = -1;
  EXPECT_EQ(unitcom(inside), -1);
}

// The return value counts ordinary units; undead and magic beings come back through the two
// pointers.
TEST_F(Links, LeadershipKindsAreCountedApart) {
  int32_t c = placecom(LORD, 7, 3);
  com[c].snr[0] = 35001;
  com[c].snr[4] = 35002;
  setunitsnr(com[c].unr, 35001);  // his own body is never counted
  // Two spearmen with hp left in squads 35001 and 35002 give 2, the ghoul 1 undead and the living
  // golem 1 magic being. The golem with hp 0 is dead, and squad 35003 is in none of the
  // commander's slots, so neither is counted.
  struct row {
    int32_t type, snr, lnr;
    int16_t hp;
  } rows[] = {{SOLDIER, 35001, 3, 10}, {SOLDIER, 35002, 3, 1}, {GHOUL, 35001, 3, 5},
              {GOLEM, 35002, 3, 5},    {GOLEM, 35002, 3, 0},   {SOLDIER, 35003, 3, 5}};
  for (auto &r : rows) setunitsnr(placeunit(r.type, 7, r.lnr, r.hp), r.snr);
  int32_t und, mag;
  EXPECT_EQ(comunits(c, &und, &mag), 2);
  EXPECT_EQ(und, 1);
  EXPECT_EQ(mag, 1);
  EXPECT_EQ(comunits2(c), 1);
  // c + 1 lies past highestcom and is refused as a commander number. A valid record without a body
  // gets the other message, which comunits2 words the same way.
  EXPECT_EXIT(comunits(c + 1, &und, &mag), testing::ExitedWithCode(1), "comunits: bad cnr");
  setcomunr(c, -1);
  EXPECT_EXIT(comunits(c, &und, &mag), testing::ExitedWithCode(1), "comunits: bad unr");
  EXPECT_EXIT(comunits2(c), testing::ExitedWithCode(1), "comunits: bad unr");
}

// Each step adds a spearman without telling the cache, so a stale count is one too low.
// clearcomunits must therefore follow a change of squads while the cache is on; with -1 it drops
// this commander's entry without naming him.
TEST_F(Links, CacheIsUsedOnlyWhileSwitchedOnAndClearedPerCommander) {
  int32_t c = placecom(LORD, 7, 3);
  com[c].snr[0] = 35001;
  setunitsnr(placeunit(SOLDIER, 7, 3), 35001);
  int32_t und, mag;
  setscoutflag(1);
  EXPECT_EQ(comunits(c, &und, &mag), 1);
  setunitsnr(placeunit(SOLDIER, 7, 3), 35001);
  EXPECT_EQ(comunits(c, &und, &mag), 1) << "cached";
  clearcomunits(c);
  EXPECT_EQ(comunits(c, &und, &mag), 2);
  setunitsnr(placeunit(SOLDIER, 7, 3), 35001);
  clearcomunits(-1);
  EXPECT_EQ(comunits(c, &und, &mag), 3);
  setunitsnr(placeunit(SOLDIER, 7, 3), 35001);
  setscoutflag(0);
  EXPECT_EQ(comunits(c, &und, &mag), 4) << "off: neither read nor written";
  // The last count stored with the cache on was 3, so a 4 here proves that the old entry did not
  // survive the switch.
  setscoutflag(1);
  EXPECT_EQ(comunits(c, &und, &mag), 4) << "switching on empties it";
}

// -1 stands for any province or any owner.
TEST_F(Links, CountsByProvinceAndOwner) {
  placecom(LORD, 7, 3);
  placeunit(SOLDIER, 7, 3);
  placeunit(GOLEM, 7, 3);
  placeunit(GOLEM, 8, 3);
  placeunit(SOLDIER, 7, 4);
  placeunit(SOLDIER, 7, 3, 0);  // dead
  // Living units in province 3 are lord 2, spearman 2 and golem 4 for owner 7, a size of 8, and a
  // golem of 4 for owner 8, which makes 12. The spearman in province 4 brings the sum over all
  // provinces to 14. The dead spearman is in none of the sums.
  struct row {
    int32_t lnr, owner, units, sizes, coms;
  } rows[] = {{3, 7, 3, 8, 1}, {3, -1, 4, 12, 1}, {-1, 7, 4, 10, 1}, {-1, -1, 5, 14, 1}, {4, 8, 0, 0, 0}};
  for (auto &r : rows) {
    EXPECT_EQ(countunits(r.lnr, r.owner), r.units) << r.lnr << " " << r.owner;
    EXPECT_EQ(sumunitsizes(r.lnr, r.owner), r.sizes) << r.lnr << " " << r.owner;
    EXPECT_EQ(countcoms(r.lnr, r.owner), r.coms) << r.lnr << " " << r.owner;
  }
}

// A dead unit is only the fallback: the living golem has the higher number and still wins once it
// exists.
TEST_F(Links, FindUnitTypePrefersTheLiving) {
  EXPECT_EQ(findunittype(GOLEM), -1);
  int32_t dead = placeunit(GOLEM, 7, 3, 0);
  EXPECT_EQ(findunittype(GOLEM), dead);
  int32_t alive = placeunit(GOLEM, 7, 3);
  EXPECT_EQ(findunittype(GOLEM), alive);
}

// Masters are counted by province, not by owner: a belongs to the commander's own side and b to
// another, and both count. The one in province 4, the dead one and the commander himself do not,
// which leaves 2.
TEST_F(Links, CommunionMastersAroundACommander) {
  constexpr uint64_t MASTER = 0x20000000;
  int32_t me = placecom(LORD, 7, 3);
  unit[com[me].unr].ben |= MASTER;  // himself: not counted
  int32_t a = placecom(LORD, 7, 3), b = placecom(LORD, 8, 3), far = placecom(LORD, 7, 4);
  int32_t dead = placecom(LORD, 7, 3);
  for (int32_t c : {a, b, far, dead}) unit[com[c].unr].ben |= MASTER;
  setunithp(com[dead].unr, 0);
  EXPECT_EQ(commasters(me), 2);
  EXPECT_EXIT(commasters(-1), testing::ExitedWithCode(1), "commasters: bad cnr");
  // A commander without a body gives 0 here, where comunits stops the program.
  setcomunr(me, -1);
  EXPECT_EQ(commasters(me), 0);
}

TEST_F(Links, ArmySizeCacheAnswersZeroOffTheMap) {
  // The fields in order: commanders, army size, then the largest type with its count and the
  // second type with its count.
  armysizecache[4] = {2, 30, GOLEM, 20, SOLDIER, 10};
  EXPECT_EQ(cachedarmysize(4), 30);
  EXPECT_EQ(cachedcomcount(4), 2);
  int32_t t1, n1, t2, n2;
  cachedarmies(4, &t1, &n1, &t2, &n2);
  EXPECT_EQ(t1, GOLEM);
  EXPECT_EQ(n2, 10);
  // Entry 0 is filled on purpose, so the zeros below show that province 0 is refused, not that its
  // entry was empty. Province 11 is past the 10 provinces of this game.
  armysizecache[0] = {1, 1, 1, 1, 1, 1};
  cachedarmies(0, &t1, &n1, &t2, &n2);
  EXPECT_EQ(t1 + n1 + t2 + n2, 0);
  EXPECT_EQ(cachedarmysize(11), 0);
  EXPECT_EQ(cachedcomcount(0), 0);
}

}  // namespace
