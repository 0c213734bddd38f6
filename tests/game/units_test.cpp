// Creating and removing units: which slots a new unit may take, the unique
// types, the fields a new unit starts with.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/halloffame.h"
#include "game/commanders.h"
#include "game/landunits.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/unithooks.h"
#include "game/units.h"
#include "gamedata/monsters.h"
#include "gamedata/weapons.h"
#include "tests/game/unitfixture.h"
#include "game/squadunits.h"

namespace {

// These rows stay below 7001, which newunit refuses as a bad type.
enum { SOLDIER = 6990, UNIQUE = 6991, OTHER = 6992 };

// Starts from empty tables with three made-up types and a fixed seed. Ability 275 is what makes
// UNIQUE a type with a single unit, which newunit brings back instead of making another.
class Units : public testing::Test {
 protected:
  void SetUp() override {
    emptytables();
    maketype(SOLDIER, "Test Soldier", 10);
    maketype(UNIQUE, "Test Relic", 30);
    addtypefx(UNIQUE, 275, 1);
    maketype(OTHER, "Test Beast", 12);
    kingdom[7].controller = CTRL_HUMAN;
    kingdom[8].controller = CTRL_HUMAN;
    seedrandom(1234);
  }
  // Units 0..last alive, so that only the slots a test kills are free.
  static void fillalive(int32_t last) {
    for (int32_t i = 0; i <= last; i++) {
      setunitmnr(i, SOLDIER);
      setunithp(i, 1);
      // No filler may pass for a commander's body, or its slot could be held back once it dies.
      unit[i].cnr = -1;
    }
    // The counter is set by hand because the fillers are written straight into their slots, not
    // made by newunit.
    highestunit = last;
  }
};

TEST_F(Units, NewUnitStartsFromTheResetRecord) {
  int32_t u = newunit(SOLDIER, 7, NU_NORMAL);
  ASSERT_EQ(u, 0);
  EXPECT_EQ(highestunit, 0);
  const unitrec &r = unit[u];
  EXPECT_EQ(r.mnr, SOLDIER);
  EXPECT_EQ(r.owner, 7);
  EXPECT_EQ(r.hp, 10);
  EXPECT_EQ(r.facing, 1) << "owner & 1";
  EXPECT_EQ(r.lnr, -1);
  EXPECT_EQ(r.home, -1);
  EXPECT_EQ(r.snr, -1);
  EXPECT_EQ(r.cnr, -1);
  EXPECT_EQ(r.x, -1);
  EXPECT_EQ(r.y, -1);
  EXPECT_EQ(r.a1, -1);
  EXPECT_EQ(r.a2, -1);
  EXPECT_EQ(r.a3, -1);
  EXPECT_EQ(r.order, 0);
  EXPECT_EQ(r.aff, 0u);
  EXPECT_GE(r.age, 20);
  EXPECT_EQ(unit[newunit(SOLDIER, 8, NU_NORMAL)].facing, 0);
}

TEST_F(Units, BelowTheReuseMarkANewUnitGoesAboveTheHighest) {
  for (int i = 0; i < 3; i++) newunit(SOLDIER, 7, NU_NORMAL);
  // Slot 1 is free now, but with the highest unit at 2, far below 32000, the next unit still goes
  // to slot 3.
  setunithp(1, 0);
  EXPECT_EQ(newunit(SOLDIER, 7, NU_NORMAL), 3);
  EXPECT_EQ(unit[1].mnr, SOLDIER) << "a dead unit keeps its fields until its slot is reused";
}

TEST_F(Units, FromTheReuseMarkDeadSlotsAreReusedExceptTheWaitingOnes) {
  // The highest unit is exactly 32000, the first value at which the search starts from slot 0.
  fillalive(32000);
  gameinfo.hofsize = 5;
  // Commander 2 is put in the hall of fame, which keeps his body in slot 300 from being reused;
  // commander 3 is not listed, so slot 400 is open.
  scorelist[0] = 2;
  // Dead slots in ascending order; only the last kind may be taken.
  setunithp(100, 0);
  unit[100].ben2 = BEN2_PRETENDER;
  setunithp(200, 0);
  setunitmnr(200, UNIQUE);
  setunithp(300, -3);
  unit[300].cnr = 2;  // a famous commander's body
  setunithp(400, 0);
  unit[400].cnr = 3;  // a commander not in the hall of fame
  // The link is made from both sides, so that the test can see both being cut when the slot is
  // taken.
  setcomunr(3, 400);
  highestcom = 3;
  int32_t u = newunit(SOLDIER, 7, NU_NORMAL);
  EXPECT_EQ(u, 400);
  EXPECT_EQ(com[3].unr, -1) << "a commander whose body slot is taken loses it";
  EXPECT_EQ(unit[400].cnr, -1);
  EXPECT_EQ(newunit(SOLDIER, 7, NU_NORMAL), 32001) << "no dead slot left below the highest";
  EXPECT_EQ(highestunit, 32001);
}

// The slot rules as plain scans of the tables, which the indexed search of
// newunit and newcom must always agree with.
int32_t scannedunitslot() {
  // With the highest unit at 31999 this starts at 32000 and the loop ends at once; with 32000 it
  // starts at 0. If no dead slot qualifies, i stops one above the highest, and past the table's
  // end the answer is -1.
  int32_t i = highestunit >= 32000 ? 0 : highestunit + 1;
  for (; i < MAXUNITS && i <= highestunit; i++) {
    const unitrec &u = unit[i];
    if (u.hp <= 0 && !(u.cnr >= 0 && isinhof(u.cnr)) && !(u.ben2 & BEN2_PRETENDER) && u.mnr != UNIQUE) break;
  }
  return i < MAXUNITS ? i : -1;
}
int32_t scannedcomslot() {
  // The first record without a body wins; if there is none, the answer is highestcom + 1.
  int32_t c = 0;
  while (c <= highestcom && com[c].unr >= 0) c++;
  return c;
}

TEST_F(Units, SlotsAreThoseOfAPlainScanThroughDeathsAndBirths) {
  struct {
    int32_t alive;  // units 0..alive-1 living at the start
    // The cases cover a table that stays below the reuse mark, one at the mark with many or few
    // dead slots, one well above it, and one with only 50 slots left above the highest unit.
    int32_t every;  // a death every this many slots, and some of them waiting
  } cases[] = {{40, 3}, {32001, 7}, {32001, 1000}, {70000, 64}, {MAXUNITS - 50, 4000}};
  gameinfo.hofsize = 5;
  for (auto &c : cases) {
    emptytables();
    fillalive(c.alive - 1);
    uint32_t draw = 12345;
    // A separate generator keeps the deaths independent of how many numbers newunit draws from the
    // game's own. Dividing by 65536 drops the low bits, which vary least in such a generator.
    auto next = [&](uint32_t n) { return (draw = draw * 1103515245u + 12345u) / 65536u % n; };
    for (int32_t u = static_cast<int32_t>(next(c.every)); u < c.alive; u += c.every) {
      // Gives 0 or -1 hit points, as both count as dead.
      setunithp(u, -static_cast<int32_t>(next(2)));
      switch (next(6)) {
        case 0: unit[u].ben2 = BEN2_PRETENDER; break;
        case 1: setunitmnr(u, UNIQUE); break;
        // Deaths are at least 3 slots apart, so u / 3 differs for each: slots 100 and 103 give
        // commanders 33 and 34. The limit of 3000 keeps the numbers below 1000.
        case 2: if (u < 3000) { unit[u].cnr = static_cast<int32_t>(u / 3); setcomunr(u / 3, u); } break;
        default: break;
      }
    }
    for (int32_t k = 0; k < 5; k++) scorelist[k] = static_cast<int16_t>(next(1000));
    highestcom = std::max<int32_t>(highestcom, 999);
    for (int32_t i = 0; i < 300; i++) {
      // The expected slot must be worked out before the call, since the birth itself changes the
      // table.
      const int32_t want = scannedunitslot();
      const int32_t got = newunit(SOLDIER, 7, NU_NORMAL);
      ASSERT_EQ(got, want) << c.alive << " alive, death every " << c.every << ", birth " << i;
      if (next(4) == 0 && highestunit > 0) setunithp(static_cast<int32_t>(next(static_cast<uint32_t>(highestunit))), 0);
      if (next(3) == 0) {
        const int32_t cwant = scannedcomslot();
        const int32_t cgot = newcom(SOLDIER, 8);
        // A commander needs a unit as well, so newcom may fail when units run out; only successes
        // are compared.
        if (cgot >= 0) {
          ASSERT_EQ(cgot, cwant) << "commander " << i;
          if (next(2) == 0) killcom(static_cast<int32_t>(next(static_cast<uint32_t>(highestcom + 1))));
        }
      }
    }
    checklandlists();
  }
}

TEST_F(Units, FullTableWarnsAndAnswersMinusOne) {
  fillalive(MAXUNITS - 1);
  EXPECT_EQ(newunit(SOLDIER, 7, NU_NORMAL), -1);
  EXPECT_EQ(readlog(), "Warning: Out of units!!!!\n");
  EXPECT_EQ(newunits(SOLDIER, 7, 3, 5, -1), -1);
}

TEST_F(Units, BadTypeIsFatal) {
  // The exit happens in a child process, so the test goes on with its tables unchanged.
  EXPECT_EXIT(newunit(-1, 7, 0), testing::ExitedWithCode(1), "newunit: bad mnr");
  EXPECT_EXIT(newunit(7001, 7, 0), testing::ExitedWithCode(1), "newunit: bad mnr");
}

TEST_F(Units, UniqueTypeBringsBackItsOneUnit) {
  int32_t u = newunit(UNIQUE, 7, NU_NORMAL);
  // These values show what a return resets: hit points, squad and psn start afresh, while the
  // province stays and becomes the subject of the message.
  setunitlnr(u, 12);
  setunitsnr(u, 35000);
  setunithp(u, 3);
  unit[u].psn = 20;
  newunit(SOLDIER, 7, NU_NORMAL);
  // Empties the log, so that the line about the reuse stands alone in it.
  dbgreset();
  EXPECT_EQ(newunit(UNIQUE, 8, NU_NORMAL), u);
  EXPECT_EQ(unit[u].owner, 8);
  EXPECT_EQ(unit[u].hp, 30);
  EXPECT_EQ(unit[u].snr, -1);
  EXPECT_EQ(unit[u].psn, 0);
  EXPECT_EQ(unit[u].lnr, 12) << "the caller moves it";
  EXPECT_EQ(readlog(), "Reusing old unit for Test Relic\n");
  ASSERT_EQ(highestmsg, 0);
  EXPECT_EQ(msg[0].receiver, 7) << "the old owner hears of it";
  EXPECT_EQ(msg[0].kind, MSG_PROVINCE);
  EXPECT_EQ(msg[0].subject, 12);
  EXPECT_STREQ(msg[0].text, "Suddenly Test Relic disappeared in a puff of smoke.");

  setunithp(u, 0);
  EXPECT_EQ(newunit(UNIQUE, 7, NU_NORMAL), u) << "a dead unique unit comes back too";
  // highestmsg is the index of the last message, so 0 means that the first one is still the only
  // one.
  EXPECT_EQ(highestmsg, 0) << "nobody to tell";
  EXPECT_NE(newunit(UNIQUE, 7, NU_SAMPLE), u) << "samples are new units";
}

TEST_F(Units, SampleUnitsDrawNothingAndHaveAFixedAge) {
  addtypefx(SOLDIER, 185, 100);  // certain affliction at birth, outside samples
  // The generator's state is compared before and after, so even one draw for a sample would show.
  int32_t pos = randpos, shift = randshift, mix = randmix;
  int32_t u = newunit(SOLDIER, 7, NU_SAMPLE);
  EXPECT_EQ(randpos, pos);
  EXPECT_EQ(randshift, shift);
  EXPECT_EQ(randmix, mix);
  EXPECT_EQ(unit[u].age, 22) << "start age + a tenth";
  newunit(SOLDIER, 7, NU_NORMAL);
  EXPECT_NE(randpos, pos);
}

TEST_F(Units, HomeIsTheCapitalOutsideSamples) {
  addtypefx(SOLDIER, 319, 1);
  kingdom[7].capital = 33;
  EXPECT_EQ(unit[newunit(SOLDIER, 7, NU_NORMAL)].home, 33);
  EXPECT_EQ(unit[newunit(SOLDIER, 7, NU_NOAGE)].home, 33);
  EXPECT_EQ(unit[newunit(SOLDIER, 7, NU_SAMPLE)].home, -1);
  EXPECT_EQ(unit[newunit(SOLDIER, -1, NU_NORMAL)].home, -1) << "no kingdom, no capital";
}

TEST_F(Units, InbornAfflictions) {
  // The value holds two bits that end up in different places: 0x1000 goes into aff, while 0x80000
  // becomes ability 602 with value 1.
  addtypefx(SOLDIER, 226, 0x80000 | 0x1000);
  int32_t u = newunit(SOLDIER, 7, NU_NORMAL);
  EXPECT_EQ(unit[u].aff, 0x1000u) << "blind";
  EXPECT_EQ(unit[u].fxid[0], 602) << "the eye is an own ability, not a bit";
  EXPECT_EQ(unit[u].fxval[0], 1);
}

TEST_F(Units, AgeIsCaughtUpOnlyInNormalMode) {
  // A lambda without captures can reach only statics. They outlive a run, so the count is set to
  // zero first; the hook itself is dropped by the next emptytables.
  static int32_t calls, lastunit;
  calls = 0;
  unit_hooks.catchupage = [](int32_t unr, int32_t mode) {
    calls++;
    lastunit = unr;
    EXPECT_EQ(mode, 1);
  };
  int32_t u = newunit(SOLDIER, 7, NU_NORMAL);
  newunit(SOLDIER, 7, NU_NOAGE);
  newunit(SOLDIER, 7, NU_SAMPLE);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(lastunit, u);
}

TEST_F(Units, SeveralUnitsAtOnce) {
  EXPECT_EQ(newunits(SOLDIER, 7, 0, 5, 35000), -1);
  // The answer is the number of the last unit made: three units in an empty table take 0 to 2, so
  // it is 2. The two made next take 3 and 4.
  int32_t last = newunits(SOLDIER, 7, 3, 5, 35000);
  EXPECT_EQ(last, 2);
  for (int32_t u = 0; u <= 2; u++) {
    EXPECT_EQ(unit[u].lnr, 5);
    EXPECT_EQ(unit[u].home, 5);
    EXPECT_EQ(unit[u].snr, 35000);
    EXPECT_EQ(unit[u].tmp, 0);
  }
  last = newunitsx(OTHER, 7, 2, 6, -1, 40);
  EXPECT_EQ(last, 4);
  EXPECT_EQ(unit[3].tmp, 1);
  EXPECT_EQ(unit[4].xp, 40);
  EXPECT_EQ(unit[newunitsx0(OTHER, 7, 1, 6, -1)].xp, 0);
}

TEST_F(Units, KillUnitGoesThroughTheDamageRule) {
  int32_t u = newunit(SOLDIER, 7, NU_NORMAL);
  EXPECT_EQ(killunit(u), 1);
  EXPECT_EQ(unit[u].hp, 0) << "without the battle engine the unit just dies";
  static int64_t amount;
  // With a hook set, killunit leaves the outcome to it: the unit ends with the -5 set here, not
  // with 0.
  unit_hooks.damage = [](int32_t vic, int64_t a, int32_t spec, int32_t spechi, int32_t loc) {
    amount = a;
    // The combined value is zero only if all three arguments are.
    EXPECT_EQ(spec | spechi | loc, 0);
    setunithp(vic, -5);
    return 1;
  };
  u = newunit(SOLDIER, 7, NU_NORMAL);
  EXPECT_EQ(killunit(u), 1);
  EXPECT_EQ(amount, 9999);
  EXPECT_EQ(unit[u].hp, -5);
  EXPECT_EXIT(killunit(MAXUNITS), testing::ExitedWithCode(1), "killunit: bad unr");
}

TEST_F(Units, AmmunitionOfTheMissileWeapons) {
  enum { BOW = 1990, SWORD = 1991, SLING = 1992 };
  weapondata[BOW].range = 20;
  weapondata[BOW].ammo = 12;
  weapondata[SWORD].range = 0;
  weapondata[SWORD].ammo = 9;
  weapondata[SLING].range = -1;  // range by strength is still a missile weapon
  weapondata[SLING].ammo = 3;
  mondata[SOLDIER].weapons[0] = SWORD;
  mondata[SOLDIER].weapons[1] = BOW;
  mondata[SOLDIER].weapons[2] = SLING;
  // Ammunition is packed over the missile weapons alone. The sword in weapon slot 0 has range 0
  // and is skipped despite its 9 shots, so the bow's 12 land in am[0] and the sling's 3 in am[1].
  int32_t u = newunit(SOLDIER, 7, NU_NORMAL);
  EXPECT_EQ(unit[u].am[0], 12);
  EXPECT_EQ(unit[u].am[1], 3);
  for (int32_t i = 2; i < 8; i++) EXPECT_EQ(amslot(unit[u], i), 0);
  EXPECT_EXIT(fullammo(MAXUNITS), testing::ExitedWithCode(1), "fullammo: bad unr");
}

}  // namespace
