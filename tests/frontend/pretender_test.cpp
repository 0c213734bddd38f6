// Which chassis a nation may take, the design points of orvane and scales,
// the nation's least scales and the effect texts.
#include <gtest/gtest.h>

#include <string>

#include "ai/pretender.h"
#include "frontend/pretender.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_orvanes.h"
#include "game/records_unit.h"
#include "game/monflags.h"
#include "game/rules_predicates.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "gamedata/general.h"
#include "tests/support/game/godfixture.h"

namespace {

constexpr int32_t NAT = 150;  // a made-up land nation
constexpr int32_t WAT = 151;  // a made-up water nation

class PretenderRules : public GodTest {};

TEST_F(PretenderRules, GodAllowedByListClassSeaAndRank) {
  int32_t listed = makechassis(TESTCHASSIS, 50, 1, 20, {});
  int32_t removed = makechassis(TESTCHASSIS + 1, 50, 1, 20, {});
  int32_t byclass = makechassis(TESTCHASSIS + 2, 50, 1, 20, {});
  int32_t aquatic = makechassis(TESTCHASSIS + 3, 50, 1, 20, {}, MF_AQUATIC);
  int32_t amphibian = makechassis(TESTCHASSIS + 4, 50, 1, 20, {}, MF_AMPHIBIAN);
  int32_t big = makechassis(TESTCHASSIS + 5, 50, 3, 20, {});
  int32_t notgod = makechassis(TESTCHASSIS + 6, 50, 0, 0, {});
  int32_t later = makechassis(TESTCHASSIS + 7, 50, 1, 20, {});
  // Class 4 matches the value of feature 289 in both nations below, so these four chassis qualify
  // without being listed. The chassis called listed has no class and depends on the list alone.
  for (int32_t m : {removed, byclass, amphibian, big}) addmonfx(m, MA_GODCLASS, 4);
  addmonfx(later, MA_OTHERSHAPE, listed);  // the second form of a lower chassis
  // A negative entry bars that chassis, even where the class would have allowed it.
  makegodnation(NAT, {{289, 4}}, {listed, -removed, aquatic, notgod, later});
  makegodnation(WAT, {{289, 4}, {293, 1}}, {listed, aquatic});
  struct {
    int32_t n, m, mode, want;
  } cases[] = {
      {NAT, listed, DM_ORDINARY, 1},     // listed, though not of the nation's class
      {NAT, removed, DM_ORDINARY, 0},    // removed, though of the nation's class
      {NAT, byclass, DM_ORDINARY, 1},    // the nation's class
      {NAT, aquatic, DM_ORDINARY, 0},    // a land nation takes no aquatic god
      {NAT, notgod, DM_ORDINARY, 0},     // not a pretender form
      {NAT, later, DM_ORDINARY, 0},      // later form of a lower-numbered chassis
      {WAT, listed, DM_ORDINARY, 0},     // must stay on land
      {WAT, aquatic, DM_ORDINARY, 1},
      {WAT, amphibian, DM_ORDINARY, 1},  // by class, lives under water
      {NAT, big, DM_ORDINARY, 1},
      {NAT, big, DM_TEAMGOD, 1},         // rank 3 leads a team
      {NAT, big, DM_DISCIPLE, 0},
      {NAT, byclass, DM_TEAMGOD, 0},     // rank 1 cannot lead a team
      {NAT, byclass, DM_DISCIPLE, 1},
  };
  for (const auto &c : cases)
    EXPECT_EQ(godallowed(c.n, c.m, c.mode), c.want) << "nation " << c.n << " chassis " << c.m << " mode " << c.mode;
}

TEST_F(PretenderRules, RandomGodTypeDrawsOnlyAllowedChassis) {
  int32_t a = makechassis(TESTCHASSIS, 50, 1, 20, {});
  int32_t b = makechassis(TESTCHASSIS + 1, 50, 3, 20, {});
  makegodnation(NAT, {}, {a, b});
  for (int32_t i = 0; i < 20; i++) {
    // One chassis has rank 1 and the other rank 3. An ordinary game may draw either, while a team
    // god must be the one of rank 3 on every draw.
    int32_t m = randomgodtype(NAT, DM_ORDINARY);
    EXPECT_TRUE(m == a || m == b);
    EXPECT_EQ(randomgodtype(NAT, DM_TEAMGOD), b);
  }
}

TEST_F(PretenderRules, RandomGodTypeStopsForANationWithoutGods) {
  makegodnation(NAT, {}, {});
  EXPECT_EXIT(randomgodtype(NAT, DM_ORDINARY), testing::ExitedWithCode(1), "Nation 150 has no valid god");
}

TEST_F(PretenderRules, CguMakesTheWeakerShapeAndTakesTheChassisValues) {
  int32_t small = makechassis(TESTCHASSIS, 50, 2, 35, {});
  int32_t large = makechassis(TESTCHASSIS + 1, 50, 2, 5, {{P_FIRE, 2}});
  mondata[large].hp = 90;
  // Asked for large, cgu follows the link to small and builds that. The cost of 35 is small's path
  // cost, not large's 5.
  addmonfx(large, MA_OTHERSHAPE, small);
  int32_t cost = 0;
  int32_t c = cgu(NAT, large, &cost);
  ASSERT_GE(c, 0);
  EXPECT_EQ(unit[com[c].unr].mnr, small);
  EXPECT_EQ(cost, 35);
  EXPECT_EQ(com[c].orvanestr, 2);
  int32_t c2 = cgu(NAT, small, &cost);
  EXPECT_EQ(unit[com[c2].unr].mnr, small);
  // A path cost of 0 is reported as 10.
  int32_t bare = makechassis(TESTCHASSIS + 2, 50, 0, 0, {});
  cgu(NAT, bare, &cost);
  EXPECT_EQ(cost, 10);  // never below 10
  EXPECT_EXIT(cgu(NAT, 0, &cost), testing::ExitedWithCode(1), "cgu: bad type");
}

// A god of a made-up nation with every scale at 0 and the chassis' paths.
class DesignPoints : public GodTest {
 protected:
  int32_t c = -1;
  // Builds the chassis, offers it to the nation, creates the god with cgu and seats it as god and
  // team leader. The order matters, since the nation's list needs the chassis number and the
  // kingdom needs the commander number. Clearing the orvane row puts all scales at 0 and the god
  // awake, so each test measures changes from a known base.
  void god(int32_t price, int32_t orv, int32_t pathcost, pathlist paths, featlist feats = {}) {
    int32_t m = makechassis(TESTCHASSIS, price, orv, pathcost, paths);
    makegodnation(NAT, feats, {m});
    int32_t cost;
    c = cgu(NAT, m, &cost);
    kingdom[NAT].god = (int16_t)c;
    kingdom[NAT].teamleader = NAT;
    for (int32_t p = 0; p < NPATHS; p++) kingdom[NAT].godpaths[p] = com[c].paths[p];
    orvanes[NAT] = {};
  }
  // Levels are held both on the commander and in the kingdom's godpaths; writing both keeps them
  // from disagreeing.
  void path(int32_t p, int32_t level) { com[c].paths[p] = kingdom[NAT].godpaths[p] = (uint8_t)level; }
  int32_t cost(int32_t mode = DM_ORDINARY) { return gdp(NAT, mode); }
};

TEST_F(DesignPoints, OrvaneStrengthAboveAndBelowTheBase) {
  god(0, 3, 20, {});
  int32_t base = cost();
  com[c].orvanestr = 6;
  // Each step above the base of 3 costs 7 more than the step before: 7 + 14 + 21 = 42 for strength
  // 6. Going down works the same way, so strength 1 gives back 7 + 14 = 21.
  EXPECT_EQ(cost() - base, 42);
  com[c].orvanestr = 1;
  EXPECT_EQ(cost() - base, -21);
  EXPECT_EQ(godcost(NAT, c, 3), -21);
}

TEST_F(DesignPoints, NewAndRaisedPaths) {
  god(0, 1, 20, {{P_AIR, 2}});
  int32_t base = cost();
  // The first level of a new path costs the chassis' path cost, here 20, and later levels add 16
  // and 24: 20, 36, 60.
  const int32_t newfire[] = {20, 36, 60};
  for (int32_t level = 1; level <= 3; level++) {
    path(P_FIRE, level);
    EXPECT_EQ(cost() - base, newfire[level - 1]) << "fire " << level;
  }
  path(P_FIRE, 0);
  // Air starts at 2 on the chassis, so raising it costs 8, then 16, then 24 more: 8, 24, 48 in
  // total. Fire is back at 0 so that air is measured alone.
  const int32_t raised[] = {8, 24, 48};
  for (int32_t level = 3; level <= 5; level++) {
    path(P_AIR, level);
    EXPECT_EQ(cost() - base, raised[level - 3]) << "air " << level;
  }
  path(P_AIR, 2);
  path(P_HOLY, 5);  // holy is free
  EXPECT_EQ(cost(), base);
}

TEST_F(DesignPoints, ScalesAndTheColdCap) {
  god(0, 1, 20, {}, {{73, 1}});  // prefers cold 1
  // Cold is set to the nation's preference before the base is taken, so it adds nothing to the
  // later differences.
  orvanes[NAT].godscales[SC_COLD] = 1;
  int32_t base = cost();
  orvanes[NAT].godscales[SC_TURMOIL] = 2;
  // One step of a scale is worth 40 points: two steps of turmoil give back 80, and one step the
  // other way costs 40.
  EXPECT_EQ(cost() - base, -80);
  orvanes[NAT].godscales[SC_TURMOIL] = -1;
  EXPECT_EQ(cost() - base, 40);
  orvanes[NAT].godscales[SC_TURMOIL] = 0;
  orvanes[NAT].godscales[SC_COLD] = -2;  // three steps from the preference
  // From the preferred 1 down to -2 is three steps, 3 x 40 = 120. At -3 the distance is four but
  // the gain stays at 120.
  EXPECT_EQ(cost() - base, -120);
  orvanes[NAT].godscales[SC_COLD] = -3;  // a fourth step gives nothing more
  EXPECT_EQ(cost() - base, -120);
}

TEST_F(DesignPoints, GodStatesByMode) {
  god(100, 1, 20, {});
  int32_t awake = cost();
  EXPECT_EQ(awake, 250);
  // The total falls from 250 to 100 for a dormant god and to 0 for an imprisoned one.
  orvanes[NAT].godstate = GOD_DORMANT;
  EXPECT_EQ(awake - cost(), 150);
  orvanes[NAT].godstate = GOD_IMPRISONED;
  EXPECT_EQ(awake - cost(), 250);
  EXPECT_EQ(cost(DM_DISCIPLE), awake);  // a disciple always pays for being awake
  orvanes[NAT].godstate = GOD_AWAKE;
  EXPECT_EQ(cost(DM_DISCIPLE), awake);
}

TEST_F(DesignPoints, FgPassesDuringPlayAndRefusesOverBudgetOrForeignChassis) {
  god(100, 1, 20, {});
  // fg answers 0 for a god it accepts and 1 for one it refuses.
  EXPECT_EQ(fg(NAT, -1, -1), 0);
  // Strength 10 is nine steps above the base of 1, and 1 + 2 + ... + 9 = 45, so 315 points join
  // the 250 for a total of 565.
  com[c].orvanestr = 10;  // 7 x 45 more
  EXPECT_EQ(fg(NAT, -1, -1), 1);
  EXPECT_EQ(fg(NAT, -1, DM_DISCIPLE), 1);  // over 500 for a disciple too
  EXPECT_EQ(fg(NAT, 3, -1), 0);             // the game runs
  // Back at strength 1 the god is within budget again, so the refusal below can only come from the
  // emptied list entry.
  com[c].orvanestr = 1;
  nationdata[NAT].pretenders[0] = 0;  // the nation no longer offers it
  EXPECT_EQ(fg(NAT, -1, -1), 1);
}

TEST_F(DesignPoints, FsdsRaisesScalesToTheNationsLeastValues) {
  // Features 110 and 114 set a floor of 2 for turmoil and 1 for misfortune. Features 117 and 121
  // push the opposite way, taking sloth from 0 to -3 and drain from 0 to -1. Cold has no such
  // feature here and stays 0.
  god(0, 1, 20, {}, {{110, 2}, {117, 3}, {114, 1}, {121, 1}});
  orvanes[NAT].godscales[SC_TURMOIL] = 3;   // already above 2
  orvanes[NAT].godscales[SC_MISFORTUNE] = -2;
  EXPECT_EQ(fsds(NAT), 1);
  const int8_t *s = orvanes[NAT].godscales;
  EXPECT_EQ(s[SC_TURMOIL], 3);
  EXPECT_EQ(s[SC_SLOTH], -3);
  EXPECT_EQ(s[SC_MISFORTUNE], 1);
  EXPECT_EQ(s[SC_DRAIN], -1);
  EXPECT_EQ(s[SC_COLD], 0);
  EXPECT_EXIT(fsds(200), testing::ExitedWithCode(1), "fsds");
}

TEST_F(DesignPoints, OrvaneEffectTexts) {
  god(0, 1, 20, {});
  char text[500];
  EXPECT_EQ(orvaneeffects(NAT, text, sizeof text), 0);
  EXPECT_STREQ(text, "");
  int8_t *s = orvanes[NAT].godscales;
  s[SC_TURMOIL] = -1;  // order
  s[SC_DEATH] = 1;
  // The return value counts the effects in the text, not the scales: two scales off zero yield
  // five.
  EXPECT_EQ(orvaneeffects(NAT, text, sizeof text), 5);
  EXPECT_STREQ(text,
               "Income +2%, Unrest reduction +1, Supplies -15%, Growth -0.20%, Events -2%");
}

TEST_F(DesignPoints, BlessEffectTexts) {
  god(0, 1, 20, {});
  char text[500];
  blesseffects(NAT, text, sizeof text);
  EXPECT_STREQ(text, "Morale +1");  // no bless effect at all
  path(P_AIR, 9);
  path(P_FIRE, 5);
  orvanes[NAT].effid[0] = 512;
  orvanes[NAT].effval[0] = 20;
  blesseffects(NAT, text, sizeof text);
  EXPECT_STREQ(text, "Morale +1, Attack Skill +2, Precision +4, Air shield 90");
  // A null buffer ends the program, whatever size is passed with it.
  EXPECT_EXIT(blesseffects(NAT, nullptr, 10), testing::ExitedWithCode(1), "Bad BES");
}

TEST(PrisonNames, ByState) {
  EXPECT_STREQ(prisonname(0), "Awake");
  EXPECT_STREQ(prisonname(1), "Dormant");
  EXPECT_STREQ(prisonname(2), "Imprisoned");
  // A state beyond the three known ones gets a text instead of stopping the program.
  EXPECT_STREQ(prisonname(3), "bad prison");
}

}  // namespace
