// Random pretenders of the computer players, and the shipped chassis
// against the design-point budgets.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ai/pretender.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "frontend/pretender.h"
#include "game/commanders.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_orvanes.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_alliance.h"
#include "game/rules_predicates.h"
#include "gamedata/general.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "tests/support/game/godfixture.h"

namespace {

// Checks that randgod gives a kingdom a god that its nation may take and that fits the budget of
// design points. A god is spread over several shared tables: the kingdom record, a commander, his
// unit and the orvanes record. gdp prices that state and fg returns 0 when it is legal. One number
// serves as both kingdom and nation, its team leader is set before the god is made, and a god is
// dropped before the same kingdom gets another.
constexpr int32_t NAT = 150;

int32_t nationinuse(int32_t n) { return nationdata[n].state >= -997 && nationdata[n].era >= 1; }

// Takes the god off the tables again, so that many can be made in a row.
void dropgod(int32_t k) {
  int32_t c = kingdom[k].god;
  if (c < 0) return;
  // The unit number is fetched while the commander record still stands. The god is set to -1 at
  // the end, so a second call returns at once.
  int32_t u = com[c].unr;
  killcom(c);
  clearunit(u);
  kingdom[k].god = -1;
}

struct design {
  int32_t mnr, orv, state;
  int8_t scales[6];
  uint8_t paths[8];
  bool operator==(const design &) const = default;
};

design designof(int32_t k) {
  design d{};
  int32_t c = kingdom[k].god;
  d.mnr = unit[com[c].unr].mnr;
  d.orv = com[c].orvanestr;
  d.state = (int32_t)orvanes[k].godstate;
  for (int32_t i = 0; i < 6; i++) d.scales[i] = orvanes[k].godscales[i];
  for (int32_t p = 0; p < 8; p++) d.paths[p] = com[c].paths[p];
  return d;
}

class RandomGods : public GodTest {};

TEST_F(RandomGods, EveryNationOfEveryEraFitsItsBudget) {
  int32_t nations = 0;
  for (int32_t n = FIRSTNATION; n < NATIONROWS && nationdata[n].state != NS_END; n++) {
    if (!nationinuse(n)) continue;
    nations++;
    kingdom[n].teamleader = (int16_t)n;
    for (uint32_t seed = 0; seed < 20; seed++) {
      seedrandom(seed * 7919 + (uint32_t)n);
      int32_t c = randgod(n, 0, -1);
      ASSERT_EQ(kingdom[n].god, c);
      EXPECT_LE(gdp(n, -1), designpoints) << nationdata[n].name << " seed " << seed;
      EXPECT_EQ(fg(n, -1, -1), 0) << nationdata[n].name << " seed " << seed;
      for (int32_t p = 0; p < 8; p++) EXPECT_EQ(kingdom[n].godpaths[p], com[c].paths[p]);
      dropgod(n);
    }
  }
  // Without this the test would also pass on a table whose rows were all skipped.
  EXPECT_GT(nations, 30);
}

TEST_F(RandomGods, ExtraPointsRaiseTheBudget) {
  for (int32_t extra : {100, 200}) {
    for (uint32_t seed = 0; seed < 10; seed++) {
      seedrandom(seed);
      kingdom[10].teamleader = 10;
      randgod(10, extra, -1);
      // The log lines checked further down name a budget of 500, which makes the limits 600 and
      // 700 here.
      EXPECT_LE(gdp(10, -1), designpoints + extra);
      dropgod(10);
    }
  }
}

TEST_F(RandomGods, TheSameSeedGivesTheSameGod) {
  kingdom[12].teamleader = 12;
  seedrandom(4242);
  randgod(12, 0, -1);
  design first = designof(12);
  dropgod(12);
  seedrandom(4242);
  randgod(12, 0, -1);
  EXPECT_TRUE(designof(12) == first);
}

TEST_F(RandomGods, DisciplesAndTeamPretendersInTheShippedNations) {
  // Kingdom 6 is a disciple of kingdom 5.
  kingdom[5].teamleader = 5;
  // A kingdom led by another is a disciple. Kingdom 5 leads itself but has a follower, which makes
  // it a team's pretender, so the two are priced in different modes and against different budgets.
  kingdom[6].teamleader = 5;
  for (uint32_t seed = 0; seed < 10; seed++) {
    seedrandom(seed);
    randgod(5, 0, -1);
    EXPECT_EQ(orvanes[5].godstate, GOD_DORMANT);  // a team's pretender sleeps
    EXPECT_LE(gdp(5, DM_TEAMGOD), designpoints);
    randgod(6, 0, -1);
    EXPECT_LE(gdp(6, DM_DISCIPLE), designpoints2);
    EXPECT_LT(getmonfx(unit[com[kingdom[6].god].unr].mnr, MA_STARTORV), DISCIPLERANK);
    dropgod(5);
    dropgod(6);
  }
}

TEST_F(RandomGods, AChassisThatCannotFitIsLeftForAnother) {
  int32_t dear = makechassis(TESTCHASSIS, 3000, 1, 20, {});
  int32_t cheap = makechassis(TESTCHASSIS + 1, 60, 1, 20, {{P_FIRE, 1}});
  makegodnation(NAT, {}, {dear, cheap});
  kingdom[NAT].teamleader = NAT;
  dbglevel = 1;
  dbgreset();
  // Which seeds draw the dear one first depends on how many rows the table
  // has; seeds that also change the table's shift reach both soon.
  for (uint32_t i = 0; i < 200 && (i < 10 || godlog().find("pnts > 500") == std::string::npos); i++) {
    // At least 10 seeds run, and at most 200, until the log shows that the dear chassis was
    // refused. Without that, ending with the cheap one could be mere luck of the draw.
    seedrandom(i * 1031);
    randgod(NAT, 0, -1);
    EXPECT_EQ(unit[com[kingdom[NAT].god].unr].mnr, cheap);
    EXPECT_LE(gdp(NAT, -1), designpoints);
    dropgod(NAT);
  }
  EXPECT_NE(godlog().find("pnts > 500"), std::string::npos);  // the dear one was tried
}

TEST_F(RandomGods, WhenNothingFitsTheCheapestDesignIsTaken) {
  int32_t dear = makechassis(TESTCHASSIS, 3000, 2, 20, {{P_DEATH, 2}});
  makegodnation(NAT, {}, {dear});
  kingdom[NAT].teamleader = NAT;
  dbglevel = 1;
  dbgreset();
  seedrandom(1);
  int32_t c = randgod(NAT, 0, -1);
  // Strength 2 and death 2 are what the chassis was made with, so nothing was added to it. randgod
  // still returns a god over budget here instead of stopping.
  EXPECT_EQ(orvanes[NAT].godstate, GOD_IMPRISONED);
  EXPECT_EQ(com[c].orvanestr, 2);
  EXPECT_EQ(com[c].paths[P_DEATH], 2);
  EXPECT_NE(godlog().find("no design of nation 150 fits 500 points"), std::string::npos);
}

TEST_F(RandomGods, ANationWithoutChassisStopsCreation) {
  makegodnation(NAT, {}, {});
  // The call runs in a child process, since randgod ends the program here; exit code and message
  // are both checked.
  EXPECT_EXIT(randgod(NAT, 0, -1), testing::ExitedWithCode(1), "no legal god chassi");
}

TEST_F(RandomGods, FgRefusesAChassisTheNationMayNotTake) {
  kingdom[20].teamleader = 20;
  seedrandom(3);
  randgod(20, 0, -1);
  EXPECT_EQ(fg(20, -1, -1), 0);
  EXPECT_EQ(fg(20, -2, -1), 0);
  int32_t foreign = makechassis(TESTCHASSIS, 10, 1, 20, {});
  // Only the unit's type is changed, so the refusal that follows is due to the chassis alone.
  setunitmnr(com[kingdom[20].god].unr, foreign);
  EXPECT_EQ(fg(20, -1, -1), 1);
  EXPECT_EQ(fg(20, 0, -1), 0);  // not tested once the game runs
}

// The bare chassis: its own paths, the least strength, every scale at 0 but
// the nation's preferred cold and least values.
int32_t bareprice(int32_t n, int32_t m, uint32_t state, int32_t mode) {
  int32_t cost;
  int32_t c = cgu(n, m, &cost);
  kingdom[n].god = (int16_t)c;
  for (int32_t p = 0; p < NPATHS; p++) kingdom[n].godpaths[p] = com[c].paths[p];
  // The record is zeroed first, so the preferred cold and the state must be written after it or
  // they would be lost before gdp prices the design.
  orvanes[n] = {};
  orvanes[n].godscales[SC_COLD] = (int8_t)natheat(n);
  fsds(n);
  orvanes[n].godstate = state;
  int32_t pts = gdp(n, mode);
  dropgod(n);
  return pts;
}

TEST_F(RandomGods, EveryListedChassisFitsAwakeOrDormant) {
  for (int32_t n = FIRSTNATION; n < NATIONROWS && nationdata[n].state != NS_END; n++) {
    if (!nationinuse(n)) continue;
    int32_t modes[3] = {};
    // A 0 ends the list and negative entries are passed over, so neither is used as an index into
    // mondata.
    for (int32_t i = 0; i < NATIONGODS && nationdata[n].pretenders[i] != 0; i++) {
      int32_t m = nationdata[n].pretenders[i];
      if (m < 0) continue;
      EXPECT_LT(mondata[m].gcost, 5000) << mondata[m].name;
      for (int32_t mode = 0; mode < 3; mode++) {
        if (!godallowed(n, m, mode)) continue;
        modes[mode]++;
        // Disciples are held to their own budget; the other two modes share designpoints.
        int32_t budget = mode == DM_DISCIPLE ? designpoints2 : designpoints;
        EXPECT_LE(bareprice(n, m, GOD_AWAKE, mode), budget) << nationdata[n].name << " " << mondata[m].name;
        EXPECT_LE(bareprice(n, m, GOD_DORMANT, mode), budget) << nationdata[n].name << " " << mondata[m].name;
      }
    }
    // A mode with no allowed chassis would slip through the price checks unseen, so each mode must
    // have had at least one.
    for (int32_t mode = 0; mode < 3; mode++)
      EXPECT_GT(modes[mode], 0) << nationdata[n].name << " has no chassis for design mode " << mode;
  }
}

}  // namespace
