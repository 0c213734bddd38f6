// Missile fire: which weapons fire, reloading, storms, where shots land and
// the order of the draws, flying shots and tower fire.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/battlemap.h"
#include "battle/battlestate.h"
#include "battle/grid.h"
#include "battle/missile.h"
#include "battle/towers.h"
#include "battleview/missiles.h"
#include "foundation/random.h"
#include "frontend/teams.h"
#include "game/records_unit.h"
#include "game/rules_combat.h"
#include "gamedata/monsters.h"
#include "gamedata/weapons.h"
#include "tests/battle/battlefixture.h"
#include "tests/support/randdraws.h"

namespace {

enum { W_MSBOW = 1980 };

// A bow of the range that hits nothing (effect 0), instant unless it flies.
weaponrow &msbow(int32_t range, int16_t nratt = 1, bool flies = false) {
  // The returned reference is the live weapon row, so a test can change it after the call, as
  // msbow(30).att = 4 does. Such a change must come before the shot.
  weaponrow &w = testweapon(W_MSBOW);
  w.range = (int16_t)range;
  w.nratt = nratt;
  w.ammo = 12;
  w.dt = 0;
  // A first flight sprite of -1 makes the shot land within the call. With 30 a missile record is
  // made instead, and flyspr[1] becomes its speed.
  w.flyspr[0] = flies ? 30 : -1;
  w.flyspr[1] = 2;
  w.explspr[0] = -1;
  return w;
}

// An archer of the defender at (10, 10) with the bow and ammo arrows.
int32_t msarcher(int32_t ammo) {
  // The weapon belongs to the monster type, so T_MAN units of either side carry the bow from here
  // on. The bow sits in slot 0, which makes am[0] the counter the tests read.
  mondata[T_MAN].weapons[0] = W_MSBOW;
  mondata[T_MAN].weapons[1] = 0;
  int32_t u = fieldunit(T_MAN, DEF, 10, 10);
  unit[u].am[0] = (int8_t)ammo;
  return u;
}

}  // namespace

TEST(MissileShoot, OnlyTargetsFromFourSquaresToTheRange) {
  struct rangecase {
    int32_t range, tx, fires;
  } cases[] = {{20, 13, 0}, {20, 14, 1}, {20, 30, 1}, {20, 31, 0}, {-2, 14, 1}, {-2, 16, 0}};
  for (const rangecase &c : cases) {
    battlegame();
    msbow(c.range);
    int32_t a = msarcher(10);
    // A thrown weapon reaches strength / 2 = 5 squares.
    int32_t r = shoot(a, c.tx, 10);
    // A result of 0 or more means the action was used, a negative one that nothing fired. The
    // arrow count must agree: 9 after a shot, still 10 after a refusal.
    EXPECT_EQ(r >= 0, c.fires == 1) << c.range << " " << c.tx;
    EXPECT_EQ(unit[a].am[0], c.fires ? 9 : 10);
  }
}

TEST(MissileShoot, ReloadingSpendsTheActionWithoutADraw) {
  battlegame();
  msbow(20);
  int32_t a = msarcher(35);
  randstate before = nowrand();
  // A counter above 30 means the weapon is still reloading. The call takes 30 off, 35 - 30 = 5,
  // and returns 0: the action is gone, but no arrow flies.
  EXPECT_EQ(shoot(a, 20, 10), 0);
  EXPECT_EQ(unit[a].am[0], 5);
  EXPECT_EQ(drawssince(before), 0);
  // No ammunition, no range: nothing fires.
  unit[a].am[0] = 0;
  EXPECT_EQ(shoot(a, 20, 10), -2);
}

// A negative nratt adds 30 to the counter for each further turn of loading. From 5 arrows, -2
// leaves 4 + 30 = 34 and -3 leaves 4 + 60 = 64. The last arrow leaves plain 0, since there is
// nothing left to load.
TEST(MissileShoot, SlowWeaponsMarkTheirReload) {
  struct reloadcase {
    int16_t nratt;
    int32_t ammo, after;
  } cases[] = {{-2, 5, 34}, {-3, 5, 64}, {-2, 1, 0}, {1, 5, 4}, {3, 5, 4}};
  for (const reloadcase &c : cases) {
    battlegame();
    msbow(20, c.nratt);
    int32_t a = msarcher(c.ammo);
    int32_t r = fireweapon(a, 0, 20, 10);
    EXPECT_EQ(unit[a].am[0], c.after) << c.nratt << " " << c.ammo;
    // The result counts the shots: 3 for an nratt of 3, although the volley takes one arrow off
    // the counter. Slow weapons still report 1.
    EXPECT_EQ(r, c.nratt >= 2 ? c.nratt : 1);
  }
}

TEST(MissileStorm, AMisfireCostsAnArrowAndTheAction) {
  int32_t misfires = 0, shots = 0;
  for (uint32_t seed = 1; seed <= 40; seed++) {
    battlegame();
    addench(16, -1, 0);
    msbow(20);
    int32_t a = msarcher(10);
    seedrandom(seed);
    // Under the storm a result of 0 is a misfire, and the arrow is spent just as in a real shot.
    // The second half repeats the same seed with the weather flag set and must get 1.
    int32_t r = shoot(a, 20, 10);
    EXPECT_GE(r, 0);
    EXPECT_EQ(unit[a].am[0], 9);
    (r == 0 ? misfires : shots)++;
    // A weapon for every weather never misfires.
    battlegame();
    addench(16, -1, 0);
    msbow(20).flags |= 0x800000;
    a = msarcher(10);
    seedrandom(seed);
    EXPECT_EQ(shoot(a, 20, 10), 1);
  }
  // Both outcomes have to turn up among the 40 seeds, otherwise the checks in the loop would say
  // little about misfires.
  EXPECT_GT(misfires, 5);
  EXPECT_GT(shots, 5);
}

TEST(MissileLanding, PrecisionZeroStillDrawsEveryTry) {
  // One draw decides on a bad shot. A try then costs one draw for the number of steps, made even
  // at precision 0, and five each for x and y. That gives 1 + 100 * 11 = 1101 draws when no try is
  // accepted and 1 + 11 = 12 when the first one is.
  struct trycase {
    int32_t range, draws;
  } cases[] = {
      // d = 4: n = 5 steps a try; a reach of -10 never accepts, so 100 tries.
      {-10, 1 + 100 * (1 + 2 * 5)},
      {100, 1 + 1 + 2 * 5},
  };
  for (const trycase &c : cases) {
    battlegame();
    randstate before = nowrand();
    // The landing square may hold nobody: no victim draw.
    hitwhere(0, 10, 10, 14, 10, c.range);
    EXPECT_EQ(drawssince(before), c.draws) << c.range;
    // Running out of tries is no failure: the last landing stands, pulled back onto the field.
    EXPECT_TRUE(onfield(hitx, hity));
  }
  // A shooter off the field lands nowhere.
  EXPECT_EQ(hitwhere(5, -1, 3, 4, 4, 10), -1);
  EXPECT_EQ(hitx, -1);
}

TEST(MissileOrder, TheDrawsOfAShotComeInTheirOrder) {
  for (uint32_t seed : {11u, 12u, 13u}) {
    battlegame();
    mondata[T_MAN].prec = 0;
    msbow(30).att = 4;
    int32_t a = msarcher(10);
    // Two units on each of the nine squares around the target make it likely that the landing
    // square has victims to draw.
    for (int32_t x = 19; x <= 21; x++)
      for (int32_t y = 9; y <= 11; y++) fieldunit(T_IMP, ATT, x, y), fieldunit(T_IMP, ATT, x, y);
    seedrandom(seed);
    ASSERT_EQ(fireweapon(a, 0, 20, 10), 1);
    // The results and the generator state are kept before reseeding, because the replay below runs
    // on the same generator.
    int32_t gotx = hitx, goty = hity, gotpose = unit[a].posetimer;
    randstate after = nowrand();
    // The same draws by hand: pose, bad shot, scatter, two victims, pose.
    seedrandom(seed);
    // This pose value is thrown away, as the last draw of the shot sets the timer again. Leaving
    // it out would shift the draws that follow.
    random(100);
    int32_t p = getprec(a) + 4, r = random(100);
    if (r < 2) p /= 3;
    else if (r < 6) p /= 2;
    if (p > 10) p = 2 * p - 10;
    int32_t x = 20, y = 10;
    for (int32_t t = 0; t < 100; t++) {
      x = 20, y = 10;
      // The distance is 10. With p = 10 the test 10 > 3 holds and (12 + 0..9) / 10 gives one or
      // two steps. With p = 30 it is 10 > 13, so the shot goes straight to its target without a
      // draw.
      int32_t n = 10 > p / 2 - 2 ? (10 * 5 / 4 + random(p)) / std::max(p, 1) : 0;
      // The x steps are drawn before the first y step. Merging the two loops would use as many
      // draws but land elsewhere.
      for (int32_t i = 0; i < n; i++) x += random(3) - 1;
      for (int32_t i = 0; i < n; i++) y += random(3) - 1;
      // A landing is taken up to two squares beyond the range, here 30 + 2.
      if (griddist(10, 10, x, y) <= 32) break;
    }
    x = std::clamp(x, 0, bg.w - 1), y = std::clamp(y, 0, bg.h - 1);
    int32_t n = nbrinsq(x, y);
    if (n > 0) random(n), random(n);
    int32_t pose = random(100) + 100;
    EXPECT_EQ(gotx, x) << seed;
    EXPECT_EQ(goty, y) << seed;
    EXPECT_EQ(gotpose, pose) << seed;
    // Equal states show that no draw was missed or added, even where the landing happens to agree.
    EXPECT_EQ(nowrand(), after) << seed;
  }
}

TEST(MissileFlight, AFlyingShotCarriesItsWeaponSideAndBlessing) {
  struct flightcase {
    uint64_t flags;
    int32_t flaming;
    // The high half of the 64-bit missile flags. Its 0x80000 needs both the weapon's 0x200000 and
    // the shooter's 0x800000, and the weapon flag 0x8000000 suppresses it.
    uint32_t high;
  } cases[] = {{0x200000, 1, 0x80000}, {0x200000, 0, 0}, {0x200000 | 0x8000000, 1, 0}, {0, 1, 0}};
  for (const flightcase &c : cases) {
    battlegame();
    resetmissiles();
    msbow(30, 1, true).flags = c.flags;
    int32_t a = msarcher(10);
    if (c.flaming) unit[a].ben |= 0x800000;
    ASSERT_EQ(fireweapon(a, 0, 20, 10), 1);
    ASSERT_EQ(lastmissile, 0);
    const missilerec &m = missile[0];
    EXPECT_EQ(m.weapon, W_MSBOW);
    EXPECT_EQ(m.caster, a);
    EXPECT_EQ(m.side, DEF);
    EXPECT_EQ(m.speed, 2);
    // The landing is settled when the shot is fired, so the missile already carries it as its
    // goal.
    EXPECT_EQ(m.x1, hitx);
    EXPECT_EQ((uint32_t)m.flags, 0x40000000u);
    EXPECT_EQ((uint32_t)(m.flags >> 32), c.high) << c.flags << " " << c.flaming;
  }
}

TEST(MissileTowers, TowersFireTheirShotsAndABadWeaponStaysSilent) {
  struct towercase {
    // WEAPONROWS + 5 lies past the weapon table and must be turned down before a row is read.
    int32_t weapon, shots, missiles;
  } cases[] = {{W_MSBOW, 3, 3}, {0, 3, 0}, {WEAPONROWS + 5, 3, 0}, {W_MSBOW, 0, 0}};
  for (const towercase &c : cases) {
    battlegame();
    resetmissiles();
    msbow(30, 1, true);
    fieldunit(T_MAN, ATT, 20, 10);
    // lasttower and lastmissile are the index of the last entry, so 0 means one tower and
    // lastmissile + 1 is the number of missiles.
    lasttower = 0;
    towers[0] = {40, 10, (uint16_t)c.weapon, (uint16_t)c.shots};
    randstate before = nowrand();
    towerfire(DEF);
    EXPECT_EQ(lastmissile + 1, c.missiles) << c.weapon;
    if (c.missiles) {
      EXPECT_EQ(missile[0].side, DEF);
    } else {
      // A tower with no usable weapon or no shots must not even draw for a target, or the later
      // draws of the battle would change.
      EXPECT_EQ(drawssince(before), 0);
    }
  }
}

TEST(MissileLanding, AThrownWeaponLandsWithinItsWieldersReach) {
  battlegame();
  msbow(-2);
  int32_t a = msarcher(10);
  randstate before = nowrand();
  ASSERT_EQ(fireweapon(a, 0, 14, 10), 1);
  // Strength 10 / 2: a landing within 7 squares is taken at the first try,
  // not after a hundred tries of a reach of -2.
  EXPECT_LT(drawssince(before), 40);
  EXPECT_LE(griddist(10, 10, hitx, hity), 7);
}
