// Province weather, light, geography and scales, and the kinds of units.
#include <gtest/gtest.h>
#include <cstring>
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_ench.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_predicates.h"
#include "gamedata/monsters.h"
#include "tests/game/rulesfixture.h"
#include "tests/game/unitfixture.h"

namespace rules_predicates_test_file {

namespace {

// Provinces of the small map; SetUp gives the three sea ones their terrain, and the rest stay
// plain land unless a test changes them.
enum { LAND = 3, SHALLOW = 4, DEEP = 5, LAND2 = 6, SEA2 = 7 };
enum { T = 6930 };

class Predicates : public testing::Test {
 protected:
  void SetUp() override {
    emptygame(8);
    setterrain(SHALLOW, TER_SEA);
    setterrain(DEEP, TER_SEA | TER_DEEPSEA);
    setterrain(SEA2, TER_SEA);
    maketype(T, "Test Wyvern", 10);
    kingdom[7].controller = CTRL_HUMAN;
  }
  // All units made here share one type row, which each call writes anew. A later call therefore
  // changes the type flags of earlier units too, so check a unit before making the next one with
  // other flags.
  int32_t unitoftype(uint64_t flags, int32_t lnr = LAND) {
    maketype(T, "Test Wyvern", 10);
    mondata[T].flags = flags;
    return placeunit(T, 7, lnr);
  }
};

// The season moves the stored scale by up to 2 either way and repeats after twelve turns: turn 16
// answers like turn 4. Turn -1 has no season at all.
TEST_F(Predicates, ColdFollowsTheSeasonsAndTheSea) {
  // On land the sum is clamped: stored 3 plus 2 on turn 10 stays 3. In these rows shallow sea
  // gives no more than 1 either way and deep sea gives 0. The heat column adds enchantment 44,
  // which raises the value by 2: on turn 7, -3 becomes -1.
  struct row {
    int32_t turn, lnr, stored, heat;
    int32_t want;
  } rows[] = {
      {4, LAND, 0, 0, -2},    {10, LAND, 0, 0, 2},   {3, LAND, 0, 0, -1},  {11, LAND, 0, 0, 1},
      {0, LAND, 0, 0, 0},     {16, LAND, 0, 0, -2},  {-1, LAND, 0, 0, 0},  {4, LAND, 0, 1, 0},
      {10, LAND, 3, 0, 3},    {0, SHALLOW, 3, 0, 1}, {4, SHALLOW, -1, 0, -1},
      {10, DEEP, 3, 0, 0},    {7, LAND, -3, 1, -1},
  };
  for (auto &r : rows) {
    // Enchantments stay in the table, so without this one row's enchantment would still act on the
    // rows after it.
    clearenchs();
    if (r.heat) addench(44, -1, 9);
    gameturn = r.turn;
    land[r.lnr].scales[SC_COLD] = (int8_t)r.stored;
    EXPECT_EQ(getlandscale(r.lnr, SC_COLD), r.want) << r.turn << " " << r.lnr << " " << r.stored;
  }
}

// Stored scales and enchantments are added up only when asked for. The stored cold of 2 loses 1
// and 3 to the global enchantment and ends at -2.
TEST_F(Predicates, GlobalWinterAndLocalEnchantmentsOnTheScales) {
  addench(41, -1, 9, 994);  // six months into it
  land[LAND].scales[SC_COLD] = 2;
  EXPECT_EQ(getlandscale(LAND, SC_COLD), 2 - 1 - 3);
  // Nothing is stored for this scale, so the 1 is the work of enchantment 41 alone. Enchantment 94
  // then takes 2 off, but only in the province it is aimed at.
  EXPECT_EQ(getlandscale(LAND, SC_DEATH), 1);
  addench(94, LAND, 9);
  EXPECT_EQ(getlandscale(LAND, SC_DEATH), -1);
  EXPECT_EQ(getlandscale(LAND2, SC_DEATH), 1);

  land[LAND].owner = 8;
  land[LAND].scales[SC_MISFORTUNE] = -2;
  // Kind 90 acts on a province only if its caster owns that province. Owner 9 changes nothing in a
  // province of 8; the second casting, by 8, takes the scale down to the floor of -3.
  addench(90, -1, 9);
  EXPECT_EQ(getlandscale(LAND, SC_MISFORTUNE), -2) << "cast by another than the owner";
  addench(90, -1, 8);
  EXPECT_EQ(getlandscale(LAND, SC_MISFORTUNE), -3) << "clamped";
  EXPECT_EQ(getlandscale(-1, SC_COLD), 0);
  EXPECT_EQ(getlandscale(LAND, -1), 0);
}

// Unrest of 44 adds 2 to the stored -2 and gives 0. At 200 the sum runs into the upper limit of 3.
TEST_F(Predicates, UnrestAddsToTurmoil) {
  land[LAND].scales[SC_TURMOIL] = -2;
  land[LAND].unrest = 44;
  EXPECT_EQ(unrestscale(LAND), 0);
  land[LAND].unrest = 200;
  EXPECT_EQ(unrestscale(LAND), 3);
  EXPECT_EQ(unrestscale(-1), 0);
}

// The enchantments are never cleared in this test, so each check builds on the ones before it.
// That is why the order matters, as with LAND2, which is calm until the global storm is added.
TEST_F(Predicates, WeatherAndLight) {
  addench(1, LAND, 9);
  EXPECT_EQ(isstorm(LAND), 1);
  EXPECT_EQ(isstorm(LAND2), 0);
  addench(16, -1, 9);
  EXPECT_EQ(isstorm(LAND2), 1);
  EXPECT_EQ(isstorm(SHALLOW), 0) << "no weather at sea";
  EXPECT_EQ(isstorm(-1), 0);
  // Snow is a global switch that shows on land only. The rain checked below comes from an
  // enchantment on the one province, and the snow doesn't count as rain.
  weathersnow = 1;
  EXPECT_EQ(issnow(LAND), 1);
  EXPECT_EQ(issnow(SHALLOW), 0);
  EXPECT_EQ(israin(LAND), 0);
  addench(7, LAND, 9);
  EXPECT_EQ(israin(LAND), 1);
  addench(71, LAND2, 9);
  EXPECT_EQ(isfog(LAND2), 1);
  EXPECT_EQ(isfog(LAND), 0);

  EXPECT_EQ(landdarkness(LAND), 0);
  EXPECT_EQ(landdarkness(DEEP), 1);
  // Darkness adds up: the cave gives 1 and enchantment 77 makes it 2. Enchantment 21 then answers
  // 0 whatever the sum was, so light is no mere subtraction of one step.
  setterrain(LAND2, TER_CAVE);
  EXPECT_EQ(landdarkness(LAND2), 1);
  addench(77, LAND2, 9);
  EXPECT_EQ(landdarkness(LAND2), 2);
  addench(21, LAND2, 9);
  EXPECT_EQ(landdarkness(LAND2), 0) << "light first";
  addench(97, LAND, 9);
  EXPECT_EQ(landdarkness(LAND), 1);
  addench(56, -1, 9);
  EXPECT_EQ(landdarkness(LAND), 2);
}

// The links form one chain, 3 - 4 - 5 - 7 - 8, with LAND2 hanging on LAND and province 1 on LAND2.
TEST_F(Predicates, Geography) {
  link(LAND, SHALLOW);
  link(SHALLOW, DEEP);
  link(DEEP, SEA2);
  link(LAND, LAND2, 0x2);
  link(LAND2, 1, 0x1);
  link(SEA2, 8);  // a lone land province off the big sea
  EXPECT_EQ(iscoastal(LAND), 1);
  EXPECT_EQ(iscoastal(LAND2), 0);
  EXPECT_EQ(iscoastal(SHALLOW), 0);
  // The size is that of the whole connected sea, provinces 4, 5 and 7, and is the same from either
  // shore. LAND2 touches no sea and gets 0.
  EXPECT_EQ(coastseasize(LAND), 3);
  EXPECT_EQ(coastseasize(8), 3);
  EXPECT_EQ(coastseasize(LAND2), 0);
  EXPECT_EQ(isnbor(LAND, LAND2), 1);
  EXPECT_EQ(isnbor(LAND, DEEP), 0);
  EXPECT_EQ(isnbor(LAND, 9), 0) << "beyond the province count";
  // LAND2 has one link marked 0x2 and one marked 0x1, yet counts a single pass. LAND reaches the
  // same count through the 0x2 link alone.
  EXPECT_EQ(nbrpasses(LAND2), 1);
  EXPECT_EQ(nbrpasses(LAND), 1);

  // A capital makes a homeland only while its kingdom is still in the game; the province data
  // doesn't change between the two checks.
  kingdom[7].capital = LAND;
  EXPECT_EQ(ishomeland(LAND), 1);
  kingdom[7].controller = CTRL_OUT;
  EXPECT_EQ(ishomeland(LAND), 0);
}

// The site list ends at its first empty slot, so site 14 in slot 3 is missed even though it is
// marked as known. The last two arguments of landsite admit known and unknown sites in that order:
// hidden site 12 needs the second, known site 13 the first. Site number 0 never matches an empty
// slot.
TEST_F(Predicates, Sites) {
  land[LAND].sites[0] = 12;
  land[LAND].sites[1] = 13;
  land[LAND].sites[3] = 14;  // after the first empty slot
  land[LAND].siteknown[1] = 1;
  land[LAND].siteknown[3] = 1;
  EXPECT_EQ(foundsites(LAND), 1);
  EXPECT_EQ(landsite(LAND, 12, 1, 0), 0);
  EXPECT_EQ(landsite(LAND, 12, 0, 1), 1);
  EXPECT_EQ(landsite(LAND, 13, 1, 0), 1);
  EXPECT_EQ(landsite(LAND, 14, 1, 1), 0);
  EXPECT_EQ(landsite(LAND, 0, 1, 1), 0);
}

// The province has two terrains, and a survival skill for one of them is enough. A unit in no
// province is native nowhere, while a unit without a type stops the program.
TEST_F(Predicates, NativeTerrain) {
  setterrain(LAND, TER_FOREST | TER_MOUNTAIN);
  EXPECT_EQ(nativeter(unitoftype(MF_MOUNTAINSURVIVAL)), 1);
  EXPECT_EQ(nativeter(unitoftype(MF_SWAMPSURVIVAL)), 0);
  EXPECT_EQ(nativeter(unitoftype(MF_FORESTSURVIVAL, -1)), 0);
  int32_t u = unitoftype(0);
  setunitmnr(u, -1);
  EXPECT_EXIT(nativeter(u), testing::ExitedWithCode(1), "nativeter: bad mnr");
}

TEST_F(Predicates, FlyingInStormsAndAtSea) {
  // A storm grounds a flier unless ability 174 or 175 is there, but doesn't hold a teleporter. At
  // sea a flier must also be amphibian. Ability 113 gives flight to a type without the flag.
  struct row {
    uint64_t flags;
    int32_t lnr;
    fxlist fx;
    int32_t want;
  } rows[] = {
      {MF_FLYING, LAND2, {}, 1},
      {MF_FLYING, LAND, {}, 0},  // storm
      {MF_FLYING, LAND, {{174, 1}}, 1},
      {MF_FLYING, LAND, {{175, 1}}, 1},
      {MF_TELEPORT, LAND, {}, 1},
      {MF_FLYING, SHALLOW, {}, 0},
      {MF_FLYING | MF_AMPHIBIAN, SHALLOW, {}, 1},
      {0, LAND2, {{113, 1}}, 1},
      {0, LAND2, {}, 0},
  };
  addench(1, LAND, 9);
  for (auto &r : rows) {
    int32_t u = unitoftype(r.flags, r.lnr);
    giveownfx(u, r.fx);
    EXPECT_EQ(canfly(u), r.want) << r.flags << " " << r.lnr;
  }
  int32_t u = unitoftype(0, LAND2);
  // The third source of flight, after the type flag and the ability: a status bit on the unit
  // itself.
  unit[u].ben |= 0x20000;
  EXPECT_EQ(canfly(u), 1);
}

// Province -11 is the void by its number. Province 0 is so only while it bears that name, and
// ability 277 takes its holder out of it again.
TEST_F(Predicates, TheVoid) {
  int32_t there = unitoftype(0, -11);
  int32_t scratch = unitoftype(0, 0);
  EXPECT_EQ(invoid(there), 1);
  EXPECT_EQ(invoid(scratch), 0);
  strcpy(land[0].name, "The Void");
  EXPECT_EQ(invoid(scratch), 1);
  giveownfx(scratch, {{277, 1}});
  EXPECT_EQ(invoid(scratch), 0);
}

// issacred looks at the unit's own status and issacred2 at the type's holy flag, so a blessed
// plain unit and an unblessed holy type give opposite answers. A blessed pretender is the
// exception and counts only while his kingdom follows another team leader.
TEST_F(Predicates, SacredGodsOnlyAsDisciples) {
  int32_t god = unitoftype(0);
  unit[god].ben2 |= BEN2_PRETENDER;
  unit[god].ben |= 0x1;
  EXPECT_EQ(issacred(god), 0) << "a team leader's own god";
  kingdom[7].teamleader = 8;
  EXPECT_EQ(issacred(god), 1);
  kingdom[7].teamleader = 7;
  int32_t blessed = unitoftype(0);
  unit[blessed].ben |= 0x1;
  EXPECT_EQ(issacred(blessed), 1);
  EXPECT_EQ(issacred2(blessed), 0);
  // This call puts the holy flag on the shared type row, so the check that the blessed unit is not
  // holy by type has to come before it.
  int32_t holytype = unitoftype(MF_HOLY);
  EXPECT_EQ(issacred(holytype), 0);
  EXPECT_EQ(issacred2(holytype), 1);
  int32_t prophet = unitoftype(0);
  unit[prophet].ben |= BEN_PROPHET;
  EXPECT_EQ(issacred(prophet), 1);
  EXPECT_EQ(issacred(highestunit + 1), 0);
}

// Either a level in path 8 on the commander record or the type's holy flag is enough.
TEST_F(Predicates, HolyUnits) {
  int32_t c = placecom(T, 7, LAND);
  mondata[T].flags = 0;
  EXPECT_EQ(isholy(com[c].unr), 0);
  com[c].paths[8] = 1;
  EXPECT_EQ(isholy(com[c].unr), 1);
  EXPECT_EQ(isholy(unitoftype(MF_HOLY)), 1);
}

TEST_F(Predicates, BurningIsTiedToTheSeaChillingIsNot) {
  // Shallow sea stops burning but not chilling, and a unit in no province can still burn. The fire
  // and cold flags each block one of the two, the ethereal flag both. Among the status bits,
  // 0x2000 and the second word's 0x10000 block both, while 0x1000 and the second word's 0x8000
  // block chilling only.
  struct row {
    uint64_t flags, ben, ben2;
    int32_t lnr, burn, chill;
  } rows[] = {
      {0, 0, 0, LAND, 1, 1},
      {0, 0, 0, SHALLOW, 0, 1},
      {0, 0, 0, -1, 1, 1},
      {MF_FIRERES, 0, 0, LAND, 0, 1},
      {MF_COLDRES, 0, 0, LAND, 1, 0},
      {MF_ETHEREAL, 0, 0, LAND, 0, 0},
      {0, 0x2000, 0, LAND, 0, 0},
      {0, 0x1000, 0, LAND, 1, 0},
      {0, 0, 0x8000, LAND, 1, 0},
      {0, 0, 0x10000, LAND, 0, 0},
  };
  for (auto &r : rows) {
    int32_t u = unitoftype(r.flags, r.lnr);
    unit[u].ben = r.ben;
    unit[u].ben2 = r.ben2;
    EXPECT_EQ(canburn(u), r.burn) << r.flags << " " << r.ben << " " << r.ben2 << " " << r.lnr;
    EXPECT_EQ(canaffect(u), r.chill) << r.flags << " " << r.ben << " " << r.ben2 << " " << r.lnr;
  }
}

TEST_F(Predicates, Stealth) {
  // The stealthy flag is worth 40 and ability 108 adds to it. Ability 390 adds only for a unit
  // that is stealthy by other means: alone it gives 0, with the flag and 108 it makes 40 + 10 - 5
  // = 45. The result may fall below zero.
  struct row {
    uint64_t flags;
    fxlist fx;
    int32_t want;
  } rows[] = {
      {MF_STEALTHY, {}, 40},
      {MF_STEALTHY | MF_ILLUSION, {{108, -70}, {390, 20}}, -5},
      {MF_ILLUSION, {{108, 10}, {390, 20}}, 30},
      {0, {{390, 20}}, 0},
      {MF_STEALTHY, {{108, 10}, {390, -5}}, 45},
  };
  for (auto &r : rows) {
    int32_t u = unitoftype(r.flags);
    giveownfx(u, r.fx);
    EXPECT_EQ(getstealth(u), r.want) << r.flags;
  }
  EXPECT_EXIT(getstealth(-1), testing::ExitedWithCode(1), "gs: bad unr");
}

// canbesea and canbeinland ask about a type, canleavesea and canseeinsea about a unit. A type with
// no sea flag is kept out of the sea and an aquatic one off the land, though province -1 refuses
// neither.
TEST_F(Predicates, SeaLife) {
  EXPECT_EQ(canbesea(-1), 0);
  maketype(T, "Test Wyvern", 10);
  mondata[T].flags = MF_POORAMPHIBIAN;
  EXPECT_EQ(canbesea(T), 1);
  EXPECT_EQ(canbeinland(T, SHALLOW), 1);
  EXPECT_EQ(canbeinland(T, LAND), 1);
  mondata[T].flags = MF_AQUATIC;
  EXPECT_EQ(canbeinland(T, LAND), 0);
  EXPECT_EQ(canbeinland(T, -1), 1);
  mondata[T].flags = 0;
  EXPECT_EQ(canbeinland(T, SHALLOW), 0);

  int32_t fish = unitoftype(MF_AQUATIC, SHALLOW);
  EXPECT_EQ(canleavesea(fish), 0);
  // The ability belongs to this one unit and outweighs the aquatic flag of its type.
  giveownfx(fish, {{129, 1}});
  EXPECT_EQ(canleavesea(fish), 1);
  EXPECT_EQ(canseeinsea(fish), 1);
}

TEST_F(Predicates, SeeingUnderTheSea) {
  int32_t u = unitoftype(0, SHALLOW);
  EXPECT_EQ(canseeinsea(u), 0);
  giveownfx(u, {{110, 1}});
  EXPECT_EQ(canseeinsea(u), 1);
  // giveownfx writes from the first slot, so 110 is given again beside 279 to show that 279
  // outweighs it.
  giveownfx(u, {{110, 1}, {279, 100}});
  EXPECT_EQ(canseeinsea(u), 0);

  int32_t priest = unitoftype(MF_HOLY, SHALLOW);
  // The nation feat alone is not enough for the priest: he also needs an orvane of his own side in
  // the province. Once the feat is taken away the orvane no longer helps.
  makenation(7, {{54, 1}});
  EXPECT_EQ(canseeinsea(priest), 0) << "no orvane there";
  land[SHALLOW].orvane = 2;
  land[SHALLOW].orvowner = 7;
  EXPECT_EQ(canseeinsea(priest), 1);
  makenation(7, {});
  EXPECT_EQ(canseeinsea(priest), 0);
  // This enchantment gives sight to a plain unit, but not to one that holds ability 279.
  addench(59, -1, 9);
  EXPECT_EQ(canseeinsea(u), 0) << "an unbearable sea wins";
  EXPECT_EQ(canseeinsea(unitoftype(0, SHALLOW)), 1);
}

// Going by these checks shapekind returns a count: 0 for a sound unit, 1 for a crippled one, and 8
// for the last mix, in which two abilities add to the affliction flags.
TEST_F(Predicates, AfflictionCount) {
  int32_t u = unitoftype(0);
  EXPECT_EQ(shapekind(u), 0);
  unit[u].aff = AFF_CRIPPLED;
  EXPECT_EQ(shapekind(u), 1);
  unit[u].aff = AFF_CRIPPLED | AFF_BLIND | AFF_FEEBLEMINDED | AFF_DEMENTIA | AFF_LOSTHEAD | AFF_DISEASED;
  giveownfx(u, {{602, 2}, {600, 1}});
  EXPECT_EQ(shapekind(u), 2 + 1 + 1 + 1 + 3);
}

TEST_F(Predicates, KindsOfUnits) {
  int32_t u = unitoftype(MF_UNDEAD | MF_INANIMATE);
  // Set by hand because unitoftype writes flags only; without this morale value the unit would not
  // be sure to pass as mindless.
  mondata[T].mor = 50;
  EXPECT_EQ(isundead(u), 1);
  EXPECT_EQ(islifeless(u), 1);
  EXPECT_EQ(ismindlesslifeless(u), 1);
  EXPECT_EQ(isliving(u), 0);
  EXPECT_EQ(isdemon(u), 0);
  EXPECT_EQ(monflags(u), MF_UNDEAD | MF_INANIMATE);
  // From here the first unit's type row has lost its undead flags, so everything about that unit
  // is checked above.
  int32_t v = unitoftype(0);
  EXPECT_EQ(isliving(v), 1);
  // One status bit makes the unit ethereal and at the same time ends its being alive, though its
  // type row has no flags.
  unit[v].ben |= 0x8000000;
  EXPECT_EQ(isethereal(v), 1);
  EXPECT_EQ(isliving(v), 0);
  unit[v].ben |= 0x8ull << 32;
  EXPECT_EQ(isfloating(v), 1);
  EXPECT_EQ(isvisible(v), 1);
  unit[v].ben |= BEN_PROPHET;
  EXPECT_EQ(isvisible(v), 0);
  EXPECT_EQ(notblind(v), 1);
  giveownfx(v, {{171, 1}});
  EXPECT_EQ(notblind(v), 0);
  unit[v].fatigue = 100;
  EXPECT_EQ(isspecialunit(v), 1);
  // Cleared so that tiredness can't be the reason for the second answer, which is meant to come
  // from the affliction bit.
  unit[v].fatigue = 0;
  unit[v].aff = 1ull << 36;
  EXPECT_EQ(isspecialunit(v), 1);
  // The flags of a missing unit are unsigned, which makes the whole sum unsigned, hence 0u.
  EXPECT_EQ(isundead(-1) + isliving(-1) + canfly(-1) + isspecialunit(-1) + monflags(-1), 0u);
}

}  // namespace

}  // namespace rules_predicates_test_file
