// The computer player's research and rituals: one school at a time, the
// researching mages and their release, and how rituals are scored and cast.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>

#include "ai/phases_pending.h"
#include "ai/research.h"
#include "foundation/fatal.h"
#include "game/enchantments.h"
#include "game/records_ench.h"
#include "game/records_gameinfo.h"
#include "game/rules_kingdom.h"
#include "tests/ai/aiorders.h"
#include "turn/orders.h"

namespace airesearch_test_file {

namespace {

enum { RITE = 650, RITE2 = 651, BLOODNATION = 207 };

class AiResearch : public AiOrders {
 protected:
  void SetUp() override {
    AiOrders::SetUp();
    researcher = mage(LAB, P_FIRE, 1);
    com[researcher].host_order = ORD_RESEARCH;
  }
  // A ritual row of the fire path, level 1: effect 10000 + e, gems fatigue / 100.
  static spellrow &rite(int32_t row, int32_t e, int32_t fatigue, int64_t param = 0) {
    spellrow &s = spelldata[row];
    memset(&s, 0, sizeof s);
    snprintf(s.name, NAMELEN, "Test Rite %d", row);
    s.school = 0;
    s.researchlevel = 1;
    s.path[0] = P_FIRE;
    s.path[1] = -1;
    s.pathlevel[0] = 1;
    s.effect = static_cast<int16_t>(10000 + e);
    s.fatiguecost = static_cast<int16_t>(fatigue);
    s.damage = param;
    s.nreff = 1;
    return s;
  }
  // The school and try of the one choice the phase logged; -1 none.
  static std::pair<int32_t, int32_t> chosen() {
    int32_t s = -1, t = -1, m = 0;
    const std::string log = readlog();
    const size_t at = log.find("research school ");
    if (at != std::string::npos) sscanf(log.c_str() + at, "research school %d (t %d, minl %d)", &s, &t, &m);
    return {s, t};
  }
  int32_t researcher = -1;
};

TEST_F(AiResearch, SchoolChoiceBloodOnlyLateWithoutTheNationsGift) {
  struct row {
    const char *what;
    bool bloodnation;
    int16_t othersat;  // level of schools 0..5
    int32_t mintry, maxtry;
    bool blood;        // the school chosen is blood
  } rows[] = {
      {"others done, no gift: blood from try 26 on", false, 9, 26, 99, true},
      {"others done, the gift: blood before try 26 too", true, 9, 14, 99, true},
      {"nothing researched: any school from try 14", false, 0, 14, 99, false},
  };
  for (const row &r : rows) {
    makenation(K, r.bloodnation ? fxlist{{BLOODNATION, 1}} : fxlist{});
    std::map<int32_t, int32_t> tries;
    for (int32_t seed = 1; seed <= 150; seed++) {
      clearresearch();
      for (int32_t s = 0; s < 6; s++) research[K].level[s] = r.othersat;
      dbgreset();
      seedrandom(seed);
      ai_researchschool(K);
      auto [s, t] = chosen();
      ASSERT_GE(s, 0) << r.what;
      EXPECT_EQ(s == 6, r.blood) << r.what;
      EXPECT_GE(t, r.mintry) << r.what;
      EXPECT_LE(t, r.maxtry) << r.what;
      tries[t]++;
      for (int32_t k = 0; k < 8; k++) EXPECT_EQ(research[K].alloc[k], k == s ? 100 : 0) << r.what;
    }
    if (r.bloodnation) {
      EXPECT_LT(tries.begin()->first, 26) << r.what;
    }
    if (r.mintry == 14 && !r.bloodnation) {
      // Three in four draws let every school in at the fourteenth try.
      EXPECT_GT(tries[14] + tries[15], 100) << r.what;
      EXPECT_LT(tries[14], 140) << r.what;
    }
  }
  // A school whose next level the points reach is taken before any other is.
  makenation(K, {});
  for (int32_t s = 0; s < 7; s++) research[K].level[s] = 9;
  research[K].level[2] = 0;
  research[K].points[2] = 1000;
  dbgreset();
  ai_researchschool(K);
  EXPECT_EQ(chosen().first, 2);
  EXPECT_LT(chosen().second, 14);
  // No research points this month: nothing chosen.
  com[researcher].host_order = 0;
  dbgreset();
  ai_researchschool(K);
  EXPECT_EQ(chosen().first, -1);
}

TEST_F(AiResearch, LaboratoryMagesResearchAndResearchersAreReleased) {
  const int32_t away = mage(HOME, P_FIRE, 1);
  airesearchbonus = 4;
  unit[com[researcher].unr].ben |= BEN_AIRES;
  EXPECT_GT(runs(20, researcher, ORD_RESEARCH, [] { ai_research(K); }), 14);
  EXPECT_EQ(com[researcher]._a2, 4);
  EXPECT_GE(aigood[researcher], 106) << "a dedicated researcher's good has 100 more";
  EXPECT_EQ(runs(20, away, ORD_RESEARCH, [] { ai_research(K); }), 0) << "no laboratory there";
  // Every school done: no research order.
  for (int32_t s = 0; s < 7; s++) research[K].level[s] = 9;
  EXPECT_EQ(runs(20, researcher, ORD_RESEARCH, [] { ai_research(K); }), 0);

  clearresearch();
  // The marks go once four times the cost of nine levels is spent, at any
  // research speed a file may hold.
  struct row {
    uint8_t speed;
    int32_t from;  // first cost index of the nine
  } speeds[] = {{0, 1}, {2, 3}, {3, 4}, {250, 4}};
  for (const row &r : speeds) {
    gameinfo.researchspeed = r.speed;
    int32_t threshold = 0;
    for (int32_t i = r.from; i < r.from + 9; i++) threshold += levelcost[i];
    dbgreset();
    dbglevel = 2;
    ai_remres(K);
    EXPECT_NE(readlog().find("ai_remres 0 " + std::to_string(4 * threshold) + "\n"), std::string::npos) << r.speed;
    EXPECT_TRUE(unit[com[researcher].unr].ben & BEN_AIRES);
  }
  gameinfo.researchspeed = 0;
  // Four schools at level 9 spent exactly the threshold; one a level short does not.
  for (int32_t s = 0; s < 4; s++) research[K].level[s] = 9;
  research[K].level[3] = 8;
  ASSERT_LT(resspent(K), 4 * 9575);
  ai_remres(K);
  EXPECT_TRUE(unit[com[researcher].unr].ben & BEN_AIRES);
  research[K].level[3] = 9;
  ASSERT_EQ(resspent(K), 4 * 9575);
  ai_remres(K);
  EXPECT_FALSE(unit[com[researcher].unr].ben & BEN_AIRES);
}

TEST_F(AiResearch, RitualScoresByFamily) {
  kingdom[K].gems[P_FIRE] = 50;
  struct row {
    const char *what;
    int32_t e;
    int64_t param;
    int32_t heldglobals;  // global enchantments K holds, of kinds 100..
    bool heldkind;        // one of them is of the ritual's kind
    bool scores;
  } rows[] = {
      {"unlisted effect", 999, 0, 0, false, false},
      {"unlisted effect 2", 47, 0, 0, false, false},
      {"summoning", 1, MAN, 0, false, true},
      {"global enchantment", 81, 77, 0, false, true},
      {"global enchantment of a kind held", 81, 77, 1, true, false},
      {"a sixth global enchantment", 81, 77, 5, false, false},
      {"a fifth global enchantment", 81, 77, 4, false, true},
      {"global enchantment never wanted", 81, 28, 0, false, false},
  };
  for (const row &r : rows) {
    clearenchs();
    for (int32_t i = 0; i < r.heldglobals; i++) addench(i == 0 && r.heldkind ? 77 : 100 + i, -1, K);
    rite(RITE, r.e, 500, r.param);
    int32_t gems = -1, target = -1, third = -1;
    const int32_t x = evallabspell(researcher, RITE, &gems, &target, &third);
    EXPECT_EQ(x > 0, r.scores) << r.what;
    EXPECT_EQ(third, 0) << r.what;
    if (r.scores) {
      EXPECT_GE(gems, 5) << r.what;
    }
  }
  // Not a ritual at all: 0 and no log line.
  rite(RITE, 0, 500).effect = 5;
  dbgreset();
  dbglevel = 2;
  int32_t gems, target, third;
  EXPECT_EQ(evallabspell(researcher, RITE, &gems, &target, &third), 0);
  EXPECT_EQ(count(readlog(), "evaluating"), 0);
}

TEST_F(AiResearch, StockAboveOneHundredGrowsTheScore) {
  rite(RITE, 21, 500);
  int32_t gems, target, third;
  for (int32_t seed = 1; seed <= 20; seed++) {
    kingdom[K].gems[P_FIRE] = 100;
    seedrandom(seed);
    const int32_t plain = evallabspell(researcher, RITE, &gems, &target, &third);
    kingdom[K].gems[P_FIRE] = 300;
    seedrandom(seed);
    EXPECT_EQ(evallabspell(researcher, RITE, &gems, &target, &third), 3 * plain) << seed;
  }
}

TEST_F(AiResearch, GemsTheTreasuryLacksAndAnExactStock) {
  int32_t gems, target, third;
  // Five gems to pay, four held: not worth casting; five held: it is.
  rite(RITE, 21, 500);
  kingdom[K].gems[P_FIRE] = 4;
  EXPECT_EQ(evallabspell(researcher, RITE, &gems, &target, &third), 0);
  kingdom[K].gems[P_FIRE] = 5;
  EXPECT_GT(evallabspell(researcher, RITE, &gems, &target, &third), 0);
  // A global enchantment on exactly its own gems: none extra, and no draw
  // for them.
  rite(RITE, 81, 500, 77);
  for (int32_t stock : {5, 6}) {
    kingdom[K].gems[P_FIRE] = static_cast<int16_t>(stock);
    seedrandom(9);
    const int32_t x = evallabspell(researcher, RITE, &gems, &target, &third);
    const int32_t after = random(1000000);
    seedrandom(9);
    if (stock == 6) {
      EXPECT_EQ(dn(1), 1);
    }
    const int32_t want = drn(100) + 1000;
    EXPECT_EQ(x, want) << stock;
    EXPECT_EQ(after, random(1000000)) << stock;
    EXPECT_EQ(gems, stock) << "the one gem beyond the cost is the most the draw adds";
  }
}

TEST_F(AiResearch, NoEnemyProvinceMayStartAWar) {
  rite(RITE, 40, 500);
  kingdom[K].gems[P_FIRE] = 50;
  kingdom[K].aitype = 3;  // open to war at any time
  land[WILD].owner = land[WILD].fortowner = K;
  gameturn = 5;
  ASSERT_EQ(warmatrix[K][FOE], 0);
  int32_t gems, target, third;
  EXPECT_EQ(evallabspell(researcher, RITE, &gems, &target, &third), 0);
  EXPECT_GT(warmatrix[K][FOE], 0) << "the neighbour is declared on";
}

TEST_F(AiResearch, RitualOrdersSpendOnlyWhatTheTreasuryHolds) {
  rite(RITE, 21, 500);
  // Entries of the book come from orders files: one outside the table is skipped.
  spellbook[K][0] = 5000;
  for (int32_t i = 1; i < 30; i++) spellbook[K][i] = RITE;
  const int32_t second = mage(LAB, P_FIRE, 1);
  com[researcher].host_order = 0;
  int32_t given = 0;
  for (int32_t seed = 1; seed <= 30; seed++) {
    noorders();
    kingdom[K].gems[P_FIRE] = 5;
    seedrandom(seed);
    aic(K);
    const int32_t n = (com[researcher].host_order == ORD_RITUAL) + (com[second].host_order == ORD_RITUAL);
    EXPECT_LE(n, 1) << "five gems pay for one ritual";
    EXPECT_EQ(kingdom[K].gems[P_FIRE], 5 - 5 * n);
    for (int32_t c : {researcher, second})
      if (com[c].host_order == ORD_RITUAL) {
        EXPECT_EQ(com[c]._a1, RITE);
        EXPECT_EQ(com[c]._a2, 5);
        EXPECT_EQ(aigood[c] > 0, true);
      }
    given += n;
  }
  EXPECT_GT(given, 20);
  // Taken back, the ritual's gems return.
  const int32_t c = com[researcher].host_order == ORD_RITUAL ? researcher : second;
  ASSERT_EQ(com[c].host_order, ORD_RITUAL);
  ASSERT_EQ(rho(c), 1);
  EXPECT_EQ(kingdom[K].gems[P_FIRE], 5);
}


// The rituals outside the scored families: each scores only where it does
// something, with the target the order screen would give it.
TEST_F(AiResearch, RitualsBeyondTheFamiliesScoreWhereTheyDoSomething) {
  enum { GHOST = 6991 };
  maketype(GHOST, "Test Ghost", 10);
  warmatrix[K][FOE] = 10;
  struct row {
    const char *what;
    int32_t e;
    int64_t param;
    std::function<void()> useful;  // makes the ritual worth casting
    int32_t gems;                  // -1: the cost only
    std::function<int32_t()> target;
  };
  int32_t plain = -1, foeglobal = -1;
  const row rows[] = {
      {"a fortress where none stands", 63, 1, [] { land[HOME].fort = 0; }, -1, [] { return int32_t(HOME); }},
      {"gems made gold from a spare stock", 117, 10, [] { kingdom[K].gems[P_FIRE] = 200; }, 5 + 100,
       [] { return 0; }},
      {"a captain of the best plain unit", 39, 0, [&] { plain = placeunit(MAN, K, LAB); }, -1,
       [&] { return plain; }},
      {"an enemy's global enchantment dispelled", 30, 0, [&] { foeglobal = addench(77, -1, FOE); }, -2,
       [&] { return foeglobal; }},
      {"years taken from an old caster", 101, -10, [this] { unit[com[researcher].unr].age = 30000; }, -1,
       [] { return 0; }},
      {"the enemy fort shattered", 70, -50, [] { land[RIVAL].fort = 1; }, -1, [] { return int32_t(RIVAL); }},
      {"a strong army carried into an enemy province", 77, 0,
       [this] { setunithp(com[researcher].unr, 400); }, -1, [] { return int32_t(RIVAL); }},
      {"a unique monster nobody has yet", 93, GHOST, [] {}, -1, [] { return 0; }},
      {"the enemy's all-seeing eyes blinded", 22, 0, [] { addench(15, -1, FOE); }, -1, [] { return 0; }},
  };
  for (const row &r : rows) {
    for (bool useful : {false, true}) {
      clearenchs();
      land[HOME].fort = 1;
      land[RIVAL].fort = 0;
      kingdom[K].gems[P_FIRE] = 50;
      unit[com[researcher].unr].age = 0;
      setunithp(com[researcher].unr, 10);
      if (plain >= 0) unit[plain].hp = 0;
      rite(RITE, r.e, 500, r.e == 93 && !useful ? int64_t{MAN} : r.param);
      if (useful) r.useful();
      int32_t scored = 0;
      for (int32_t seed = 1; seed <= 10; seed++) {
        seedrandom(seed);
        int32_t gems = -1, target = -1, third = -1;
        const int32_t x = evallabspell(researcher, RITE, &gems, &target, &third);
        if (x <= 0) continue;
        scored++;
        EXPECT_EQ(target, r.target()) << r.what;
        if (r.gems == -1) {
          EXPECT_EQ(gems, 5) << r.what;
        } else if (r.gems == -2) {
          EXPECT_GE(gems, 5) << r.what;
        } else {
          EXPECT_EQ(gems, r.gems) << r.what;
        }
      }
      if (useful) {
        EXPECT_GT(scored, 5) << r.what;
      } else {
        EXPECT_EQ(scored, 0) << r.what << " where it does nothing";
      }
    }
  }
}

TEST_F(AiResearch, AMageCastsTheResearchedRitualTheGemsPayFor) {
  rite(RITE, 63, 500, 1);
  land[HOME].fort = 0;
  spellbook[K][0] = RITE;
  spellbook[K][1] = 0xffff;
  com[researcher].host_order = 0;
  kingdom[K].gems[P_FIRE] = 50;
  int32_t cast = 0;
  for (int32_t seed = 1; seed <= 30 && cast == 0; seed++) {
    noorders();
    seedrandom(seed);
    aic(K);
    if (com[researcher].host_order != ORD_RITUAL) continue;
    cast++;
    EXPECT_EQ(com[researcher]._a1, RITE);
    EXPECT_EQ(com[researcher]._a2, 5);
    EXPECT_EQ(com[researcher]._a3, HOME) << "the ritual's target, as the order screen sets it";
    EXPECT_EQ(kingdom[K].gems[P_FIRE], 45) << "its gems set aside";
  }
  EXPECT_EQ(cast, 1);
  // Without the gems it is not ordered.
  for (int32_t seed = 1; seed <= 30; seed++) {
    noorders();
    kingdom[K].gems[P_FIRE] = 4;
    seedrandom(seed);
    aic(K);
    EXPECT_NE(com[researcher].host_order, ORD_RITUAL);
  }
}

}  // namespace

}  // namespace airesearch_test_file
