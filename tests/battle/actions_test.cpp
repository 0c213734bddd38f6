/*
 * Drives single battle orders through exeord and the ord_ functions on a small field, then lets
 * two groups of soldiers fight a whole skirmish. A test calls battlegame first, places units,
 * writes an order with its arguments a1 to a3 into the unit and reads the outcome back from the
 * global unit table and grid. Where chance decides, it either tries a range of seeds or rewinds
 * the generator to foresee the draw.
 */
#include <gtest/gtest.h>
#include <vector>
#include "game/checkgame.h"
#include "game/records_land.h"
#include "battle/actions.h"
#include "battle/battlestate.h"
#include "battle/grid.h"
#include "battle/target.h"
#include "foundation/random.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/records_unit.h"
#include "game/squads.h"
#include "game/unitfx.h"
#include "gamedata/monsters.h"
#include "gamedata/weapons.h"
#include "tests/battle/battlefixture.h"

namespace {

enum { W_BOW = 1993 };
constexpr uint64_t AFF_CONFUSION = 1ull << 34;

// Arms the type and not one unit, so every unit of type mnr carries the bow. The row is cleared
// first, which leaves the fields not set here at zero.
void bow(int32_t mnr) {
  weaponrow &r = weapondata[W_BOW];
  r = weaponrow{};
  snprintf(r.name, sizeof r.name, "Test Bow");
  r.dmg = 5;
  r.range = 20;
  r.ammo = 10;
  r.nratt = 1;
  r.dt = 2;
  r.flyspr[0] = r.explspr[0] = -1;
  mondata[mnr].weapons[0] = W_BOW;
  mondata[mnr].weapons[1] = 0;
}

}  // namespace

TEST(ActionsLeave, RetreatingAndRoutedUnitsLeaveAtTheirEdge) {
  struct leavecase {
    int32_t owner, x, order;
    uint64_t flags;
    int32_t acted, gone;
  } cases[] = {
      {ATT, 1, UO_RETREAT, 0, 1, 1},             // at its edge: gone at once
      {ATT, 20, UO_RETREAT, 0, 0, 0},            // steps towards column 1 first
      {DEF, 58, UO_ROUTED, 0, 1, 1},             // the defender's edge is on the right
      {ATT, 30, UO_ROUTED, MF_FLYING, 1, 1},     // a flier leaves wherever it is
  };
  for (const leavecase &c : cases) {
    battlegame();
    mondata[T_MAN].flags = c.flags;
    int32_t u = fieldunit(T_MAN, c.owner, c.x, 10);
    unit[u].order = (uint8_t)c.order;
    EXPECT_EQ(exeord(u) != 0, c.acted != 0) << c.x;
    // A unit that has left the field has -9 as its province, belongs to no squad and no longer
    // stands in its grid square.
    EXPECT_EQ(unit[u].lnr == -9, c.gone != 0) << c.x;
    if (c.gone) {
      EXPECT_EQ(unit[u].snr, -1);
      EXPECT_EQ(bgsq[c.x][10].u[0], -1);
    } else {
      // Holds for an attacker, whose edge is on the left: 20 becomes 19. The one case that stays
      // is such a unit, and its step still makes exeord return 0.
      EXPECT_EQ(unit[u].x, c.x - 1);
    }
  }
}

TEST(ActionsRout, AMindlessRoutedUnitFallsApartOrStandsButLosesItsTurn) {
  int32_t destroyed = 0, stood = 0;
  // Chance decides between falling apart and standing, so thirty seeds are tried and both results
  // must turn up.
  for (uint32_t seed = 1; seed <= 30; seed++) {
    battlegame();
    mondata[T_MAN].mor = 50;
    int32_t u = fieldunit(T_MAN, ATT, 20, 10);
    unit[u].order = UO_ROUTED;
    seedrandom(seed);
    exeord(u);
    EXPECT_EQ(unit[u].ap, 0);
    if (unit[u].hp <= 0) destroyed++;
    else stood++;
    EXPECT_EQ(unit[u].x == 20 || unit[u].hp <= 0, true);
  }
  EXPECT_GT(destroyed, 0);
  EXPECT_GT(stood, 0);
}

TEST(ActionsConfusion, AConfusedUnitThatKeepsItsTurnDrawsAgain) {
  int32_t paused = 0, drewtwice = 0;
  for (uint32_t seed = 1; seed <= 20; seed++) {
    battlegame();
    int32_t u = fieldunit(T_MAN, ATT, 20, 10);
    unit[u].aff = AFF_CONFUSION;
    unit[u].order = UO_MOVE;  // an order that needs no new target
    unit[u].a1 = 40;
    unit[u].a2 = 10;
    seedrandom(seed);
    int32_t first = random(100);
    // Where the generator stands after exactly one draw. If exeord ends at the same position, the
    // confusion roll was its only draw; any other position means that the unit went on to draw
    // again.
    int64_t onedraw = randposition();
    // Rewinding makes exeord's first draw the value already seen in first: 29 costs the unit its
    // turn, 30 lets it carry on.
    seedrandom(seed);
    exeord(u);
    if (first < 30) {
      EXPECT_EQ(randposition(), onedraw);
      EXPECT_EQ(unit[u].ap, 0);
      paused++;
    } else {
      EXPECT_NE(randposition(), onedraw);
      drewtwice++;
    }
  }
  EXPECT_GT(paused, 0);
  EXPECT_GT(drewtwice, 0);
}

TEST(ActionsTarget, AnAttackOnAGoneTargetDropsTheOrder) {
  battlegame();
  int32_t u = fieldunit(T_MAN, ATT, 20, 10);
  int32_t t = fieldunit(T_MAN, DEF, 40, 10);
  setunithp(t, 0);
  unit[u].order = UO_STRIKE;
  unit[u].a1 = t;
  unit[u].a2 = -1;
  EXPECT_EQ(ord_a(u, t, -1), 0);
  EXPECT_EQ(unit[u].order, UO_NONE);
  EXPECT_EQ(unit[u].x, 20);
}

TEST(ActionsTarget, AnAttackerStepsTowardsItsTargetAndStrikesWhenNext) {
  battlegame();
  int32_t u = fieldunit(T_MAN, ATT, 20, 10);
  int32_t t = fieldunit(T_MAN, DEF, 22, 10);
  // The target is two columns away, so the first call only closes the gap, from 20 to 21, and the
  // second finds it adjacent.
  EXPECT_EQ(ord_a(u, t, -1), 1);
  EXPECT_EQ(unit[u].x, 21);
  int32_t ap = unit[u].ap;
  EXPECT_EQ(ord_a(u, t, -1), 1);
  EXPECT_EQ(unit[u].x, 21);  // struck instead of stepping
  EXPECT_LT(unit[u].ap, ap);
  EXPECT_GE(unit[t].atk, 1);
}

// A guard that dies of the fire shield it struck takes no step after.
TEST(ActionsGuard, AGuardSlainByItsOwnStrikeStaysWhereItFell) {
  battlegame();
  int32_t charge = fieldunit(T_MAN, ATT, 10, 10);
  int32_t g = fieldunit(T_MAN, ATT, 20, 10);
  int32_t t = fieldunit(T_MAN, DEF, 21, 10);
  addunitfx(t, 163, 200, 0);
  unit[g].order = UO_FOLLOW;
  unit[g].a1 = charge;
  int32_t struck = 0;
  // One blow need not bring a deadly burn, so the guard gets fresh action points and strikes
  // again, up to twenty times.
  for (int32_t tries = 0; tries < 20 && unit[g].hp > 0; tries++) {
    unit[g].ap = 12;
    struck += ord_g(g, charge);
  }
  EXPECT_GT(struck, 0);
  EXPECT_LE(unit[g].hp, 0) << "the fire shield never burnt the guard";
  EXPECT_GE(unit[charge].hp, 1);
}

TEST(ActionsFly, AFlightEndsInAnAttackOnTheSquadNamed) {
  battlegame();
  mondata[T_MAN].flags = MF_FLYING;
  int32_t u = fieldunit(T_MAN, ATT, 10, 10);
  unit[u].order = UO_FLY;
  unit[u].a1 = 30;
  unit[u].a2 = 12;
  unit[u].a3 = 5007;
  EXPECT_EQ(ord_fly(u, 30, 12), 1);
  EXPECT_EQ(unit[u].x, 30);
  EXPECT_EQ(unit[u].order, UO_ATTACK);
  // The squad waits in a3 during the flight because a1 and a2 hold the landing square. On landing
  // it moves to a2, and a1 and a3 become -1 so that no coordinate is taken for a target.
  EXPECT_EQ(unit[u].a2, 5007);
  EXPECT_EQ(unit[u].a1, -1);
  EXPECT_EQ(unit[u].a3, -1);
}

TEST(ActionsKeepDistance, NearTheEdgeAnArcherClosesInInsteadOfFallingBack) {
  struct distcase {
    int32_t x;
    int32_t step;  // the archer's step along x with no shot allowed
  } cases[] = {{3, 1}, {20, -1}};
  for (const distcase &c : cases) {
    battlegame();
    bow(T_MAN);
    int32_t u = fieldunit(T_MAN, ATT, c.x, 10);
    // The target is of another type because bow() has armed all of T_MAN.
    int32_t t = fieldunit(T_IMP, DEF, c.x + 3, 10);
    unit[u].order = UO_FIREKEEP;
    unit[u].a1 = t;
    unit[u].a2 = -1;
    bgtick = 1;
    exeord(u);
    EXPECT_EQ(unit[u].x, c.x + c.step) << c.x;
  }
}

namespace {

// alive[0] counts the defenders and alive[1] the attackers. rand is the generator's position after
// the fight, which tells two runs apart even when their survivors agree in number.
struct skirmish {
  int32_t alive[2];
  int64_t rand;
};

// Five soldiers a side fight with their own orders, side turn by side turn,
// every unit acting once per tick while it can.
skirmish fightskirmish(uint32_t seed) {
  battlegame();
  mondata[T_MAN].att = 12;
  std::vector<int32_t> units;
  for (int32_t i = 0; i < 5; i++) {
    units.push_back(fieldunit(T_MAN, ATT, 20, 8 + i));
    units.push_back(fieldunit(T_MAN, DEF, 26, 8 + i));
  }
  // Seeded after the units are placed, so draws made in the setup cannot shift the fight.
  seedrandom(seed);
  for (int32_t turn = 0; turn < 40; turn++)
    for (int32_t side : {DEF, ATT}) {
      for (int32_t u : units)
        if (unit[u].owner == side) {
          unit[u].ap = 12;
          unit[u].atk = 0;
        }
      // bgtick is the battle's own global clock, used here as the loop counter. A side's turn ends
      // at the first tick in which none of its units acts, or after 100 ticks.
      for (bgtick = 0; bgtick < 100; bgtick++) {
        int32_t acted = 0;
        for (int32_t u : units)
          if (unit[u].owner == side && unit[u].hp > 0 && unit[u].lnr == BLAND && unit[u].ap >= 1 &&
              unit[u].fatigue < 100)
            acted |= exeord(u) != 0;
        if (!acted) break;
      }
    }
  skirmish s{{0, 0}, randposition()};
  // A soldier who left the field is missing from the count just as a dead one is.
  for (int32_t u : units)
    if (unit[u].hp > 0 && unit[u].lnr == BLAND) s.alive[unit[u].owner == ATT]++;
  for (int32_t l = 0; l < MAXLANDS; l++) land[l].population = std::max<int32_t>(land[l].population, 0);
  checkgame(1);  // the province lists still match the units
  return s;
}

}  // namespace

TEST(ActionsSkirmish, PlainSoldiersFightItOutTheSameWayTwice) {
  // The second fight starts from the globals the first one left, so equal results also need
  // battlegame to reset whatever the fight depends on.
  skirmish a = fightskirmish(5), b = fightskirmish(5);
  EXPECT_EQ(a.alive[0], b.alive[0]);
  EXPECT_EQ(a.alive[1], b.alive[1]);
  EXPECT_EQ(a.rand, b.rand);
  EXPECT_LT(a.alive[0] + a.alive[1], 10);  // blows were struck and men fell
}
