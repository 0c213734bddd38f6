/*
 * Checks how a province raises its own defenders, from the table of troop types to the units
 * standing in the province. A test first calls defended() to set up the land and the nation's
 * attributes, then either reads the table through pdunits() or lets autodef() create the units.
 * What was created is counted back from the province's unit list by type, or by squad where order
 * matters. The sea beast test also replays the random draws by hand, so it depends on seeding
 * right before the call.
 */
#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "battle/battlestate.h"
#include "battle/provdefence.h"
#include "battle/tempunits.h"
#include "foundation/random.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_ench.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_links.h"
#include "gamedata/monsters.h"
#include "tests/battle/battlefixture.h"

namespace {

using counts = std::map<int32_t, int32_t>;  // monster type -> units

// Commanders and soldiers are kept apart. A type that was not raised has no entry, so comparing
// the whole maps also catches unexpected types.
struct raised {
  counts coms, soldiers;
};

// The battle province owned by the defender, with its defence and no units.
void defended(uint32_t terrain, int32_t fort, int32_t defence, int16_t population, fxlist feats) {
  battlegame();
  landrec &l = land[BLAND];
  l.owner = l.fortowner = DEF;
  l.fort = (uint8_t)fort;
  l.defence = (uint8_t)defence;
  l.population = population;
  setterrain(BLAND, terrain);
  makenation(DEF, feats);
  // These flags decide who may serve: the undead stay when the people are gone, and the aquatic
  // and amphibian types can serve at sea.
  mondata[T_GHOST].flags |= MF_UNDEAD;
  mondata[T_SPRITE].flags |= MF_AQUATIC;
  mondata[T_IMP].flags |= MF_AMPHIBIAN;
}

raised inprovince() {
  raised r;
  // The province list may hold units of other owners, so the owner is tested. A unit with a
  // commander number goes to coms, the rest to soldiers.
  for (int32_t u = firstlandunit(BLAND); u >= 0; u = nextlandunit(BLAND, u))
    if (unit[u].owner == DEF) (u2c(u) >= 0 ? r.coms : r.soldiers)[unit[u].mnr]++;
  return r;
}

}  // namespace

TEST(ProvDefence, RaisesTheTroopsOfTheTable) {
  // The expected counts follow from units per ten points of defence. At the default 20, defence 10
  // gives 20 units and 25 gives 50. The second group fits the points above 19: with defence 25
  // that is 6 * 20 / 10 = 12 men, and with 30 at a rate of 10 it is 11 ghosts. Population 1 counts
  // as people gone, while 2 still keeps the men.
  struct {
    const char *why;
    uint32_t terrain;
    int32_t fort, defence;
    int16_t population;
    fxlist feats;
    counts coms, soldiers;
  } cases[] = {
      {"fort, no defence attributes, 10", 0, 1, 10, 100, {}, {{34, 1}}, {{30, 20}}},
      {"fort, no defence attributes, 25: no second group", 0, 1, 25, 100, {}, {{34, 1}}, {{30, 50}}},
      {"defence 0, not even sea beasts", TER_SEA, 0, 0, 100, {}, {}, {}},
      {"no fort: only the nation's commander", 0, 0, 10, 100, {{74, T_GIANT}, {76, T_MAN}}, {{T_GIANT, 1}}, {}},
      {"no fort, 25: the second group joins", 0, 0, 25, 100, {{74, T_GIANT}, {76, T_MAN}},
       {{T_GIANT, 1}}, {{T_MAN, 12}}},
      {"fort, second group under its own leader", 0, 1, 30, 100,
       {{74, T_GIANT}, {76, T_MAN}, {75, T_IMP}, {78, T_GHOST}, {82, 10}},
       {{T_GIANT, 1}, {T_IMP, 1}}, {{T_MAN, 60}, {T_GHOST, 11}}},
      {"people gone: only the undead", 0, 1, 10, 1,
       {{74, T_GHOST}, {76, T_MAN}, {81, 10}, {77, T_GHOST}, {290, 1}}, {{T_GHOST, 1}}, {{T_GHOST, 10}}},
      {"people left: all of them", 0, 1, 10, 2,
       {{74, T_GHOST}, {76, T_MAN}, {81, 10}, {77, T_GHOST}, {290, 1}}, {{T_GHOST, 1}}, {{T_MAN, 20}, {T_GHOST, 10}}},
      {"a type outside the monster table raises nothing", 0, 1, 10, 100, {{74, 9000}, {76, T_MAN}}, {}, {}},
  };
  for (auto &c : cases) {
    defended(c.terrain, c.fort, c.defence, c.population, c.feats);
    // The enchantment is set in each case, to show that it adds nothing on land and nothing at sea
    // when the defence is 0.
    addench(52, -1, DEF);
    autodef(BLAND, -1);
    raised r = inprovince();
    EXPECT_EQ(r.coms, c.coms) << c.why;
    EXPECT_EQ(r.soldiers, c.soldiers) << c.why;
    // Whatever autodef creates has to carry the temporary mark.
    for (int32_t u = firstlandunit(BLAND); u >= 0; u = nextlandunit(BLAND, u)) EXPECT_EQ(unit[u].tmp, 1) << c.why;
  }
  // The bad commander type leaves a line in the log instead of stopping the game, and the valid
  // soldiers of that nation are not raised either.
  EXPECT_NE(readlog().find("no monster type 9000"), std::string::npos);
}

TEST(ProvDefence, AtSeaWithoutAFortOnlyWaterDwellersServe) {
  defended(TER_SEA, 0, 10, 100, {{74, T_MAN}, {76, T_SPRITE}, {77, T_MAN}, {84, T_IMP}, {86, T_GHOST}});
  pdtable t;
  pdunits(BLAND, &t);
  // -1 marks an empty place. The man and the ghost are dropped at sea, so being undead is not
  // enough there, while the aquatic sprite and the amphibian imp keep their slots.
  EXPECT_EQ(t.com1, -1);
  EXPECT_EQ(t.unit[6], T_SPRITE);
  EXPECT_EQ(t.unit[7], -1);
  EXPECT_EQ(t.unit[8], T_IMP);
  EXPECT_EQ(t.unit[9], -1);
  // On land the same nation keeps them all.
  defended(0, 0, 10, 100, {{74, T_MAN}, {76, T_SPRITE}, {77, T_MAN}, {84, T_IMP}, {86, T_GHOST}});
  pdunits(BLAND, &t);
  EXPECT_EQ(t.com1, T_MAN);
  EXPECT_EQ(t.unit[7], T_MAN);
  EXPECT_EQ(t.unit[9], T_GHOST);
  // With no province the table falls back to its defaults, the same commander 34 and troop type 30
  // that the first case of the troop test raises.
  pdunits(-1, &t);
  EXPECT_EQ(t.com1, 34);
  EXPECT_EQ(t.unit[1], 30);
  EXPECT_EQ(t.mult[1], 20);
  EXPECT_EQ(t.mult[6], 20);
}

TEST(ProvDefence, SeaBeastsDrawEachCountRightBeforeItsSquad) {
  using squads = std::vector<std::pair<int32_t, int32_t>>;  // (type, units) in squad order
  auto beasts = []() {
    squads v;
    // Walking commanders and then their squad slots keeps the order of creation visible, which a
    // count by type would lose.
    for (int32_t c = firstlandcom(BLAND); c >= 0; c = nextlandcom(BLAND, c))
      for (int32_t s : com[c].snr) {
        if (s == -1) continue;
        int32_t n = 0, t = -1;
        for (int32_t u = firstlandunit(BLAND); u >= 0; u = nextlandunit(BLAND, u))
          if (unit[u].snr == s) n++, t = unit[u].mnr;
        v.push_back({t, n});
      }
    return v;
  };
  for (uint32_t terrain : {(uint32_t)TER_SEA, (uint32_t)(TER_SEA | TER_DEEPSEA)})
    for (uint32_t seed : {3u, 11u, 40u}) {
      defended(terrain, 0, 10, 100, {});
      addench(52, -1, DEF);
      seedrandom(seed);
      autodef(BLAND, -1);
      squads got = beasts();
      ASSERT_FALSE(got.empty());
      // The same draws by hand: each count right before its call.
      defended(terrain, 0, 10, 100, {});
      seedrandom(seed);
      int32_t c = ntc(564, -1, -1, DEF);
      // Drawing the counts ahead of the calls would match only if creating units used no draws
      // itself.
      nt2c(c, 565, dn(4) - 1);
      nt2c(c, 642, dn(6) - 1);
      nt2c(c, 816, dn(6) - 1);
      // The chance is drawn whether or not the squad comes; the draw for its size is made only
      // when it does.
      if (random(100) < 25) nt2c(c, 564, dn(6) - 1);
      if (terrain & TER_DEEPSEA) {
        nt2c(c, 438, dn(8) - 1);
        if (random(100) < 25) nt2c(c, 1664, 1);
      } else {
        for (int32_t t : {1062, 1063, 1064}) nt2c(c, t, dn(6) - 1);
        if (random(100) < 25) nt2c(c, 1234, 1);
      }
      EXPECT_EQ(got, beasts()) << terrain << " " << seed;
    }
}

TEST(ProvDefence, BadProvinceStops) {
  battlegame();
  // The call ends the process, so it runs in a child of its own. Exit code 1 and "cad" in the
  // error output are both required.
  EXPECT_EXIT(autodef(-1, -1), testing::ExitedWithCode(1), "cad");
}
