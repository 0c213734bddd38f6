/*
 * Checks how units choose targets and how their orders are given, renewed and dropped during a
 * battle. The first tests call gettarget() directly with different kinds of target and fire modes.
 * The later ones place squads, let po() turn the commander's squad settings into orders, and then
 * use roo(), ensureorder() or cro() to bring those orders up to date. The results are read back
 * from the unit's order and its targets a1 and a2. The turn number and the routed side are globals
 * that have to be set before the call that reads them.
 */
#include <gtest/gtest.h>
#include "battle/battlestate.h"
#include "battle/grid.h"
#include "battle/target.h"
#include "foundation/random.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_unit.h"
#include "game/squads.h"
#include "game/units.h"
#include "gamedata/monsters.h"
#include "gamedata/weapons.h"
#include "tests/battle/battlefixture.h"
#include "game/squadunits.h"

namespace {

enum { W_BOW = 1990, T_ARCHER = 6960 };

// Archers of the attacker: a bow of the given attack, range 20, 10 arrows.
void archers(int16_t att) {
  // The type is made before its fields are filled in. The weapon row is shared, so a new call
  // changes the bow of archers already on the field.
  maketype(T_ARCHER, "Test Archer", 10);
  mondata[T_ARCHER].ap = 12;
  weaponrow &w = testweapon(W_BOW);
  w.range = 20;
  w.ammo = 10;
  w.att = att;
  mondata[T_ARCHER].weapons[0] = W_BOW;
}

// An enemy at (x, y) with two attackers beside it: no safe target to fire at.
int32_t inmelee(int32_t x, int32_t y) {
  int32_t v = fieldunit(T_MAN, DEF, x, y);
  fieldunit(T_MAN, ATT, x - 1, y);
  fieldunit(T_MAN, ATT, x - 1, y + 1);
  return v;
}

int32_t squadunit(int32_t c, int32_t k, int32_t owner, int32_t x, int32_t y) {
  int32_t u = fieldunit(T_MAN, owner, x, y);
  // Five squad numbers are set apart for a commander, so k must stay within 0 to 4. Commander 3
  // with slot 1 gets owner * 5000 + 16. A second call with the same c and k adds a mate to the
  // same squad.
  setunitsnr(u, owner * 5000 + c * 5 + k);
  // The link is made from both sides: the orders of the squad are found through the commander's
  // slot.
  com[c].snr[k] = unit[u].snr;
  return u;
}

}  // namespace

TEST(BattleTarget, ClosestDrawsOncePerCandidate) {
  battlegame();
  int32_t me = fieldunit(T_MAN, ATT, 10, 15);
  int32_t near = fieldunit(T_MAN, DEF, 12, 16);
  for (int32_t x : {20, 30, 40}) fieldunit(T_MAN, DEF, x, 15);
  fieldunit(T_MAN, DEF);                       // off the field
  setunithp(fieldunit(T_MAN, DEF, 14, 15), 0);  // dead
  fieldunit(T_MAN, ATT, 11, 15);               // a friend
  int64_t before = randposition();
  EXPECT_EQ(gettarget(ATT, 5, me, 0), near);
  // The four living enemies on the field cost one draw each. The unit off the field, the dead one
  // and the friend must be skipped before the draw.
  EXPECT_EQ(randposition() - before, 4);
}

TEST(BattleTarget, RearNeverPicksTheThirdSide) {
  battlegame();
  int32_t me = fieldunit(T_MAN, ATT, 10, 15);
  fieldunit(T_MAN, DEF, 40, 15);
  int32_t back = fieldunit(T_MAN, DEF, 50, 15);
  unit[fieldunit(T_MAN, DEF, 55, 15)].order = 5;  // routed: 5 - 50 counts less
  fieldunit(T_MAN, THIRDSIDE, 57, 15);
  EXPECT_EQ(gettarget(ATT, 9, me, 0), back);
  // The rear depends on the side that asks. For the defender it lies at low x, so the unit at 5
  // wins over those at 9 and 10.
  int32_t front = fieldunit(T_MAN, ATT, 5, 15);
  fieldunit(T_MAN, ATT, 9, 16);
  int32_t enemy = fieldunit(T_MAN, DEF, 45, 15);
  EXPECT_EQ(gettarget(DEF, 9, enemy, 0), front);
}

TEST(BattleTarget, PreciseWeaponsIgnoreFriendlyFire) {
  // Attack 5 is careful and attack 25 is above the limit of 20. In mode 1 the careful archer finds
  // no target at all, since the one enemy is in melee; mode 2 does not care.
  for (int16_t att : {5, 25}) {
    battlegame();
    archers(att);
    int32_t me = fieldunit(T_ARCHER, ATT, 5, 5);
    int32_t v = inmelee(20, 15);
    EXPECT_EQ(gettarget(ATT, 0, me, 1), att > 20 ? v : -1) << att;
    EXPECT_EQ(gettarget(ATT, 0, me, 2), v) << att;
  }
}

TEST(BattleTarget, TowerFireReadsNoWeaponButTakesCare) {
  battlegame();
  // Row 0 is shared by the whole test program, so it is put back at the end. The checks between
  // are EXPECT, which go on after a failure and let the restore run.
  weaponrow saved = weapondata[0];
  weapondata[0].att = 25;  // would make the fire careless if row 0 were read
  inmelee(20, 15);
  EXPECT_EQ(gettarget(ATT, 0, -1, 1), -1);
  int32_t alone = fieldunit(T_MAN, DEF, 40, 10);
  // With a second enemy standing free, the careful fire settles on that one instead of giving up.
  EXPECT_EQ(gettarget(ATT, 0, -1, 1), alone);
  weapondata[0] = saved;
}

TEST(BattleTarget, RangeModesKeepToTheBowsRange) {
  battlegame();
  archers(5);
  int32_t me = fieldunit(T_ARCHER, ATT, 5, 5);
  // This enemy is 35 columns away, beyond the bow's 20. The next one is 15 columns and 10 rows
  // away, which is in reach.
  fieldunit(T_MAN, DEF, 40, 25);
  EXPECT_EQ(gettarget(ATT, 0, me, 4), -1);
  int32_t inreach = fieldunit(T_MAN, DEF, 20, 15);
  EXPECT_EQ(gettarget(ATT, 0, me, 4), inreach);
}

TEST(BattleTarget, KindsFindTheirTargets) {
  battlegame();
  int32_t me = fieldunit(T_MAN, ATT, 10, 15);
  fieldunit(T_MAN, DEF, 30, 10);
  int32_t big = fieldunit(T_GIANT, DEF, 30, 20);
  int32_t c = fieldcom(T_MAN, DEF, 40, 15);
  EXPECT_EQ(gettarget(ATT, 8, me, 0), big);
  EXPECT_EQ(gettarget(ATT, 1, me, 0), com[c].unr);
  EXPECT_EQ(gettarget(ATT, 7, me, 0), com[c].unr);  // no mage: a commander
  // With a magic path the commander is now found as a mage rather than as the fallback, and the
  // answer stays the same.
  com[c].paths[0] = 1;
  EXPECT_EQ(gettarget(ATT, 7, me, 0), com[c].unr);
}

namespace {

// A squad's setting and formation, and the unit order that po() should make of them.
struct precase {
  uint8_t sord;
  uint8_t formation;
  uint8_t order;
};

}  // namespace

TEST(BattlePreorders, SquadsGetTheirOrders) {
  // Setting 1 shows the part of the formation: loose squads get order 12, formations 1 and 4 get
  // 15. Setting 3 stays at 12 in formation 2, and setting 5 gives no order.
  const precase cases[] = {{1, 0, 12}, {1, 1, 15}, {1, 4, 15}, {2, 0, 4}, {3, 2, 12}, {4, 0, 8},
                           {5, 0, 0},  {6, 0, 13}, {7, 0, 3},  {9, 0, 11}};
  for (const precase &p : cases) {
    battlegame();
    int32_t enemy = fieldunit(T_MAN, DEF, 40, 15);
    int32_t c = fieldcom(T_MAN, ATT, 5, 15);
    int32_t u = squadunit(c, 0, ATT, 10, 15);
    int32_t mate = squadunit(c, 0, ATT, 10, 16);
    com[c].sord[0] = p.sord;
    com[c].sqstate[0] = p.formation;
    po(ATT);
    EXPECT_EQ(unit[u].order, p.order) << (int)p.sord << "/" << (int)p.formation;
    EXPECT_EQ(unit[mate].order, p.order);
    // Orders 8 and 3 point at the squad's own commander. The other orders point at an enemy, with
    // that enemy's squad in a2 so that the order can refer to more than one unit.
    if (p.order == 8 || p.order == 3) {
      EXPECT_EQ(unit[u].a1, com[c].unr);
    } else if (p.order) {
      EXPECT_EQ(unit[u].a1, enemy);
      EXPECT_EQ(unit[u].a2, unit[enemy].snr);
    }
  }
}

TEST(BattlePreorders, HoldAndAttackBecomesAttackAtTurnTwo) {
  battlegame();
  int32_t enemy = fieldunit(T_MAN, DEF, 40, 15);
  int32_t c = fieldcom(T_MAN, ATT, 5, 15);
  int32_t u = squadunit(c, 0, ATT, 10, 15);
  int32_t h = squadunit(c, 1, ATT, 10, 18);
  com[c].sord[0] = 6;
  po(ATT);
  // This order is given after po(), which works from the squad settings and could replace it.
  squadorder(unit[h].snr, 9, -1, -1, -1);
  for (int32_t turn = 0; turn <= 2; turn++) {
    // roo() reads the global turn. On turns 0 and 1 both squads hold, and on turn 2 order 13
    // becomes 12 while the plain hold 9 is dropped to 0.
    battleturn = turn;
    roo(ATT);
    EXPECT_EQ(unit[u].order, turn < 2 ? 13 : 12) << turn;
    EXPECT_EQ(unit[h].order, turn < 2 ? 9 : 0) << turn;
  }
  EXPECT_EQ(unit[u].a1, enemy);
}

TEST(BattlePreorders, StaleOrdersAreDropped) {
  battlegame();
  archers(5);
  int32_t enemy = fieldunit(T_MAN, DEF, 40, 15);
  int32_t gone = fieldunit(T_MAN, DEF, 41, 15);
  int32_t c = fieldcom(T_MAN, ATT, 5, 15);
  int32_t lost = squadunit(c, 0, ATT, 10, 15);
  squadorder(unit[lost].snr, 12, gone, -1, -1);
  // The target dies after the order was given, which is what makes the order stale.
  setunithp(gone, 0);
  int32_t dry = fieldunit(T_ARCHER, ATT, 10, 20);
  unit[dry].order = 4;
  unit[dry].a1 = enemy;
  // The ammunition of every weapon slot is emptied, as one loaded slot could keep the fire order
  // alive.
  for (int32_t i = 0; i < 8; i++) amslot(unit[dry], i) = 0;
  int32_t near = squadunit(c, 1, ATT, 10, 10);
  com[c].starg[1] = 5;
  squadorder(unit[near].snr, 12, enemy, -1, -1);
  int32_t rear = squadunit(c, 2, ATT, 10, 12);
  com[c].starg[2] = 9;
  squadorder(unit[rear].snr, 12, enemy, -1, -1);
  // Turn 2 is the first one on which a rear target is no longer chosen anew, so the old target in
  // a1 must survive.
  battleturn = 2;
  roo(ATT);
  EXPECT_EQ(unit[lost].order, 0);
  EXPECT_EQ(unit[dry].order, 0);
  EXPECT_EQ(unit[near].order, 12);
  EXPECT_EQ(unit[near].a1, -1);  // closest is chosen afresh every turn
  EXPECT_EQ(unit[rear].a1, enemy);  // rear only in the first two turns
}

TEST(BattlePreorders, EnsureOrderAndCro) {
  battlegame();
  archers(5);
  int32_t enemy = fieldunit(T_MAN, DEF, 40, 15);
  int32_t c = fieldcom(T_MAN, ATT, 5, 15);
  int32_t u = squadunit(c, 0, ATT, 10, 15);
  // An attack order without a target is kept, and ensureorder() fills in the enemy.
  squadorder(unit[u].snr, 12, -1, -1, -1);
  ensureorder(u);
  EXPECT_EQ(unit[u].order, 12);
  EXPECT_EQ(unit[u].a1, enemy);
  // No order: an archer of a fire-and-keep-distance squad keeps its distance.
  int32_t a = fieldunit(T_ARCHER, ATT, 10, 20);
  // squadunit() places plain men only, so the archer is tied to its squad by hand, from both sides
  // as there.
  setunitsnr(a, ATT * 5000 + 99);
  com[c].snr[1] = unit[a].snr;
  com[c].sord[1] = 9;
  fullammo(a);
  ensureorder(a);
  EXPECT_EQ(unit[a].order, 11);
  EXPECT_EQ(unit[a].a1, enemy);
  // A line squad advances; a squadless unit attacks.
  int32_t l = squadunit(c, 2, ATT, 10, 25);
  com[c].sqstate[2] = 1;
  cro(l);
  EXPECT_EQ(unit[l].order, 15);
  // The routed side stays set for the rest of this test, so the units that follow are also given
  // their orders in a battle already won.
  routedside = DEF;
  ensureorder(l);  // advance ends once a side has routed
  EXPECT_EQ(unit[l].order, 12);
  int32_t loner = fieldunit(T_MAN, ATT, 12, 5);
  cro(loner);
  EXPECT_EQ(unit[loner].order, 12);
  int32_t tired = fieldunit(T_MAN, ATT, 12, 6);
  // At fatigue 100 the unit gets no order, although the same unit rested would attack.
  unit[tired].fatigue = 100;
  cro(tired);
  EXPECT_EQ(unit[tired].order, 0);
}

namespace {

// A commander's own setting, whether he carries a bow, and the order expected from them.
struct selfcase {
  uint8_t cord;
  int32_t bow;
  uint8_t order;
};

}  // namespace

TEST(BattlePreorders, CommandersOwnOrders) {
  // Setting 2 shows the choice by weapon: with a bow it gives fire order 4, without one it falls
  // back to 14. Setting 10 gives 14 even with a bow.
  const selfcase cases[] = {{7, 0, 3}, {2, 1, 4},  {0, 1, 4},  {9, 1, 11}, {2, 0, 14},
                            {1, 0, 12}, {3, 0, 12}, {10, 1, 14}, {5, 0, 14}};
  for (const selfcase &s : cases) {
    battlegame();
    archers(5);
    int32_t enemy = fieldunit(T_MAN, DEF, 40, 15);
    int32_t c = fieldcom(s.bow ? (int32_t)T_ARCHER : (int32_t)T_MAN, ATT, 5, 15);
    fullammo(com[c].unr);
    com[c].cord = s.cord;
    EXPECT_EQ(giveselford(c), 1);
    int32_t u = com[c].unr;
    EXPECT_EQ(unit[u].order, s.order) << (int)s.cord << " " << s.bow;
    // Orders 4, 11 and 12 act on an enemy, so the target has to be filled in at once. For 3 and 14
    // the test makes no claim about a1.
    if (s.order == 4 || s.order == 11 || s.order == 12) {
      EXPECT_EQ(unit[u].a1, enemy);
    }
  }
}
