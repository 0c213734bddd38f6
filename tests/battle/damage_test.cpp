#include <gtest/gtest.h>
#include "battle/battlestate.h"
#include "battle/damage.h"
#include "battle/grid.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/rules_size.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/squads.h"
#include "game/units.h"
#include "gamedata/items.h"
#include "gamedata/monsters.h"
#include "tests/battle/battlefixture.h"
#include "game/squadunits.h"

namespace {

constexpr uint64_t BEN2_ONESAVE = 0x1, BEN2_MIST = 0x10000, BEN2_MIRROR = 0x1000000;

int32_t squadof(int32_t u, int32_t snr) {
  setunitsnr(u, snr);
  return u;
}

}  // namespace

TEST(DamageOwner, ABadOwnerDiesAtEveryLogLevel) {
  for (int32_t level : {0, 1, 2}) {
    battlegame();
    dbglevel = level;
    int32_t u = fieldunit(T_MAN, DEF, 10, 10);
    unit[u].owner = 250;
    EXPECT_EQ(damage(u, 1, 0, 0, 0), 1) << level;
    EXPECT_LE(unit[u].hp, 0);
    EXPECT_EQ(unit[u].owner, 2);
    dbglevel = 1;
  }
}

TEST(DamageCorpses, OnlyABattleLeavesCorpsesInItsProvince) {
  struct corpsecase {
    int32_t inbattle;
    int32_t corpses;
  } cases[] = {{1, 1}, {0, 0}};
  for (const corpsecase &c : cases) {
    battlegame();
    int32_t u = fieldunit(T_MAN, DEF, c.inbattle ? 10 : -1, 10);
    if (!c.inbattle) batland = -1;
    land[BLAND].corpses[1] = 0;
    int16_t scratch = land[0].corpses[1];
    EXPECT_EQ(damage(u, 50, 0, 0, 2), 1);
    EXPECT_EQ(land[BLAND].corpses[1], c.corpses) << c.inbattle;
    EXPECT_EQ(land[0].corpses[1], scratch);
  }
}

TEST(DamageCap, LimbAndHeadHitsTakeAtMostHalfTheTypesHitPoints) {
  // Made-up type: 10 base hit points, so a limb hit takes at most 5.
  struct capcase {
    int32_t loc;
    int64_t amount;
    int32_t left;
  } cases[] = {{2, 8, 2}, {3, 8, 5}, {4, 8, 5}, {3, 4, 6}, {0, 9, 1}};
  for (const capcase &c : cases) {
    battlegame();
    int32_t u = fieldunit(T_MAN, DEF, 10, 10);
    damage(u, c.amount, 0, 0, c.loc);
    EXPECT_EQ(unit[u].hp, c.left) << c.loc << " " << c.amount;
  }
}

TEST(DamageAvoid, SavesWorkBelowNineHundredAndNeverAgainstLingeringHarm) {
  struct avoidcase {
    uint64_t ben2;
    int64_t amount;
    uint32_t spec;
    int32_t left;
    uint64_t ben2after;
  } cases[] = {
      {BEN2_ONESAVE, 5, 0, 10, 0},                  // the one save is spent
      {BEN2_ONESAVE, 900, 0, 0, BEN2_ONESAVE},      // too strong to be saved from
      {BEN2_ONESAVE, 5, 0x2000, 5, BEN2_ONESAVE},   // poison is never avoided
      {BEN2_MIST, 7, 0, 9, 0},                      // a magic blow ends the mist after 1 point
      {BEN2_MIST, 7, 0x2000, 3, BEN2_MIST},
  };
  for (const avoidcase &c : cases) {
    battlegame();
    int32_t u = fieldunit(T_MAN, DEF, 10, 10);
    unit[u].ben2 = c.ben2;
    damage(u, c.amount, c.spec, 0, 2);
    EXPECT_EQ(std::max<int32_t>(unit[u].hp, 0), c.left) << c.ben2 << " " << c.amount;
    if (unit[u].hp > 0) {
      EXPECT_EQ(unit[u].ben2 & ~BEN2_MIRROR, c.ben2after);
    }
  }
}

TEST(DamageShock, AWoundedUnitCountsEveryHitEvenWithoutDamage) {
  battlegame();
  int32_t u = fieldunit(T_MAN, DEF, 10, 10);
  unit[u].mc = 0;
  damage(u, 1, 0, 0, 2);  // 9 of 10: not yet shaken
  EXPECT_EQ(unit[u].mc, 0);
  damage(u, 2, 0, 0, 2);
  EXPECT_EQ(unit[u].mc, 1);
  damage(u, 0, 0, 0, 2);
  EXPECT_EQ(unit[u].mc, 2);
  EXPECT_EQ(unit[u].hp, 7);
  batland = -1;  // outside battles nobody keeps count
  damage(u, 0, 0, 0, 2);
  EXPECT_EQ(unit[u].mc, 2);
}

TEST(DamageDeath, ABattleDeathCountsTheLossShakesTheSquadAndClearsTheSquare) {
  struct losscase {
    int32_t owner;
    int8_t tmp;
    int32_t att, def;
  } cases[] = {{ATT, 0, 1, 0}, {DEF, 0, 0, 1}, {DEF, 1, 0, 0}};
  for (const losscase &c : cases) {
    battlegame();
    lossesatt = lossesdef = 0;
    int32_t snr = getfreesquad(c.owner);
    int32_t u = squadof(fieldunit(T_MAN, c.owner, 10, 10), snr);
    int32_t mate = squadof(fieldunit(T_MAN, c.owner, 12, 10), snr);
    unit[u].tmp = c.tmp;
    unit[mate].mc = 0;
    EXPECT_EQ(damage(u, 10, 0, 0, 2), 1);
    EXPECT_EQ(lossesatt, c.att);
    EXPECT_EQ(lossesdef, c.def);
    EXPECT_EQ(unit[mate].mc, 100);
    EXPECT_EQ(bgsq[10][10].u[0], -1);
    EXPECT_EQ(unit[u].lnr, -1);
    EXPECT_EQ(unit[u].snr, -1);
  }
}

TEST(DamageDeath, KillingThroughTheGameLayerRunsDamage) {
  battlegame();
  initdamagehook();
  int32_t u = fieldunit(T_MAN, DEF, 10, 10);
  lossesdef = 0;
  EXPECT_EQ(killunit(u), 1);
  EXPECT_EQ(lossesdef, 1);
  EXPECT_EQ(bgsq[10][10].u[0], -1);
}

TEST(DamageShape, ShrinkAndGrowStepTheTypeByHitPoints) {
  battlegame();
  int32_t big = T_MAN, small = T_MAN + 1;  // T_GIANT follows T_MAN
  addtypefx(big, 336, 5);                  // shrinks at 5 or less
  addtypefx(small, 335, 8);                // grows back at 8 or more
  int32_t u = fieldunit(big, DEF, 10, 10);
  damage(u, 6, 0, 0, 2);
  EXPECT_EQ(unit[u].mnr, small);
  setunithp(u, 9);
  shrinkgrow(u);
  EXPECT_EQ(unit[u].mnr, big);
}

TEST(DamageDraws, TheSameSeedGivesTheSameWounds) {
  auto once = [] {
    battlegame();
    int32_t u = fieldunit(T_MAN, DEF, 10, 10);
    seedrandom(99);
    for (int32_t i = 0; i < 3; i++) damage(u, 2, 0, 0, 2);
    return std::make_pair(unit[u].hp, randposition());
  };
  EXPECT_EQ(once(), once());
}

// The last master's going strikes the slaves the casting counts: slaves by
// magic or the slave ability; a second master blocks it only with magic.
TEST(DamageCommunion, TheBacklashCountsTheMembersAsTheCastingDoes) {
  constexpr uint64_t MASTER = 0x20000000, SLAVE = 0x40000000, BACKLASH = 1ull << 36;
  struct {
    const char *what;
    bool benslave, slavemagic, slaveability;
    int32_t second;  // 0 none, 1 a master without magic, 2 one with magic
    bool backlash;
  } cases[] = {
      {"a slave by the ability alone", false, false, true, 0, true},
      {"a second master without magic", true, true, false, 1, true},
      {"a second master with magic", true, true, false, 2, false},
      {"a slave without magic", true, false, false, 0, false},
  };
  for (auto &c : cases) {
    battlegame();
    int32_t m = fieldcom(T_MAN, DEF, 10, 10), s = fieldcom(T_MAN, DEF, 12, 10);
    unit[com[m].unr].ben |= MASTER;
    int32_t su = com[s].unr;
    if (c.benslave) unit[su].ben |= SLAVE;
    if (c.slavemagic) com[s].paths[4] = 1;
    if (c.slaveability) giveownfx(su, {{432, 1}});
    if (c.second) {
      int32_t o = fieldcom(T_MAN, DEF, 14, 10);
      unit[com[o].unr].ben |= MASTER;
      if (c.second == 2) com[o].paths[4] = 1;
    }
    communion(com[m].unr);
    EXPECT_EQ((unit[su].aff & BACKLASH) != 0, c.backlash) << c.what;
  }
}

// The wound chance is taken before the severed arm drops the ward that
// lowers it: with a ward of 90 a capped arm blow of 5 wounds at 50 in 1000,
// without one at 500.
TEST(DamageSever, TheWoundChanceIsTakenBeforeTheArmFalls) {
  int32_t wounds[2] = {0, 0};
  for (int32_t ward : {0, 1}) {
    for (uint32_t seed = 1; seed <= 60; seed++) {
      battlegame();
      int32_t c = fieldcom(T_MAN, DEF, 10, 10), u = com[c].unr;
      makeitem(990, ward ? fxlist{{406, 90}} : fxlist{});
      itemdata[990].type = 1;
      makeitem(991, {});
      itemdata[991].type = 1;
      com[c].items[0] = 991;
      com[c].items[1] = 990;  // the hand the blow takes
      seedrandom(seed);
      int64_t p0 = randposition();
      damage(u, 8, 0, SPHI_SLASH, HL_ARM);
      for (int16_t it : com[c].items) ASSERT_NE(it, 990) << "the item fell with the arm";
      // An unwounded blow draws a fixed few numbers; a wound draws more.
      wounds[ward] += randposition() - p0 > 4;
    }
  }
  EXPECT_GT(wounds[0], 15);
  EXPECT_LT(wounds[1], 10);
}
