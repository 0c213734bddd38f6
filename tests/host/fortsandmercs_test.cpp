// Building forts, sieges, income and unrest, dispersal and the mercenary
// auction on the fixture game, one phase at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/random.h"
#include "game/commanders.h"
#include "game/landunits.h"
#include "game/mercbands.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_ench.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_merc.h"
#include "game/monflags.h"
#include "game/records_unit.h"
#include "game/rules_actionpoints.h"
#include "game/rules_combat.h"
#include "game/rules_forts.h"
#include "game/rules_income.h"
#include "game/rules_leadership.h"
#include "game/rules_squads.h"
#include "game/rules_unitstats.h"
#include "game/units.h"
#include "gamedata/forts.h"
#include "gamedata/monsters.h"
#include "host/battlesupport.h"
#include "host/dispersal.h"
#include "host/forts.h"
#include "host/mercs.h"
#include "host/patrol.h"
#include "host/phases.h"
#include "host/siege.h"
#include "tests/host/hostfixture.h"
#include "tests/support/game/fixturegame.h"
#include "turn/buildmenus.h"
#include "turn/orders.h"

namespace fortsmercs {

// Test types below the fixture's own rows.
enum { STR10 = 6950, MORALE10, MORALE30, MINDLESS, FLIER, LEADER };
constexpr int32_t P = 9;   // an empty province of the fixture
constexpr int32_t Q = 10;  // another
constexpr int32_t A = FIXA, B = FIXB, C = FIXC;

// The row is wiped, so a type has no flags or abilities except those a test adds. Types made with
// the same numbers differ only by row and name.
void testtype(int32_t row, int16_t str, int16_t mor) {
  monrow &m = mondata[row];
  memset(&m, 0, sizeof m);
  snprintf(m.name, NAMELEN, "Test Type %d", row);
  m.spr = 1;
  m.size = 2;
  m.hp = 10;
  m.str = str;
  m.mor = mor;
  m.ap = 12;
}

class FortsAndMercs : public testing::Test {
 protected:
  // Rebuilds game and types alike, so a test that edits mondata or land can call it again for a
  // clean case. The seed is fixed; tests that measure chance set their own afterwards.
  void SetUp() override {
    hostsetup();
    makefixturegame();
    testtype(STR10, 10, 10);
    testtype(MORALE10, 10, 10);
    testtype(MORALE30, 10, 30);
    // Morale 50 is all that sets this type apart from STR10, and it is what makes such a unit
    // count as 1 instead of 10 in the repair strength test.
    testtype(MINDLESS, 10, 50);
    testtype(FLIER, 10, 10);
    mondata[FLIER].flags = MF_FLYING;
    testtype(LEADER, 10, 10);
    clearmsgs();
    seedrandom(5);
  }
  // A commander of the owner in the province leading n units of the type
  // (none: no squad), with the map order.
  int32_t army(int32_t owner, int32_t lnr, int32_t n, int32_t mnr, int32_t order) {
    int32_t c = newcom(LEADER, owner);
    EXPECT_GE(c, 0);
    setunitlnr(com[c].unr, lnr);
    com[c].host_order = static_cast<uint8_t>(order);
    if (n > 0) {
      // The commander's number keeps squads apart, while the multiple of SQUADSPERKDM keeps the
      // number within the owner's own range.
      com[c].snr[0] = owner * SQUADSPERKDM + 100 + c;
      newunits(mnr, owner, n, lnr, com[c].snr[0]);
    }
    return c;
  }
  // An owner different from the fort owner makes a siege. The additions are cleared before defleft
  // is worked out, because fortdef is asked about the province as it then stands.
  void fort(int32_t lnr, int32_t owner, int32_t fortowner, int32_t type) {
    landrec &l = land[lnr];
    l.owner = static_cast<int16_t>(owner);
    l.fortowner = static_cast<int16_t>(fortowner);
    l.fort = static_cast<uint8_t>(type);
    for (int16_t &o : l.fortopts) o = 0;
    l.defleft = static_cast<int16_t>(fortdef(type, lnr));
  }
};

// Counts the messages to one kingdom that contain the text; a negative subject matches any
// province.
int32_t messages(int32_t k, const char *part, int32_t subject = -1) {
  int32_t n = 0;
  for (int32_t i = 0; i <= highestmsg; i++)
    n += msg[i].receiver == k && strstr(msg[i].text, part) != nullptr && (subject < 0 || msg[i].subject == subject);
  return n;
}

// Row 0 means no fort, so the search starts at 1 and ends at the row whose picture is -1. Returns
// -1 when the table has no addition.
int32_t firstaddition() {
  for (int32_t t = 1; t < FORTROWS && fortdata[t].picture != -1; t++)
    if (fortdata[t].flags & FORT_ADDITION) return t;
  return -1;
}

// Gives the index of the terminating row, or FORTROWS if there is none; that row is itself not a
// type anyone can build.
int32_t endrow() {
  int32_t t = 0;
  while (t < FORTROWS && fortdata[t].picture != -1) t++;
  return t;
}

TEST_F(FortsAndMercs, BuildersAdvanceAFortOneMonthPerProvince) {
  land[P].owner = land[P].fortowner = static_cast<int16_t>(A);
  const int32_t f = startfort(A, P);
  ASSERT_TRUE(canbuildfort(A, P, f));
  // A type done in one month would be finished by the first call, and the half-built state checked
  // below would never be seen.
  ASSERT_GE(fortdata[f].months, 2);
  land[P].fortinconstr = static_cast<int8_t>(f);
  int32_t c1 = army(A, P, 0, 0, ORD_BUILDFORT), c2 = army(A, P, 0, 0, ORD_BUILDFORT);
  host_build();
  EXPECT_EQ(land[P].constrturns, 1) << "two builders, one month";
  EXPECT_EQ(com[c1].host_order, ORD_BUILDFORT);
  // Starts at 1 because one month is already built: a type of 3 months needs two more calls.
  for (int32_t m = 1; m < fortdata[f].months; m++) host_build();
  EXPECT_EQ(land[P].fort, f);
  EXPECT_EQ(land[P].defleft, fortdef(f, P)) << "a new fort stands whole";
  EXPECT_EQ(land[P].fortinconstr, 0);
  EXPECT_EQ(land[P].constrturns, 0);
  // Both orders end with the work, including that of the builder whose help added nothing.
  EXPECT_EQ(com[c1].host_order, 0);
  EXPECT_EQ(com[c2].host_order, 0);
}

TEST_F(FortsAndMercs, EveryProvinceAdvancesOncePastAHundred) {
  // Makes 130 provinces beyond the fixture's own, with two builders in each, so the host must
  // remember well over a hundred provinces as already advanced.
  const int32_t first = FIXTUREPROVS + 1, last = first + 129;
  // The new provinces lie past the old count, so it is raised before they are used.
  landcount = last;
  for (int32_t p = first; p <= last; p++) {
    land[p].owner = land[p].fortowner = static_cast<int16_t>(A);
    land[p].fortinconstr = static_cast<int8_t>(startfort(A, p));
    army(A, p, 0, 0, ORD_BUILDFORT);
    army(A, p, 0, 0, ORD_BUILDFORT);
  }
  host_build();
  for (int32_t p = first; p <= last; p++) EXPECT_EQ(land[p].constrturns, 1) << p;
}

TEST_F(FortsAndMercs, AFortTheBuilderMayNotBuildIsCancelled) {
  const int32_t addition = firstaddition();
  ASSERT_GT(addition, 0);
  struct {
    const char *what;
    int32_t f;
  } cases[] = {{"none", 0},           {"negative", -4},           {"past the table", FORTROWS},
               {"the end row", endrow()}, {"an addition without a fort", addition}};
  for (const auto &c : cases) {
    land[P].owner = land[P].fortowner = static_cast<int16_t>(A);
    land[P].fort = 0;
    land[P].fortinconstr = static_cast<int8_t>(c.f);
    // A month of progress is planted so that the reset to 0 can be seen.
    land[P].constrturns = 1;
    int32_t b = army(A, P, 0, 0, ORD_BUILDFORT);
    // The log is emptied for each case; otherwise the warning of an earlier case would satisfy the
    // check.
    clearlog();
    host_build();
    EXPECT_EQ(land[P].fortinconstr, 0) << c.what;
    EXPECT_EQ(land[P].constrturns, 0) << c.what;
    EXPECT_EQ(land[P].fort, 0) << c.what;
    EXPECT_EQ(com[b].host_order, 0) << c.what;
    EXPECT_NE(readlog().find("*** warning: build bad f"), std::string::npos) << c.what;
  }
}

TEST_F(FortsAndMercs, ACompletedAdditionJoinsTheAdditions) {
  fort(P, A, A, FT_FORTRESS);
  int32_t t = -1;
  // An addition built in a month is preferred to keep the test short; failing that, any that A may
  // build will do.
  for (int32_t f = 1; f < endrow() && t < 0; f++)
    if ((fortdata[f].flags & FORT_ADDITION) && canbuildfort(A, P, f) && fortdata[f].months <= 1) t = f;
  if (t < 0)
    for (int32_t f = 1; f < endrow() && t < 0; f++)
      if ((fortdata[f].flags & FORT_ADDITION) && canbuildfort(A, P, f)) t = f;
  ASSERT_GT(t, 0) << "no addition A may build on a fortress";
  land[P].fortinconstr = static_cast<int8_t>(t);
  army(A, P, 0, 0, ORD_BUILDFORT);
  // At least one call is needed even if the table gives the addition no months at all.
  for (int32_t m = 0; m < std::max<int32_t>(fortdata[t].months, 1); m++) host_build();
  // An addition leaves the main fort type alone and goes into the first free slot of fortopts,
  // with a 0 after it to end the list.
  EXPECT_EQ(land[P].fort, FT_FORTRESS);
  EXPECT_EQ(land[P].fortopts[0], t);
  EXPECT_EQ(land[P].fortopts[1], 0);
  EXPECT_EQ(land[P].defleft, fortdef(FT_FORTRESS, P)) << "unbesieged, whole with its addition";
}

TEST_F(FortsAndMercs, LabsTemplesAndDemolitions) {
  struct {
    const char *what;
    int32_t order, owner, fortowner, lab, temple, fort;
  } cases[] = {
      {"build lab", ORD_BUILDLAB, A, A, 1, 0, FT_FORTRESS},
      {"a plain leader builds no temple", ORD_BUILDTEMPLE, A, A, 0, 0, FT_FORTRESS},
      {"demolish the fort", 44, A, A, 0, 0, 0},
      {"demolish a fort held by another", 44, C, A, 0, 0, FT_FORTRESS},
  };
  // Order 44 pulls the fort down, but only for the fort's owner: in the last case C holds the
  // land, A the fort, and A's order succeeds in nothing because the land is not his.
  for (const auto &c : cases) {
    fort(P, c.owner, c.fortowner, FT_FORTRESS);
    land[P].lab = land[P].temple = 0;
    int32_t b = army(A, P, 0, 0, c.order);
    host_build();
    EXPECT_EQ(land[P].lab, c.lab) << c.what;
    EXPECT_EQ(land[P].temple, c.temple) << c.what;
    EXPECT_EQ(land[P].fort, c.fort) << c.what;
    EXPECT_EQ(com[b].host_order, 0) << c.what;
    // Removes the builder so that the next case has only its own commander in the province.
    setunithp(com[b].unr, 0);
  }
  fort(P, A, A, FT_FORTRESS);
  land[P].lab = land[P].temple = 1;
  // Orders 45 and 64 between them take down the lab and the temple. C's commanders try first and
  // must leave both standing, then A's succeed.
  for (int32_t order : {45, 64}) army(C, P, 0, 0, order);
  host_build();
  EXPECT_EQ(land[P].lab, 1) << "only the fort owner pulls down";
  EXPECT_EQ(land[P].temple, 1);
  for (int32_t order : {45, 64}) army(A, P, 0, 0, order);
  host_build();
  EXPECT_EQ(land[P].lab, 0);
  EXPECT_EQ(land[P].temple, 0);
}

TEST_F(FortsAndMercs, SiegeStrengthCountsOnlyIdleArmies) {
  fort(P, C, A, FT_FORTRESS);
  struct {
    const char *what;
    int32_t order, units;
  } cases[] = {{"idle", 0, 10}, {"patrolling", ORD_PATROL, 0}, {"moving", ORD_MOVE, 0}};
  // The army always has ten units; the units column says how many of them should count. Idle gives
  // 100 / 10 + 1 = 11, the busy ones 0.
  for (const auto &c : cases) {
    army(C, P, 10, STR10, c.order);
    // Ten units of strength 10 add 10 each; the leader (strength 10) adds
    // his own 10 when idle.
    EXPECT_EQ(siegestr(P), c.units * 10 / 10 + (c.order == 0 ? 1 : 0)) << c.what;
    // The province's list holds leaders as well as troops, so this clears the whole army before
    // the next case.
    for (int32_t u = firstlandunit(P); u >= 0; u = nextlandunit(P, u)) setunithp(u, 0);
  }
  newunits(STR10, C, 5, P, -1);
  EXPECT_EQ(siegestr(P), 0) << "units without a leader";
  newunits(FLIER, C, 5, P, -1);
  army(C, P, 3, FLIER, 0);
  // Each led flier counts 10 for strength and 10 for flying. With the leader that is 10 + 3 * 20 =
  // 70, so 7; the ten leaderless units from above still add nothing.
  EXPECT_EQ(siegestr(P), (10 + 3 * 20) / 10) << "fliers add ten";
}

TEST_F(FortsAndMercs, RepairStrengthLeavesOutBusyCommanders) {
  fort(P, C, A, FT_FORTRESS);
  newunits(STR10, A, 3, P, -1);
  newunits(MINDLESS, A, 4, P, -1);
  army(A, P, 0, 0, ORD_RESEARCH);
  // Unlike besiegers, defenders count without a leader. 30 + 4 = 34 gives 3, and the researching
  // commander is left out; were he counted, 44 would give 4.
  EXPECT_EQ(desiegestr(P), (3 * 10 + 4 * 1) / 10);
  army(A, P, 0, 0, 0);
  // The idle commander adds his 10: 40 + 4 = 44, so 4.
  EXPECT_EQ(desiegestr(P), (4 * 10 + 4 * 1) / 10);
  const int32_t u = newunits(MINDLESS, A, 1, P, -1);
  unit[u].fxid[0] = AB_CASTLEDEF;
  unit[u].fxval[0] = 2;
  // 1 for the unit itself and 20 from the ability's value of 2.
  EXPECT_EQ(desiegeunitstr(u), 21);
}

TEST_F(FortsAndMercs, SiegesWearTheFortDownAndBothSidesAreTold) {
  struct {
    const char *what;
    int32_t besiegers, defenders, defleft, expect;
    const char *tob, *toh;
  } cases[] = {
      {"breached", 30, 0, 2, 0, "has been breached. We can storm", "The enemy might storm"},
      {"unharmed", 0, 0, -1, -1, "is unharmed, we need more men", "the enemy cannot harm our walls"},
      {"repairs faster", 1, 3, 5, 5 + 3 - 1, "repairing the fort faster", "our walls are damaged"},
      {"started on the gate", 8, 2, 20, 20 - 8 + 2, "We have started to destroy the gate", "our walls are damaged"},
  };
  // In the table -1 stands for a whole fort, both at the start and as the expected result.
  // Otherwise the month takes off the besiegers and adds the defenders, never going below 0: 20 -
  // 8 + 2 = 14, while 2 - 30 stops at 0.
  for (const auto &c : cases) {
    SetUp();
    fort(P, C, A, FT_FORTRESS);
    const int32_t full = fortdef(FT_FORTRESS, P);
    // The plain fortress must have just its table value here, or the figures below would rest on
    // some bonus of the province.
    ASSERT_EQ(full, fortdata[FT_FORTRESS].defence);
    land[P].defleft = static_cast<int16_t>(c.defleft < 0 ? full : c.defleft);
    // Leaders of strength 10 add one each.
    for (int32_t i = 0; i < c.besiegers; i++) army(C, P, 0, 0, 0);
    for (int32_t i = 0; i < c.defenders; i++) army(A, P, 0, 0, 0);
    // A patrolling commander keeps C present to be told about the siege without adding any siege
    // strength.
    if (c.besiegers == 0) army(C, P, 0, 0, ORD_PATROL);
    host_build();
    EXPECT_EQ(land[P].defleft, c.expect < 0 ? full : c.expect) << c.what;
    // Exactly one message a side: the texts exclude each other, and none may be sent twice.
    EXPECT_EQ(messages(C, c.tob, P), 1) << c.what;
    EXPECT_EQ(messages(A, c.toh, P), 1) << c.what;
  }
  SetUp();
  fort(P, A, A, FT_FORTRESS);
  // One month without a siege restores the fort from 1 to full at once, with no builders needed,
  // and sends nobody a message about it.
  land[P].defleft = 1;
  host_build();
  EXPECT_EQ(land[P].defleft, fortdef(FT_FORTRESS, P)) << "an unbesieged fort is mended";
  for (int32_t i = 0; i <= highestmsg; i++) EXPECT_NE(msg[i].subject, P) << msg[i].text;
  land[Q].fort = 0;
  // Leftover additions on a province with no fort must be wiped by the host.
  land[Q].fortopts[0] = 7;
  land[Q].fortopts[1] = 8;
  host_build();
  EXPECT_EQ(land[Q].fortopts[0], 0) << "no fort, no additions";
}

TEST_F(FortsAndMercs, TheSiegeGoesToAMuchStrongerAlly) {
  kingdom[8] = kingdom[B];
  kingdom[8].teamleader = static_cast<int16_t>(A);
  kingdom[B].teamleader = static_cast<int16_t>(A);
  struct {
    int32_t a, b, k8, owner;
  } cases[] = {{10, 16, 30, 8}, {10, 15, 30, 8}, {10, 15, 15, A}, {10, 16, 23, B}, {0, 1, 0, B}};
  // An ally takes the siege only with more than one and a half times the current holder's
  // strength. With 10 against 16, 32 > 30 and B takes it; 10 against 15 is 30 > 30 and fails.
  for (const auto &c : cases) {
    SetUp();
    kingdom[8] = kingdom[B];
    // SetUp rebuilds the kingdoms, so the alliance of B and kingdom 8 under A has to be made again
    // for every case.
    kingdom[8].teamleader = kingdom[B].teamleader = static_cast<int16_t>(A);
    fort(P, A, C, FT_FORTRESS);
    newunits(STR10, A, c.a, P, -1);
    newunits(STR10, B, c.b, P, -1);
    newunits(STR10, 8, c.k8, P, -1);
    const int32_t sa = landunitsum(A, P), sb = landunitsum(B, P), s8 = landunitsum(8, P);
    // Each ally is measured against the strongest found so far, not against the first owner: with
    // 10, 16 and 23, B passes A, then 46 > 48 fails and B keeps it.
    int32_t want = A, s = sa;
    if (2 * sb > 3 * s) want = B, s = sb;
    if (2 * s8 > 3 * s) want = 8;
    // Checks the hand-written table against the measured strengths, so a change in unit strength
    // shows up here and not as a fault of the host.
    ASSERT_EQ(want, c.owner) << c.a << " " << c.b << " " << c.k8;
    host_changesieger();
    EXPECT_EQ(land[P].owner, c.owner) << c.a << " " << c.b << " " << c.k8;
  }
}

TEST_F(FortsAndMercs, FortListsTakeEightTypes) {
  // Fills seven of the eight slots. addfortopt returns the slot it used, or -1 when nothing was
  // added.
  for (int32_t i = 0; i < 7; i++) land[P].fortopts[i] = static_cast<int16_t>(i + 1);
  land[P].fortopts[7] = 99;
  EXPECT_EQ(addfortopt(P, 3), -1) << "already listed";
  EXPECT_EQ(addfortopt(P, 0), -1);
  EXPECT_EQ(addfortopt(-1, 12), -1);
  EXPECT_EQ(addfortopt(P, 12), -1) << "a 99 in the last slot is a type";
  land[P].fortopts[7] = 0;
  EXPECT_EQ(addfortopt(P, 12), 7) << "the eighth has no terminator after it";
  EXPECT_EQ(land[P].fortopts[7], 12);
  EXPECT_EQ(addfortopt(P, 13), -1) << "full";
  for (int16_t &o : land[P].fortopts) o = 0;
  // Slot 0 is empty, so the list ends there and the 5 behind it is stale. Writing 4 into slot 0
  // without clearing the next one would bring the 5 back into the list.
  land[P].fortopts[1] = 5;
  EXPECT_EQ(addfortopt(P, 4), 0);
  EXPECT_EQ(land[P].fortopts[1], 0) << "the slot after ends the list";
  land[P].fortowner = -1;
  // maxfort ends the program with code 1 when nobody owns the fort; the exit check runs it in a
  // child process, so the test itself goes on.
  EXPECT_EXIT(maxfort(P), testing::ExitedWithCode(1), "maxfort");
}

TEST_F(FortsAndMercs, DispersalKillsByTheMoraleRoll) {
  for (int32_t mnr : {MORALE10, MORALE30}) {
    int32_t died = 0, fled = 0;
    for (uint32_t seed = 1; seed <= 60; seed++) {
      // Kills what earlier rounds left in the province, so that the call below finds exactly one
      // unit.
      for (int32_t u = firstlandunit(P); u >= 0; u = nextlandunit(P, u)) setunithp(u, 0);
      const int32_t u = newunits(mnr, C, 1, P, C * SQUADSPERKDM + 9);
      // The morale the unit fights with, whatever its nation adds.
      const int32_t target = mnr == MORALE10 ? 10 : 30;
      // Lowers or raises the type's own morale by whatever the nation adds. If the unit fights
      // with 11 instead of 10, the table value drops from 10 to 9. Later rounds find the
      // difference already 0.
      mondata[mnr].mor = static_cast<int16_t>(mondata[mnr].mor - (getmaxmorale(u) - target));
      ASSERT_EQ(getmaxmorale(u), target);
      seedrandom(seed);
      // Draws the two rolls in advance, then seeds again so that disperseunits gets the same
      // numbers. This holds only while its first two draws are these, in this order.
      const int32_t first = ndrn(6, 2), second = ndrn(6, 2);
      // The 20 is the morale above 10. With rolls of 7 and 9 a unit of morale 10 dies, since 9 >
      // 7, but one of morale 30 lives, since 9 is not above 27.
      const bool dies = second > first + (mnr == MORALE10 ? 0 : 20);
      seedrandom(seed);
      int32_t f = -1, k = -1;
      EXPECT_EQ(disperseunits(C, P, &f, &k), 1);
      EXPECT_EQ(k, dies ? 1 : 0) << seed;
      EXPECT_EQ(f, dies ? 0 : 1) << seed;
      // A unit that flees stays alive, out of its squad and in the holding place for dispersed
      // units.
      if (!dies) {
        EXPECT_EQ(unit[u].lnr, LNR_DISPERSED);
        EXPECT_EQ(unit[u].snr, -1);
        EXPECT_GT(unit[u].hp, 0);
      }
      died += dies;
      fled += !dies;
    }
    EXPECT_GT(fled, 0) << mnr;
    if (mnr == MORALE10) {
      EXPECT_GT(died, 10) << "morale 10 dies often";
    } else {
      EXPECT_LT(died, 5) << "morale 30 dies seldom";
    }
  }
  // The province holds A's units while B's are dispersed, so nothing is counted; the two result
  // pointers may be null.
  newunits(MORALE10, A, 2, P, -1);
  EXPECT_EQ(disperseunits(B, P, nullptr, nullptr), 0) << "only the kingdom's units";
}

TEST_F(FortsAndMercs, UnrestFollowsOwnerDefenceAndPopulation) {
  struct {
    const char *what;
    int32_t owner, unrest, population, defence, want;
  } cases[] = {
      {"independents lose two", 0, 100, 1000, 0, 98},
      {"never below nothing", 0, 1, 1000, 0, 0},
      {"at most the population", A, 400, 50, 0, 50},
      {"at most 500", 0, 900, 2000, 0, 500},
      // 100 - 1 = 99, less a tenth: 90.
      {"a nation's province calms", A, 100, 1000, 0, 90},
      // 100 - 1 - 3 = 96, less 9: 87.
      {"with province defence", A, 100, 1000, 30, 87},
  };
  // Limits apply after the monthly change: 900 - 2 = 898 is cut to 500, and A's 400 is cut to the
  // population of 50.
  for (const auto &c : cases) {
    landrec &l = land[P];
    l.owner = l.fortowner = static_cast<int16_t>(c.owner);
    l.unrest = static_cast<int16_t>(c.unrest);
    l.population = static_cast<int16_t>(c.population);
    l.defence = static_cast<uint8_t>(c.defence);
    // These fields and the scales are neutral so that only owner, unrest, population and defence
    // decide the result.
    l.orvane = 0;
    l.orvowner = -1;
    for (int8_t &s : l.scales) s = 0;
    host_inc();
    EXPECT_EQ(l.unrest, c.want) << c.what;
  }
  // MAXKINGDOMS is one past the last kingdom, and the host stops the program on such an owner
  // instead of using it as an index.
  land[P].owner = static_cast<int16_t>(MAXKINGDOMS);
  EXPECT_EXIT(host_inc(), testing::ExitedWithCode(1), "h_inc: bad land owner");
}

TEST_F(FortsAndMercs, IncomeArrivesAndSaturates) {
  // visinc leaves the gem income in the shared gemincome array, so it is copied out before
  // host_inc runs.
  visinc(A);
  const int32_t gold = getkinc(A);
  int32_t gems[NGEMS];
  for (int32_t g = 0; g < NGEMS; g++) gems[g] = gemincome[g];
  ASSERT_GT(gold, 0);
  kingdom[A].gold = 100;
  // One below the limit, so any income must stop exactly at INT16_MAX, while a gem with no income
  // stays where it was.
  for (int16_t &g : kingdom[A].gems) g = INT16_MAX - 1;
  host_inc();
  EXPECT_EQ(kingdom[A].gold, 100 + gold);
  for (int32_t g = 0; g < NGEMS; g++) EXPECT_EQ(kingdom[A].gems[g], gems[g] > 0 ? INT16_MAX : INT16_MAX - 1) << g;
  // The same trap for gold: any positive income would overflow if it were simply added.
  kingdom[A].gold = INT32_MAX - 1;
  host_inc();
  EXPECT_EQ(kingdom[A].gold, INT32_MAX);
  // A debt-laden army earns nothing and takes nothing.
  const int32_t u = newunits(STR10, C, 1, FIXCAPC, -1);
  unit[u].fxid[0] = 452;
  // This effect pushes C's income below zero, which the next check confirms. The treasury must
  // then stay at 77 and not be charged the loss.
  unit[u].fxval[0] = -30000;
  ASSERT_LT(getkinc(C), 0);
  kingdom[C].gold = 77;
  host_inc();
  EXPECT_EQ(kingdom[C].gold, 77);
}

TEST_F(FortsAndMercs, PatrolsKillBrigands) {
  int32_t safe = 0, unruly = 0;
  for (uint32_t seed = 1; seed <= 40; seed++) {
    SetUp();
    ench[0].kind = 0;  // no keen patrols
    landrec &l = land[P];
    l.owner = l.fortowner = static_cast<int16_t>(B);
    l.population = 1000;
    // Odd seeds start nearly calm and even ones in revolt, so that both endings of the message
    // turn up.
    l.unrest = static_cast<int16_t>(seed % 2 ? 12 : 300);
    l.corpses[0] = 0;
    l.orvane = 0;
    l.defence = 0;
    const int32_t c = army(B, P, 20, STR10, ORD_PATROL);
    // A leftover mark in _a1, which host_inc has to clear.
    com[c]._a1 = 5;
    seedrandom(seed);
    host_inc();
    EXPECT_EQ(com[c]._a1, 0) << "the patrol mark is cleared";
    for (int32_t i = 0; i <= highestmsg; i++) {
      // Other messages may be about; only those to B about this province are patrol reports.
      if (msg[i].receiver != B || msg[i].subject != P) continue;
      const char *killed = strstr(msg[i].text, " have killed ");
      ASSERT_TRUE(killed) << msg[i].text;
      const int32_t k = atoi(killed + strlen(" have killed "));
      EXPECT_GE(l.corpses[0], k) << "the dead brigands lie there";
      // One person for every five brigands, rounded up: 6 killed cost (6 + 4) / 5 = 2 people,
      // leaving 998.
      EXPECT_EQ(l.population, 1000 - (k + 4) / 5) << "some people die with them";
      const bool isafe = strstr(msg[i].text, "This land is now safe and orderly.") != nullptr;
      // The reassuring line needs both unrest below 8 after the patrol and at least two brigands
      // killed.
      EXPECT_EQ(isafe, l.unrest < 8 && k >= 2) << msg[i].text << " unrest " << l.unrest;
      safe += isafe;
      unruly += !isafe;
    }
  }
  // Makes sure the loop has seen both kinds of report; otherwise the check on the wording would
  // prove little.
  EXPECT_GT(safe, 0);
  EXPECT_GT(unruly, 0);
}

TEST_F(FortsAndMercs, PatrolStrengthOfPatrollingArmies) {
  ench[0].kind = 0;
  land[P].owner = static_cast<int16_t>(B);
  land[P].defence = 20;
  const int32_t c = army(B, P, 2, STR10, ORD_PATROL);
  const int32_t lu = com[c].unr;
  int32_t units = 0;
  // Every unit but the leader counts its precision plus its action points once; the leader counts
  // both twice.
  for (int32_t u = firstlandunit(P); u >= 0; u = nextlandunit(P, u))
    if (u != lu) units += getprec(u) + getmaxap(u, 1);
  const int32_t own = 2 * getprec(lu) + 2 * getmaxap(lu, 1);
  EXPECT_EQ(destealthstr(P, 0), (units + own) / 10);
  // destealthstr also sets the global patrolcomseen, which tells whether a patrolling commander
  // was found.
  EXPECT_EQ(patrolcomseen, 1);
  // The second argument brings in province defence at 6 a point, here 120, added before the
  // division by ten.
  EXPECT_EQ(destealthstr(P, 1), (units + own + 6 * 20) / 10);
  // This mark in _a1 takes the commander and his squad out of the patrol, so both the strength and
  // patrolcomseen fall to 0.
  com[c]._a1 = 666;
  EXPECT_EQ(destealthstr(P, 0), 0);
  EXPECT_EQ(patrolcomseen, 0);
}

class Mercs : public FortsAndMercs {
 protected:
  void SetUp() override {
    FortsAndMercs::SetUp();
    // Wipes every bid the fixture may carry, so each auction sees only the bids its test makes.
    for (int32_t k = 0; k < MAXKINGDOMS; k++)
      for (int32_t b = 0; b < MAXMERCS; b++) kingdom[k].mercbid[b] = 0, kingdom[k].mercland[b] = -1;
    merc[0].prices[0] = -1;
    merc[0].minpay = 10;
    // No recruits, so the company keeps its fixture size unless a test raises the rate.
    merc[0].recrate = 0;
    for (int32_t k : {A, B, C}) kingdom[k].gold = 1000;
  }
  // Only writes the bid and takes no gold for it, so a bid paid back shows as gold above the 1000
  // of SetUp: 200 refunded gives 1200.
  void bid(int32_t k, int32_t gold, int32_t lnr) {
    kingdom[k].mercbid[0] = static_cast<uint16_t>(gold);
    kingdom[k].mercland[0] = static_cast<int16_t>(lnr);
  }
};

TEST_F(Mercs, VoidBidsArePaidBackAndTheBestValidBidWins) {
  bid(A, 200, FIXCAPB);   // not A's
  bid(B, 50, FIXCAPB);
  bid(C, 300, 1000);      // no such province
  host_mercs(FIXTURETURN);
  EXPECT_EQ(merc[0].employer, B);
  EXPECT_EQ(merc[0].monthsleft, 3);
  EXPECT_EQ(kingdom[A].gold, 1200) << "void, paid back";
  EXPECT_EQ(kingdom[C].gold, 1300) << "void, paid back";
  EXPECT_EQ(kingdom[B].gold, 1000) << "the winner paid when bidding";
  for (int32_t k : {A, B, C}) EXPECT_EQ(kingdom[k].mercbid[0], 0);
  EXPECT_EQ(unit[com[FIXMERCLEADER].unr].lnr, FIXCAPB);
  EXPECT_EQ(unit[com[FIXMERCLEADER].unr].owner, B);
  const int32_t snr = com[FIXMERCLEADER].snr[0];
  // The squad gets a number from the employer's range, and the three men below must be moved into
  // that same squad.
  EXPECT_EQ(snr / SQUADSPERKDM, B) << "a squad B's orders file may carry";
  for (int32_t u = 29; u <= 31; u++) {
    EXPECT_EQ(unit[u].lnr, FIXCAPB);
    EXPECT_EQ(unit[u].snr, snr);
  }
  EXPECT_EQ(messages(B, "have been bought and will fight for our cause"), 1);
  // Two months later the contract is still on; the third it is auctioned,
  // and with no bid the company leaves.
  host_mercs(FIXTURETURN + 1);
  host_mercs(FIXTURETURN + 2);
  EXPECT_EQ(merc[0].employer, B);
  host_mercs(FIXTURETURN + 3);
  EXPECT_EQ(merc[0].employer, -1);
  EXPECT_EQ(messages(B, "have left us and are seeking employment"), 1);
  // An unemployed company goes back to the mercenaries' holding province and owner.
  EXPECT_EQ(unit[com[FIXMERCLEADER].unr].lnr, MERCPROVINCE);
  EXPECT_EQ(unit[com[FIXMERCLEADER].unr].owner, MERCHOLDER);
}

TEST_F(Mercs, EqualBidsGoToTheLaterBidderFourTimesInTen) {
  int32_t later = 0;
  for (uint32_t seed = 1; seed <= 200; seed++) {
    SetUp();
    land[FIXCAPB].owner = static_cast<int16_t>(B);
    bid(A, 100, FIXCAPA);
    bid(B, 100, FIXCAPB);
    // With equal bids and equal minimum bids, only the tie roll is left to decide.
    ASSERT_EQ(mercminbid(A, 0), mercminbid(B, 0));
    seedrandom(seed);
    host_mercs(FIXTURETURN);
    ASSERT_TRUE(merc[0].employer == A || merc[0].employer == B);
    later += merc[0].employer == B;
  }
  // Four in ten of 200 is 80; the bounds leave room for chance on both sides.
  EXPECT_GT(later, 60);
  EXPECT_LT(later, 100);
}

TEST_F(Mercs, NobodyHiresAnIdleCompanyItsPriceFalls) {
  merc[0].minpay = 100;
  // A tenth, rounded down, comes off each time: 100 - 10, 90 - 9, then 81 - 8 = 73.
  for (int32_t want : {90, 81, 73}) {
    host_mercs(FIXTURETURN);
    EXPECT_EQ(merc[0].minpay, want);
  }
}

TEST_F(Mercs, AnUnderstrengthCompanyDisbandsWhenItGoesIdle) {
  // One more than the three men the company has, so it is too small to stay on without an
  // employer.
  merc[0].minmen = 4;
  host_mercs(FIXTURETURN);
  EXPECT_EQ(merc[0].leader, -1);
  EXPECT_LE(unit[28].hp, 0);
  for (int32_t u = 29; u <= 31; u++) EXPECT_LE(unit[u].hp, 0);
  // The slot is now free. The bid is cleared but not refunded, unlike a void bid on a company that
  // exists.
  bid(A, 40, FIXCAPA);
  host_mercs(FIXTURETURN);
  EXPECT_EQ(kingdom[A].gold, 1000) << "a bid on a free slot was never paid and is not paid back";
  EXPECT_EQ(kingdom[A].mercbid[0], 0);
}

TEST_F(Mercs, RecruitmentOfAHundredAndFiftyGivesOneOrTwo) {
  int32_t two = 0;
  for (uint32_t seed = 1; seed <= 100; seed++) {
    SetUp();
    // 150 percent means one recruit for certain and a second half the time, so three men become 4
    // or 5.
    merc[0].recrate = 150;
    merc[0].nrunits = 10;
    seedrandom(seed);
    host_mercs(FIXTURETURN);
    const int32_t n = leadership(FIXMERCLEADER);
    ASSERT_TRUE(n == 4 || n == 5) << n;
    two += n == 5;
  }
  EXPECT_GT(two, 30);
  EXPECT_LT(two, 70);
}

TEST_F(Mercs, AFullUnitTableStopsRecruiting) {
  merc[0].recrate = 1000;
  merc[0].nrunits = 100;
  // Fills every free row with a living unit that stands in no province, leaving no place for a
  // recruit.
  for (int32_t u = 0; u < MAXUNITS; u++)
    if (u > highestunit || unit[u].hp <= 0) {
      unit[u].hp = 1;
      unit[u].lnr = -1;
      unit[u].owner = 0;
      unit[u].snr = -1;
    }
  highestunit = MAXUNITS - 1;
  // The rows were changed by hand, so the unit lists must be rebuilt before the host uses them.
  relistunits();
  host_mercs(FIXTURETURN);
  // A rate of 1000 would bring ten men; with no free row the company stays at three.
  EXPECT_EQ(leadership(FIXMERCLEADER), 3);
}

TEST_F(Mercs, NewCompaniesAreMostlyOfTheFirstLevelEarly) {
  int32_t made = 0;
  for (uint32_t seed = 1; seed <= 80; seed++) {
    SetUp();
    // Frees the fixture company's slot so that the host can fill it with a new one.
    merc[0].leader = -1;
    seedrandom(seed);
    host_mercs(2);
    // A seed counts once even if both slots are filled.
    made += merc[0].leader >= 0 || merc[1].leader >= 0;
  }
  // (players + 4) x 5 percent: 35 for the fixture's three.
  EXPECT_GT(made, 10);
  EXPECT_LT(made, 50);
}

}  // namespace fortsmercs
