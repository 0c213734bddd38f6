// What each kind of hit does once it passes, and the value rules that turn
// its damage into points.
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include "battle/battlestate.h"
#include "battle/grid.h"
#include "foundation/random.h"
#include "game/enchantments.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_unitstats.h"
#include "game/squads.h"
#include "game/squadunits.h"
#include "gamedata/monsters.h"
#include "magic/hitunit.h"
#include "tests/battle/battlefixture.h"
#include "tests/game/unitfixture.h"

namespace hiteffects_test_file {

namespace {

constexpr uint32_t HE_MR = 0x1000, HE_SACRED = 0x8000, HE_AN = 0x80;
// Goes in the sixth argument of hitunit(), not the fifth like the constants above; among those
// bits the same 0x40 halves the protection instead.
constexpr uint32_t HE_PIERCE = 0x40;

// A seed whose protection die equals its damage die: a hit on a type without
// protection then deals exactly its damage value.
uint32_t evenseed() {
  // Draws in the hit's own order, protection die first. Rolls of 2 or less are passed over because
  // they halve the protection. With 8 damage and two rolls of 7 the hit comes to 8 + 7 - (0 + 7) =
  // 8. The generator is left mid-sequence, so callers must seed again.
  for (uint32_t s = 1;; s++) {
    seedrandom(s);
    int32_t pr = ndrn(6, 2);
    if (pr > 2 && ndrn(6, 2) == pr) return s;
  }
}

// The hit's two fixed dice of that seed are spent; what the effect draws next.
void aftereven(uint32_t s) {
  // Seeding again disturbs nothing, since the hit is over when a check runs; the check's next
  // random() repeats the effect's own first draw.
  seedrandom(s);
  ndrn(6, 2);
  ndrn(6, 2);
}

struct hitfield {
  int32_t a, v, mate;  // attacker, victim, the victim's squad mate
};

// Protection is zeroed so that the dice of evenseed() cancel out. The victim's 30 hit points
// exceed his type's 10, and the attacker starts hurt and tired so that healing and relief show.
// The mate shares the victim's squad to reveal effects that spread.
hitfield hitfieldmake() {
  battlegame();
  mondata[T_IMP].prot = 0;
  mondata[T_MAN].prot = 0;
  mondata[T_GIANT].prot = 0;
  hitfield f;
  f.a = fieldunit(T_GIANT, ATT, 10, 10);
  f.v = fieldunit(T_MAN, DEF, 11, 10);
  f.mate = fieldunit(T_MAN, DEF, 11, 11);
  int32_t snr = getfreesquad(DEF);
  setunitsnr(f.v, snr);
  setunitsnr(f.mate, snr);
  setunithp(f.v, 30);
  setunithp(f.a, 2);
  unit[f.a].fatigue = 40;
  return f;
}

// What dmg means depends on effect: a bit mask for 10, an enchantment number for 81, a type number
// for 54, a province for 108, hit points for 103. The check gets the seed so that it can replay
// draws made after the value dice.
struct effectrow {
  const char *what;
  void (*setup)(hitfield &);
  int64_t dmg;
  int32_t effect;
  uint32_t spec;
  int32_t result;
  void (*check)(const hitfield &, uint32_t seed);
};

void nosetup(hitfield &) {}

const effectrow effectrows[] = {
    {"a battle enchantment passes thick armour", [](hitfield &) { mondata[T_MAN].prot = 25; }, 0x10, 10, 0, 1,
     [](const hitfield &f, uint32_t) { EXPECT_TRUE(unit[f.v].ben & 0x10); }},
    {"sacred-only spares the unholy", nosetup, 0x10, 10, HE_SACRED, 0,
     [](const hitfield &f, uint32_t) { EXPECT_EQ(unit[f.v].ben, 0u); }},
    {"stoneskin leaves no bark", nosetup, 0x10010, 10, 0, 1,
     [](const hitfield &f, uint32_t) { EXPECT_EQ(unit[f.v].ben, 0x10000u); }},
    {"the same enchantment twice is unnecessary",
     [](hitfield &f) { newench(12, BLAND, f.a, 0); }, 12, 81, 0, 0,
     [](const hitfield &, uint32_t) { EXPECT_NE(readlog().find("unessecary enchantment"), std::string::npos); }},
    {"a new battle enchantment", nosetup, 12, 81, 0, 1,
     [](const hitfield &, uint32_t) { EXPECT_GE(findench(12, BLAND, ATT), 0); }},
    {"no return from the void", [](hitfield &) { snprintf(land[BLAND].name, sizeof land[BLAND].name, "The Void"); },
     1, 15, 0, 1,
     [](const hitfield &f, uint32_t) {
       EXPECT_EQ(unit[f.v].lnr, BLAND);
       EXPECT_EQ(unit[f.v].x, 11);
       EXPECT_NE(readlog().find("  returning failed"), std::string::npos);
     }},
    {"returning leaves the field", nosetup, 1, 15, 0, 1,
     [](const hitfield &f, uint32_t s) {
       // One draw below 100 picks the place: 10 or more gives -15, less gives -11. Square and
       // squad must both be cleared, and the grid slot too, or the square would still name a unit
       // that has left.
       aftereven(s);
       EXPECT_EQ(unit[f.v].lnr, random(100) >= 10 ? -15 : -11);
       EXPECT_EQ(unit[f.v].x, -1);
       EXPECT_EQ(unit[f.v].snr, -1);
       EXPECT_EQ(bgsq[11][10].u[0], -1);
     }},
    {"an inanimate victim gives a quarter and heals nobody",
     [](hitfield &) { mondata[T_MAN].flags |= MF_INANIMATE; }, 20, 103, 0, 5,
     [](const hitfield &f, uint32_t) {
       EXPECT_EQ(unit[f.v].hp, 25);
       EXPECT_EQ(unit[f.a].hp, 2);
       EXPECT_EQ(unit[f.a].fatigue, 40);
     }},
    {"draining a living victim heals half", nosetup, 8, 103, 0, 8,
     [](const hitfield &f, uint32_t) {
       // The victim loses all 8, 30 to 22; the attacker gains half of it, 2 to 6, and sheds twice
       // the damage in fatigue, 40 to 24.
       EXPECT_EQ(unit[f.v].hp, 22);
       EXPECT_EQ(unit[f.a].hp, 6);
       EXPECT_EQ(unit[f.a].fatigue, 24);
     }},
    {"a weapon drains at most five", nosetup, 8, 104, 0, 5,
     [](const hitfield &f, uint32_t s) {
       aftereven(s);
       // The cap bounds the attacker's gain, not the victim's loss, which is still 8. Five points
       // and a draw of 0 or 1 heal 5 / 2 = 2 or 6 / 2 = 3, and fatigue drops by twice five.
       EXPECT_EQ(unit[f.a].hp, 2 + (random(2) + 5) / 2);
       EXPECT_EQ(unit[f.v].hp, 22);
       EXPECT_EQ(unit[f.a].fatigue, 30);
     }},
    {"fear shakes the squad", nosetup, 5, 4, 0, 1,
     [](const hitfield &f, uint32_t) {
       EXPECT_EQ(unit[f.v].mc, 1000);
       EXPECT_EQ(unit[f.mate].mc, 1000);
     }},
    {"morale loss lowers the bonus", nosetup, 3, 97, 0, 1,
     [](const hitfield &f, uint32_t) {
       EXPECT_EQ(unit[f.v].morbns, -3);
       EXPECT_EQ(unit[f.v].mc, 2);
       EXPECT_EQ(unit[f.mate].mc, 1);
     }},
    {"the mindless know no fear", [](hitfield &) { mondata[T_MAN].mor = 50; }, 5, 4, 0, 1,
     [](const hitfield &f, uint32_t) { EXPECT_EQ(unit[f.mate].mc, 0); }},
    {"a new shape at full strength", nosetup, T_IMP, 54, 0, 1,
     [](const hitfield &f, uint32_t) {
       EXPECT_EQ(unit[f.v].mnr, T_IMP);
       EXPECT_EQ(unit[f.v].hp, 10);
     }},
    {"no shape outside the table", nosetup, MAXMNR + 5, 54, 0, 1,
     [](const hitfield &f, uint32_t) { EXPECT_EQ(unit[f.v].mnr, T_MAN); }},
    {"enslaved for the attacker", nosetup, 1, 28, 0, 1,
     [](const hitfield &f, uint32_t) {
       EXPECT_EQ(unit[f.v].owner, ATT);
       EXPECT_NE(unit[f.v].snr, unit[f.mate].snr);
       EXPECT_GE(unit[f.v].x, 0);
     }},
    {"a god is not enslaved", [](hitfield &f) { unit[f.v].ben2 |= 0x400; }, 1, 28, 0, 1,
     [](const hitfield &f, uint32_t) { EXPECT_EQ(unit[f.v].owner, DEF); }},
    {"swallowed whole", nosetup, 5, 116, 0, 1,
     [](const hitfield &f, uint32_t) {
       // A swallowed unit has no square: x is -2 and y holds the number of the unit that swallowed
       // it, so y must not be read as a row.
       EXPECT_EQ(unit[f.v].x, -2);
       EXPECT_EQ(unit[f.v].y, f.a);
     }},
    {"too big to swallow", [](hitfield &f) { setunitmnr(f.v, T_GIANT); }, 5, 116, 0, 0,
     [](const hitfield &f, uint32_t) { EXPECT_EQ(unit[f.v].x, 11); }},
    {"banished to a province", nosetup, 3, 108, 0, 1,
     [](const hitfield &f, uint32_t) {
       EXPECT_EQ(unit[f.v].lnr, 3);
       EXPECT_EQ(unit[f.v].x, -1);
     }},
    {"life streams in or kills", nosetup, 20, 72, 0, 0,
     [](const hitfield &f, uint32_t s) {
       aftereven(s);
       // A draw below 20, the row's damage value, kills; the ben bits are expected either way.
       bool dies = random(100) < 20;
       EXPECT_EQ(unit[f.v].hp <= 0, dies);
       if (!dies) {
         EXPECT_EQ(unit[f.v].hp, 30);  // above its type's 10: no gain
       }
       EXPECT_EQ(unit[f.v].ben & 0x180, 0x180u);
     }},
    {"disease and blindness", nosetup, 4, 56, 0, 1,
     [](const hitfield &f, uint32_t) { EXPECT_EQ(unit[f.v].hp, 26); }},
};

}  // namespace

TEST(HitTable, EachEffectDoesItsPart) {
  uint32_t s = evenseed();
  for (const effectrow &r : effectrows) {
    hitfield f = hitfieldmake();
    r.setup(f);
    SCOPED_TRACE(r.what);
    // Drops what the field and the setup logged, so that a check searching the log sees the hit's
    // own lines.
    readlog();
    // Seeding comes last, so that nothing drawn while the field is made can shift the hit's dice.
    seedrandom(s);
    EXPECT_EQ(hitunit(f.a, f.v, r.dmg, r.effect, r.spec, 0, 0, -1, 2), r.result);
    r.check(f, s);
  }
}

// A slain victim rises for its killer's side on a fresh squad, at a number
// of its own, and the lists know it.
TEST(HitTable, TheRaisedRiseForTheKiller) {
  hitfield f = hitfieldmake();
  int32_t before = highestunit;
  setunithp(f.v, 3);
  uint32_t s = evenseed();
  seedrandom(s);
  EXPECT_EQ(hitunit(f.a, f.v, 20, 74, HE_AN, 0, 0, -1, 2), 20);
  EXPECT_LE(unit[f.v].hp, 0);
  int32_t risen = -1;
  // The killer is the one unit placed for the attacking side, so another unit of that side must be
  // the risen one.
  for (int32_t u = firstlandunit(BLAND); u >= 0; u = nextlandunit(BLAND, u))
    if (unit[u].owner == ATT && u != f.a) risen = u;
  ASSERT_GE(risen, 0);
  EXPECT_EQ(unit[risen].mnr, 197);
  EXPECT_GE(unit[risen].x, 0);
  EXPECT_EQ(unit[risen].order, 0);
  EXPECT_NE(unit[risen].snr, -1);
  EXPECT_NE(unit[risen].snr, unit[f.a].snr);
  EXPECT_GE(highestunit, before);
  checklandlists();
}

// Duels of astral mages: the better roll lives, a tie kills both.
TEST(HitTable, AstralDuelsKillTheLowerRoll) {
  for (uint32_t seed = 1; seed <= 24; seed++) {
    battlegame();
    int32_t ac = fieldcom(T_MAN, ATT, 10, 10), vc = fieldcom(T_MAN, DEF, 11, 10);
    com[ac].paths[4] = 2;
    com[vc].paths[4] = 1;
    int32_t a = com[ac].unr, v = com[vc].unr;
    seedrandom(seed);
    // Skips the two value dice. The duel rolls follow, attacker first, each plus the mage's level:
    // rolls of 3 and 4 give 5 against 5, which kills both.
    ndrn(6, 2);
    ndrn(6, 2);
    int32_t ar = dn(6) + 2, vr = dn(6) + 1;
    seedrandom(seed);
    EXPECT_EQ(hitunit(a, v, 1, 27, 0, 0, 0, -1, 2), 1) << seed;
    EXPECT_EQ(unit[v].hp <= 0, ar >= vr) << seed;
    EXPECT_EQ(unit[a].hp <= 0, ar <= vr) << seed;
  }
  battlegame();
  int32_t a = fieldunit(T_MAN, ATT, 10, 10), v = com[fieldcom(T_MAN, DEF, 11, 10)].unr;
  EXPECT_EQ(hitunit(a, v, 1, 27, 0, 0, 0, -1, 2), 0);  // no astral mage to duel
  EXPECT_GT(unit[v].hp, 0);
}

// Value rules that compare two hits of the same seed.
TEST(HitTable, ResistanceAndPathLevelsShiftTheValue) {
  for (uint32_t seed = 1; seed <= 16; seed++) {
    // Each call rebuilds the battle and seeds last, so the two hits differ only in the resistance
    // and may run in either order. Without the rebuild, the flag set by one call would still be
    // there in the next.
    auto pierce = [seed](bool res) {
      battlegame();
      mondata[T_MAN].hp = 500;
      if (res) mondata[T_MAN].flags |= MF_PIERCERES;
      int32_t v = fieldunit(T_MAN, DEF, 11, 10);
      setunithp(v, 500);
      seedrandom(seed);
      return hitunit(-1, v, 40, EF_DAMAGE, 0, HE_PIERCE, 0, -1, 2);
    };
    EXPECT_EQ(pierce(true), pierce(false) / 2) << seed;
    // A victim commander with 4 levels in the hit's path tests his magic
    // resistance with 2 more.
    battlegame();
    mondata[T_MAN].mr = 14;
    mondata[T_MAN].hp = 500;
    int32_t vc = fieldcom(T_MAN, DEF, 11, 10), v = com[vc].unr;
    setunithp(v, 500);
    com[vc].paths[3] = 4;
    seedrandom(seed);
    // With the resistance bit set, the first two rolls belong to the resistance test, not to
    // protection and damage.
    int32_t ar = ndrn(6, 2), vr = ndrn(6, 2);
    seedrandom(seed);
    int32_t r = hitunit(-1, v, 40, EF_DAMAGE, HE_MR, 0, 0, 3, 2);
    // An equal total does not resist. If getmr() gives 14, rolls of 10 and 5 make 19 against 19
    // and the hit passes; 9 and 5 make 18 and it is stopped.
    EXPECT_EQ(r == 0, ar + 11 - 2 < getmr(v) + vr) << seed;
  }
}

}  // namespace hiteffects_test_file
