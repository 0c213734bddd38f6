/*
 * Drives atkman(), repel() and their helpers through small duels between neighbouring squares.
 * Each test builds a duel with setupduel() or places its own units, then overrides weapon rows and
 * type stats, and only then strikes; the overrides work after placement because the strike reads
 * the tables afresh. Extreme attack, defence or morale values take chance out of the outcome, and
 * large hit points keep a victim alive for later blows. Where dice still matter, the seed is set
 * just before the first strike.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "battle/battlestate.h"
#include "battle/damage.h"
#include "battle/grid.h"
#include "battle/melee.h"
#include "foundation/random.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_unit.h"
#include "gamedata/monsters.h"
#include "game/rules_actionpoints.h"
#include "gamedata/weapons.h"
#include "magic/unitfx.h"
#include "tests/battle/battlefixture.h"
#include "tests/game/unitfixture.h"

namespace {

enum { W_SWORD = 1990, W_PIKE = 1991, W_LANCE = 1992 };
// Weapon flags are 64 bits wide. The first constant sits in the upper half, so it must be widened
// before the shift.
constexpr uint64_t WH_UNREPEL = 0x2000ull << 32, WF_CHARGE = 0x80000000;

void weapon(int32_t w, int64_t dmg, int16_t att, int16_t len, uint64_t flags = 0, int16_t ammo = 0) {
  // The whole row is wiped, secondary included, so a follow-up weapon has to be set after this
  // call.
  weaponrow &r = weapondata[w];
  r = weaponrow{};
  snprintf(r.name, sizeof r.name, "Test Weapon %d", w);
  r.dmg = dmg;
  r.att = att;
  r.len = len;
  r.nratt = 1;
  r.ammo = ammo;
  r.flags = flags;
  r.dt = 2;
  r.flyspr[0] = r.explspr[0] = -1;
}

void arm(int32_t mnr, int32_t w) {
  // Arms the type, not one unit: with T_MAN on both sides the two share their weapons.
  mondata[mnr].weapons[0] = (int16_t)w;
  mondata[mnr].weapons[1] = 0;
}

// Attacker of T_MAN at (10, 10) with the sword, defender of the type at (11, 10).
struct duel {
  int32_t a, v;
};
duel setupduel(int32_t vmnr = T_IMP) {
  battlegame();
  weapon(W_SWORD, 6, 0, 1);
  arm(T_MAN, W_SWORD);
  arm(vmnr, W_SWORD);
  return {fieldunit(T_MAN, ATT, 10, 10), fieldunit(vmnr, DEF, 11, 10)};
}

}  // namespace

TEST(MeleeFacing, FaceToFaceByColumnsAndFacings) {
  // Facing 0 looks towards higher columns and 1 towards lower. From column 5 facing 0 to column 6
  // facing 1 they meet; if both face 0, the second looks away. The two rows between them do not
  // matter.
  struct facecase {
    int32_t ax, af, bx, bf, r;
  } cases[] = {{5, 0, 5, 0, 1}, {5, 0, 6, 1, 1}, {5, 0, 6, 0, 0}, {5, 1, 6, 1, 0},
               {6, 1, 5, 0, 1}, {6, 0, 5, 1, 0}, {6, 1, 5, 1, 0}};
  for (const facecase &c : cases) {
    battlegame();
    int32_t a = fieldunit(T_MAN, ATT, c.ax, 10), b = fieldunit(T_MAN, DEF, c.bx, 12);
    unit[a].facing = (uint8_t)c.af;
    unit[b].facing = (uint8_t)c.bf;
    EXPECT_EQ(facetoface(a, b), c.r) << c.ax << c.af << c.bx << c.bf;
  }
}

TEST(MeleeText, TheHitTextNamesWhatIsNew) {
  // Only afflictions missing from before are named, so old blindness goes unmentioned beside new
  // muteness. A lost head hides the blindness that comes with it. Lost arms are read from effect
  // 600, not from the affliction bits.
  struct textcase {
    uint64_t before, after;
    int32_t hp, arms;
    const char *text;
  } cases[] = {
      {0, 0, 5, 0, ""},
      {0, 0, 0, 0, "(target was killed)"},
      {0, AFF_LOSTHEAD | AFF_BLIND, 5, 0, "(target lost a head)"},
      {0, AFF_BLIND | AFF_LIMP, 5, 0, "(target got a permanent limp)(target got blind)"},
      {AFF_BLIND, AFF_BLIND | AFF_MUTE, 5, 1, "(target got mute)(target lost an arm)"},
  };
  for (const textcase &c : cases) {
    battlegame();
    int32_t v = fieldunit(T_MAN, DEF, 10, 10);
    unit[v].aff = c.after;
    setunithp(v, c.hp);
    if (c.arms) addunitfx(v, 600, c.arms, 1);
    char buf[100];
    afflictiontext(buf, v, (uint32_t)c.before, (uint32_t)(c.before >> 32), 0, 0);
    EXPECT_STREQ(buf, c.text);
  }
}

TEST(MeleeStrike, ASureHitWoundsTheVictimAndTiresTheAttacker) {
  duel d = setupduel();
  mondata[T_MAN].att = 60;  // no defence roll gets near
  int32_t hp0 = unit[d.v].hp, xp0 = unit[d.a].xp;
  EXPECT_EQ(atkman(d.a, 11, 10), 1);
  EXPECT_LT(unit[d.v].hp, hp0);
  EXPECT_EQ(unit[d.v].atk, 1);
  EXPECT_EQ(unit[d.a].xp, xp0 + 1);
  // Must be back to -1 after the attack, or addkill() would go on crediting melee kills to this
  // unit.
  EXPECT_EQ(curattacker, -1);
}

TEST(MeleeStrike, AHopelessStrikeMissesAndStillCountsAgainstTheVictim) {
  duel d = setupduel();
  mondata[T_IMP].def = 80;
  EXPECT_EQ(atkman(d.a, 11, 10), 0);
  EXPECT_EQ(unit[d.v].hp, 10);
  EXPECT_EQ(unit[d.v].atk, 1);
}

TEST(MeleeStrike, AnEmptySquareOrANegativeOneTakesNothing) {
  duel d = setupduel();
  // A refused square must cost no random draw, since one extra draw would shift every later roll
  // of a seeded battle.
  int64_t r0 = randposition();
  EXPECT_EQ(atkman(d.a, -1, 10), 0);
  EXPECT_EQ(randposition(), r0);
  EXPECT_EQ(atkman(d.a, 20, 20), 0);
}

TEST(MeleeStrike, AOnceABattleWeaponStrikesOnce) {
  duel d = setupduel();
  weapon(W_LANCE, 6, 0, 3, 0, 1);
  arm(T_MAN, W_LANCE);
  mondata[T_MAN].att = 60;
  mondata[T_IMP].hp = 100;
  // The victim must outlive the first blow, so that the second call fails for want of ammo and not
  // of a target.
  setunithp(d.v, 100);
  EXPECT_EQ(atkman(d.a, 11, 10), 1);
  EXPECT_EQ(atkman(d.a, 11, 10), 0);
  EXPECT_EQ(unit[d.v].atk, 1);
}

TEST(MeleeStrike, AChargeMarksTheAttackerOnce) {
  duel d = setupduel();
  weapon(W_LANCE, 1, 0, 3, WF_CHARGE);
  arm(T_MAN, W_LANCE);
  mondata[T_MAN].att = 60;
  mondata[T_IMP].hp = 100;
  setunithp(d.v, 100);
  atkman(d.a, 11, 10);
  EXPECT_TRUE(unit[d.a].ben2 & 0x200000);
}

TEST(MeleeRepel, ALongerWeaponStopsTheStrikeUnlessItCannotBeRepelled) {
  struct repelcase {
    uint64_t aflags;
    int32_t r;
  } cases[] = {{0, 1}, {WH_UNREPEL, 0}};
  for (const repelcase &c : cases) {
    duel d = setupduel();
    weapon(W_SWORD, 6, 0, 1, c.aflags);
    weapon(W_PIKE, 6, 60, 5);
    arm(T_IMP, W_PIKE);
    // Morale this low keeps the attacker from pressing on through the repel.
    mondata[T_MAN].mor = 1;
    EXPECT_EQ(repel(d.a, 0, d.v), c.r) << c.aflags;
  }
}

TEST(MeleeRepel, ARepelledStrikeLandsNothing) {
  duel d = setupduel();
  weapon(W_PIKE, 6, 60, 5);
  arm(T_IMP, W_PIKE);
  mondata[T_MAN].att = 60;
  mondata[T_MAN].mor = 1;
  EXPECT_EQ(atkman(d.a, 11, 10), 0);
  EXPECT_EQ(unit[d.v].hp, 10);
  EXPECT_EQ(unit[d.v].pose, 4);
}

TEST(MeleeDraws, TheSameSeedFightsTheSameExchange) {
  auto fight = [] {
    duel d = setupduel(T_MAN);
    seedrandom(31337);
    for (int32_t i = 0; i < 6 && unit[d.v].hp > 0 && unit[d.a].hp > 0; i++) {
      atkman(d.a, 11, 10);
      if (unit[d.v].hp > 0) atkman(d.v, 10, 10);
    }
    // The generator's position is compared too, as equal hit points alone could hide an extra
    // draw.
    return std::make_tuple(unit[d.a].hp, unit[d.v].hp, randposition());
  };
  EXPECT_EQ(fight(), fight());
}

TEST(MeleeChain, AWeaponThatFollowsItselfOrNothingStillEnds) {
  // A weapon may name itself or a number far outside the test rows, with either sign; the attack
  // must still end and count as one hit.
  for (int16_t sec : {(int16_t)-W_SWORD, (int16_t)W_SWORD, (int16_t)-30000, (int16_t)30000}) {
    duel d = setupduel();
    weapondata[W_SWORD].secondary = sec;
    mondata[T_MAN].att = 60;
    mondata[T_IMP].hp = 1000;
    setunithp(d.v, 1000);
    EXPECT_EQ(atkman(d.a, 11, 10), 1) << sec;
    EXPECT_GT(unit[d.v].hp, 0);
  }
}

// The charge drives every blow of its chain: a charging lance and its
// follow-up hurt as much as two plain weapons that carry the bonus already.
TEST(MeleeChain, TheChargeBonusRidesOnEveryFollowUp) {
  enum { W_TIP = 1993 };
  int32_t lost[2];
  for (int32_t charge : {1, 0}) {
    duel d = setupduel();
    // The plain run adds the bonus to both weapons by hand, a third of the action points rounded
    // down: with 14 points, 3 + 4 = 7 damage each.
    int32_t bonus = charge ? 0 : getmaxap(d.a, 1) / 3;
    weapon(W_LANCE, 3 + bonus, 0, 3, charge ? WF_CHARGE : 0);
    weapon(W_TIP, 3 + bonus, 0, 3);
    weapondata[W_LANCE].secondary = -W_TIP;
    arm(T_MAN, W_LANCE);
    mondata[T_MAN].att = 60;
    mondata[T_IMP].hp = 500;
    setunithp(d.v, 500);
    seedrandom(11);
    atkman(d.a, 11, 10);
    lost[charge] = 500 - unit[d.v].hp;
  }
  // Two runs without damage would also be equal and prove nothing.
  EXPECT_GT(lost[0], 0);
  EXPECT_EQ(lost[1], lost[0]);
}

// A chain runs on past the victim's death to its real last weapon: a short
// third blow lets the dead victim's barbs sting the attacker.
TEST(MeleeChain, TheChainEndsAtItsLastWeaponAfterAKill) {
  enum { W_SECOND = 1993, W_THIRD = 1994 };
  duel d = setupduel();
  // 40 damage kills the 10-point imp at once. The first two weapons have length 3 and only the
  // third has length 1, so poison on the attacker shows that the chain got that far.
  weapon(W_LANCE, 40, 0, 3);
  weapon(W_SECOND, 1, 0, 3);
  weapon(W_THIRD, 1, 0, 1);
  weapondata[W_LANCE].secondary = -W_SECOND;
  weapondata[W_SECOND].secondary = -W_THIRD;
  arm(T_MAN, W_LANCE);
  mondata[T_MAN].att = 60;
  mondata[T_MAN].hp = 100;
  setunithp(d.a, 100);
  unit[d.v].ben2 |= 0x100;  // barbs
  seedrandom(3);
  atkman(d.a, 11, 10);
  EXPECT_LE(unit[d.v].hp, 0);
  EXPECT_GT(unit[d.a].psn, 0) << "the barbs read the chain's third, short weapon";
}

// An attacker killed by the victim's shield strikes no more with any weapon.
TEST(MeleeStrike, ADeadAttackerEndsTheWholeAttack) {
  duel d = setupduel();
  // Set after setupduel(), whose arm() call clears this slot. The first blow lands and counts, the
  // shield kills the attacker at 1 hit point, and atk staying at 1 shows that the second weapon
  // never struck.
  mondata[T_MAN].weapons[1] = W_SWORD;  // a second weapon that must not strike
  mondata[T_MAN].att = 60;
  mondata[T_IMP].hp = 500;
  setunithp(d.v, 500);
  setunithp(d.a, 1);
  giveownfx(d.v, {{163, 30}});  // fire shield
  seedrandom(5);
  EXPECT_EQ(atkman(d.a, 11, 10), 1);
  EXPECT_LE(unit[d.a].hp, 0);
  EXPECT_EQ(unit[d.v].atk, 1);
}
