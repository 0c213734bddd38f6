// Recruitment lists by fort, temple, laboratory, sea, capital, sites and
// terrain; army numbers, temples, capitals; placing and revealing sites.
#include <gtest/gtest.h>
#include <cstring>
#include <set>
#include "foundation/random.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_recruit.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "gamedata/population.h"
#include "gamedata/sites.h"
#include "tests/game/rulesfixture.h"
#include "tests/game/unitfixture.h"

namespace recruit_test_file {

namespace {

// Checks which types createslist offers in a province, and the helpers around recruitment,
// temples, capitals, army numbers and sites. SetUp builds a nation whose list has one type for
// each rule, plus four provinces it holds, the fourth being sea. createslist writes to the global
// slist, and listed() turns that into a set, so most tests compare contents and not order. Nation
// data is overwritten in place, so TearDown has to put the recruit list back.
enum {
  N = 7,  // the nation holding the provinces
  UNIT = 6901, HOLYUNIT, LEADER, MAGE, PRIEST, MAGEPRIEST, DRONE, NAMEDDRONE, FOREIGNUNIT,
  FOREIGNCOM, FISH, SEAUNIT, SEACOM, POPUNIT, POPCOM, SITEUNIT, HOMEUNIT, HOMECOM, FORESTUNIT,
  FORESTUNIT2, COASTUNIT, LANDUNIT,
  PT = 99,  // population type
  SITE = 1990, HOMESITE, THRONE,
};

// A bit in flags3. Types that carry it are mostly withheld from the list for computer players,
// unless they also have ability 213.
constexpr uint32_t NOLEADER = 0x1000000;

class Recruit : public testing::Test {
 protected:
  void SetUp() override {
    emptygame(4);
    // Runs over consecutive enumerators, so a new type must be added between UNIT and LANDUNIT to
    // be created here.
    for (int32_t m = UNIT; m <= LANDUNIT; m++) maketype(m, "Recruit", 10);
    mondata[HOLYUNIT].flags = MF_HOLY;
    mondata[PRIEST].flags = MF_HOLY;
    mondata[MAGEPRIEST].flags = MF_HOLY;
    mondata[DRONE].flags3 = NOLEADER;
    mondata[NAMEDDRONE].flags3 = NOLEADER;
    addtypefx(NAMEDDRONE, 213, 1);
    mondata[FISH].flags = MF_AQUATIC;
    mondata[SEAUNIT].flags = MF_AMPHIBIAN;
    mondata[SEACOM].flags = MF_AQUATIC;
    int32_t e = 0;
    while (spellab[e].mnr >= 0) e++;
    // Appended over the old end mark. Each entry gives a type, a path and a level, and the new end
    // mark below keeps a scan from running on.
    spellab[e] = {(int16_t)MAGE, 0, 1};
    spellab[e + 1] = {(int16_t)MAGEPRIEST, 3, 2};
    spellab[e + 2] = {(int16_t)MAGEPRIEST, 8, 1};
    spellab[e + 3] = {(int16_t)PRIEST, 8, 2};  // holy levels are no magic
    spellab[e + 4].mnr = -1;
    memcpy(saved, nationdata[N].recruit, sizeof saved);
    // Negative numbers divide the list: units come first, -2 starts the commanders, -3 the foreign
    // units, -4 the foreign commanders, and -1 ends it.
    const int32_t list[] = {UNIT, HOLYUNIT, FISH, -2, LEADER, MAGE, PRIEST, MAGEPRIEST, DRONE,
                            NAMEDDRONE, -3, FOREIGNUNIT, -4, FOREIGNCOM, -1};
    memcpy(nationdata[N].recruit, list, sizeof list);
    makenation(N, {{189, SEAUNIT}, {186, SEACOM}, {160, COASTUNIT}, {165, LANDUNIT},
                   {294, FORESTUNIT}, {294, FORESTUNIT2}});
    const int32_t pop[] = {POPUNIT, -2, POPCOM, -1};
    memcpy(poptypedata[PT].mon, pop, sizeof pop);
    kingdom[N].controller = CTRL_HUMAN;
    for (int32_t p = 1; p <= 4; p++) hold(p, 1);
    setterrain(4, TER_SEA);
    // Joins province 3 to the sea province 4, which makes 3 the coastal one.
    link(3, 4);
    seedrandom(3);
  }
  void TearDown() override { memcpy(nationdata[N].recruit, saved, sizeof saved); }
  // Land and fort get the same owner here. Some tests later change the fort's owner alone, since
  // the recruiting and temple rules look at that field.
  static void hold(int32_t p, int32_t fort) {
    land[p].owner = land[p].fortowner = N;
    land[p].fort = (uint8_t)fort;
    land[p].poptype = PT;
  }
  static std::set<int32_t> listed(int32_t p, int32_t mode) {
    createslist(p, mode);
    std::set<int32_t> s;
    for (int32_t i = 0; i <= slist.last; i++) s.insert(slist.mon[i]);
    // slist.last is the index of the last entry, -1 when the list is empty. A type listed twice
    // would make the set smaller than last + 1.
    EXPECT_EQ((int32_t)s.size(), slist.last + 1) << "each type once";
    return s;
  }
  int32_t saved[NATIONRECRUIT];
};

using types = std::set<int32_t>;

TEST_F(Recruit, UnitsByTempleAndFort) {
  EXPECT_EQ(listed(1, SL_UNITS), (types{UNIT, LANDUNIT, POPUNIT}));
  // What lacks a temple moves to this second list and returns to the normal one when the temple is
  // built.
  EXPECT_EQ(listed(1, SL_UNITSTEMPLE), (types{HOLYUNIT}));
  land[1].temple = 1;
  EXPECT_EQ(listed(1, SL_UNITS), (types{UNIT, HOLYUNIT, LANDUNIT, POPUNIT}));
  EXPECT_EQ(listed(1, SL_UNITSTEMPLE), (types{}));
  // Without a fort the nation's own units and the fort's LANDUNIT drop out; the local population's
  // unit stays.
  land[1].fort = 0;
  EXPECT_EQ(listed(1, SL_UNITS), (types{FOREIGNUNIT, POPUNIT})) << "no fort: foreign units";
  EXPECT_EQ(listed(1, SL_COMS), (types{FOREIGNCOM, POPCOM}));
}

TEST_F(Recruit, CommandersByLaboratoryAndTemple) {
  // The two sets divide the same commanders between them. MAGEPRIEST needs both buildings, while
  // PRIEST needs just the temple, as his holy level does not make him a mage.
  struct {
    uint8_t lab, temple;
    types have, missing;
  } cases[] = {
      {0, 0, {LEADER, DRONE, NAMEDDRONE, POPCOM}, {MAGE, PRIEST, MAGEPRIEST}},
      {1, 0, {LEADER, MAGE, DRONE, NAMEDDRONE, POPCOM}, {PRIEST, MAGEPRIEST}},
      {0, 1, {LEADER, PRIEST, DRONE, NAMEDDRONE, POPCOM}, {MAGE, MAGEPRIEST}},
      {1, 1, {LEADER, MAGE, PRIEST, MAGEPRIEST, DRONE, NAMEDDRONE, POPCOM}, {}},
  };
  for (auto &c : cases) {
    land[1].lab = c.lab;
    land[1].temple = c.temple;
    EXPECT_EQ(listed(1, SL_COMS), c.have) << (int)c.lab << (int)c.temple;
    EXPECT_EQ(listed(1, SL_COMSMISSING), c.missing) << (int)c.lab << (int)c.temple;
  }
}

TEST_F(Recruit, ComputerPlayersGetFewLeaderlessTypes) {
  int32_t offered = 0, refused = 0;
  for (uint32_t seed = 1; seed < 60; seed++) {
    seedrandom(seed);
    // Looks at the coming draw without using it up, so createslist makes its decision on the same
    // number: 95 to 99 lets the leaderless type through.
    int32_t draw = peekrandom(100);
    types got = listed(1, SL_COMSAI);
    EXPECT_EQ(got.count(DRONE), draw >= 95 ? 1u : 0u) << seed;
    EXPECT_EQ(got.count(NAMEDDRONE), 1u);
    (draw >= 95 ? offered : refused)++;
  }
  // Makes sure that the seeds led to both outcomes; otherwise the loop could pass having seen one
  // side only.
  EXPECT_GT(offered, 0);
  EXPECT_GT(refused, 0);
}

TEST_F(Recruit, SeaForts) {
  EXPECT_EQ(listed(4, SL_UNITS), (types{SEAUNIT})) << "a land nation's fort at sea";
  EXPECT_EQ(listed(4, SL_COMS), (types{SEACOM}));
  // Replaces the earlier features, and 293 marks a water nation. It now gets its aquatic unit at
  // sea and loses the plain UNIT on land.
  makenation(N, {{293, 1}, {189, SEAUNIT}, {165, LANDUNIT}});
  EXPECT_EQ(listed(4, SL_UNITS), (types{FISH, SEAUNIT})) << "a water nation at home";
  EXPECT_EQ(listed(1, SL_UNITS), (types{LANDUNIT, POPUNIT})) << "a water nation on land";
}

TEST_F(Recruit, CoastFortsAndTerrain) {
  EXPECT_EQ(listed(3, SL_UNITS), (types{UNIT, COASTUNIT, LANDUNIT, POPUNIT}));
  setterrain(2, TER_FOREST);
  land[2].fort = 0;
  // Both entries of feature 294 count, so a feature may stand more than once with different types.
  EXPECT_EQ(listed(2, SL_UNITS), (types{FOREIGNUNIT, POPUNIT, FORESTUNIT, FORESTUNIT2}));
}

TEST_F(Recruit, CapitalAndSites) {
  makesite(SITE, {{11, SITEUNIT}, {29, HOMEUNIT}, {30, HOMECOM}});
  land[1].sites[0] = SITE;
  EXPECT_EQ(listed(1, SL_UNITS).count(SITEUNIT), 0u) << "not found yet";
  land[1].siteknown[0] = 1;
  EXPECT_EQ(listed(1, SL_UNITS), (types{UNIT, LANDUNIT, POPUNIT, SITEUNIT}));
  // The capital opens site abilities 29 and 30, and the population's unit and commander disappear
  // from the lists.
  kingdom[N].capital = 1;
  EXPECT_EQ(listed(1, SL_UNITS), (types{UNIT, LANDUNIT, SITEUNIT, HOMEUNIT}));
  EXPECT_EQ(listed(1, SL_COMS), (types{LEADER, DRONE, NAMEDDRONE, HOMECOM}));
}

TEST_F(Recruit, ThroneOffersItsUnitOnceClaimed) {
  makesite(THRONE, {{276, 0}, {11, SITEUNIT}});
  land[1].sites[0] = THRONE;
  land[1].siteknown[0] = 1;
  EXPECT_EQ(listed(1, SL_UNITS).count(SITEUNIT), 0u);
  // Ability 276 marks the throne. A found throne still offers nothing until this value is set.
  land[1].sitevalue = 1;
  EXPECT_EQ(listed(1, SL_UNITS).count(SITEUNIT), 1u);
}

TEST_F(Recruit, TheListHoldsFifty) {
  int32_t list[NATIONRECRUIT];
  for (int32_t i = 0; i < NATIONRECRUIT; i++) list[i] = 6000 + i;
  // Fills the whole array with no end mark, so reading has to stop at its size.
  memcpy(nationdata[N].recruit, list, sizeof list);
  int32_t pop[POPLIST];
  for (int32_t i = 0; i < POPLIST; i++) pop[i] = 6100 + i;
  memcpy(poptypedata[PT].mon, pop, sizeof pop);
  for (int32_t m = 6000; m < 6142; m++) maketype(m, "Many", 1);
  createslist(1, SL_UNITS);
  EXPECT_EQ(slist.last, SLISTLEN - 1);
  EXPECT_EQ(slistidx(6000), 0);
  EXPECT_EQ(slistidx(LANDUNIT), 42) << "after the 42 entries of the nation's list";
  // 42 nation entries and LANDUNIT take indexes 0 to 42, which leaves 43 to 49 for seven
  // population types, 6100 to 6106. The eighth no longer fits and is dropped.
  EXPECT_EQ(slistidx(6100 + 6), 49);
  EXPECT_EQ(slistidx(6100 + 7), -1);
}

TEST_F(Recruit, BadProvinceOrHolder) {
  // The game was set up with four provinces, so 5 is the first number out of range.
  EXPECT_EXIT(createslist(5, SL_UNITS), testing::ExitedWithCode(1), "csl: bad lnr 5");
  EXPECT_EXIT(createslist(-1, SL_UNITS), testing::ExitedWithCode(1), "csl: bad lnr -1");
  land[2].fortowner = -1;
  EXPECT_EXIT(createslist(2, SL_UNITS), testing::ExitedWithCode(1), "csl: bad player");
  EXPECT_EXIT(slau(-1, UNIT, 0), testing::ExitedWithCode(1), "slau: bad lnr");
  EXPECT_EXIT(slac(-1, UNIT, 10), testing::ExitedWithCode(1), "slac: bad lnr");
}

TEST_F(Recruit, NationCanRecruit) {
  EXPECT_EQ(natcanrecruit(FOREIGNCOM, N), 1) << "any section";
  EXPECT_EQ(natcanrecruit(HOMEUNIT, N), 0);
  makesite(HOMESITE, {{30, HOMEUNIT}});
  // Feature 52 names a start site; the search then goes on through that site's own abilities.
  makenation(N, {{52, HOMESITE}});
  EXPECT_EQ(natcanrecruit(HOMEUNIT, N), 1) << "at a start site";
  EXPECT_EQ(natcanrecruit(-1, N), 0);
  EXPECT_EQ(natcanrecruit(UNIT, -1), 0);
  EXPECT_EQ(retzero2(UNIT), 0);
}

TEST_F(Recruit, TemplesAndCapitals) {
  kingdom[8].controller = CTRL_HUMAN;
  land[1].temple = land[2].temple = 1;
  land[2].fortowner = 8;
  land[3].temple = 1;
  land[3].fortowner = 9;
  // Despite its name, this counts provinces with a temple whose fort belongs to the nation. N owns
  // all four lands, but province 4 has no temple, and the forts of 2 and 3 are held by others.
  EXPECT_EQ(countlands(N), 1);
  EXPECT_EQ(countalliedtemples(N), 1);
  kingdom[8].teamleader = N;
  EXPECT_EQ(countalliedtemples(N), 2);
  kingdom[9].capital = 3;
  kingdom[12].capital = 3;
  // Two kingdoms claim the province, and the lower number is returned.
  EXPECT_EQ(homekingdom(3), 9);
  EXPECT_EQ(homekingdom(2), -1);
  EXPECT_EQ(homekingdom(0), -1);
  kingdom[2].capital = 2;
  EXPECT_EQ(homekingdom(2), -1) << "special sides have no capital";
}

TEST_F(Recruit, FreeArmyNumbers) {
  int32_t c = placecom(LEADER, N, 1);
  int32_t other = placecom(LEADER, 8, 1);
  seedrandom(11);
  int32_t first = 1 + random(30000);
  com[c].follow = (int16_t)first;
  // This is the second draw after the seed, the very number expected below. It belongs to kingdom
  // 8, so it does not block N from getting it.
  com[other].follow = 1 + (int16_t)random(30000);
  EXPECT_EQ(armynrused(N, first), 1);
  EXPECT_EQ(armynrused(8, first), 0);
  seedrandom(11);
  int32_t second = 1 + random(30000);
  second = 1 + random(30000);
  // Starts the same sequence again, so getfreearmynr first meets the number already in use and has
  // to draw once more.
  seedrandom(11);
  EXPECT_EQ(getfreearmynr(N), second) << "the used number is drawn again";
}

TEST_F(Recruit, PlacingAndRevealingSites) {
  makesite(SITE, {});
  sitedata[SITE].level = 0;
  makesite(SITE + 1, {});
  sitedata[SITE + 1].level = 2;
  // The result is the slot used. A site of level 0 is known at once, while one of level 2 waits to
  // be revealed.
  EXPECT_EQ(addfeatnr(1, SITE), 0);
  EXPECT_EQ(land[1].siteknown[0], 1) << "no search needed";
  EXPECT_EQ(addfeatnr(1, SITE + 1), 1);
  EXPECT_EQ(land[1].siteknown[1], 0);
  EXPECT_EQ(addfeatnr(1, SITE + 1), 2);
  EXPECT_EQ(addfeatnr(1, 0), -1);
  // One call reveals one copy, the first still hidden. With copies in slots 1 and 2, a third call
  // finds nothing and returns 0.
  EXPECT_EQ(revealsite(1, SITE + 1), 1);
  EXPECT_EQ(land[1].siteknown[1], 1);
  EXPECT_EQ(revealsite(1, SITE + 1), 1) << "the second copy";
  EXPECT_EQ(land[1].siteknown[2], 1);
  EXPECT_EQ(revealsite(1, SITE + 1), 0);
  EXPECT_EQ(revealsite(1, SITE), 0) << "already found";
  EXPECT_EQ(revealsite(1, 0), 0);
  for (int32_t s = 3; s < 8; s++) EXPECT_EQ(addfeatnr(1, SITE), s);
  EXPECT_EQ(addfeatnr(1, SITE + 1), 7) << "a full province replaces its eighth site";
  EXPECT_EQ(land[1].sites[7], SITE + 1);
  // The site replaced here was already known, so the 0 shows that the mark is reset along with the
  // site number.
  EXPECT_EQ(land[1].siteknown[7], 0);
  EXPECT_EQ(addfeatname(2, "No Such Site Anywhere"), -1);
  EXPECT_EXIT(addfeatnr(1505, SITE), testing::ExitedWithCode(1), "addfeatnr: bad lnr");
  EXPECT_EXIT(addfeatnr(-1, SITE), testing::ExitedWithCode(1), "addfeatnr: bad lnr");
  EXPECT_EXIT(addfeatnr(1, 2000), testing::ExitedWithCode(1), "addfeatnr: bad featnr");
  EXPECT_EXIT(revealsite(1505, SITE), testing::ExitedWithCode(1), "revealsite: bad lnr");
  EXPECT_EXIT(revealsite(1, 2000), testing::ExitedWithCode(1), "revealsite: bad featnr");
}

}  // namespace

}  // namespace recruit_test_file
