// Casting in battle: range, gems, levels and fatigue, the squares of an
// area, and the communion that shares the fatigue.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "battle/battlestate.h"
#include "battle/grid.h"
#include "foundation/random.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_actionpoints.h"
#include "game/rules_predicates.h"
#include "gamedata/spells.h"
#include "magic/battlecast.h"
#include "magic/spellcost.h"
#include "tests/magic/castfixture.h"
#include "tests/magic/magicfixture.h"

namespace {

enum { CS_SPELL = 118, CS_SUMMON = 119 };  // free rows inside the battle spells

class CastTest : public MagicTest {
 protected:
  void SetUp() override {
    MagicTest::SetUp();
    castgame();
  }
  // A fire mage of the level at (x, y) for the defender.
  int32_t mage(int32_t fire, int32_t x = 30, int32_t y = 10) {
    int32_t c = castcom(CF_MAN, CF_DEF, x, y);
    com[c].paths[P_FIRE] = static_cast<uint8_t>(fire);
    return c;
  }
  int32_t countof(int32_t mnr) {
    int32_t n = 0;
    for (int32_t u = firstlandunit(CF_LAND); u >= 0; u = nextlandunit(CF_LAND, u)) n += unit[u].mnr == mnr;
    return n;
  }
};

TEST_F(CastTest, RangeGrowsWithTheLevelAndItsEdgeIsInRange) {
  struct rangecase {
    int32_t range, fire, dx;
    int32_t want;
  } cases[] = {
      {1015, 3, 18, 0},  // 15 + 3: exactly at the edge
      {1015, 3, 19, -3},
      {1015, 1, 16, 0},
      {1015, 1, 17, -3},
      {30, 3, 30, 0},
      {30, 3, 31, -3},
      {0, 3, 1, -3},
  };
  for (const rangecase &k : cases) {
    castgame();
    int32_t c = mage(k.fire, 2, 10);
    castspellrow(CS_SPELL, "Test Bolt", P_FIRE, 1, 5);
    spelldata[CS_SPELL].range = static_cast<int16_t>(k.range);
    spelldata[CS_SPELL].effect = 0;  // nothing lands: only the checks count
    EXPECT_EQ(castspell(c, CS_SPELL, 0, 2 + k.dx, 10, CAST_NORMAL, 0), k.want) << k.range << " " << k.dx;
  }
}

TEST_F(CastTest, FatigueFollowsLevelsGemsAndDrain) {
  struct fatcase {
    int32_t fire, pathlevel, cost, vis, gems, drain, mode;
    int32_t want, fatigue, gemsleft;
  } cases[] = {
      {2, 2, 20, 0, 0, 0, CAST_NORMAL, 0, 20, 0},
      {2, 2, 20, 0, 0, 2, CAST_NORMAL, 0, 24, 0},   // 20 x 12 / 10
      {3, 2, 20, 0, 0, 0, CAST_NORMAL, 0, 10, 0},   // one level more: half
      {2, 2, 20, 3, 3, 0, CAST_NORMAL, 0, 5, 0},    // three gems: divisor 1 + 1 + 2
      {2, 2, 20, 9, 2, 0, CAST_NORMAL, 0, 6, 0},    // vis cut to the two carried
      {2, 2, 200, 1, 1, 0, CAST_NORMAL, -5, 0, 1},  // a two-gem spell with one gem
      {2, 2, 200, 1, 1, 0, CAST_FREE, 0, 0, 0},     // free casts need no gems
      {2, 2, 200, 0, 0, 0, CAST_ITEM, 0, 5, 0},
      {1, 2, 20, 0, 0, 0, CAST_NORMAL, -4, 0, 0},
      {1, 2, 20, 1, 1, 0, CAST_NORMAL, 0, 20, 0},   // a gem beyond the cost lifts the level
  };
  for (const fatcase &k : cases) {
    castgame();
    int32_t c = mage(k.fire);
    const int32_t u = com[c].unr;
    com[c].gems[P_FIRE] = static_cast<int8_t>(k.gems);
    land[CF_LAND].scales[SC_DRAIN] = static_cast<int8_t>(k.drain);
    castspellrow(CS_SPELL, "Test Bolt", P_FIRE, k.pathlevel, k.cost);
    spelldata[CS_SPELL].effect = 0;
    const int32_t enc = getenc(u, 1);
    const int32_t r = castspell(c, CS_SPELL, k.vis, 10, 10, k.mode, 0);
    EXPECT_EQ(r, k.want) << k.fire << " " << k.cost << " vis " << k.vis;
    EXPECT_EQ(unit[u].fatigue, k.want == 0 && k.mode == CAST_NORMAL ? k.fatigue + enc : k.fatigue)
        << k.fire << " " << k.cost << " vis " << k.vis;
    EXPECT_EQ(com[c].gems[P_FIRE], k.gemsleft) << k.fire << " " << k.cost << " vis " << k.vis;
    EXPECT_EQ(com[c].castround, k.want == 0 ? 1 : 0);
  }
}

TEST_F(CastTest, AnAreaNearTheEdgeLosesItsBorderSquares) {
  struct areacase {
    int32_t x, y, area;
    int32_t most, least;
  } cases[] = {
      {20, 10, 5, 5, 1},
      {1, 1, 9, 9, 0},
      {20, 10, 1, 1, 1},
  };
  for (const areacase &k : cases) {
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
      castgame();
      int32_t c = mage(3, 30, 10);
      castspellrow(CS_SUMMON, "Test Summon", P_FIRE, 1, 0);
      spelldata[CS_SUMMON].effect = 1;  // every kept square summons one soldier
      spelldata[CS_SUMMON].damage = CF_ARCHER;
      spelldata[CS_SUMMON].aoe = static_cast<int16_t>(k.area);
      spelldata[CS_SUMMON].precision = 100;
      spelldata[CS_SUMMON].range = 100;
      seedrandom(seed);
      ASSERT_EQ(castspell(c, CS_SUMMON, 0, k.x, k.y, CAST_FREE, 0), 0);
      int32_t n = countof(CF_ARCHER);
      EXPECT_LE(n, k.most) << k.x << "," << k.y << " seed " << seed;
      EXPECT_GE(n, k.least) << k.x << "," << k.y << " seed " << seed;
      for (int32_t u = firstlandunit(CF_LAND); u >= 0; u = nextlandunit(CF_LAND, u)) {
        if (unit[u].mnr != CF_ARCHER) continue;
        EXPECT_GE(unit[u].x, 1);
        EXPECT_GE(unit[u].y, 1);
        EXPECT_LE(unit[u].x, bg.w - 2);
        EXPECT_LE(unit[u].y, bg.h - 2);
      }
    }
  }
}

TEST_F(CastTest, NoEffectsIsPaidForAndLaunchesNothing) {
  int32_t c = mage(2);
  com[c].gems[P_FIRE] = 2;
  castspellrow(CS_SUMMON, "Test Nothing", P_FIRE, 1, 100);
  spelldata[CS_SUMMON].effect = 1;
  spelldata[CS_SUMMON].damage = CF_ARCHER;
  spelldata[CS_SUMMON].nreff = 0;
  readlog();
  EXPECT_EQ(castspell(c, CS_SUMMON, 1, 10, 10, CAST_NORMAL, 0), 0);
  EXPECT_EQ(com[c].gems[P_FIRE], 1);
  EXPECT_EQ(countof(CF_ARCHER), 0);
  EXPECT_NE(readlog().find("  *** spell Test Nothing has nofatt 0\n"), std::string::npos);
}

class CastCommunion : public CastTest {
 protected:
  int32_t master = -1, slaves[4] = {-1, -1, -1, -1};
  void SetUp() override {
    CastTest::SetUp();
    master = mage(4, 30, 10);
    unit[com[master].unr].ben |= BEN_COMMUNIONMASTER;
    const int32_t levels[4] = {1, 3, 4, 6};  // below half, below, equal, above the master's 4
    for (int32_t i = 0; i < 4; i++) {
      slaves[i] = mage(levels[i], 32, 2 + 2 * i);
      unit[com[slaves[i]].unr].ben |= BEN_COMMUNIONSLAVE;
    }
  }
};

TEST_F(CastCommunion, FourSlavesGiveTwoLevelsAndLowerSlavesPayMore) {
  EXPECT_EQ(commbrs(master, 0, CF_LAND), 4);
  EXPECT_EQ(commbrs(master, 1, CF_LAND), 0);
  EXPECT_EQ(commbonus(master, P_FIRE), 2);
  EXPECT_EQ(commbonus(master, P_AIR), 0);  // no level in the path
  EXPECT_EQ(commbonus(slaves[0], P_FIRE), 0);
  EXPECT_EQ(draincommunion(master, P_FIRE, 40), 4);
  // share 10: 4x below half the master's level, 2x below, 1x equal, half above.
  EXPECT_EQ(unit[com[slaves[0]].unr].fatigue, 40);
  EXPECT_EQ(unit[com[slaves[1]].unr].fatigue, 20);
  EXPECT_EQ(unit[com[slaves[2]].unr].fatigue, 10);
  EXPECT_EQ(unit[com[slaves[3]].unr].fatigue, 5);
  EXPECT_EQ(unit[com[master].unr].fatigue, 10);  // the master is one of his own level
}

TEST_F(CastCommunion, ASlavePastTwoHundredIsHurtAndAHugeCostCannotWrap) {
  const int32_t low = com[slaves[0]].unr;
  setunithp(low, 100);
  unit[low].fatigue = 150;
  draincommunion(master, P_FIRE, 60);  // share 15, 60 for the low slave: 210
  EXPECT_EQ(unit[low].fatigue, 200);
  EXPECT_EQ(unit[low].hp, 99);
  // A share whose four-fold passes 32 bits still ends at 200 with the member dead, not rested.
  for (int32_t c : slaves) unit[com[c].unr].fatigue = 0;
  setunithp(low, 5);
  draincommunion(master, P_FIRE, INT32_MAX);
  EXPECT_EQ(unit[low].fatigue, 200);
  EXPECT_LE(unit[low].hp, 0);
}

TEST_F(CastTest, SpellCostSpendsGemsToSpareFatigue) {
  struct costcase {
    int32_t fire, pathlevel, cost, gems, fatigue, conservative;
    int32_t want, toodear;
  } cases[] = {
      {2, 2, 20, 5, 0, 0, 0, 0},
      {2, 2, 40, 5, 0, 0, 1, 0},    // 40 / 1 calls for a gem, 40 / 2 no more
      {2, 2, 40, 2, 0, 0, 0, 0},    // too few to spare any
      {2, 2, 60, 9, 80, 0, 2, 0},   // 85 would be passed: more gems, capped by the level
      {2, 2, 60, 9, 80, 1, 2, 0},
      {2, 2, 300, 9, 0, 0, 2, 1},   // three gems cost more than level 2: capped, too dear
      {1, 2, 100, 9, 0, 0, 1, 1},   // under-levelled: one gem more
  };
  for (const costcase &k : cases) {
    castgame();
    int32_t c = mage(k.fire);
    unit[com[c].unr].fatigue = static_cast<int16_t>(k.fatigue);
    castspellrow(CS_SPELL, "Test Bolt", P_FIRE, k.pathlevel, k.cost);
    int32_t dear = -1;
    EXPECT_EQ(spellcost(c, CS_SPELL, k.gems, 0, k.conservative, &dear), k.want) << k.cost << " " << k.fatigue;
    EXPECT_EQ(dear, k.toodear) << k.cost;
  }
  EXPECT_EQ(spellcost(-1, CS_SPELL, 3, 0, 0, nullptr), 0);
  EXPECT_EQ(spellcost(0, SPELLROWS, 3, 0, 0, nullptr), 0);
}

}  // namespace
