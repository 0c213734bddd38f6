// The checks every ritual shares, the legal targets and their reach, the
// ritual order, and the best province for a site search.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/findpath.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_ench.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_links.h"
#include "game/unitfx.h"
#include "game/units.h"
#include "gamedata/monsters.h"
#include "gamedata/spells.h"
#include "magic/ritualchecks.h"
#include "magic/ritualorders.h"
#include "tests/magic/magicfixture.h"
#include "tests/magic/ritualharness.h"

namespace {

enum { RCSPELL = 650, RCSPELL2 = 651, RCSITE = 1990, RCTYPE = 6950 };

class RitualChecks : public MagicTest {
 public:
  void SetUp() override {
    MagicTest::SetUp();
    ritualgame();
    mage = ritualmage(FIXA, FIXCAPA, P_ASTRAL, 3);
    ritual(RCSPELL, 10081, 1000);
  }
  // A ritual row of the astral path at level 3.
  spellrow &ritual(int32_t row, int32_t effect, int32_t fatigue) {
    makespell(row, "Test Ritual", 4, 0, P_ASTRAL, 3);
    spellrow &s = spelldata[row];
    s.effect = (int16_t)effect;
    s.fatiguecost = (int16_t)fatigue;
    return s;
  }
  int32_t munr() const { return com[mage].unr; }
  int32_t mage = -1;
};

TEST_F(RitualChecks, CclsRefusalsInTheirOrder) {
  maketype(RCTYPE, "Rooted Seer", 10);
  mondata[RCTYPE].flags |= MF_IMMOBILE;
  struct cclscase {
    const char *what;
    std::function<void(RitualChecks &)> set;
    int32_t want, cost;
  } cases[] = {
      {"castable", [](RitualChecks &) {}, 1, 10},
      {"a battle spell reports its ritual cost", [](RitualChecks &t) {
         spelldata[RCSPELL].effect = 2;
         spelldata[RCSPELL].fatiguecost = 2500;
         (void)t;
       }, CCLS_NOTRITUAL, 25},
      {"level too low", [](RitualChecks &) { spelldata[RCSPELL].pathlevel[0] = 4; }, CCLS_LEVEL, 10},
      {"a master ritualist reaches one level more", [](RitualChecks &t) {
         spelldata[RCSPELL].pathlevel[0] = 4;
         addunitfx(t.munr(), FX_MASTERRIT, 1, 0);
       }, 1, 10},
      {"the bonus counts for the second path", [](RitualChecks &t) {
         spelldata[RCSPELL].path[1] = P_DEATH;
         spelldata[RCSPELL].pathlevel[1] = 1;
         addunitfx(t.munr(), FX_MASTERRIT, 1, 0);
       }, 1, 10},
      {"second path too low", [](RitualChecks &) {
         spelldata[RCSPELL].path[1] = P_DEATH;
         spelldata[RCSPELL].pathlevel[1] = 1;
       }, CCLS_LEVEL, 10},
      {"too few gems", [](RitualChecks &) { kingdom[FIXA].gems[P_ASTRAL] = 9; }, CCLS_GEMS, 10},
      {"only under water", [](RitualChecks &) { spelldata[RCSPELL].spec = 0x2000000; }, CCLS_NEEDWATER, 10},
      {"not under water", [](RitualChecks &t) { setunitlnr(t.munr(), FIXSEA); }, CCLS_NOTWATER, 10},
      {"castable under water", [](RitualChecks &t) {
         setunitlnr(t.munr(), FIXSEA);
         spelldata[RCSPELL].spec = 0x800000;
       }, 1, 10},
      {"immobile army travel", [](RitualChecks &t) {
         setunitmnr(t.munr(), RCTYPE);
         spelldata[RCSPELL].effect = 10077;
       }, CCLS_IMMOBILE, 10},
      {"immobile and unteleportable", [](RitualChecks &t) {
         setunitmnr(t.munr(), RCTYPE);
         spelldata[RCSPELL].effect = 10019;
         addunitfx(t.munr(), FX_UNTELEPORTABLE, 1, 0);
       }, CCLS_IMMOBILE, 10},
      {"immobile may still teleport himself", [](RitualChecks &t) {
         setunitmnr(t.munr(), RCTYPE);
         spelldata[RCSPELL].effect = 10019;
       }, 1, 10},
      {"wrong terrain at the caster", [](RitualChecks &) { setspellattr(RCSPELL, FX_ONLYGEOSRC, TER_FOREST); }, CCLS_TERRAIN, 10},
      {"right terrain at the caster", [](RitualChecks &) { setspellattr(RCSPELL, FX_ONLYGEOSRC, TER_FARM | TER_FOREST); }, 1, 10},
  };
  for (const cclscase &c : cases) {
    SetUp();
    c.set(*this);
    int32_t cost = -99;
    EXPECT_EQ(ccls(mage, RCSPELL, &cost), c.want) << c.what;
    EXPECT_EQ(cost, c.cost) << c.what;
  }
  // A number from an orders file past the table is no ritual and costs nothing.
  int32_t cost = -99;
  EXPECT_EQ(ccls(mage, 2990, &cost), CCLS_NOTRITUAL);
  EXPECT_EQ(cost, 0);
  EXPECT_EQ(ritualgemcost(mage, 2990), 0);
  EXPECT_EQ(ritualgemcost(-1, RCSPELL), 0);
  EXPECT_EQ(ritualgemcost(mage, -1), 0);
}

TEST_F(RitualChecks, GemCostDiscountsStopAtEightyPercent) {
  struct costcase {
    int32_t fatigue, discount, want;
  } cases[] = {{2500, 30, 18}, {2500, 0, 25}, {1000, 100, 2}, {1000, 80, 2}, {1000, 79, 3}, {50, 30, 0}};
  for (const costcase &c : cases) {
    SetUp();
    spelldata[RCSPELL].fatiguecost = (int16_t)c.fatigue;
    spelldata[RCSPELL].school = 4;
    makesite(RCSITE, {{60 + 4, c.discount}});
    land[FIXCAPA].sites[0] = RCSITE;
    land[FIXCAPA].siteknown[0] = 1;
    land[FIXCAPA].sites[1] = 0;
    EXPECT_EQ(ritualgemcost(mage, RCSPELL), c.want) << c.fatigue << " at " << c.discount;
  }
  // A site of another school gives nothing.
  spelldata[RCSPELL].fatiguecost = 1000;
  spelldata[RCSPELL].school = 3;
  EXPECT_EQ(ritualgemcost(mage, RCSPELL), 10);
}

TEST_F(RitualChecks, Susceptibility) {
  struct suscase {
    const char *what;
    uint64_t flags;
    uint32_t flags3;
    int32_t fx, fxval, mor, enc, effect;
    uint32_t lo, hi;
    int32_t want;
  } cases[] = {
      {"plain", 0, 0, 0, 0, 10, 3, 2, 0, 0, 100},
      {"undead to holy", MF_UNDEAD, 0, 0, 0, 10, 3, 24, 0, 0, 300},
      {"demon to holy", MF_DEMON, 0, 0, 0, 10, 3, 24, 0, 0, 300},
      {"undead to sacred holy", MF_UNDEAD, 0, 0, 0, 10, 3, 24, 0x8000, 0, 0},
      {"holy type to sacred", MF_HOLY, 0, 0, 0, 10, 3, 2, 0x8000, 0, 100},
      {"demon bane", MF_DEMON, 0, 0, 0, 10, 3, 107, 0, 0, 300},
      {"magic being", 0, MF3_MAGICBEING, 0, 0, 10, 3, 73, 0, 0, 200},
      {"only inanimate", 0, 0, 0, 0, 10, 3, 96, 0, 0, 0},
      {"inanimate", MF_INANIMATE, 0, 0, 0, 10, 3, 96, 0, 0, 100},
      {"only demons", 0, 0, 0, 0, 10, 3, 106, 0, 0, 0},
      {"stone being", 0, 0, 280, 1, 10, 3, 99, 0, 0, 0},
      {"fearless", 0, 0, 0, 0, 20, 3, 4, 0, 0, 0},
      {"fire resistance 20", 0, 0, 198, 20, 10, 3, 2, 0x20, 0, 0},
      {"fire resistance 19", 0, 0, 198, 19, 10, 3, 2, 0x20, 0, 100},
      {"cold resistance", 0, 0, 201, 25, 10, 3, 2, 0x200, 0, 0},
      {"mindless to mind", 0, 0, 0, 0, 50, 3, 2, 0x20000, 0, 0},
      {"animals only", 0, 0, 0, 0, 10, 3, 2, 0, 0x10000, 0},
      {"animals only, an animal", MF_ANIMAL, 0, 0, 0, 10, 3, 2, 0, 0x10000, 100},
      {"undead only", 0, 0, 0, 0, 10, 3, 2, 0x4000000, 0, 0},
      {"undead immune", MF_UNDEAD, 0, 0, 0, 10, 3, 2, 0x80000, 0, 0},
      {"inanimate immune", MF_INANIMATE, 0, 0, 0, 10, 3, 2, 0x20000000, 0, 0},
      {"caves only", 0, 0, 0, 0, 10, 3, 2, 0, 0x20000, 0},
      {"no encumbrance to fatigue", 0, 0, 0, 0, 10, 0, 3, 0, 0, 0},
      {"flying immune", MF_FLYING, 0, 0, 0, 10, 3, 2, 0, 0x4000, 0},
      {"flying immune, walking", 0, 0, 0, 0, 10, 3, 2, 0, 0x4000, 100},
  };
  for (const suscase &c : cases) {
    SetUp();
    maketype(RCTYPE, "Subject", 10);
    monrow &m = mondata[RCTYPE];
    m.flags = c.flags;
    m.flags3 = c.flags3;
    m.mor = (int16_t)c.mor;
    m.enc = (int16_t)c.enc;
    if (c.fx) addtypefx(RCTYPE, (uint16_t)c.fx, c.fxval);
    const int32_t u = newunits(RCTYPE, FIXA, 1, FIXCAPA, -1);
    ASSERT_GE(u, 0);
    EXPECT_EQ(susceptibility(u, c.effect, c.lo, c.hi), c.want) << c.what;
  }
  EXPECT_EQ(susceptibility(-1, 2, 0, 0), 0);
  // A pretender cannot be struck by effect 28, a prophet not by 29.
  unit[munr()].ben2 |= BEN2_PRETENDER;
  EXPECT_EQ(susceptibility(munr(), 28, 0, 0), 0);
  EXPECT_EQ(susceptibility(munr(), 29, 0, 0), 0);
  EXPECT_EQ(susceptibility(munr(), 27, 0, 0), 100) << "an astral mage";
}

}  // namespace
