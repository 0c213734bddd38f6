// Recruiting from the queues, paying for them, upkeep and research on the
// fixture game, one phase at a time.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/random.h"
#include "game/commanders.h"
#include "game/files_records.h"
#include "game/fxcodes.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/rules_income.h"
#include "game/rules_kingdom.h"
#include "game/units.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "host/phases.h"
#include "host/recruit.h"
#include "host/research.h"
#include "host/upkeep.h"
#include "tests/host/hostfixture.h"
#include "tests/support/game/fixturegame.h"
#include "turn/research.h"

namespace {

// Test types below the fixture's own rows.
enum { CHEAP = 6970, DEAR, LIMIT25, LIMIT1, SLOW, HOLY, FORTY, UPKEEP30, SLOWCOM, COM };
// Nearly all tests work on one province and one nation: the capital of A and A itself. The log
// lines checked further down call this province 1.
constexpr int32_t P = FIXCAPA;
constexpr int32_t K = FIXA;

// The row is zeroed first, so a test type has no flags, abilities or upkeep-relevant values except
// those set here or by the caller afterwards. Gold cost drives payment, refunds and upkeep, and
// resource cost draws on the province pool.
void testtype(int32_t row, int16_t gcost, int16_t rcost) {
  monrow &m = mondata[row];
  memset(&m, 0, sizeof m);
  snprintf(m.name, NAMELEN, "Test Type %d", row);
  m.spr = 1;
  m.size = 2;
  m.hp = 10;
  m.gcost = gcost;
  m.rcost = rcost;
}

// Each test sets up queues, pool and gold by hand, runs a single host phase and reads the records
// back. The phases share the global tables, so a second call in the same test continues from the
// state the first one left.
class Economy : public testing::Test {
 protected:
  void SetUp() override {
    hostsetup();
    makefixturegame();
    testtype(CHEAP, 10, 1);
    testtype(DEAR, 10, 50);
    testtype(LIMIT25, 10, 1);
    // The ability value is the limit itself: 25 here and 1 for LIMIT1, the numbers
    // RecruitLimitsPerProvinceAndMonth expects.
    mondata[LIMIT25].fxid[0] = AB_RECLIMIT;
    mondata[LIMIT25].fxval[0] = 25;
    testtype(LIMIT1, 10, 1);
    mondata[LIMIT1].fxid[0] = AB_RECLIMIT;
    mondata[LIMIT1].fxval[0] = 1;
    testtype(SLOW, 10, 10);
    mondata[SLOW].flags = MF_SLOWREC;
    testtype(HOLY, 10, 1);
    mondata[HOLY].flags = MF_HOLY;
    testtype(FORTY, 40, 1);
    testtype(UPKEEP30, 30, 1);
    testtype(SLOWCOM, 50, 10);
    mondata[SLOWCOM].flags = MF_SLOWREC;
    testtype(COM, 50, 4);
    // The nation table is not part of the game state, so its list is saved here and put back in
    // TearDown; otherwise later tests would recruit from the test types.
    memcpy(saved, nationdata[K].recruit, sizeof saved);
    // Unit types come before the -2, commander types after it, and -1 closes the list. A type
    // missing here counts as illegal in checkqueues, which is why FIXMONSTERTYPE is thrown out
    // there.
    const int32_t list[] = {CHEAP, DEAR, LIMIT25, LIMIT1, SLOW, HOLY, FORTY, UPKEEP30, -2, SLOWCOM, COM, -1};
    memcpy(nationdata[K].recruit, list, sizeof list);
    landrec &l = land[P];
    l.cqlen = l.uqlen = 0;
    l.cpaid = l.upaid = 0;
    // Unrest must be cleared because at 100 the province recruits nothing.
    l.unrest = 0;
    seedrandom(11);
  }
  void TearDown() override { memcpy(nationdata[K].recruit, saved, sizeof saved); }

  // Queues the units, the first paid of them paid, with the pool at the
  // value it has once the month's resources are in.
  void queue(std::initializer_list<int32_t> types, int32_t paid, int32_t pool) {
    landrec &l = land[P];
    l.uqlen = 0;
    for (int32_t t : types) l.uqueue[l.uqlen++] = static_cast<int16_t>(t);
    l.upaid = static_cast<uint16_t>(paid);
    // host_buildarmies adds the month's resources gr(P, K) before it recruits, so they are
    // subtracted here. With a pool of 30 the phase then has exactly 30 to spend. Tests that set
    // respool directly afterwards get gr(P, K) on top of their number.
    l.respool = static_cast<int16_t>(pool - gr(P, K));
  }
  // Counts only living units, since a dead unit's slot can stay in the table below highestunit.
  int32_t count(int32_t mnr) {
    int32_t n = 0;
    for (int32_t u = 0; u <= highestunit; u++)
      if (unit[u].hp > 0 && unit[u].mnr == mnr && unit[u].lnr == P && unit[u].owner == K) n++;
    return n;
  }
  int32_t saved[NATIONRECRUIT];
};

// Returns the first match in table order, so when two levels are completed in one month the caller
// sees the text of the earlier slot.
std::string messagetext(int32_t k, uint8_t kind, const char *part) {
  for (int32_t i = 0; i <= highestmsg; i++)
    if (msg[i].receiver == k && msg[i].kind == kind && strstr(msg[i].text, part)) return msg[i].text;
  return "";
}

int32_t messages(int32_t k, uint8_t kind) {
  int32_t n = 0;
  for (int32_t i = 0; i <= highestmsg; i++) n += msg[i].receiver == k && msg[i].kind == kind;
  return n;
}

TEST_F(Economy, UnrestOfOneHundredRecruitsNothingAndKeepsThePool) {
  queue({CHEAP, CHEAP}, 2, 500);
  land[P].unrest = 100;
  // This is the value before the month's resources, 500 - gr(P, K). Finding it unchanged shows
  // that unrest stops the income of resources as well as the recruiting.
  int16_t pool = land[P].respool;
  host_buildarmies();
  EXPECT_EQ(land[P].uqlen, 2);
  EXPECT_EQ(land[P].respool, pool);
  EXPECT_EQ(count(CHEAP), 0);
}

TEST_F(Economy, ADearFirstPaidUnitBlocksAndSavesThePool) {
  // DEAR needs 50 and the pool holds 30, so the CHEAP entries behind it wait too, although they
  // cost 1 each. The pool is kept, which lets the province save up for the dear unit.
  queue({DEAR, CHEAP, CHEAP}, 3, 30);
  host_buildarmies();
  EXPECT_EQ(land[P].uqlen, 3);
  EXPECT_EQ(land[P].respool, 30);
  EXPECT_EQ(count(CHEAP), 0);
  // Another gr(P, K) comes on top, so at least the 50 for DEAR is there.
  land[P].respool = 50;
  host_buildarmies();
  EXPECT_EQ(count(DEAR), 1);
}

TEST_F(Economy, RecruitLimitsPerProvinceAndMonth) {
  struct row {
    int32_t type, queued, recruited;
  } rows[] = {{LIMIT25, 30, 25}, {LIMIT1, 5, 1}, {CHEAP, 30, 30}};
  for (const row &r : rows) {
    SCOPED_TRACE(r.type);
    land[P].uqlen = 0;
    for (int32_t i = 0; i < r.queued; i++) land[P].uqueue[land[P].uqlen++] = static_cast<int16_t>(r.type);
    land[P].upaid = static_cast<uint16_t>(r.queued);
    // Large enough for 30 units at 1 resource each, so the recruit limit alone decides how many
    // come.
    land[P].respool = 1000;
    int32_t before = count(r.type);
    host_buildarmies();
    EXPECT_EQ(count(r.type) - before, r.recruited);
    EXPECT_EQ(land[P].uqlen, r.queued - r.recruited) << "the rest waits, still paid";
    EXPECT_EQ(land[P].upaid, r.queued - r.recruited);
  }
}

// The first month only sets LF_USLOW and the second delivers the unit and clears it. The second
// slow unit starts in month three and arrives in month four, so two of them take four months.
TEST_F(Economy, SlowUnitsComeEverySecondMonthOneAtATime) {
  queue({SLOW, SLOW, CHEAP}, 3, 500);
  host_buildarmies();
  EXPECT_EQ(count(SLOW), 0);
  EXPECT_NE(land[P].lflags & LF_USLOW, 0);
  EXPECT_EQ(count(CHEAP), 1) << "the second slow unit is skipped, not blocking";
  land[P].respool = 500;
  host_buildarmies();
  EXPECT_EQ(count(SLOW), 1);
  EXPECT_EQ(land[P].lflags & LF_USLOW, 0);
  EXPECT_EQ(land[P].uqlen, 1);
  land[P].respool = 500;
  host_buildarmies();
  EXPECT_EQ(count(SLOW), 1);
  land[P].respool = 500;
  host_buildarmies();
  EXPECT_EQ(count(SLOW), 2);
}

TEST_F(Economy, HolyRecruitsWithinTheGodsAllowance) {
  int32_t h = gds(K);
  ASSERT_GE(h, 1);
  land[P].uqlen = 0;
  // Two more than the allowance h are queued, with a CHEAP entry last to show that the surplus
  // does not block what stands behind it.
  for (int32_t i = 0; i < h + 2; i++) land[P].uqueue[land[P].uqlen++] = HOLY;
  land[P].uqueue[land[P].uqlen++] = CHEAP;
  land[P].upaid = static_cast<uint16_t>(land[P].uqlen);
  land[P].respool = 1000;
  host_buildarmies();
  EXPECT_EQ(count(HOLY), h);
  EXPECT_EQ(count(CHEAP), 1) << "holy entries past the allowance are skipped";
}

TEST_F(Economy, SlowCommanderHalfBuiltThenRecruited) {
  landrec &l = land[P];
  l.cqlen = 1;
  l.cqueue[0] = SLOWCOM;
  l.cpaid = 1;
  l.crepeat = 1;
  // The pool comes to 100 against a cost of 10, so only the slow flag can delay him.
  l.respool = static_cast<int16_t>(100 - gr(P, K));
  int32_t coms = highestcom;
  host_buildarmies();
  EXPECT_NE(l.lflags & LF_CSLOW, 0);
  EXPECT_EQ(l.cqlen, 1);
  EXPECT_EQ(highestcom, coms);
  l.respool = 100;
  host_buildarmies();
  EXPECT_EQ(l.lflags & LF_CSLOW, 0);
  // The new commander's slot is not known in advance, so he is found through the type of his unit.
  int32_t c = -1;
  for (int32_t i = 0; i <= highestcom; i++)
    if (com[i].unr >= 0 && unit[com[i].unr].mnr == SLOWCOM) c = i;
  ASSERT_GE(c, 0);
  const unitrec &u = unit[com[c].unr];
  EXPECT_EQ(u.lnr, P);
  EXPECT_EQ(u.home, P);
  EXPECT_EQ(l.cqlen, 1) << "the repeat mark queues him again";
  EXPECT_EQ(l.cpaid, 0) << "unpaid until the payment step";
}

// The refund of 50 is SLOWCOM's gold cost and is given only for an entry within the paid count.
// Later entries move down, the freed slot becomes -1, and the pool is lost once neither queue
// holds anything.
TEST_F(Economy, RemovingEntryZeroRefundsAndClearsTheHalfBuiltMark) {
  landrec &l = land[P];
  l.cqlen = 2;
  l.cqueue[0] = SLOWCOM;
  l.cqueue[1] = COM;
  l.cpaid = 1;
  l.lflags |= LF_CSLOW;
  l.respool = 40;
  int32_t gold = kingdom[K].gold;
  rfcq(P, 0);
  EXPECT_EQ(kingdom[K].gold, gold + 50);
  EXPECT_EQ(l.cqlen, 1);
  EXPECT_EQ(l.cqueue[0], COM);
  EXPECT_EQ(l.cqueue[1], -1);
  EXPECT_EQ(l.cpaid, 0);
  EXPECT_EQ(l.lflags & LF_CSLOW, 0);
  EXPECT_EQ(l.respool, 40) << "the commander queue still holds one";
  rfcq(P, 0);
  EXPECT_EQ(kingdom[K].gold, gold + 50) << "unpaid: nothing back";
  EXPECT_EQ(l.respool, 0) << "both queues empty";
  // The exit checks run in a child process, so the test itself goes on. A province without a fort
  // owner has nobody to refund and ends the program.
  l.fortowner = -1;
  EXPECT_EXIT(rfuq(P, 0), testing::ExitedWithCode(1), "rfuq: bad fo");
  // The fort owner is still -1 here, yet the bad index is what gets reported.
  EXPECT_EXIT(rfcq(P, 10), testing::ExitedWithCode(1), "rfcq: bad i");
}

TEST_F(Economy, CheckqueuesRemovesWhatMayNotBeRecruitedHere) {
  // Gives the illegal type a price, so that its refund can be seen in the treasury.
  mondata[FIXMONSTERTYPE].gcost = 25;
  // Only the first three entries are paid. FIXMONSTERTYPE at index 1 is refunded and lowers the
  // paid count from 3 to 2; 7400 and -3 lie in the unpaid part and go without a refund.
  queue({CHEAP, FIXMONSTERTYPE, CHEAP, 7400, -3}, 3, 0);
  int32_t gold = kingdom[K].gold;
  checkqueues(P);
  EXPECT_EQ(land[P].uqlen, 2);
  EXPECT_EQ(land[P].uqueue[0], CHEAP);
  EXPECT_EQ(land[P].uqueue[1], CHEAP);
  EXPECT_EQ(land[P].upaid, 2);
  EXPECT_EQ(kingdom[K].gold, gold + mondata[FIXMONSTERTYPE].gcost) << "the paid illegal entry is refunded";
  EXPECT_NE(readlog().find("illegal unit: Fixture Wolf in que 1"), std::string::npos);
}

TEST_F(Economy, ArmorIsRegainedFromWhatIsLeft) {
  int32_t u = newunits(DEAR, K, 1, P, -1);
  unit[u].aff |= 0x400;
  int32_t v = newunits(DEAR, K, 1, P, -1);
  unit[v].aff |= 0x400;
  // 30 - 25 leaves 5, too little for the second unit. With both queues empty that rest is not
  // carried over, so the pool ends at 0.
  queue({}, 0, 30);  // (50 + 1) / 2 = 25 for each
  host_buildarmies();
  EXPECT_EQ(unit[u].aff & 0x400, 0u);
  EXPECT_NE(unit[v].aff & 0x400, 0u) << "5 left is not enough";
  EXPECT_EQ(land[P].respool, 0);
}

TEST_F(Economy, PayingForQueuedRecruits) {
  kingdom[K].gold = 100;
  // 100 gold pays two units at 40 each and leaves 20. The unpaid entries are dropped and the
  // repeat mark is cleared with them.
  queue({FORTY, FORTY, FORTY, FORTY}, 0, 0);
  land[P].urepeat = 1;
  host_payup();
  EXPECT_EQ(land[P].upaid, 2);
  EXPECT_EQ(land[P].uqlen, 2) << "the third and later are dropped";
  EXPECT_EQ(land[P].urepeat, 0);
  EXPECT_EQ(kingdom[K].gold, 20);
  host_payup();
  EXPECT_EQ(kingdom[K].gold, 20) << "a fully paid queue is left as it is";
  EXPECT_EQ(land[P].uqlen, 2);
}

// Mended: a paid count beyond the queue would pay for entries queued later.
TEST_F(Economy, PaidCountAboveTheQueueIsCut) {
  // One entry claims 50 paid. Without the cut, 49 would be left after recruiting, and the entry
  // put back by the repeat mark would count as paid.
  queue({CHEAP}, 50, 500);
  land[P].urepeat = 1;
  host_buildarmies();
  EXPECT_EQ(count(CHEAP), 1) << "the requeued entry is not paid";
  EXPECT_EQ(land[P].uqlen, 1);
  EXPECT_EQ(land[P].upaid, 0);
  EXPECT_NE(readlog().find("paid units 50 of province 1 cut to 1"), std::string::npos);
  // The same cut is made in the payment step: 9 paid commanders in an empty queue become 0. CHEAP
  // costs 10, so the 5 gold cannot keep it queued.
  kingdom[K].gold = 5;
  land[P].cqlen = 0;
  land[P].cpaid = 9;
  host_payup();
  EXPECT_EQ(land[P].cpaid, 0);
  EXPECT_EQ(land[P].uqlen, 0) << "5 gold does not pay for it";
}

// Mended: with the unit table full a recruit stays queued and the province
// waits.
TEST_F(Economy, ARecruitWithNoRoomStaysQueued) {
  // Fills each free slot with a living unit, leaving the fixture's own units alone, so that no
  // slot can be reused.
  for (int32_t u = 0; u < MAXUNITS; u++) {
    if (u <= highestunit && unit[u].hp > 0) continue;
    clearunit(u);
    setunitmnr(u, FIXMONSTERTYPE);
    setunithp(u, 1);
    unit[u].owner = 0;
  }
  // Raised by hand because the loop wrote to rows above the old mark.
  highestunit = MAXUNITS - 1;
  landrec &l = land[P];
  l.cqlen = 1;
  l.cqueue[0] = COM;
  l.cpaid = 1;
  // The commander is tried first. When he finds no room the units are not tried, and the pool
  // still holds the full 200, so nothing was spent.
  queue({CHEAP}, 1, 200);
  host_buildarmies();
  EXPECT_EQ(l.cqlen, 1);
  EXPECT_EQ(l.cpaid, 1);
  EXPECT_EQ(l.uqlen, 1) << "the province waits";
  EXPECT_EQ(l.respool, 200);
  EXPECT_NE(readlog().find("no room for com"), std::string::npos);
  // With the commander gone the unit queue is reached, and its own failure keeps both the entry
  // and its payment.
  l.cqlen = 0;
  l.cpaid = 0;
  host_buildarmies();
  EXPECT_EQ(l.uqlen, 1);
  EXPECT_EQ(l.upaid, 1);
  EXPECT_NE(readlog().find("no room for unit"), std::string::npos);
}

// Mended: the pool saturates instead of wrapping to a negative value.
TEST_F(Economy, ThePoolDoesNotWrap) {
  // Without monthly resources nothing would be added to the full pool and the test would prove
  // nothing.
  ASSERT_GT(gr(P, K), 0);
  queue({CHEAP}, 1, 0);
  land[P].respool = INT16_MAX;
  land[P].unrest = 0;
  // The cost equals the largest pool value. A saturated pool pays it exactly, while a wrapped one
  // would be negative and recruit nobody.
  mondata[CHEAP].rcost = INT16_MAX;
  host_buildarmies();
  EXPECT_EQ(count(CHEAP), 1);
}

class Upkeep : public Economy {
 protected:
  // n troops costing 30 each: 2 gold a month apiece.
  void troops(int32_t n) { newunits(UPKEEP30, K, n, P, -1); }
};

// The fixture's own units have some upkeep, so it is measured first. 50 troops at 30 / 15 = 2 gold
// add 100, and a treasury of exactly that sum counts as paid in full.
TEST_F(Upkeep, AnExactTreasuryEndsAtZeroWithoutMessage) {
  int32_t base = upkeepcost(K);
  troops(50);
  EXPECT_EQ(upkeepcost(K), base + 100);
  kingdom[K].gold = base + 100;
  int32_t before = messages(K, MSG_GENERAL);
  host_upkeep();
  EXPECT_EQ(kingdom[K].gold, 0);
  EXPECT_EQ(messages(K, MSG_GENERAL), before);
}

// The chance follows the missing share of the cost: 2 percent gives only the warning, while 40 and
// 80 percent both give a chance of 10.
TEST_F(Upkeep, ShortfallSetsTheDesertionChance) {
  struct row {
    int32_t percent, chance;
    const char *text;
  } rows[] = {{40, 10, "units have deserted"}, {2, 0, "the troops are getting angry."}, {80, 10, "units have deserted"}};
  for (const row &r : rows) {
    SCOPED_TRACE(r.percent);
    // Each row needs a fresh game, since deserters and spent gold would carry over from the row
    // before.
    makefixturegame();
    troops(100);
    // Never deserters: a commander, a hired mercenary, a sacred troop.
    int32_t c = newcom(COM, K);
    setunitlnr(com[c].unr, P);
    int32_t merc = newunits(UPKEEP30, K, 1, P, -1);
    unit[merc].home = -2;
    int32_t holy = newunits(HOLY, K, 1, P, -1);
    mondata[HOLY].gcost = 60;
    int32_t cost = upkeepcost(K);
    // Leaves the treasury short by the row's percentage. For a cost of 200 and 40 percent it holds
    // 200 - 80 = 120.
    kingdom[K].gold = cost - cost * r.percent / 100;
    int32_t eligible = 0;
    for (int32_t u = 0; u <= highestunit; u++)
      eligible += unit[u].hp > 0 && unit[u].owner == K && unit[u].mnr == UPKEEP30 && unit[u].home != -2;
    // Foretells the deserters by rolling the same dice: one random(100) for each eligible troop,
    // lost when below the chance. The seed is then set again for host_upkeep. An extra draw there,
    // for instance for an exempt unit, would shift the sequence and could break the match.
    seedrandom(5);
    int32_t expect = 0;
    for (int32_t i = 0; r.chance > 0 && i < eligible; i++) expect += random(100) < r.chance;
    seedrandom(5);
    host_upkeep();
    int32_t alive = 0;
    for (int32_t u = 0; u <= highestunit; u++)
      alive += unit[u].hp > 0 && unit[u].owner == K && unit[u].mnr == UPKEEP30 && unit[u].home != -2;
    EXPECT_EQ(kingdom[K].gold, 0);
    EXPECT_EQ(eligible - alive, expect);
    EXPECT_GT(unit[com[c].unr].hp, 0);
    EXPECT_GT(unit[merc].hp, 0);
    EXPECT_GT(unit[holy].hp, 0);
    std::string m = messagetext(K, MSG_GENERAL, "Upkeep cost for the troops was");
    EXPECT_NE(m.find(r.text), std::string::npos) << m;
    // The message names the whole cost, not the smaller sum that was paid.
    EXPECT_NE(m.find(std::to_string(cost) + " gold"), std::string::npos) << m;
    // The monster table outlives the row, so the price of HOLY is put back.
    mondata[HOLY].gcost = 10;
  }
}

class Research : public Economy {
 protected:
  void SetUp() override {
    Economy::SetUp();
    // All research is zeroed and no commander has an order, so the points in a test are the ones
    // it sets itself.
    for (int32_t k = 0; k < MAXKINGDOMS; k++) memset(&research[k], 0, sizeof research[k]);
    research[K].alloc[0] = 100;
    for (int32_t c = 0; c <= highestcom; c++) com[c].host_order = 0;
  }
};

TEST_F(Research, LevelCostsBySpeed) {
  EXPECT_EQ(researchcost(0, 0), 25);
  EXPECT_EQ(researchcost(8, 0), 4400);
  EXPECT_EQ(researchcost(8, 3), 14900);
  EXPECT_EQ(researchcost(5, 2), 2400);
  // Out-of-range values stay inside the table.
  EXPECT_EQ(researchcost(-40, 0), 0);
  // Both arguments are cut to the last entry, level 8 at speed 3. A negative level costs 0
  // instead.
  EXPECT_EQ(researchcost(300, 200), 14900);
}

// Points left after a level count towards the next: 85 at speed 0 pays 25 and 50, which makes two
// levels, two messages and 10 points left.
TEST_F(Research, PointsCarryOverAndCompleteLevels) {
  // The last rows feed levels out of range. 12 is cut to 9 and keeps its points; -7 is raised to 0
  // before anything is paid, so 30 points buy one level and leave 5. At speed 3, 32000 - 14900 =
  // 17100 points stay unspent, because level 9 is the end.
  struct row {
    int32_t speed, level, points, newlevel, left, msgs;
  } rows[] = {
      {0, 0, 24, 0, 24, 0},          {0, 0, 25, 1, 0, 1},         {0, 0, 85, 2, 10, 2},
      {0, 8, 4399, 8, 4399, 0},      {0, 8, 4400, 9, 0, 1},       {3, 8, 14899, 8, 14899, 0},
      {3, 8, 32000, 9, 17100, 1},    {0, 9, 500, 9, 500, 0},      {0, 12, 100, 9, 100, 0},
      {0, -7, 30, 1, 5, 1},
  };
  for (const row &r : rows) {
    SCOPED_TRACE(testing::Message() << r.speed << " " << r.level << " " << r.points);
    clearmsgs();
    gameinfo.researchspeed = static_cast<uint8_t>(r.speed);
    research[K].level[0] = static_cast<int16_t>(r.level);
    research[K].points[0] = static_cast<int16_t>(r.points);
    host_research();
    EXPECT_EQ(research[K].level[0], r.newlevel);
    EXPECT_EQ(research[K].points[0], r.left);
    EXPECT_EQ(messages(K, MSG_RESEARCH), r.msgs);
    if (r.msgs) {
      EXPECT_EQ(messagetext(K, MSG_RESEARCH, "Research in"), "Research in Conjuration is completed");
    }
  }
}

TEST_F(Research, ResearchersGainPointsButNotPastLevelNine) {
  com[FIXPROPHETA].paths[0] = 3;
  com[FIXPROPHETA].host_order = 4;
  research[K].alloc[0] = 50;
  research[K].alloc[2] = 50;
  // Taken before the phase runs, this is the gain expected in school 0 with half of the research
  // allotted to it.
  int32_t rp = calcresearch(K, 0);
  ASSERT_GT(rp, 0);
  EXPECT_EQ(calcresearch(FIXA + 20, 0), 0) << "not in play";
  research[K].level[2] = 9;
  research[K].points[2] = 7;
  // One below the largest value, so a gain of more than 1 would overflow if level 9 did not refuse
  // points.
  research[K].points[0] = INT16_MAX - 1;
  research[K].level[0] = 9;
  host_research();
  EXPECT_EQ(research[K].points[2], 7) << "level 9 keeps its points and gains none";
  EXPECT_EQ(research[K].points[0], INT16_MAX - 1);
  research[K].level[0] = 0;
  research[K].points[0] = 0;
  host_research();
  // Works out the expected result by the phase's own rule, since rp depends on the fixture and may
  // be enough for several levels.
  int32_t level = 0, points = rp;
  while (level < 9 && points >= researchcost(level, gameinfo.researchspeed)) points -= researchcost(level++, gameinfo.researchspeed);
  EXPECT_EQ(research[K].level[0], level);
  EXPECT_EQ(research[K].points[0], points);
}

// Mended: an orders file shares out the research, nothing more.
TEST_F(Research, AnOrdersFileChangesOnlyThePercentages) {
  research[K].level[3] = 4;
  research[K].points[3] = 77;
  spellbook[K][0] = 12;
  std::string path = testdir() + "/spells.bin";
  FILE *f = fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  // The copy holds the host's true state. The altered level, points and spell are written to the
  // file, then undone in memory, so whatever changes after the read came from the file.
  researchrec keep = research[K];
  research[K].level[3] = 9;
  research[K].points[3] = 30000;
  research[K].alloc[0] = 0;
  research[K].alloc[3] = 100;
  spellbook[K][0] = 999;
  put_spellstuff(K, f);
  fclose(f);
  research[K] = keep;
  // The spellbook is not part of researchrec and has to be restored on its own.
  spellbook[K][0] = 12;
  f = fopen(path.c_str(), "rb");
  ASSERT_TRUE(get_splstf(K, f, 1, K));
  fclose(f);
  EXPECT_EQ(research[K].level[3], 4);
  EXPECT_EQ(research[K].points[3], 77);
  EXPECT_EQ(spellbook[K][0], 12);
  EXPECT_EQ(research[K].alloc[3], 100);
  EXPECT_EQ(research[K].alloc[0], 0);
}

}  // namespace
