// The computer player's priests, blood mages and monster makers, and its gems:
// deposits, alchemy and empowerment.
#include <gtest/gtest.h>

#include "ai/gems.h"
#include "ai/phases_pending.h"
#include "ai/strength.h"
#include "game/records_orvanes.h"
#include "game/unitstr.h"
#include "tests/ai/aiorders.h"
#include "turn/orders.h"

namespace aipriests_test_file {

namespace {

// Checks the orders that the computer player gives its priests, blood mages and monster makers,
// and how it handles gems. A test sets up one or a few commanders, runs a single phase, and reads
// the order, its good and the kingdom's treasury. Phases that hang on chance go through runs,
// which clears orders and goods before each seed but leaves gems, provinces and paths as they are.
// A good read after runs is therefore that of the last seed. The constants are nation abilities
// given through makenation.
enum { NAT_UNHOLY = 123, NAT_SACRIFICE = 132, NAT_BLOOD = 207, NAT_PEARLS = 204, NAT_DEATHGEMS = 205 };

class AiPriests : public AiOrders {
 protected:
  static int32_t priest(int32_t lnr, int32_t holy) {
    const int32_t c = man(lnr);
    com[c].paths[P_HOLY] = static_cast<uint8_t>(holy);
    return c;
  }
};

TEST_F(AiPriests, Prophets) {
  const int32_t strong = priest(HOME, 4);
  // The limit is 36, so his own strength must stay below it for the holy level to be what decides.
  ASSERT_LT(unitstr(com[strong].unr), 36);
  EXPECT_GT(runs(20, strong, ORD_PROPHET, [] { ai_prophet(K); }), 10) << "50 for holy 4 makes him worth it";
  EXPECT_EQ(aigood[strong], 350);
  com[strong].paths[P_HOLY] = 1;
  EXPECT_EQ(runs(20, strong, ORD_PROPHET, [] { ai_prophet(K); }), 0) << "his strength alone is below 36";
  // Each obstacle is taken away before the next is set, so every zero has one cause.
  com[strong].paths[P_HOLY] = 4;
  kingdom[K].prophet = 99;
  EXPECT_EQ(runs(20, strong, ORD_PROPHET, [] { ai_prophet(K); }), 0) << "a prophet already";
  kingdom[K].prophet = -1;
  // A second kingdom that names K as its leader makes K the head of a team.
  kingdom[FOE].teamleader = K;
  EXPECT_EQ(runs(20, strong, ORD_PROPHET, [] { ai_prophet(K); }), 0) << "a team leader";
  kingdom[FOE].teamleader = FOE;
  kingdom[K].god = static_cast<int16_t>(strong);
  EXPECT_EQ(runs(20, strong, ORD_PROPHET, [] { ai_prophet(K); }), 0) << "the god himself";
}

TEST_F(AiPriests, PreachingWhereTheOrvaneIsWeak) {
  const int32_t p = priest(HOME, 2);
  land[HOME].orvowner = K;
  land[HOME].orvane = 4;
  struct row {
    uint8_t temple;
    int16_t orvane;
    bool preaches;
  } rows[] = {{0, 4, false}, {1, 4, true}, {1, 5, false}, {0, 3, true}};
  for (const row &r : rows) {
    noorders();
    land[HOME].temple = r.temple;
    land[HOME].orvane = r.orvane;
    ai_preach(K);
    EXPECT_EQ(com[p].host_order == ORD_PREACH, r.preaches) << int(r.temple) << " " << r.orvane;
  }
  // Abroad in a province neither allied nor held: the foreign preaching.
  const int32_t abroad = priest(RIVAL, 1);
  noorders();
  ai_preach(K);
  EXPECT_EQ(com[abroad].host_order, ORD_SNEAKPREACH);
}

TEST_F(AiPriests, CallingTheGodAndRaisingTheDead) {
  const int32_t god = man(LAB), p = priest(HOME, 2);
  kingdom[K].god = static_cast<int16_t>(god);
  EXPECT_EQ(runs(20, p, ORD_CALLGOD, [] { ai_callgod(K); }), 0) << "the god lives";
  // A god without hit points counts as dead, although the kingdom still names him.
  unit[com[god].unr].hp = 0;
  EXPECT_GT(runs(20, p, ORD_CALLGOD, [] { ai_callgod(K); }), 12);
  EXPECT_EQ(aigood[p], 40);

  // An unholy priest of level 2 calls shadows, whatever was chosen before.
  makenation(K, {{NAT_UNHOLY, 1}});
  com[p].paths[P_DEATH] = 1;
  land[HOME].corpses[0] = 60;
  EXPECT_EQ(runs(20, p, 55, [] { ai_reanimate(K); }), 20);
  EXPECT_EQ(aigood[p], 40);
  // One more holy level changes the order from 55 to 56 and the good from 40 to 60, which is 20 a
  // level.
  com[p].paths[P_HOLY] = 3;
  EXPECT_EQ(runs(20, p, 56, [] { ai_reanimate(K); }), 20);
  EXPECT_EQ(aigood[p], 60);
}

TEST_F(AiPriests, BloodAndSacrificesAndMonsters) {
  makenation(K, {{NAT_SACRIFICE, 1}});
  land[LAB].temple = 1;
  const int32_t b = priest(LAB, 1);
  com[b].paths[P_BLOOD] = 1;
  kingdom[K].gems[P_BLOOD] = 9;
  dbglevel = 2;
  // Empties the log, so that the count below finds one message for each of the ten runs.
  dbgreset();
  EXPECT_EQ(runs(10, b, ORD_SACRIFICE, [] { ai_sacrifice(K); }), 0) << "nine blood slaves";
  EXPECT_EQ(count(readlog(), "too few blood slaves\n"), 10);
  kingdom[K].gems[P_BLOOD] = 10;
  // The slaves are not refilled between runs. Ten orders from a stock of exactly 10 also show that
  // the phase itself spends none.
  EXPECT_EQ(runs(10, b, ORD_SACRIFICE, [] { ai_sacrifice(K); }), 10);

  // Blood hunts need the nation's gift and a populous, quiet laboratory province.
  EXPECT_EQ(runs(10, b, ORD_BLOODHUNT, [] { ai_bloodhunt(K); }), 0);
  makenation(K, {{NAT_BLOOD, 1}});
  land[LAB].population = 600;
  research[K].level[6] = 1;
  EXPECT_EQ(runs(10, b, ORD_BLOODHUNT, [] { ai_bloodhunt(K); }), 10);
  // Everything else stays as in the run before, so the unrest alone stops the hunt.
  land[LAB].unrest = 35;
  EXPECT_EQ(runs(10, b, ORD_BLOODHUNT, [] { ai_bloodhunt(K); }), 0);

  // Monster makers: types from abilities; one outside the table is nothing.
  const int32_t maker = man(HOME);
  giveownfx(com[maker].unr, {{164, MAN}, {165, 30000}});
  EXPECT_GT(runs(20, maker, ORD_SUMMONALLIES, [] { ai_makemonster(K); }), 12);
  EXPECT_EQ(aigood[maker], monstr(MAN));
  // Neither 30000 nor -5 is a row of the monster table, so no type is left to summon.
  giveownfx(com[maker].unr, {{164, 30000}, {166, -5}});
  EXPECT_EQ(runs(20, maker, ORD_SUMMONALLIES, [] { ai_makemonster(K); }), 0);
}

// A mage keeps twice his level, so fire 2 with 5 gems hands in 1 and keeps 4. A treasury of 300
// stops that, but not the gems of a man without the path. Blood is kept only up to the level
// itself: 2 of 5 slaves.
TEST_F(AiPriests, DepositsKeepTwiceThePathLevel) {
  struct row {
    const char *what;
    int32_t kind;
    uint8_t level;
    int8_t carried;
    int16_t treasury;
    int8_t left;
  } rows[] = {
      {"fire 2 with 5 fire gems", P_FIRE, 2, 5, 0, 4},
      {"fire 2 with 5, the treasury full", P_FIRE, 2, 5, 300, 5},
      {"fire 2 with 4", P_FIRE, 2, 4, 0, 4},
      {"no path: all go", P_WATER, 0, 7, 0, 0},
      {"no path, the treasury full: all go", P_WATER, 0, 7, 300, 0},
      {"blood 2 with 5 slaves keeps 2", P_BLOOD, 2, 5, 0, 2},
  };
  for (const row &r : rows) {
    // Without this an earlier mage would deposit as well: the one left with 5 fire gems by the
    // second row would add 1 to the treasury of the third and spoil its sum.
    for (int32_t u = 0; u <= highestunit; u++) unit[u].hp = 0;
    const int32_t c = mage(LAB, r.kind, r.level);
    com[c].gems[r.kind] = r.carried;
    com[c].gems[P_HOLY] = 9;  // the ninth purse slot has no treasury kind
    kingdom[K].gems[r.kind] = r.treasury;
    ai_depos(K);
    EXPECT_EQ(com[c].gems[r.kind], r.left) << r.what;
    // What leaves the purse must arrive in full: 300 and 7 carried give 307.
    EXPECT_EQ(kingdom[K].gems[r.kind], r.treasury + r.carried - r.left) << r.what;
    EXPECT_EQ(com[c].gems[P_HOLY], 9) << r.what;
  }
  const int32_t away = mage(HOME, P_FIRE, 1);
  com[away].gems[P_FIRE] = 9;
  ai_depos(K);
  EXPECT_EQ(com[away].gems[P_FIRE], 9) << "no laboratory there";
}

TEST_F(AiPriests, EmpowermentFromLargeStocks) {
  const int32_t a = mage(LAB, P_AIR, 3), b = mage(LAB, P_AIR, 2);
  struct row {
    int16_t gems;
    int32_t trained;
  } rows[] = {{164, 0}, {165, 1}, {300, 2}};
  for (const row &r : rows) {
    noorders();
    kingdom[K].gems[P_AIR] = r.gems;
    ai_empowerment(K);
    const int32_t n = (com[a].host_order == ORD_EMPOWER) + (com[b].host_order == ORD_EMPOWER);
    EXPECT_EQ(n, r.trained) << r.gems;
    if (n > 0) {
      EXPECT_EQ(com[a].host_order, ORD_EMPOWER) << "the best mage first";
      EXPECT_EQ(com[a]._a1, P_AIR);
      // The good is twice the stock before payment, so 165 gems give 330.
      EXPECT_EQ(aigood[a], 2 * r.gems);
    }
    EXPECT_GE(kingdom[K].gems[P_AIR], 0);
  }
  // 400 gems and no mage at the laboratory: a commander standing there trains.
  for (int32_t c : {a, b}) unit[com[c].unr].hp = 0;
  const int32_t plain = man(LAB);
  EXPECT_EQ(bestlabmage(K, P_AIR, -1), -1);
  kingdom[K].gems[P_AIR] = 399;
  EXPECT_EQ(runs(5, plain, ORD_EMPOWER, [] { ai_empowerment(K); }), 0);
  kingdom[K].gems[P_AIR] = 400;
  noorders();
  ai_empowerment(K);
  EXPECT_EQ(com[plain].host_order, ORD_EMPOWER);
  // The training is paid at once and costs 50 gems.
  EXPECT_EQ(kingdom[K].gems[P_AIR], 350);
}

TEST_F(AiPriests, Alchemy) {
  int16_t *g = kingdom[K].gems;
  makenation(K, {{NAT_PEARLS, 1}});
  auto alchemy = [&](std::initializer_list<int16_t> start) {
    // The one in ten draw that converts: seeds until it does.
    for (int32_t seed = 1; seed < 500; seed++) {
      int32_t k = 0;
      for (int16_t v : start) g[k++] = v;
      seedrandom(seed);
      if (random(100) >= 10) continue;
      // The trial draw used up a number. Seeding again lets aialchemy draw the same one first,
      // which is below 10 and so converts.
      seedrandom(seed);
      aialchemy(K);
      return;
    }
    FAIL();
  };
  // Each kind is cut to 50 and half the surplus becomes astral: fire 40 gives 20, air 20 gives 10,
  // death 10 gives 5.
  alchemy({90, 70, 200, 50, 0, 60, 50, 0});
  EXPECT_EQ(g[P_WATER], 200) << "water is never turned";
  EXPECT_EQ(g[P_FIRE], 50);
  EXPECT_EQ(g[P_AIR], 50);
  EXPECT_EQ(g[P_DEATH], 50);
  EXPECT_EQ(g[P_ASTRAL], 20 + 10 + 5);
  // Fire's surplus of 200 gives 100 and lifts astral from 95 to 195. That is past 100, so air is
  // left alone.
  alchemy({250, 250, 0, 0, 95, 0, 0, 0});
  EXPECT_EQ(g[P_ASTRAL], 95 + 100) << "the first surplus only: astral then holds 100";
  EXPECT_EQ(g[P_AIR], 250);

  makenation(K, {{NAT_DEATHGEMS, 1}});
  // Here the kinds are cut to 10. Fire's 40 give 10, the single water gem rounds down to 0 but is
  // still lost, and astral's 20 give 10, so death ends at 120.
  alchemy({50, 10, 11, 0, 30, 100, 0, 0});
  EXPECT_EQ(g[P_DEATH], 100 + 10 + 0 + 10) << "a quarter, a half for pearls, death left out";
  EXPECT_EQ(g[P_FIRE], 10);
  EXPECT_EQ(g[P_WATER], 10);
  EXPECT_EQ(g[P_ASTRAL], 10);
}

}  // namespace

}  // namespace aipriests_test_file
