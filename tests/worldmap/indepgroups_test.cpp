// The independents' group table: its content against the monster, item and
// site tables, the dice of its counts, and the recipes' special cases.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "foundation/random.h"
#include "game/armies.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "gamedata/indepgroups.h"
#include "gamedata/items.h"
#include "gamedata/monsters.h"
#include "gamedata/sites.h"
#include "tests/support/randdraws.h"
#include "tests/worldmap/drawscript.h"
#include "tests/worldmap/indepfixture.h"
#include "worldmap/indepgroups.h"

namespace indepgroups_test_file {

namespace {

enum { HERE = 4 };

testing::Message rowtag(int32_t r) { return testing::Message() << "step " << r << " of group " << indepsteps[r].grp; }

// Checks the number before using it as an index; 0 is refused too. A failed ASSERT leaves only
// this helper, so the caller goes on with its next check.
void expectmon(int32_t r, int32_t mnr, const char *name) {
  ASSERT_TRUE(mnr > 0 && mnr < MONROWS) << rowtag(r);
  ASSERT_NE(name, nullptr) << rowtag(r);
  EXPECT_STREQ(mondata[mnr].name, name) << rowtag(r) << " type " << mnr;
}

TEST(IndepContent, EveryStepNamesWhatTheTablesHold) {
  int32_t last = 0, rows = 0;
  std::set<int32_t> seen;
  int32_t drawsides = 0;
  for (int32_t r = 0; r < INDEPSTEPROWS && indepsteps[r].grp >= 0; r++, rows++) {
    const indepsteprow &st = indepsteps[r];
    SCOPED_TRACE(rowtag(r));
    ASSERT_GE(st.grp, 1);
    ASSERT_LE(st.grp, INDEPLASTGROUP);
    // The rows of a group stand together, groups in ascending order.
    if (st.grp != last) {
      // Strictly ascending numbers catch a group whose rows are split: in 5, 6, 5 the second 5
      // fails. The reset of drawsides below keeps a condition from resting on the draw of the
      // group before.
      ASSERT_GT(st.grp, last);
      seen.insert(st.grp);
      last = st.grp;
      drawsides = 0;
    }
    if (st.op == IS_DRAW) {
      EXPECT_GE(st.n, 1);
      drawsides = st.n;
    }
    // A positive below makes the step conditional on the latest draw falling in from..below-1.
    // After a draw of 4 sides, from 1 below 3 means results 1 and 2; below 5 could not be reached
    // and fails.
    if (st.below > 0) {
      ASSERT_GT(drawsides, 0) << "a condition without a draw before it";
      EXPECT_GE(st.from, 0);
      EXPECT_LT(st.from, st.below);
      EXPECT_LE(st.below, drawsides);
    }
    switch (st.op) {
      case IS_CMDR: expectmon(r, st.mon, st.monname); break;
      // A gang has a leader and troops, so after the leader it falls through to the troops'
      // checks.
      case IS_GANG: expectmon(r, st.lead, st.leadname); [[fallthrough]];
      case IS_GUARD:
      case IS_SQUAD:
      case IS_UNITS: {
        expectmon(r, st.mon, st.monname);
        // mrand above 1 means a span of neighbouring types: mon 191 with mrand 3 covers 191, 192
        // and 193, and all must carry the same name.
        for (int32_t k = 1; k < st.mrand; k++) expectmon(r, st.mon + k, st.monname);
        // The count must parse at every strength tried, also at 0 and 1, where terms such as (s-1)
        // fall to zero or below. Only ok is checked; the rolled value is random.
        for (int32_t s : {0, 1, 2, 3, 7, 15}) {
          int32_t ok = 0;
          rollcount(st.count, s, &ok);
          EXPECT_TRUE(ok) << "count " << (st.count ? st.count : "(none)");
        }
        break;
      }
      case IS_BOOST: EXPECT_GE(st.n, 1); break;
      case IS_ITEM:
        EXPECT_GT(mitemnr(st.text), 0) << st.text;
        EXPECT_GE(st.n, 1);
        EXPECT_LE(st.n, 100);
        break;
      // The null check comes first because strlen needs a text; staying below COMNAMELEN leaves
      // room for the closing zero.
      case IS_NAME: ASSERT_NE(st.text, nullptr); EXPECT_LT(strlen(st.text), (size_t)COMNAMELEN); break;
      case IS_PATH: {
        // Commander 0 serves as scratch space, emptied before each path text so that no step sees
        // the paths of an earlier one.
        com[0] = comrec{};
        EXPECT_EQ(setindeppaths(0, st.text), 1) << st.text;
        break;
      }
      case IS_SITE:
      case IS_SITEFOUND: EXPECT_GT(sitename2nr(st.text), 0) << st.text; break;
      case IS_ORDER:
      case IS_DRAW: break;
      default: ADD_FAILURE() << "unknown step " << (int)st.op;
    }
  }
  // The numbers lie in 1..INDEPLASTGROUP, so a set of that size has no gap.
  EXPECT_EQ((int32_t)seen.size(), INDEPLASTGROUP) << "every recipe and guardian set has steps";
  for (int32_t g = GUARD_SEA; g <= GUARD_GREAT; g++)
    EXPECT_EQ(indepsteps[firstgroupstep(g)].op, IS_DRAW) << "a guardian set draws its option first";
  EXPECT_GT(rows, 1000);
}

// A few named checks that the table says what the recipes say, beside the
// name comparison above: numbers that a slip of one would still name right.
TEST(IndepContent, NamedRowsByNumber) {
  struct want {
    int32_t g, op;
    const char *text;
  };
  const want rows[] = {
      {74, IS_ITEM, "Ring of Fire"}, {81, IS_SITEFOUND, "Mine of the Cyclops"}, {63, IS_SITE, "The Queen's Galley"},
      {102, IS_SITEFOUND, "The Holy Crypt of Anre"}, {93, IS_PATH, "N+1"}, {81, IS_PATH, "D5 S2 E2"},
  };
  for (const want &w : rows) {
    bool found = false;
    for (int32_t r = firstgroupstep(w.g); r >= 0 && indepsteps[r].grp == w.g; r++)
      if (indepsteps[r].op == w.op && !strcmp(indepsteps[r].text, w.text)) found = true;
    EXPECT_TRUE(found) << "G" << w.g << " " << w.text;
  }
}

// Counts: kDn open-ended, dn plain, exact values, each with its addend.
TEST(IndepCounts, DiceOfTheStrength) {
  struct cnt {
    const char *text;
    int32_t s;
    char die;  // 'D' open-ended, 'd' plain, 0 exact
    int32_t k, n, add;
  };
  // Division drops the remainder: "(s/3+1)D2" at 7 is 7 / 3 + 1 = 3 dice of 2 sides, and
  // "((s+1)/2)D6" at 4 is 5 / 2 = 2 dice of 6. For an exact count k is the whole value.
  const cnt table[] = {
      {"(s-1)D5", 1, 'D', 0, 5, 0},  {"(s-1)D5", 4, 'D', 3, 5, 0},   {"(s/2)D5", 1, 'D', 0, 5, 0},
      {"(s/2)D5", 7, 'D', 3, 5, 0},  {"(s/3+1)D2", 7, 'D', 3, 2, 0}, {"(s/5+1)D5", 9, 'D', 2, 5, 0},
      {"D(s/2)-1", 1, 'D', 1, 0, -1}, {"D(s/2)-1", 6, 'D', 1, 3, -1}, {"Ds", 4, 'D', 1, 4, 0},
      {"Ds-1", 5, 'D', 1, 5, -1},   {"Ds+2", 5, 'D', 1, 5, 2},     {"D(25s)", 2, 'D', 1, 50, 0},
      {"3Ds", 4, 'D', 3, 4, 0},      {"2D(s+2)+2", 3, 'D', 2, 5, 2}, {"((s+1)/2)D6", 4, 'D', 2, 6, 0},
      {"(2s)D6", 3, 'D', 6, 6, 0},   {"6D4+20", 0, 'D', 6, 4, 20},  {"12D3", 0, 'D', 12, 3, 0},
      {"ds", 6, 'd', 1, 6, 0},       {"ds", 0, 'd', 1, 0, 0},       {"2s", 3, 0, 6, 0, 0},
      {"s", 5, 0, 5, 0, 0},          {"10", 0, 0, 10, 0, 0},        {"sD4", 0, 'D', 0, 4, 0},
  };
  for (const cnt &c : table) {
    SCOPED_TRACE(testing::Message() << c.text << " s=" << c.s);
    seedrandom(777);
    randstate before = nowrand();
    int32_t ok = 0;
    int32_t got = rollcount(c.text, c.s, &ok);
    ASSERT_TRUE(ok);
    // Must be read before the rewind below, since it counts from the saved state to the present
    // one.
    int32_t used = drawssince(before);
    // Rewinds the generator and rolls the same dice through ndrn and dn. Equal value and equal
    // number of draws mean that a count moves the stream just as a direct roll would.
    randpos = before.pos, randshift = before.shift, randmix = before.mix;
    int32_t want = c.add;
    if (c.die == 'D') want += ndrn(c.n, c.k);
    // A plain die without sides is not rolled: "ds" at s = 0 must give 0 without a draw.
    if (c.die == 'd' && c.n >= 1) want += dn(c.n);
    if (c.die == 0) want = c.k;
    EXPECT_EQ(got, want);
    EXPECT_EQ(used, drawssince(before)) << "the same draws as the dice themselves";
  }
}

TEST(IndepCounts, BadTextsDrawNothing) {
  // The faults are a missing part, an open or stray bracket, a division by zero or something left
  // over at the end. None may cost a draw, even where a valid part such as "sD4" comes first.
  for (const char *t : {"", "D", "x", "(s", "s)", "D(s/0)", "2D", "sD4+", "3s4", "D4 ", "D4+s"}) {
    seedrandom(5);
    randstate before = nowrand();
    int32_t ok = 1;
    EXPECT_EQ(rollcount(t, 3, &ok), 0) << t;
    EXPECT_FALSE(ok) << t;
    EXPECT_EQ(drawssince(before), 0) << t;
  }
  int32_t ok = 1;
  rollcount(nullptr, 3, &ok);
  EXPECT_FALSE(ok);
}

TEST(IndepPaths, SetAndRaise) {
  com[0] = comrec{};
  com[0].paths[6] = 2;  // nature from the type
  com[0].paths[0] = 1;
  // The letters D, S and E stand for paths 5, 4 and 3, which start at 0 here; N+1 further down
  // adds to the 2 already in paths[6] and gives 3.
  EXPECT_EQ(setindeppaths(0, "D5 S2 E2"), 1);
  EXPECT_EQ(com[0].paths[5], 5);
  EXPECT_EQ(com[0].paths[4], 2);
  EXPECT_EQ(com[0].paths[3], 2);
  EXPECT_EQ(com[0].paths[0], 1) << "paths not named stay";
  EXPECT_EQ(setindeppaths(0, "N+1"), 1);
  EXPECT_EQ(com[0].paths[6], 3);
  // Some of these start with a valid part; comparing the whole record demands that a refused text
  // changes nothing at all.
  for (const char *bad : {"X3", "D", "D5,S2", "D5  S2", "N+"}) {
    comrec before = com[0];
    EXPECT_EQ(setindeppaths(0, bad), 0) << bad;
    EXPECT_EQ(memcmp(&before, &com[0], sizeof before), 0) << bad;
  }
}

// The tests here run group recipes directly, without the chooser, so a script's first draw is the
// recipe's own first draw. Table rows call indepgame again to begin without armies.
class IndepGroups : public testing::Test {
 protected:
  void SetUp() override {
    indepgame(8, 1);
    seedrandom(31337);
  }
};

// At s = 1 the (s-1)D5, (s/2)D5 and D(s/2)-1 counts are empty: the priest
// and most leaders of the priest-led armies stand without squads.
TEST_F(IndepGroups, PriestArmiesAtStrengthOne) {
  struct want {
    int32_t g;
    std::vector<int32_t> squads;  // squads per commander, the priest first
  };
  const want table[] = {
      {11, {0, 0, 0, 0}}, {12, {0, 1, 0, 1}}, {13, {0, 0, 0, 0}}, {14, {0, 0, 0, 0}}, {15, {0, 0, 0, 0}},
      {16, {0, 0, 0, 0}}, {17, {0, 0, 0}},    {18, {1, 0, 0, 1}}, {19, {0, 0, 0, 0}}, {20, {0, 0, 0, 0}},
      {21, {0, 0, 0, 0}}, {22, {0, 0, 0, 0}}, {23, {0, 0, 0}},    {24, {0, 0, 0, 0}}, {25, {0, 0, 0, 0}},
      {26, {0, 0, 0, 0}}, {27, {0, 0, 0, 0}}, {28, {0, 0, 0, 0}}, {29, {0, 0, 0}},    {30, {0, 0, 0, 0}},
      {31, {0, 0, 0}},
  };
  for (const want &w : table) {
    SCOPED_TRACE(testing::Message() << "G" << w.g);
    indepgame(8, 1);
    // Group 18 gets no script, yet its first commander is checked for the priest's type as well,
    // so he must come without a scripted chance.
    if (w.g != 18) {
      ASSERT_TRUE(scriptdraws({{100, 0, 24}}));  // the priest comes
    }
    rungroup(w.g, HERE, 1);
    std::vector<int32_t> c = comsin(HERE);
    ASSERT_EQ(c.size(), w.squads.size());
    EXPECT_EQ(unit[com[c[0]].unr].mnr, 240);
    for (size_t i = 0; i < c.size(); i++) EXPECT_EQ(squadsof(c[i]), w.squads[i]) << "commander " << i;
  }
  // Without the priest only the leaders stand.
  indepgame(8, 1);
  // The other side of the priest's chance: 0..24 brings him, 25..99 does not.
  ASSERT_TRUE(scriptdraws({{100, 25, 99}}));
  rungroup(11, HERE, 1);
  EXPECT_EQ(comtypes(HERE), (std::vector<int32_t>{34, 34, 34}));
  EXPECT_EQ(troopsin(HERE), 0);
}

// The guardian sets at s = 0: the fixed steps only.
TEST_F(IndepGroups, GuardianSetsAtStrengthZero) {
  struct want {
    int32_t set, option;
    std::vector<int32_t> types;
    std::vector<int32_t> squads;
    int32_t troops;  // -1: some, but no fixed number
  };
  const want table[] = {
      {GUARD_SEA, 0, {103, 103}, {0, 0}, 0},
      {GUARD_SEA, 1, {96, 96, 96, 96}, {1, 0, 0, 0}, 1},
      {GUARD_SEA, 2, {1417, 1417, 1417}, {0, 0, 0}, 0},
      {GUARD_MAGE, 0, {312, 312, 302, 302}, {0, 0, 0, 0}, 0},
      {GUARD_MAGE, 3, {343, 344}, {0, 0}, 0},
      {GUARD_EVIL, 3, {178, 190}, {0, 0}, 0},
      {GUARD_WILD, 1, {363, 363, 364, 488}, {0, 0, 0, 0}, 0},
      {GUARD_WILD, 5, {2221, 2220}, {1, 0}, 1},
      {GUARD_WILD, 6, {1329, 1330}, {1, 0}, 2},  // Ds+2 is 2 at s = 0
      {GUARD_GREAT, 0, {606, 931}, {4, 1}, -1},
      {GUARD_GREAT, 1, {602}, {3}, -1},
      {GUARD_GREAT, 2, {2446}, {3}, -1},
      {GUARD_GREAT, 3, {1372}, {4}, -1},
  };
  // The number of options per set, indexed by set - GUARD_SEA, so the order must follow the set
  // numbers: GUARD_WILD, the fourth, draws among 8. A wrong number would script a draw that the
  // set does not make.
  const int32_t options[] = {3, 4, 5, 8, 4};
  for (const want &w : table) {
    SCOPED_TRACE(testing::Message() << "set " << w.set << " option " << w.option);
    indepgame(8, 1);
    ASSERT_TRUE(scriptdraws({{options[w.set - GUARD_SEA], w.option, w.option}}));
    rungroup(w.set, HERE, 0);
    std::vector<int32_t> c = comsin(HERE);
    EXPECT_EQ(comtypes(HERE), w.types);
    ASSERT_EQ(c.size(), w.squads.size());
    for (size_t i = 0; i < c.size(); i++) EXPECT_EQ(squadsof(c[i]), w.squads[i]) << "commander " << i;
    if (w.troops >= 0) { EXPECT_EQ(troopsin(HERE), w.troops); }
    if (w.troops < 0) { EXPECT_GT(troopsin(HERE), 0); }
  }
  // Paths are fixed steps too.
  indepgame(8, 1);
  ASSERT_TRUE(scriptdraws({{4, 0, 0}}));
  popvpmage(HERE, 0);
  EXPECT_EQ(com[comsin(HERE)[0]].paths[0], 4);
  // The first call has used draws, so the state is sought again; the second set goes to the next
  // province to keep the two commander lists apart.
  ASSERT_TRUE(scriptdraws({{4, 1, 1}}));
  popvpgreat(HERE + 1, 0);
  EXPECT_EQ(com[comsin(HERE + 1)[0]].paths[1], 7);
  EXPECT_EQ(com[comsin(HERE + 1)[0]].paths[3], 4);
}

// A step after a gang step acts on the gang's new leader.
TEST_F(IndepGroups, ItemsGoToTheLastLeader) {
  rungroup(74, HERE, 3);
  std::vector<int32_t> c = comsin(HERE);
  ASSERT_EQ(comtypes(HERE), (std::vector<int32_t>{99, 240, 119, 35}));
  EXPECT_STREQ(com[c[0]].name, "Lucidor");
  EXPECT_TRUE(hasitem(c[0], "Fire Brand"));
  EXPECT_FALSE(hasitem(c[0], "Ring of Fire"));
  EXPECT_TRUE(hasitem(c[3], "Ring of Fire"));
  EXPECT_EQ(squadsof(c[2]), 2) << "the Salamander joins the Warlord";
}

// No commander gets a fifth squad from the helpers.
TEST_F(IndepGroups, FifthSquadsAreNotMade) {
  struct want {
    int32_t g, option;  // option -1: no draw
    int32_t cmdr;       // which commander, in order
    int32_t squads, missing;  // his squads, a type nobody got
  };
  // Each row names a commander whose recipe asks for more than four squads at strength 5, and the
  // type that only a refused squad would have had.
  const want table[] = {{90, -1, 1, 4, 522}, {100, -1, 0, 4, 768}, {GUARD_GREAT, 3, 0, 4, 2131}};
  for (const want &w : table) {
    SCOPED_TRACE(testing::Message() << "group " << w.g);
    indepgame(8, 1);
    if (w.option >= 0) { ASSERT_TRUE(scriptdraws({{4, w.option, w.option}})); }
    rungroup(w.g, HERE, 5);
    std::vector<int32_t> c = comsin(HERE);
    ASSERT_GT((int32_t)c.size(), w.cmdr);
    EXPECT_EQ(squadsof(c[w.cmdr]), w.squads);
    // Looks through all units, not only those in the province, so members of a refused squad may
    // not be left anywhere.
    for (int32_t u = 0; u <= highestunit; u++) {
      EXPECT_NE(unit[u].mnr, w.missing);
      if (w.g == GUARD_GREAT) {
        EXPECT_NE(unit[u].mnr, 1381);
      }
    }
  }
}

// Options 0 and 1 of G51 draw each of their three Longdead types apart.
TEST_F(IndepGroups, LongdeadTypesMix) {
  std::set<int32_t> alltypes;
  int32_t mixed = 0;
  // Twelve rounds start from different matches of the script, k * 97 apart, each with option 0 or
  // 1.
  for (int32_t k = 0; k < 12; k++) {
    indepgame(8, 1);
    ASSERT_TRUE(scriptdraws({{8, 0, 1}}, k * 97));
    rungroup(51, HERE, 4);
    std::vector<int32_t> c = comsin(HERE);
    ASSERT_EQ(comtypes(HERE), (std::vector<int32_t>{190, 198}));
    std::vector<int32_t> t = squadtypes(com[c[0]].snr[0]);
    std::set<int32_t> here(t.begin(), t.end());
    for (int32_t m : here) {
      EXPECT_GE(m, 191);
      EXPECT_LE(m, 196);
      alltypes.insert(m);
    }
    mixed += here.size() >= 2;
  }
  // The limits leave room for chance: a squad of mixed draws may still come out all of one type,
  // so 6 mixed squads of 12 and 5 of the 6 types suffice.
  EXPECT_GE(mixed, 6) << "most squads hold more than one type";
  EXPECT_GE(alltypes.size(), 5u);
}

// A group's site takes a free slot only; the eighth site stays.
TEST_F(IndepGroups, SitesNeedAFreeSlot) {
  struct want {
    int32_t g, filled;
    int32_t slot, known;  // where the site lands (-1 nowhere) and its found mark
  };
  // Group 81 marks its site as found and 84 does not. With 7 slots filled the last, index 7, is
  // taken; with 8 there is no place and the site is dropped.
  const want table[] = {{81, 0, 0, 1}, {81, 7, 7, 1}, {81, 8, -1, 0}, {84, 3, 3, 0}, {84, 8, -1, 0}};
  for (const want &w : table) {
    SCOPED_TRACE(testing::Message() << "G" << w.g << " with " << w.filled << " sites");
    indepgame(8, 1);
    for (int32_t k = 0; k < w.filled; k++) land[HERE].sites[k] = (int16_t)(20 + k), land[HERE].siteknown[k] = 0;
    // Copied before the group runs, so each slot except the new site's can be compared with its
    // old content.
    landrec before = land[HERE];
    rungroup(w.g, HERE, 2);
    int32_t site = w.g == 81 ? sitename2nr("Mine of the Cyclops") : sitename2nr("Surakid's Tower");
    for (int32_t k = 0; k < LANDSITES; k++) {
      if (k == w.slot) {
        EXPECT_EQ(land[HERE].sites[k], site);
        EXPECT_EQ(land[HERE].siteknown[k], w.known);
      } else {
        EXPECT_EQ(land[HERE].sites[k], before.sites[k]) << "slot " << k;
        EXPECT_EQ(land[HERE].siteknown[k], before.siteknown[k]) << "slot " << k;
      }
    }
    EXPECT_EQ(comsin(HERE).size(), w.g == 81 ? 2u : 3u) << "the group is made all the same";
  }
}

// Named independents: name, items and paths on the right commander.
TEST_F(IndepGroups, NamedIndependents) {
  rungroup(81, HERE, 3);
  std::vector<int32_t> c = comsin(HERE);
  ASSERT_EQ(c.size(), 2u);
  EXPECT_STREQ(com[c[0]].name, "Polyperchon");
  EXPECT_STREQ(com[c[1]].name, "Polyphemos");
  EXPECT_TRUE(hasitem(c[0], "Hammer of the Cyclops"));
  EXPECT_TRUE(hasitem(c[1], "Halberd of Might"));
  EXPECT_EQ(com[c[0]].paths[5], 5);
  EXPECT_EQ(com[c[0]].cord, 5) << "he casts spells";
  EXPECT_EQ(squadsof(c[1]), 2);
  EXPECT_EQ(squadsof(c[0]), 0);
}

TEST_F(IndepGroups, BadArgumentsStop) {
  // Provinces run from 1 to MAXLNR and groups from 1 to INDEPLASTGROUP; both ends are tried one
  // step outside.
  EXPECT_EXIT(rungroup(1, 0, 3), testing::ExitedWithCode(1), "rungroup: bad lnr");
  EXPECT_EXIT(rungroup(1, MAXLNR + 1, 3), testing::ExitedWithCode(1), "rungroup: bad lnr");
  EXPECT_EXIT(rungroup(0, HERE, 3), testing::ExitedWithCode(1), "rungroup: bad group");
  EXPECT_EXIT(rungroup(INDEPLASTGROUP + 1, HERE, 3), testing::ExitedWithCode(1), "rungroup: bad group");
}

}  // namespace

}  // namespace indepgroups_test_file
