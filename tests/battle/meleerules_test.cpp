// Melee rules beyond the plain strike: trampling, skipped weapons, repels
// that end one strike, and awe.
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>
#include "battle/battlestate.h"
#include "battle/grid.h"
#include "battle/melee.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/records_kingdom.h"
#include "game/records_unit.h"
#include "game/rules_actionpoints.h"
#include "gamedata/monsters.h"
#include "gamedata/weapons.h"
#include "tests/battle/battlefixture.h"
#include "tests/game/unitfixture.h"

namespace meleerules_test_file {

namespace {

enum { MR_W1 = 1980, MR_W2, MR_W3, MR_MISSILE };
constexpr uint64_t MR_SKIP = 0x8ull << 32, MR_RANGE0 = 0x2ull << 32;

void mrweapon(int32_t w, int16_t att, int16_t len, uint64_t flags = 0, int16_t nratt = 1, int16_t range = 0) {
  weaponrow &r = weapondata[w];
  r = weaponrow{};
  snprintf(r.name, sizeof r.name, "Melee Rule Weapon %d", w);
  r.dmg = 1;
  r.att = att;
  r.len = len;
  r.nratt = nratt;
  r.range = range;
  r.flags = flags;
  r.dt = 2;
  r.flyspr[0] = r.explspr[0] = -1;
}

void mrarm(int32_t mnr, std::vector<int16_t> ws) {
  for (int32_t i = 0; i < 10; i++) mondata[mnr].weapons[i] = i < (int32_t)ws.size() ? ws[i] : 0;
}

int32_t mrcount(const std::string &log, const char *what) {
  int32_t n = 0;
  for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) n++;
  return n;
}

}  // namespace

// A trampler rolls over a square of smaller units only, and gets back
// action points by its size advantage, at most three quarters.
TEST(MeleeTrample, OnlySmallerUnitsAreTrampledAndTheSizeGivesPointsBack) {
  struct tramplerow {
    int32_t atype;
    std::vector<int32_t> vtypes;
    int32_t trampled;
    int32_t quarters;
  } rows[] = {
      {T_GIANT, {T_IMP}, 1, 3},          {T_GIANT, {T_MAN, T_IMP}, 1, 3}, {T_MAN, {T_IMP}, 1, 1},
      {T_GIANT, {T_GIANT}, 0, 0},        {T_MAN, {T_MAN}, 0, 0},          {T_MAN, {T_IMP, T_MAN}, 0, 0},
  };
  for (const tramplerow &r : rows) {
    battlegame();
    mrweapon(MR_W1, 60, 1);
    for (int32_t t : {T_MAN, T_GIANT, T_IMP}) {
      mrarm(t, {MR_W1});
      mondata[t].hp = 100;
    }
    mondata[r.atype].flags |= MF_TRAMPLE;
    int32_t a = fieldunit(r.atype, ATT, 10, 10);
    std::vector<int32_t> vs;
    for (int32_t t : r.vtypes) {
      vs.push_back(fieldunit(t, DEF, 11, 10));
      setunithp(vs.back(), 100);
    }
    unit[a].ap = 0;
    seedrandom(3);
    EXPECT_EQ(atkman(a, 11, 10), r.trampled ? 0 : 1) << r.atype;
    EXPECT_EQ(unit[a].ap, getmaxap(a, 0) * r.quarters / 4) << r.atype;
    if (r.trampled) {
      EXPECT_EQ(unit[a].x, 11);
      for (int32_t v : vs) {
        EXPECT_LT(unit[v].hp, 100);
        EXPECT_EQ(unit[v].atk, 0);
      }
    } else {
      EXPECT_EQ(unit[a].x, 10);
      int32_t struck = 0;
      for (int32_t v : vs) struck += unit[v].atk;
      EXPECT_EQ(struck, 1);
    }
  }
}

// Skip flags pass over the next weapons, from the point-blank missiles
// into the melee weapons.
TEST(MeleeSkip, SkippedWeaponsCarryIntoTheMeleeWeapons) {
  struct skiprow {
    std::vector<int16_t> weapons;
    int32_t skipped, struck;
  } rows[] = {
      {{MR_W1, MR_W3}, 0, 2},
      {{MR_W1, MR_W2, MR_W3}, 1, 2},  // the second skips the third
      {{MR_MISSILE, MR_W1, MR_W3}, 1, 1},
      {{MR_MISSILE, MR_W1, MR_W2, MR_W3}, 2, 1},
  };
  for (const skiprow &r : rows) {
    battlegame();
    mrweapon(MR_W1, 60, 1);
    mrweapon(MR_W2, 60, 1, MR_SKIP);
    mrweapon(MR_W3, 60, 1);
    mrweapon(MR_MISSILE, 0, 0, MR_RANGE0 | MR_SKIP, 1, 20);
    mrarm(T_MAN, r.weapons);
    mondata[T_IMP].hp = 100;
    int32_t a = fieldunit(T_MAN, ATT, 10, 10), v = fieldunit(T_IMP, DEF, 11, 10);
    setunithp(v, 100);
    readlog();
    seedrandom(5);
    atkman(a, 11, 10);
    std::string log = readlog();
    EXPECT_EQ(mrcount(log, "  Skipped weapon"), r.skipped) << r.weapons[0];
    EXPECT_EQ(unit[v].atk, r.struck) << r.weapons[0];
  }
}

// A repel that the attacker's morale does not hold stops that one strike;
// the weapon's other attacks and the next weapon still come.
TEST(MeleeRepel, ARepelEndsOnlyItsStrike) {
  battlegame();
  mrweapon(MR_W1, 0, 1, 0, 3);
  mrweapon(MR_W2, 0, 1);
  mrweapon(MR_W3, 90, 6);
  mrarm(T_MAN, {MR_W1, MR_W2});
  mrarm(T_IMP, {MR_W3});
  mondata[T_MAN].mor = 1;
  int32_t a = fieldunit(T_MAN, ATT, 10, 10), v = fieldunit(T_IMP, DEF, 11, 10);
  seedrandom(8);
  dbglevel = 2;
  readlog();
  EXPECT_EQ(atkman(a, 11, 10), 0);
  EXPECT_EQ(mrcount(readlog(), " repels "), 4);
  dbglevel = 1;
  EXPECT_EQ(unit[v].atk, 4);
  EXPECT_EQ(unit[v].hp, 10);
}

// Awe stops the attack before any weapon; animal awe and halting heretics
// only stop animals and the holy.
TEST(MeleeAwe, AweNegatesTheAttackOfThoseItFaces) {
  struct awerow {
    int32_t fx;
    uint64_t aflags;
    int32_t negated;
  } rows[] = {{105, 0, 1}, {162, 0, 0}, {162, MF_ANIMAL, 1}, {327, 0, 0}, {327, MF_HOLY, 1}, {0, 0, 0}};
  for (const awerow &r : rows) {
    battlegame();
    mrweapon(MR_W1, 60, 1);
    mrarm(T_MAN, {MR_W1});
    mondata[T_MAN].mor = 1;
    mondata[T_MAN].flags |= r.aflags;
    mondata[T_IMP].hp = 100;
    int32_t a = fieldunit(T_MAN, ATT, 10, 10), v = fieldunit(T_IMP, DEF, 11, 10);
    setunithp(v, 100);
    if (r.fx) giveownfx(v, {{r.fx, 40}});
    seedrandom(2);
    EXPECT_EQ(atkman(a, 11, 10), r.negated ? 0 : 1) << r.fx;
    EXPECT_EQ(unit[v].atk, r.negated ? 0 : 1) << r.fx;
    if (r.negated) {
      EXPECT_EQ(unit[a].ap, 0) << r.fx;
    }
  }
}

// A blessed attacker of a god strong in fire or death strikes on with the
// god's blessings after a weapon that brings nothing more of its own.
TEST(MeleeBlessing, AStrongGodsBlessingsFollowTheBlow) {
  struct blessrow {
    int32_t blessed, fire, death;
    int16_t secondary;  // a follow-up that only comes on damage
    int32_t hits;       // hit resolutions of the one strike
  } rows[] = {{1, 0, 0, 0, 1}, {1, 9, 0, 0, 2}, {1, 0, 9, 0, 2}, {1, 9, 9, 0, 3}, {0, 9, 9, 0, 1},
              {1, 9, 0, MR_W2, 2}};
  for (const blessrow &r : rows) {
    battlegame();
    mrweapon(MR_W1, 90, 1);
    mrweapon(MR_W2, 0, 1);
    weapondata[MR_W1].secondary = r.secondary;
    weapondata[MR_W1].dmg = -50;  // deals nothing, so its own follow-up never comes
    mrarm(T_MAN, {MR_W1});
    mondata[T_IMP].hp = 500;
    kingdom[ATT].teamleader = ATT;
    kingdom[ATT].godpaths[0] = (uint8_t)r.fire;
    kingdom[ATT].godpaths[5] = (uint8_t)r.death;
    int32_t a = fieldunit(T_MAN, ATT, 10, 10), v = fieldunit(T_IMP, DEF, 11, 10);
    setunithp(v, 500);
    if (r.blessed) unit[a].ben |= 0x1;
    readlog();
    seedrandom(6);
    atkman(a, 11, 10);
    EXPECT_EQ(mrcount(readlog(), ": dmg"), r.hits) << r.fire << " " << r.death << " " << r.secondary;
  }
}

}  // namespace meleerules_test_file
