// The computer player's turn driver, its start-of-turn steps and the good protocol.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ai/driver.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/rules_income.h"
#include "tests/game/rulesfixture.h"
#include "tests/game/unitfixture.h"
#include "turn/orders.h"

namespace driver_test_file {

namespace {

// Checks the steps around a computer player's turn: the income bonus by level, the one-time draw
// of its type, the way orders compete for a commander, the choice of random provinces and the
// order of phases in ai_run. The tests set up a small board, call the AI functions and read back
// the global records, the log or the random position. Those globals are shared, so table rows and
// repeated runs must reset whatever they compare.
enum { T_MAN = 6990, K = 6, FOE = 7, ENCH_PYRE = 17, FX_GOLDBYUNIT = 452 };

class AiDriver : public testing::Test {
 protected:
  void SetUp() override {
    emptygame(4);
    clearwarmatrix();
    for (int32_t k = 0; k < MAXKINGDOMS; k++) kingdom[k].teamleader = static_cast<int16_t>(k);
    maketype(T_MAN, "Test Man", 10);
    kingdom[K].controller = CTRL_AI;
    kingdom[FOE].controller = CTRL_AI;
  }
  int32_t count(const std::string &text, const std::string &what) {
    int32_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
    return n;
  }
};

TEST_F(AiDriver, LevelBonusPerLevelNeverBelowZero) {
  // Income 100 gold from a unit, 20 fire gems from a global enchantment.
  giveownfx(placeunit(T_MAN, K, 1), {{FX_GOLDBYUNIT, 100}});
  addench(ENCH_PYRE, -1, K);
  ASSERT_EQ(getkinc(K), 100);
  ASSERT_EQ(getgeminc(K, 0), 20);
  // The bonus is a share of income, not of the treasury. Level 1 takes 30 percent: 50 gold less 30
  // leaves 20, while 10 gold or 3 gems stop at 0. Level 3 adds 30 gold and 6 gems, level 6 adds
  // 130 and 26. Levels 0 and 7 warn and change nothing.
  struct row {
    int16_t level, gold, gems;
    int32_t wantgold, wantgems, wantbonus;
    bool warns;
  } rows[] = {
      {1, 50, 3, 20, 0, 0, false},  {1, 10, 10, 0, 4, 0, false},  {2, 50, 3, 50, 3, 0, false},
      {3, 50, 3, 80, 9, 30, false}, {6, 0, 0, 130, 26, 130, false}, {0, 50, 3, 50, 3, 0, true},
      {7, 50, 3, 50, 3, 0, true},
  };
  for (const row &r : rows) {
    dbgreset();
    kingdom[K].ailevel = r.level;
    kingdom[K].gold = r.gold;
    kingdom[K].gems[0] = r.gems;
    ailevelbonus(K);
    EXPECT_EQ(kingdom[K].gold, r.wantgold) << r.level << " " << r.gold;
    EXPECT_EQ(kingdom[K].gems[0], r.wantgems) << r.level << " " << r.gems;
    EXPECT_EQ(kingdom[K].aibonus, r.wantbonus) << r.level;
    EXPECT_EQ(airesearchbonus, r.wantbonus / 10) << r.level;
    EXPECT_EQ(count(readlog(), "*** Warning: bad AI level!!!"), r.warns ? 1 : 0) << r.level;
  }
}

TEST_F(AiDriver, TypeIsDrawnOnceAndKept) {
  kingdom[K].aitype = 0;
  seedrandom(77);
  aiinit(K);
  int32_t drawn = kingdom[K].aitype;
  EXPECT_GE(drawn, 1);
  EXPECT_LE(drawn, 3);
  EXPECT_EQ(count(readlog(), "Randomizing "), 1);
  // The position in the random table shows how many numbers a call used. The second aiinit must
  // move it by exactly one, wrapping at the table's end, so a type that is already set costs no
  // draw.
  int32_t pos = randpos;
  aiinit(K);
  EXPECT_EQ(kingdom[K].aitype, drawn);
  EXPECT_EQ(count(readlog(), "Randomizing "), 1);
  EXPECT_EQ(randpos, (pos + 1) % RANDTABSIZE) << "only the fixed-defence draw";
}

TEST_F(AiDriver, GoodProtocolKeepsEqualGoodsAndRhoRefusals) {
  int32_t c = placecom(T_MAN, K, 1);
  int32_t frozen = placecom(T_MAN, K, 1);
  giveownfx(com[frozen].unr, {{FX_ORDERFROZEN, 1}});
  aiinit(K);
  EXPECT_EQ(aigood[c], 0);
  // A new good must be strictly higher than the stored one: 300 beats 0, a second 300 is refused,
  // 301 wins and is stored.
  EXPECT_EQ(aigive(c, 300, ORD_SEARCH, 0), 1);
  EXPECT_EQ(aigive(c, 300, ORD_PATROL, 0), 0) << "equal good keeps the earlier order";
  EXPECT_EQ(com[c].host_order, ORD_SEARCH);
  EXPECT_EQ(aigive(c, 301, ORD_PATROL, 0), 1);
  EXPECT_EQ(com[c].host_order, ORD_PATROL);
  EXPECT_EQ(aigood[c], 301);
  // An order is set by hand so that the refusal is visible: even a good of 5000 changes neither
  // the order nor the stored good of a frozen commander.
  com[frozen].host_order = ORD_SEARCH;
  EXPECT_EQ(aigive(frozen, 5000, ORD_PATROL, 0), 0);
  EXPECT_EQ(com[frozen].host_order, ORD_SEARCH);
  EXPECT_EQ(aigood[frozen], 0);
}

TEST_F(AiDriver, CanLeadArmy) {
  int32_t captain = placecom(T_MAN, K, 1);
  int32_t god = placecom(T_MAN, K, 1);
  kingdom[K].god = static_cast<int16_t>(god);
  EXPECT_EQ(canleadarmy(-1), 0);
  EXPECT_EQ(canleadarmy(MAXCOMS - 1), 0) << "free slot";
  EXPECT_EQ(canleadarmy(captain), 1);
  com[captain].host_order = ORD_BUILDFORT;
  EXPECT_EQ(canleadarmy(captain), 0);
  EXPECT_EQ(canleadarmy(god), 0) << "a weak pretender stays home";
}

TEST_F(AiDriver, RandomProvincesAmongTheRightOnes) {
  for (int32_t l = 1; l <= landcount; l++) land[l].owner = land[l].fortowner = 0;
  // With no match randownland gives -1 but randenemyland gives 0, so a caller needs a different
  // test for each.
  EXPECT_EQ(randownland(K), -1);
  EXPECT_EQ(randenemyland(K), 0);
  land[3].owner = land[3].fortowner = K;
  for (int32_t i = 0; i < 5; i++) EXPECT_EQ(randownland(K), 3);
  int32_t any = randownland(-1);
  EXPECT_GE(any, 1);
  EXPECT_LE(any, landcount);
  land[2].owner = land[2].fortowner = FOE;
  EXPECT_EQ(randenemyland(K), 0) << "not at war";
  warmatrix[K][FOE] = 5;
  EXPECT_EQ(randenemyland(K), 2);
  EXPECT_EQ(hostileland(K, 2), 1);
}

// The kingdom turn's lists draw exactly what the scan draws, also after a war
// is declared in the middle of the turn.
TEST_F(AiDriver, KingdomTurnListsDrawAsTheScan) {
  const int32_t owners[] = {0, K, FOE, K, 0, FOE, K, FOE};
  for (int32_t l = 1; l <= landcount; l++)
    land[l].owner = land[l].fortowner = static_cast<int16_t>(owners[l % 8]);
  // Seed and war state are set back first, so both runs face the same board. War comes at round 20
  // of 40, so lists that had fixed the enemies at ailistsbegin would give other results from there
  // on.
  auto draws = [](bool lists) {
    std::vector<int32_t> got;
    seedrandom(77);
    warmatrix[K][FOE] = 0;
    if (lists) ailistsbegin(K);
    for (int32_t i = 0; i < 40; i++) {
      if (i == 20) warmatrix[K][FOE] = 10;
      got.push_back(randownland(K));
      got.push_back(randenemyland(K));
      got.push_back(randownland(FOE));
      got.push_back(randownland(-1));
    }
    ailistsend();
    return got;
  };
  const std::vector<int32_t> scan = draws(false), kept = draws(true);
  EXPECT_EQ(scan, kept);
  EXPECT_NE(std::count(scan.begin(), scan.end(), 0), 0) << "no enemy before the war";
}

TEST_F(AiDriver, TurnRunsEveryPhaseInOrderAndSurvivesABadHome) {
  dbglevel = 2;
  kingdom[K].ailevel = 2;
  // Both values lie outside the board on purpose: the turn must log the bad capital and run on,
  // and the defence target must come back as 0.
  kingdom[K].capital = 9999;
  aidefendland(K) = -300;
  ai_run(K);
  std::string log = readlog();
  EXPECT_NE(log.find("-- AI running "), std::string::npos);
  const char *order[] = {"  ai_remres\n", "  ai_pm\n",       "  ai_form\n",     "  ai_forge\n",
                         "  ai_claimthrones\n", "  ai_mercs\n", "  sharewars\n", "  aialchemy\n"};
  size_t at = 0;
  for (const char *p : order) {
    // Each search starts at the last phase found, so a phase logged too early is missed. A missing
    // one leaves the start where it was, and the rest are still checked.
    size_t next = log.find(p, at);
    EXPECT_NE(next, std::string::npos) << p;
    if (next != std::string::npos) at = next;
  }
  EXPECT_EQ(count(log, "  ai_form\n"), 1);
  EXPECT_EQ(count(log, "  ai_magnet\n"), 2);
  EXPECT_EQ(count(log, "ai: bad home"), 2);
  EXPECT_EQ(kingdom[K].capital, 9999) << "the record is not the AI's to mend";
  EXPECT_EQ(aidefendland(K), 0);
}

}  // namespace

}  // namespace driver_test_file
