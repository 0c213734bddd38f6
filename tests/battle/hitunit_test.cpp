/*
 * Checks the arithmetic of a single hit and the bookkeeping around it: timed effects, kill counts
 * and the provinces that allow a return. The value tests predict a result by seeding the
 * generator, drawing the same dice as hitunit() in the same order, and working out the damage by
 * hand. They then seed again with the same number and make the real call, so an added, dropped or
 * reordered draw inside the hit breaks them. Most hits come from attacker -1, meaning no attacking
 * unit.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include "battle/battlestate.h"
#include "battle/melee.h"
#include "foundation/random.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_protection.h"
#include "gamedata/monsters.h"
#include "magic/hitunit.h"
#include "magic/unitfx.h"
#include "tests/battle/battlefixture.h"

namespace {

// The S_ bits go in spec and the H_ bits in spechi. Their values overlap, 0x40 and 0x80 being in
// both, so the two arguments must not be swapped.
enum : uint32_t { S_FIRE = 0x20, S_AP = 0x40, S_AN = 0x80, S_MR = 0x1000, S_SACRED = 0x8000 };
enum : uint32_t { H_PIERCE = 0x40, H_BLUNT = 0x80, H_SLASH = 0x100 };

// The two protection and damage dice of a hit with a fixed location: the
// protection roll first, then the damage roll.
struct dice {
  int32_t pr, roll;
};
dice replay(uint32_t seed) {
  // Leaves the generator two rolls on; seed again before the real hit.
  seedrandom(seed);
  dice d;
  d.pr = ndrn(6, 2);
  d.roll = ndrn(6, 2);
  return d;
}

}  // namespace

TEST(HitValue, ProtectionKindsAndResistancesShapeTheFinalDamage) {
  struct valuecase {
    int16_t prot;  // the type's natural protection
    int64_t dmg;
    uint32_t spec, spechi;
    int32_t loc, fireres;
    int32_t pierce, slash, blunthead;  // which scaling the case expects
  } cases[] = {
      {20, 20, 0, 0, 2, 0, 0, 0, 0},
      {20, 20, 0, H_PIERCE, 2, 0, 1, 0, 0},  // 80 % of the protection
      {20, 20, 0, H_SLASH, 2, 0, 0, 1, 0},   // 5/4 of the damage
      {20, 20, 0, H_BLUNT, 1, 0, 0, 0, 1},   // 3/2 on the head
      {20, 20, S_AP, 0, 2, 0, 0, 0, 0},
      {20, 20, S_AN, 0, 2, 0, 0, 0, 0},
      {0, 3, S_FIRE, 0, 2, -5, 0, 0, 0},     // -5 fire resistance: 3 becomes 6, not 8
      {0, 9, S_FIRE, 0, 2, 4, 0, 0, 0},
  };
  for (uint32_t seed = 1; seed <= 12; seed++)
    for (const valuecase &c : cases) {
      battlegame();
      mondata[T_IMP].prot = c.prot;
      mondata[T_IMP].hp = 500;
      int32_t v = fieldunit(T_IMP, DEF, 10, 10);
      setunithp(v, 500);
      if (c.fireres) addunitfx(v, 198, c.fireres, 1);
      int32_t prot = c.loc == 1 ? getheadprot(v, c.spec, c.spechi) : getbodyprot(v, c.spec, c.spechi);
      int64_t dmg = c.dmg;
      if (c.fireres < 0) dmg += std::min<int64_t>(-c.fireres, dmg);
      if (c.fireres > 0) dmg -= c.fireres;
      // The steps keep this order because each division rounds down. Armour piercing takes a
      // protection of 20 to 10, and a protection roll of 2 or less halves that again to 5.
      if (c.pierce) prot = prot * 80 / 100;
      if (c.spec & S_AP) prot /= 2;
      if (c.spec & S_AN) prot = 0;
      dice d = replay(seed);
      if (d.pr <= 2) prot /= 2;
      // Blunt and slash scale what is left after protection, not the raw damage: 20 + 9 - (20 + 5)
      // = 4 becomes 6 on the head for blunt, or 5 for slash.
      int64_t want = dmg + d.roll - (prot + d.pr);
      if (c.blunthead) want = want * 3 / 2;
      if (c.slash) want = want * 125 / 100;
      want = std::max<int64_t>(want, 0);
      seedrandom(seed);
      EXPECT_EQ(hitunit(-1, v, c.dmg, EF_DAMAGE, c.spec, c.spechi, 0, -1, c.loc), want)
          << seed << " prot" << c.prot << " spec" << c.spec << " hi" << c.spechi;
      EXPECT_EQ(unit[v].hp, 500 - want);
    }
}

TEST(HitValue, SacredOnlyHitsSpareOthers) {
  battlegame();
  int32_t v = fieldunit(T_IMP, DEF, 10, 10);
  EXPECT_EQ(hitunit(-1, v, 50, EF_DAMAGE, S_SACRED, 0, 0, -1, 2), 0);
  EXPECT_EQ(unit[v].hp, 10);
}

TEST(HitValue, MagicResistanceStopsTheHitWhenItsRollIsBetter) {
  int32_t resisted = 0, passed = 0;
  for (uint32_t seed = 1; seed <= 20; seed++) {
    battlegame();
    mondata[T_IMP].mr = 14;
    mondata[T_IMP].hp = 500;
    int32_t v = fieldunit(T_IMP, DEF, 10, 10);
    setunithp(v, 500);
    seedrandom(seed);
    int32_t ar = ndrn(6, 2), vr = ndrn(6, 2);
    // A tie lets the hit through: rolls of 9 and 6 give 20 against 20. One point less for the
    // attacker and it is resisted.
    int32_t resists = ar + 11 < 14 + vr;
    seedrandom(seed);
    int32_t r = hitunit(-1, v, 40, EF_DAMAGE, S_MR, 0, 0, -1, 2);
    EXPECT_EQ(r == 0, resists != 0) << seed;
    resists ? resisted++ : passed++;
  }
  // Both outcomes must turn up among the seeds, or the comparison above would have tested one side
  // only.
  EXPECT_GT(resisted, 0);
  EXPECT_GT(passed, 0);
}

TEST(HitEffects, StunBeyondTwoHundredFatigueHurtsInstead) {
  battlegame();
  int32_t v = fieldunit(T_IMP, DEF, 10, 10);
  unit[v].fatigue = 150;
  EXPECT_GT(hitunit(-1, v, 80, EF_STUN, 0, 0, 0, -1, 2), 0);
  // Fatigue stops at 200, and the excess costs one or two of the imp's 10 hit points. The dice are
  // not replayed here, hence a range.
  EXPECT_EQ(unit[v].fatigue, 200);
  EXPECT_GE(unit[v].hp, 8);
  EXPECT_LE(unit[v].hp, 9);
}

TEST(HitEffects, AParalysisOnTheParalysedKeepsTheLargerAndHurts) {
  struct paracase {
    int32_t old;
  } cases[] = {{10}, {0}};
  for (uint32_t seed = 1; seed <= 8; seed++)
    for (const paracase &c : cases) {
      battlegame();
      mondata[T_IMP].hp = 100;
      int32_t v = fieldunit(T_IMP, DEF, 10, 10);
      setunithp(v, 100);
      if (c.old) addunitfx(v, 186, c.old, 0);
      int32_t prot = getbodyprot(v, 0, 0);
      dice d = replay(seed);
      if (d.pr <= 2) prot /= 2;
      int32_t fin = std::max(0, 14 + d.roll - (prot + d.pr));
      int32_t p = (fin - 1) / 2;  // the imp's size is 1
      seedrandom(seed);
      int32_t r = hitunit(-1, v, 14, EF_PARALYSE, 0, 0, 0, -1, 2);
      EXPECT_EQ(r, p >= 1 ? 1 : 0) << seed;
      int32_t slot = -1;
      for (int32_t i = 0; i < 4; i++)
        if (unit[v].fxid[i] == 186) slot = i;
      if (p >= 1 || c.old) {
        ASSERT_GE(slot, 0);
        EXPECT_EQ(unit[v].fxval[slot], std::max(c.old, p));
      }
      int32_t m = std::min(c.old, p);
      // The smaller of the two paralyses sets the harm. A final damage of 9 gives p = 4; against
      // an old 10 the effect stays 10 and the victim loses 4 / 2 = 2. A smaller value of 1 or 0
      // does no harm, and 5 is the most.
      int32_t hurt = p >= 1 && m > 1 ? std::min(m / 2, 5) : 0;
      EXPECT_EQ(unit[v].hp, 100 - hurt) << seed << " old" << c.old;
    }
}

TEST(HitFx, OwnAbilitySlotsAddOrKeepTheLarger) {
  battlegame();
  int32_t v = fieldunit(T_IMP, DEF, 10, 10);
  // The rows run in order on one unit and build on each other. Without add the larger value stays,
  // 4 over 2; with add they sum, 4 + 3 = 7. New ids fill slots 1 to 3, and a fifth id finds no
  // room and gets -1.
  struct fxcase {
    int32_t id, value;
    uint32_t add;
    int32_t slot, stored;
  } cases[] = {
      {186, 4, 0, 0, 4}, {186, 2, 0, 0, 4}, {186, 3, 1, 0, 7}, {600, 1, 1, 1, 1},
      {601, 1, 1, 2, 1}, {602, 1, 1, 3, 1}, {603, 1, 0, -1, 0},
  };
  for (const fxcase &c : cases) {
    EXPECT_EQ(addunitfx(v, c.id, c.value, c.add), c.slot) << c.id;
    if (c.slot >= 0) {
      EXPECT_EQ(unit[v].fxval[c.slot], c.stored);
    }
  }
  EXPECT_EQ(addunitfx(-1, 186, 1, 0), -1);
}

TEST(HitKills, AKillCountsForTheKillersCommanderAndItsOwnBladeOnlyInItsAttack) {
  struct killcase {
    int32_t melee;
    int32_t meleekills;
  } cases[] = {{1, 1}, {0, 0}};
  for (const killcase &c : cases) {
    battlegame();
    int32_t cnr = fieldcom(T_MAN, ATT, 10, 10), k = com[cnr].unr;
    int32_t v = fieldunit(T_IMP, DEF, 11, 10);
    com[cnr].kills = com[cnr].meleekills = 0;
    // The melee count rises only while curattacker names the killer; the plain count rises either
    // way.
    curattacker = c.melee ? k : -1;
    addkill(k, v);  // still alive: nothing
    EXPECT_EQ(com[cnr].kills, 0);
    setunithp(v, 0);
    addkill(k, v);
    EXPECT_EQ(com[cnr].kills, 1);
    EXPECT_EQ(com[cnr].meleekills, c.meleekills);
    // A global, so it is put back for the tests that follow.
    curattacker = -1;
  }
}

TEST(HitReturn, SomeProvincesAllowNoReturn) {
  battlegame();
  // The whole name must match: "The Voids" allows a return where "The Void" does not. A negative
  // province number refuses under an allowed name as well.
  struct returncase {
    const char *name;
    int32_t lnr, ok;
  } cases[] = {{"The Void", 2, 0}, {"Inferno", 2, 0}, {"Cocytos", 2, 0}, {"The Voids", 2, 1}, {"Farland", 2, 1},
               {"Farland", -3, 0}};
  for (const returncase &c : cases) {
    snprintf(land[2].name, sizeof land[2].name, "%s", c.name);
    EXPECT_EQ(canreturn(c.lnr), c.ok) << c.name << c.lnr;
  }
}
