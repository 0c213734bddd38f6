// The fort rules, and what the building, reanimation and empowerment menus do.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_costs.h"
#include "game/rules_forts.h"
#include "gamedata/forts.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "tests/turn/turnfixture.h"
#include "turn/buildmenus.h"
#include "turn/ordermenu.h"
#include "turn/orders.h"

namespace buildmenus_test_file {

namespace {

// Checks which forts and additions a nation may build in a province, and what choosing from the
// construction, reanimation and empowerment menus does to orders, gold and gems. SetUp gives a
// farm province with a temple but no fort or lab, a rich treasury and a nation without attributes,
// so each test switches on just the rule it needs. buildable() asks the fort rule row by row,
// while offered() collects the ids the construction menu shows. constructchoose() and empower()
// then take the payment and set the commander's host_order.
constexpr int32_t C = FIXSCOUTA;  // fire 1, holy 1
constexpr int32_t N = FIXA;
constexpr int32_t P = OWNLAND;

class BuildMenus : public testing::Test {
 protected:
  void SetUp() override {
    maketurngame();
    putscout(P);
    // The fort line, sea forts and reanimation all hang on nation attributes; any the nation
    // already had would change the expected sets.
    memset(nationdata[N].featid, 0, sizeof nationdata[N].featid);
    landrec &l = land[P];
    l.fort = 0, l.fortinconstr = 0, l.constrturns = 0, l.lab = 0, l.temple = 1;
    memset(l.fortopts, 0, sizeof l.fortopts);
    landgeo[P].terrain = TER_FARM;
    kingdom[N].gold = 5000;
  }
  static std::set<int32_t> buildable(int32_t lnr) {
    std::set<int32_t> s;
    // The table ends at the row whose picture is -1. Row 0 is left out, as it is no fort and
    // canbuildfort() answers 0 for it.
    for (int32_t ft = 1; ft < FORTROWS && fortdata[ft].picture != -1; ft++)
      if (canbuildfort(N, lnr, ft)) s.insert(ft);
    return s;
  }
  static std::set<int32_t> offered() {
    menuoption o[MAXCONSTRUCTOPTIONS];
    std::set<int32_t> s;
    // Only the first n entries of o are filled, so the loop must not run to the array's full size.
    int32_t n = constructoptions(C, o, MAXCONSTRUCTOPTIONS);
    for (int32_t i = 0; i < n; i++) s.insert(o[i].id);
    return s;
  }
};

// Attribute 264 picks the fort line whatever the era: the row {1, 3} gives a fortress where era 3
// alone gives a citadel. Without it the era decides.
TEST_F(BuildMenus, EveryFortLineBuildsItsOwnFortOnLandAndAtSea) {
  struct {
    int32_t attr;  // nation's fort line, -1 by the era
    int32_t era;
    std::set<int32_t> land, sea;
  } cases[] = {
      {0, 2, {FT_PALISADES}, {FT_KELPPALISADES}},
      {-1, 1, {FT_FORTRESS}, {FT_KELPFORTRESS}},
      {1, 3, {FT_FORTRESS}, {FT_KELPFORTRESS}},
      {-1, 2, {FT_CASTLE}, {FT_BASALTCASTLE}},
      {-1, 3, {FT_CITADEL}, {FT_BASALTCASTLE}},
  };
  for (const auto &k : cases) {
    // Clears what the row before has set. Attribute 275 would otherwise stay on and the check for
    // no sea forts would fail from the second row.
    memset(nationdata[N].featid, 0, sizeof nationdata[N].featid);
    if (k.attr >= 0) setnatattr(N, 264, k.attr);
    gameinfo.era = static_cast<uint16_t>(k.era);
    EXPECT_EQ(buildable(P), k.land) << k.attr << " " << k.era;
    EXPECT_EQ(buildable(FIXSEA), std::set<int32_t>{}) << "no sea forts without the nation's knack";
    setnatattr(N, 275, 1);
    EXPECT_EQ(buildable(FIXSEA), k.sea) << k.attr << " " << k.era;
    // The fort the nation starts with is one it may build.
    EXPECT_TRUE(k.land.count(startfort(N, P)));
    EXPECT_TRUE(k.sea.count(startfort(N, FIXSEA)));
  }
}

TEST_F(BuildMenus, AdditionsNeedAStandingFortAndWhatCameBefore) {
  land[P].fort = FT_FORTRESS;
  EXPECT_EQ(buildable(P), (std::set<int32_t>{6, 7, 9, 10, 11, 18}));
  land[P].fortopts[0] = 7;
  land[P].fortopts[1] = 11;
  // Having 7 opens 8 and having 11 opens 12, while 7 and 11 themselves drop out of the set.
  EXPECT_EQ(buildable(P), (std::set<int32_t>{6, 8, 9, 10, 12, 18})) << "built before: never again, and what follows";
  // Slot 1 still holds 11, but with slot 0 empty it is not reached, so the set is the same as with
  // no additions.
  land[P].fortopts[0] = 0;
  EXPECT_EQ(buildable(P), (std::set<int32_t>{6, 7, 9, 10, 11, 18})) << "the list ends at its first empty slot";
  land[P].fortopts[0] = 7;
  EXPECT_EQ(landhasfort(P, 11), 1);
  EXPECT_EQ(landhasfort(P, 12), 0);
  EXPECT_EQ(landhasfort(-1, 7), 0);

  memset(land[P].fortopts, 0, sizeof land[P].fortopts);
  land[P].fort = FT_PALISADES;
  EXPECT_EQ(buildable(P), (std::set<int32_t>{10, 11})) << "no full fortress";
  land[P].fortopts[0] = FT_PALISADES;
  EXPECT_EQ(buildable(P), (std::set<int32_t>{2, 10, 11})) << "wooden towers after palisades";

  land[P].fort = FT_FORTRESS;
  for (uint32_t t : {TER_WASTE, TER_MOUNTAIN, TER_SWAMP}) {
    landgeo[P].terrain = t;
    EXPECT_EQ(canbuildfort(N, P, FT_ROADS), 0) << t;
  }
  EXPECT_EQ(canbuildfort(N, -1, 1), 0);
  EXPECT_EQ(canbuildfort(N, P, 0), 0);
}

// Follows one fort order from menu to records. constructchoose() answers 1 when the order is
// given, 0 when the gold is short and -1 when the choice is not open to him.
TEST_F(BuildMenus, AConstructionOrderTakesItsGoldAndRecordsTheFort) {
  const int32_t ft = startfort(N, P);
  ASSERT_TRUE(offered().count(CM_FORT + ft));
  EXPECT_TRUE(offered().count(ORD_BUILDLAB)) << "a mage where there is no lab";
  EXPECT_FALSE(offered().count(ORD_BUILDTEMPLE)) << "a temple stands";
  // One pound short: the refusal must leave both the commander's order and the province's
  // construction untouched.
  kingdom[N].gold = fortcost(N, ft) - 1;
  EXPECT_EQ(constructchoose(C, CM_FORT + ft), 0) << "not enough gold";
  EXPECT_EQ(com[C].host_order, ORD_DEFEND);
  EXPECT_EQ(land[P].fortinconstr, 0);
  // The 7 pounds on top show that exactly the cost is taken, not the whole treasury.
  kingdom[N].gold = fortcost(N, ft) + 7;
  EXPECT_EQ(constructchoose(C, CM_FORT + ft), 1);
  EXPECT_EQ(kingdom[N].gold, 7);
  EXPECT_EQ(com[C].host_order, ORD_BUILDFORT);
  EXPECT_EQ(com[C]._a1, ft);
  EXPECT_EQ(land[P].fortinconstr, ft);
  EXPECT_EQ(offered(), (std::set<int32_t>{ORD_BUILDLAB})) << "he is building it already";
  EXPECT_EQ(constructchoose(C, ORD_BUILDFORT), -1);
}

TEST_F(BuildMenus, ContinuingAFortCostsNothingAndIsOfferedOnce) {
  // A construction begun earlier, with nobody working on it, is what makes the menu offer to
  // continue.
  land[P].fortinconstr = FT_CASTLE;
  land[P].constrturns = 1;
  com[C].host_order = ORD_DEFEND;
  menuoption o[MAXCONSTRUCTOPTIONS];
  int32_t n = constructoptions(C, o, MAXCONSTRUCTOPTIONS);
  ASSERT_GE(n, 1);
  EXPECT_EQ(o[0].id, ORD_BUILDFORT);
  EXPECT_EQ(std::string(o[0].text), "Continue fort construction (0 gold, 3 months left)");
  kingdom[N].gold = 0;
  // The id is the bare ORD_BUILDFORT without a fort type, so the type has to come from
  // fortinconstr. The empty treasury proves that continuing is free.
  EXPECT_EQ(constructchoose(C, ORD_BUILDFORT), 1);
  EXPECT_EQ(com[C]._a1, FT_CASTLE) << "the construction's own type";
  EXPECT_EQ(kingdom[N].gold, 0);
  EXPECT_FALSE(offered().count(ORD_BUILDFORT)) << "a commander of the nation is on it";
}

TEST_F(BuildMenus, ALabOrderTakesTheLabsGold) {
  kingdom[N].gold = getlabcost(N);
  EXPECT_EQ(constructchoose(C, ORD_BUILDLAB), 1);
  EXPECT_EQ(kingdom[N].gold, 0);
  EXPECT_EQ(com[C].host_order, ORD_BUILDLAB);
  EXPECT_EQ(constructchoose(-1, ORD_BUILDLAB), -1);
}

// reanimatechoice() answers 0 for nothing to raise, the order itself when only one is possible,
// and -1 when the player has to pick from a menu.
TEST_F(BuildMenus, ReanimationNeedsTheMenuOnlyWithAChoice) {
  EXPECT_EQ(reanimatechoice(C), 0) << "not a priest of the dead";
  mondata[FIXLEADERTYPE].flags |= MF_UNDEAD;
  setnatattr(N, 124, 1);  // the nation animates manikins
  EXPECT_EQ(reanimatechoice(C), 27) << "manikins only: no menu";
  // With all hooks empty no screen can open, so changeoneorder() must turn the general order 21
  // into 27 by itself.
  ordermenu_hooks = {};
  changeoneorder(C, 21);
  EXPECT_EQ(com[C].host_order, 27) << "the order menu gives it without a screen";
  memset(nationdata[N].featid, 0, sizeof nationdata[N].featid);
  setnatattr(N, 122, 1);  // its priests raise the dead
  menuoption o[MAXREANIMATEOPTIONS];
  // A value no order has, so the check below shows that reanimateoptions() really wrote the
  // default.
  int32_t def = -9;
  ASSERT_EQ(reanimateoptions(C, o, MAXREANIMATEOPTIONS, &def), 3);
  EXPECT_EQ(def, 21);
  EXPECT_EQ(std::string(o[0].text), "reanimate ghouls (6+)");
  EXPECT_EQ(std::string(o[1].text), "reanimate soulless (8+)");
  EXPECT_EQ(std::string(o[2].text), "reanimate longdead warriors (3+)");
  // Option ids carry RM_ORDER on top of the order number, unlike the default, which comes back as
  // the bare 21.
  EXPECT_EQ(o[2].id, RM_ORDER + 23);
  EXPECT_EQ(reanimatechoice(C), -1) << "three choices: the menu is shown";
}

TEST_F(BuildMenus, EmpowermentCostsByLevelAndTakesTheGems) {
  struct {
    uint8_t level;
    int32_t cost;
  } cases[] = {{0, 50}, {1, 30}, {3, 60}};
  // The first level costs 50; a later one is cheaper at first and then climbs, 30 from level 1 and
  // 60 from level 3.
  for (const auto &k : cases) {
    com[C].paths[2] = k.level;
    // empower() withdraws the order he already has, as the next test shows, so each row must start
    // without the ORD_EMPOWER of the last one.
    com[C].host_order = ORD_DEFEND;
    kingdom[N].gems[2] = static_cast<int16_t>(k.cost + 4);
    EXPECT_EQ(empower(C, 2), 1) << int(k.level);
    EXPECT_EQ(kingdom[N].gems[2], 4);
    EXPECT_EQ(com[C].host_order, ORD_EMPOWER);
    EXPECT_EQ(com[C]._a1, 2);
  }
  char b[200];
  com[C].paths[4] = 0;
  empoweroption(C, 4, b, sizeof b);
  EXPECT_STREQ(b, "Astral to level 1 (50 astral pearls)");
}

// The old order is withdrawn before the gems are counted. So even a refused empowerment, with 29
// gems of 30, costs him the lab order and pays the lab's gold back.
TEST_F(BuildMenus, TooFewGemsLeaveTheOldOrderWithdrawn) {
  // From an empty treasury the refund can be read off directly as the lab's cost.
  kingdom[N].gold = 0;
  com[C].host_order = ORD_BUILDLAB;
  kingdom[N].gems[0] = 29;  // fire 1: 30 to raise
  EXPECT_EQ(empower(C, 0), 0);
  EXPECT_EQ(com[C].host_order, ORD_DEFEND);
  EXPECT_EQ(kingdom[N].gold, getlabcost(N)) << "and refunded";
  EXPECT_EQ(kingdom[N].gems[0], 29);
}

TEST(BuildMenusFatal, EmpoweringABadPathStops) {
  maketurngame();
  // The call ends the program, so it runs in a child process, which must exit with code 1 and
  // print the given text.
  EXPECT_EXIT(empower(FIXSCOUTA, 8), testing::ExitedWithCode(1), "vt10");
  EXPECT_EXIT(empower(-1, 0), testing::ExitedWithCode(1), "train: bad cnr");
}

}  // namespace

}  // namespace buildmenus_test_file
