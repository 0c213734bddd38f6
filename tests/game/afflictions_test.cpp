// Lasting afflictions: which one a wound gives by its kind and the draws,
// the healing list in its order with its chances, and lost eyes and arms.
#include <gtest/gtest.h>

#include <string>

#include "foundation/random.h"
#include "game/afflictions.h"
#include "game/battleprov.h"
#include "game/fxcodes.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/units.h"
#include "gamedata/monsters.h"
#include "tests/game/unitfixture.h"
#include "tests/support/randdraws.h"

namespace {

// Checks wounds and healing against predictions taken from the random generator itself. Most tests
// seed it, take the draws the rule is expected to take, then seed it again with the same number
// and call the rule, so that the outcome, and in places the number of draws, can be compared
// exactly. The predictions repeat the rule's order of draws, so a draw added, dropped or moved in
// the rule shows up as a failure here. The fixture sets up the test types anew for each test, and
// fresh() provides a clean unit 0.
enum { BRAVE = 6990, ONEEYED = 6991, RIDER = 6992, TIMID = 6993, ROOTED = 6994 };
// Effect numbers that count a unit's lost arms and eyes, read back with getownfx.
enum { LOSTARMS = 600, LOSTEYES = 602 };
constexpr int32_t SEEDS = 60;

// The morale values steer the fright branch: types at 25 or more come through it unmarked, TIMID
// at 10 does not. MF_MOUNTED and MF_IMMOBILE change what a wound of kind 4 gives.
class Afflictions : public testing::Test {
 protected:
  void SetUp() override {
    emptytables();
    // Outside battle; with a province here addafflict follows its battle rule instead.
    batland = -1;
    maketype(BRAVE, "Test Brave", 10);
    mondata[BRAVE].mor = 25;  // no fright from the morale branch
    maketype(ONEEYED, "Test Cyclops", 20);
    // One eye fewer than the usual two, so the second loss must already be refused.
    addtypefx(ONEEYED, AB_EYES, -1);
    mondata[ONEEYED].mor = 30;
    maketype(RIDER, "Test Rider", 12);
    mondata[RIDER].flags = MF_MOUNTED;
    mondata[RIDER].mor = 30;
    maketype(TIMID, "Test Timid", 8);
    mondata[TIMID].mor = 10;
    maketype(ROOTED, "Test Rooted", 30);
    mondata[ROOTED].flags = MF_IMMOBILE;
    mondata[ROOTED].mor = 30;
  }
  // Unit 0 made anew as a unit of the type, without afflictions.
  static int32_t fresh(int32_t mnr) {
    // Later calls reuse slot 0, so loops over many seeds do not fill the unit table.
    if (highestunit < 0) newunit(mnr, 5, NU_NOAGE);
    unitrec &u = unit[0];
    setunitmnr(0, mnr);
    setunithp(0, mondata[mnr].hp);
    u.aff = 0;
    // Lost eyes and arms are kept apart from aff, so without this a case would start with the
    // losses of the one before.
    for (int32_t i = 0; i < 4; i++) u.fxid[i] = 0, u.fxval[i] = 0;
    return 0;
  }
};

TEST_F(Afflictions, EyesAndArmsAreLostAndRegainedByTheCount) {
  struct {
    int32_t mnr, eyes;  // eyes it can lose
  } rows[] = {{BRAVE, 2}, {ONEEYED, 1}};
  for (const auto &r : rows) {
    const int32_t u = fresh(r.mnr);
    for (int32_t i = 0; i < r.eyes; i++) EXPECT_EQ(addfx602(u), 1) << r.mnr << " eye " << i;
    EXPECT_EQ(addfx602(u), 0) << r.mnr << ": no eye left to lose";
    EXPECT_EQ(getownfx(u, LOSTEYES), r.eyes);
    for (int32_t i = 0; i < r.eyes; i++) EXPECT_EQ(regaineye(u), 1);
    EXPECT_EQ(regaineye(u), 0) << "nothing left to regain";
    EXPECT_EQ(getownfx(u, LOSTEYES), 0);
  }
  const int32_t u = fresh(BRAVE);
  EXPECT_EQ(addfx602(-1), 0);
  EXPECT_EQ(addfx600(u), 1);
  unit[u].aff |= 0x40000000;
  EXPECT_EQ(regainarm(u), 1);
  EXPECT_EQ(unit[u].aff & 0x40000000, 0u) << "the two-handed mark goes with the arm";
  EXPECT_EQ(regainarm(u), 0);
  EXPECT_EQ(getownfx(u, LOSTARMS), 0);
}

// addafflict outside battle: a draw for the body part (no type here has one),
// the fright branch, then the kind's own draw.
TEST_F(Afflictions, AddafflictGivesTheKindsEntryByTheDraws) {
  // Kind 4 gives a limp, but fright to the mounted RIDER, which has no use for the same entry.
  struct {
    int32_t kind, mnr;
    uint64_t first, second;  // the affliction for a kind draw of 0 and of 1
    bool eye;                // 0 loses an eye instead
  } rows[] = {
      {1, BRAVE, 0, AFF_MUTE, true},
      {2, BRAVE, AFF_CHESTWOUND, AFF_NEVERHEAL, false},
      {3, BRAVE, AFF_WEAKENED, AFF_WEAKENED, false},
      {4, BRAVE, AFF_LIMP, AFF_LIMP, false},
      {4, RIDER, AFF_FRIGHT, AFF_FRIGHT, false},
      {3, TIMID, AFF_WEAKENED, AFF_WEAKENED, false},
  };
  for (const auto &r : rows)
    for (uint32_t s = 1; s <= SEEDS; s++) {
      SCOPED_TRACE("kind " + std::to_string(r.kind) + " type " + std::to_string(r.mnr) + " seed " + std::to_string(s));
      seedrandom(s);
      random(100);
      const int32_t branch = random(100);
      // Kinds 1 and 2 choose between two entries. Kinds 3 and 4 have one, yet still use up a draw,
      // hence three draws for each kind below. For kind 2 a pick of 0 means AFF_CHESTWOUND and 1
      // means AFF_NEVERHEAL.
      const int32_t pick = branch >= 20 ? random(r.kind <= 2 ? 2 : 1) : -1;
      const int32_t u = fresh(r.mnr);
      // Seeded again only after fresh(), so that nothing drawn while making the unit can shift the
      // rule's draws.
      seedrandom(s);
      const randstate before = nowrand();
      addafflict(u, r.kind);
      if (branch < 20) {
        // This branch ends the wound after two draws, even when the unit is too brave to be
        // marked.
        EXPECT_EQ(unit[u].aff, mondata[r.mnr].mor < 25 ? AFF_FRIGHT : 0);
        EXPECT_EQ(drawssince(before), 2);
        continue;
      }
      EXPECT_EQ(drawssince(before), 3);
      const bool eye = r.eye && pick == 0;
      EXPECT_EQ(unit[u].aff, eye ? 0 : pick == 0 ? r.first : r.second);
      EXPECT_EQ(getownfx(u, LOSTEYES), eye ? 1 : 0);
    }
}

TEST_F(Afflictions, InBattleALivingUnitMayOnlyBeMarkedWounded) {
  batland = 3;
  int32_t marked = 0;
  for (uint32_t s = 1; s <= SEEDS; s++) {
    seedrandom(s);
    random(100);
    // The second draw decides: below 10 the unit gets this one bit and nothing else.
    const bool mark = random(100) < 10;
    const int32_t u = fresh(BRAVE);
    seedrandom(s);
    addafflict(u, 3);
    if (mark) {
      EXPECT_EQ(unit[u].aff, 0x2000u) << s;
      marked++;
    } else {
      EXPECT_EQ(unit[u].aff & 0x2000u, 0u) << s;
    }
  }
  // Guards against a set of seeds in which the mark never falls due.
  EXPECT_GT(marked, 0) << "pick more seeds";
  batland = -1;
}

TEST_F(Afflictions, Addafflict2GivesTheKindsEntryByTheDraws) {
  struct {
    int32_t kind, mnr;
    uint64_t had, want;
    int32_t arms;  // lost arms afterwards
  } rows[] = {
      {2, BRAVE, 0, AFF_DISEASED, 0},
      {3, BRAVE, 0, 0, 1},
      {4, BRAVE, 0, AFF_CRIPPLED, 0},
      {4, RIDER, 0, AFF_WEAKENED, 0},
      {4, ROOTED, 0, 0, 0},
  };
  for (const auto &r : rows) {
    const int32_t u = fresh(r.mnr);
    seedrandom(7);
    const randstate before = nowrand();
    addafflict2(u, r.kind);
    EXPECT_EQ(unit[u].aff, r.want) << r.kind << " " << r.mnr;
    EXPECT_EQ(getownfx(u, LOSTARMS), r.arms) << r.kind << " " << r.mnr;
    // Both draws are taken even where the wound leaves nothing, as for ROOTED.
    EXPECT_EQ(drawssince(before), 2);
  }
  // Kind 1 of the mind: dementia turns into feeble-mindedness; -1 never
  // chooses feeble-mindedness for a sound mind.
  for (uint32_t s = 1; s <= SEEDS; s++) {
    for (int32_t kind : {1, -1})
      for (uint64_t had : {uint64_t{0}, AFF_DEMENTIA}) {
        seedrandom(s);
        random(100);
        // Kind -1 first draws its kind from 1 to 4, so its later draws come one place further on
        // than those of kind 1.
        const int32_t k = kind == -1 ? random(4) + 1 : 1;
        if (k != 1 || random(2) != 0) continue;  // not the mind's entry
        // With dementia present no draw is needed to know the outcome; skipping it here is
        // harmless, as the generator is seeded again before the call.
        const bool feeble = had || (kind == 1 && random(100) < 50);
        const int32_t u = fresh(BRAVE);
        unit[u].aff = had;
        seedrandom(s);
        addafflict2(u, kind);
        // The dementia bit stays set beside the feeble-minded one.
        EXPECT_EQ(unit[u].aff, had | (feeble ? AFF_FEEBLEMINDED : AFF_DEMENTIA)) << s << " kind " << kind;
      }
  }
}

// The healing list: each entry's chance, drawn only when its bit is set,
// after the draws of the eye and arm entries that come before it.
TEST_F(Afflictions, HealafflictHealsEachEntryWithItsChance) {
  struct {
    uint64_t bit;
    int32_t percent, drawsbefore;
  } rows[] = {
      {AFF_FRIGHT, 50, 0},      {AFF_FEEBLEMINDED, 25, 0}, {AFF_DISEASED, 50, 0},    {AFF_CRIPPLED, 25, 0},
      {AFF_BLIND, 25, 0},       {AFF_WEAKENED, 50, 1},     {AFF_MUTE, 25, 1},        {AFF_LOSTHEAD, 20, 0},
      {AFF_LOSTPART, 25, 1},    {AFF_CHESTWOUND, 50, 3},   {AFF_LIMP, 50, 3},        {AFF_NEVERHEAL, 10, 3},
  };
  for (const auto &r : rows) {
    int32_t healed = 0;
    for (uint32_t s = 1; s <= SEEDS; s++) {
      seedrandom(s);
      // For AFF_CHESTWOUND three draws are thrown away and the fourth heals it when below 50. The
      // eye and arm entries draw even though this unit has lost neither.
      for (int32_t i = 0; i < r.drawsbefore; i++) random(100);
      const bool want = random(100) < r.percent;
      const int32_t u = fresh(BRAVE);
      unit[u].aff = r.bit;
      seedrandom(s);
      EXPECT_EQ(healafflict(u), want ? 1 : 0) << std::hex << r.bit << " seed " << s;
      EXPECT_EQ(unit[u].aff, want ? 0 : r.bit) << std::hex << r.bit << " seed " << s;
      healed += want;
    }
    EXPECT_GT(healed, 0) << std::hex << r.bit;
  }
}

TEST_F(Afflictions, WhatHealingLeavesAlone) {
  const int32_t u = fresh(BRAVE);
  struct {
    const char *what;
    void (*heal)(int32_t);
  } healers[] = {
      {"healafflict", [](int32_t v) { healafflict(v); }},
      {"healafflicts", healafflicts},
      {"healafflictn 0", [](int32_t v) { healafflictn(v, 0); }},
  };
  for (const auto &h : healers) {
    unit[u].aff = AFF_DEMENTIA;
    seedrandom(3);
    const randstate before = nowrand();
    h.heal(u);
    EXPECT_EQ(unit[u].aff, AFF_DEMENTIA) << h.what << ": dementia alone is not looked at";
    EXPECT_EQ(drawssince(before), 0) << h.what;
  }
  unit[u].aff = AFF_DISEASED;
  seedrandom(3);
  const randstate before = nowrand();
  // A count of 0 heals nothing and draws nothing, even with a curable affliction present.
  healafflictn(u, 0);
  EXPECT_EQ(unit[u].aff, AFF_DISEASED);
  EXPECT_EQ(drawssince(before), 0);
  // Never-healing wounds stay under strong healing; fright and
  // feeble-mindedness always go.
  for (uint32_t s = 1; s <= 20; s++) {
    // Plain healafflict can close the never-healing wound one time in ten; healafflicts must not.
    unit[u].aff = AFF_NEVERHEAL | AFF_FRIGHT | AFF_FEEBLEMINDED;
    seedrandom(s);
    healafflicts(u);
    EXPECT_EQ(unit[u].aff, AFF_NEVERHEAL) << s;
  }
}

TEST_F(Afflictions, StrongHealingTurnsCripplingIntoALimp) {
  int32_t limping = 0;
  for (uint32_t s = 1; s <= SEEDS; s++) {
    seedrandom(s);
    const bool eased = random(100) < 75;
    const int32_t u = fresh(BRAVE);
    unit[u].aff = AFF_CRIPPLED;
    seedrandom(s);
    healafflicts(u);
    // Exactly one of the two bits may remain, so a limp gained here must outlast the same call.
    EXPECT_EQ(unit[u].aff & (AFF_CRIPPLED | AFF_LIMP), eased ? AFF_LIMP : AFF_CRIPPLED) << s;
    limping += eased;
  }
  EXPECT_GT(limping, 0);
}

}  // namespace
