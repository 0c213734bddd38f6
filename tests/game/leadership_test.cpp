// Leadership capacities, cutting surplus units, army sizes and the repair of
// stale squad links.
#include <gtest/gtest.h>
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_unit.h"
#include "game/rules_leadership.h"
#include "game/rules_linkrepair.h"
#include "game/rules_squads.h"
#include "gamedata/monsters.h"
#include "tests/game/rulesfixture.h"
#include "tests/game/unitfixture.h"
#include "game/squadunits.h"

namespace {

// Monster type numbers filled by maketype in SetUp. Tests then rewrite their size and flags3 in
// the shared mondata table, so a change reaches each unit of that type.
enum { LORD = 6940, SOLDIER = 6941, GHOUL = 6942, GOLEM = 6943, GIANT = 6944 };
// Indexes into com[].paths, so their order must match the order in which the rules store the magic
// paths.
enum { FIRE, AIR, WATER, EARTH, ASTRAL, DEATH, NATURE, BLOOD, HOLY };
// A squad number carries its kingdom: nation times 5000 plus a local number, so SQ is 7 * 5000 +
// 20 = 35020 and a squad of THEM starts from 40000.
enum { ME = 7, THEM = 8, LAND = 3, SQ = ME * 5000 + 20 };

// Ordinary, undead and magic capacities.
struct caps {
  int32_t ord, undead, magic;
  bool operator==(const caps &o) const { return ord == o.ord && undead == o.undead && magic == o.magic; }
};

// gtest finds this operator when an EXPECT_EQ on caps fails, and prints the three numbers instead
// of raw bytes.
std::ostream &operator<<(std::ostream &o, const caps &k) {
  return o << "(" << k.ord << ", " << k.undead << ", " << k.magic << ")";
}

class Leadership : public testing::Test {
 protected:
  void SetUp() override {
    emptygame(10);
    maketype(LORD, "Test Lord", 20);
    maketype(SOLDIER, "Test Soldier", 10);
    maketype(GHOUL, "Test Ghoul", 10);
    // The ghoul carries both flags on purpose: leaderkind must answer undead for it, so the undead
    // need takes precedence over being magic.
    mondata[GHOUL].flags3 = MF3_NEEDUNDEADLDR | MF3_MAGICBEING;
    maketype(GOLEM, "Test Golem", 10);
    mondata[GOLEM].flags3 = MF3_MAGICBEING;
    maketype(GIANT, "Test Giant", 30);
    mondata[GIANT].size = 4;
  }
  // Writes flags3 into the type, not the commander, so each call also changes the lords placed
  // before it. Read a lord's capacities before calling this again with other flags.
  static int32_t lord(uint32_t flags3, std::initializer_list<std::pair<int32_t, int32_t>> paths = {}) {
    mondata[LORD].flags3 = flags3;
    int32_t c = placecom(LORD, ME, LAND);
    for (auto &p : paths) com[c].paths[p.first] = (uint8_t)p.second;
    return c;
  }
  static int32_t member(int32_t mnr, int32_t snr, int32_t lnr = LAND, int32_t owner = ME) {
    int32_t u = placeunit(mnr, owner, lnr);
    setunitsnr(u, snr);
    return u;
  }
  // maxcomunits returns the ordinary capacity and writes the other two through its pointers;
  // callers that pass nullptr get the ordinary one alone.
  static caps capacities(int32_t c) {
    caps k;
    k.ord = maxcomunits(c, &k.undead, &k.magic);
    return k;
  }
};

// Without flags a leader has 40 ordinary and nothing else. Poor and good ordinary flags combine to
// 50, but undead poor beside undead superior stays at 10. LEAD_NONE removes the ordinary 40 and
// still lets LEAD_MAGICOK give 40, though not LEAD_MAGICGOOD its 80.
TEST_F(Leadership, CapacitiesByLeaderFlags) {
  struct {
    uint32_t flags3;
    caps want;
  } cases[] = {
      {0, {40, 0, 0}},
      {LEAD_POOR, {10, 0, 0}},
      {LEAD_GOOD, {80, 0, 0}},
      {LEAD_EXPERT, {120, 0, 0}},
      {LEAD_SUPERIOR, {160, 0, 0}},
      {LEAD_POOR | LEAD_GOOD, {50, 0, 0}},
      {LEAD_UNDEADGOOD | LEAD_MAGICPOOR, {40, 80, 10}},
      {LEAD_UNDEADPOOR | LEAD_UNDEADSUPERIOR, {40, 10, 0}},
      {LEAD_MAGICSUPERIOR, {40, 0, 160}},
      {LEAD_NONE | LEAD_UNDEADOK | LEAD_MAGICOK, {0, 0, 40}},
      {LEAD_NONE | LEAD_MAGICGOOD, {0, 0, 0}},
  };
  for (auto &t : cases) EXPECT_EQ(capacities(lord(t.flags3)), t.want) << std::hex << t.flags3;
  // EXPECT_EXIT runs the call in a child process, so the fatal exit does not end the test run. The
  // two messages tell a number beyond the table from one inside it that has no unit.
  EXPECT_EXIT(maxcomunits(MAXCOMS, nullptr, nullptr), testing::ExitedWithCode(1), "maxcomunits: bad cnr");
  EXPECT_EXIT(maxcomunits(highestcom + 1, nullptr, nullptr), testing::ExitedWithCode(1), "maxcomunits: bad unr");
}

TEST_F(Leadership, ExperienceHeroesAndMagic) {
  struct {
    int16_t xp;
    uint32_t flags3;
    // Experience pays in steps: 14 gives nothing, 15 adds 15, 50 adds 45 and 400 adds 135. The
    // last row shows that the bonus stacks on an expert's 120.
    int32_t want;
  } xp[] = {{14, 0, 40}, {15, 0, 55}, {50, 0, 85}, {400, 0, 175}, {100, LEAD_EXPERT, 120 + 25 + 100}};
  for (auto &t : xp) {
    int32_t c = lord(t.flags3);
    unit[com[c].unr].xp = t.xp;
    EXPECT_EQ(maxcomunits(c, nullptr, nullptr), t.want) << t.xp;
  }
  int32_t c = lord(0, {{FIRE, 2}});
  EXPECT_EQ(maxcomunits(c, nullptr, nullptr), 50) << "5 per fire level";
  com[c].heroab = 5;
  com[c].herolvl = 40;
  // The same hero level of 40 adds 10 with ability 5 (50 to 60) and 20 with ability 100 (50 to
  // 70).
  EXPECT_EQ(maxcomunits(c, nullptr, nullptr), 60);
  com[c].heroab = 100;
  EXPECT_EQ(maxcomunits(c, nullptr, nullptr), 70);
  com[c].heroab = 105;  // also halves the fire path
  // Fire 2 becomes 1, so the sum is 40 + 5 = 45, and halving in integers gives 22.
  EXPECT_EQ(maxcomunits(c, nullptr, nullptr), 45 / 2);
  com[c].heroab = 102;
  EXPECT_EQ(capacities(c), (caps{50, 20, 10})) << "fire adds to magic leadership too";

  int32_t mage = lord(0, {{AIR, 1}, {ASTRAL, 2}, {DEATH, 1}, {NATURE, 1}, {BLOOD, 2}, {HOLY, 2}});
  EXPECT_EQ(capacities(mage), (caps{40, 30 + 10, 5 + 20 + 5 + 10}));
  makenation(ME, {{122, 1}});
  EXPECT_EQ(capacities(mage), (caps{40, 30 + 10 + 30, 5 + 20 + 5 + 10})) << "holy leads undead";
  // The attribute has to go again before the next check, or the 30 undead from holy levels would
  // still be in the total.
  makenation(ME, {});
  // Effect 157 changes ordinary (40 + 5), 158 magic (40 - 3) and 159 undead leadership (40 + 7);
  // negative values are allowed.
  giveownfx(com[mage].unr, {{157, 5}, {158, -3}, {159, 7}});
  EXPECT_EQ(capacities(mage), (caps{45, 47, 37})) << "items and own abilities";
}

// Starting from 80 of each kind, muteness touches ordinary leadership alone. It combines with
// dementia, 80 to 20 to 10, whereas a feebleminded leader stays at 20 and is not halved further.
TEST_F(Leadership, Afflictions) {
  struct {
    uint64_t aff;
    caps want;
  } cases[] = {
      {0, {80, 80, 80}},
      {AFF_MUTE, {20, 80, 80}},
      {AFF_FEEBLEMINDED, {20, 20, 20}},
      {AFF_DEMENTIA, {40, 40, 40}},
      {AFF_MUTE | AFF_DEMENTIA, {10, 40, 40}},
      {AFF_FEEBLEMINDED | AFF_DEMENTIA, {20, 20, 20}},
  };
  for (auto &t : cases) {
    int32_t c = lord(LEAD_GOOD | LEAD_UNDEADGOOD | LEAD_MAGICGOOD);
    unit[com[c].unr].aff = t.aff;
    EXPECT_EQ(capacities(c), t.want) << std::hex << t.aff;
  }
}

TEST_F(Leadership, LedUnitsAgainstTheCapacities) {
  int32_t c = lord(LEAD_POOR | LEAD_UNDEADPOOR);
  // The squad sits in slot 1, so the count has to look beyond the first slot.
  com[c].snr[1] = SQ;
  for (int i = 0; i < 10; i++) member(SOLDIER, SQ);
  EXPECT_EQ(leadership(c), 10);
  // A leader is full when each of the three kinds has reached its capacity. Here ordinary stands
  // at 10 of 10 but undead at 0 of 10, so there is still room.
  EXPECT_EQ(overleader(c), 0) << "no undead yet";
  for (int i = 0; i < 10; i++) member(GHOUL, SQ);
  EXPECT_EQ(leadership(c), 20);
  EXPECT_EQ(overleader(c), 1) << "a magic capacity of 0 is reached by 0";
  member(SOLDIER, SQ, 5);
  EXPECT_EQ(leadership(c), 20) << "only in his province";
  // An invalid commander number counts as full, so a caller sees no room there.
  EXPECT_EQ(overleader(-1), 1);
}

TEST_F(Leadership, SurplusIsCutPerKind) {
  int32_t c = lord(LEAD_MAGICPOOR);
  // Brings the capacities down to 40 - 38 = 2 ordinary and 10 - 9 = 1 magic, so that a few units
  // are enough to exceed them.
  giveownfx(com[c].unr, {{157, -38}, {158, -9}});
  EXPECT_EQ(capacities(c), (caps{2, 0, 1}));
  com[c].snr[0] = SQ;
  com[c].snr[2] = SQ + 1;
  // The squads alternate so that the order of cutting shows: units are counted in order of
  // creation across both squads. Going squad by squad would keep s3 and cut s2 instead.
  int32_t s1 = member(SOLDIER, SQ), s2 = member(SOLDIER, SQ + 1), s3 = member(SOLDIER, SQ);
  int32_t m1 = member(GOLEM, SQ), m2 = member(GOLEM, SQ + 1);
  int32_t far = member(GOLEM, SQ, 5);
  int32_t other = member(SOLDIER, SQ + 2);
  enfll(c);
  EXPECT_EQ(unit[s1].snr, SQ);
  EXPECT_EQ(unit[s2].snr, SQ + 1);
  EXPECT_EQ(unit[s3].snr, -1) << "the third ordinary unit";
  EXPECT_EQ(unit[m1].snr, SQ);
  EXPECT_EQ(unit[m2].snr, -1) << "the second magic unit";
  EXPECT_EQ(unit[far].snr, -1) << "units elsewhere count too";
  EXPECT_EQ(unit[other].snr, SQ + 2);
  EXPECT_EQ(unit[com[c].unr].snr, -1);
  // Numbers out of range are ignored here, unlike in maxcomunits, which exits on them.
  enfll(-1);
  enfll(highestcom + 1);
}

TEST_F(Leadership, UndeadNeedUndeadLeadership) {
  int32_t c = lord(0);
  com[c].snr[0] = SQ;
  int32_t g = member(GHOUL, SQ);
  enfll(c);
  // The lord has 40 free ordinary places, but undead capacity is 0 and ordinary room does not
  // stand in for it.
  EXPECT_EQ(unit[g].snr, -1);
  EXPECT_EQ(leaderkind(GHOUL), LK_UNDEAD);
  EXPECT_EQ(leaderkind(GOLEM), LK_MAGIC);
  EXPECT_EQ(leaderkind(SOLDIER), LK_ORDINARY);
}

TEST_F(Leadership, ArmySizeCountsLargeUnitsAsSix) {
  mondata[SOLDIER].size = 3;
  placeunit(SOLDIER, ME, LAND);
  placeunit(GIANT, ME, LAND);
  placeunit(GIANT, THEM, LAND);
  placeunit(SOLDIER, ME, 5);
  int32_t dead = placeunit(GIANT, ME, LAND);
  setunithp(dead, 0);
  // The size 3 soldier counts 3 and the size 4 giant 6; the dead giant adds nothing. An argument
  // of -1 in the calls below means any owner or any province.
  EXPECT_EQ(armysize(LAND, ME), 3 + 6);
  EXPECT_EQ(armysize(LAND, -1), 3 + 6 + 6);
  EXPECT_EQ(armysize(-1, ME), 3 + 6 + 3);
}

TEST_F(Leadership, StaleSquadLinksAreCut) {
  int32_t c = lord(0);
  com[c].snr[0] = SQ;
  int32_t ok = member(SOLDIER, SQ);
  int32_t away = member(SOLDIER, SQ, 5);
  int32_t foreign = member(SOLDIER, SQ, LAND, THEM);
  int32_t orphan = member(SOLDIER, SQ + 1);
  // The three bad links break one rule each: a unit in another province, a unit of another owner,
  // and a squad that no commander names.
  fixunitrefs();
  EXPECT_EQ(unit[ok].snr, SQ);
  EXPECT_EQ(unit[away].snr, -1);
  EXPECT_EQ(unit[foreign].snr, -1);
  EXPECT_EQ(unit[orphan].snr, -1);

  setunitlnr(com[c].unr, 0);
  int32_t wait = member(SOLDIER, SQ, 5);
  fixunitrefs();
  EXPECT_EQ(unit[wait].snr, SQ) << "a leader in province 0 keeps his squad";
  EXPECT_EQ(unit[ok].snr, SQ);

  setunithp(com[c].unr, 0);
  fixunitrefs();
  EXPECT_EQ(unit[ok].snr, -1) << "a dead leader";
}

// The repair of some units gives them the verdicts of the whole repair and
// leaves every other unit as it was.
TEST_F(Leadership, RepairOfSomeUnitsCutsTheirStaleLinksAlone) {
  int32_t c = lord(0);
  com[c].snr[0] = SQ;
  int32_t ok = member(SOLDIER, SQ);
  int32_t away = member(SOLDIER, SQ, 5);
  int32_t orphan = member(SOLDIER, SQ + 1);
  int32_t untouched = member(SOLDIER, SQ + 1);
  // The list is unsorted and names one unit twice; neither may change the verdicts.
  fixunitrefsof({orphan, away, ok, away});
  EXPECT_EQ(unit[ok].snr, SQ);
  EXPECT_EQ(unit[away].snr, -1);
  EXPECT_EQ(unit[orphan].snr, -1);
  EXPECT_EQ(unit[untouched].snr, SQ + 1) << "not among the units given";
  setunithp(com[c].unr, 0);
  fixunitrefsof({ok});
  EXPECT_EQ(unit[ok].snr, -1) << "a dead leader";
}

// A commander charmed over to ME in battle still names THEM's squads: he
// leads none of them, and no unit of ME stays in one.
TEST_F(Leadership, ACommanderWhoChangedSidesLeadsNoSquadOfHisOldKingdom) {
  const int32_t theirs = THEM * 5000 + 7;
  int32_t c = lord(0);
  com[c].snr[0] = SQ;
  com[c].snr[1] = theirs;
  int32_t ok = member(SOLDIER, SQ);
  // This unit is still where its squad says, but the commander now belongs to ME, so nobody of
  // THEM leads the squad any more.
  int32_t left = member(SOLDIER, theirs, LAND, THEM);
  int32_t filled = member(SOLDIER, theirs);
  fixunitrefs();
  EXPECT_EQ(com[c].snr[0], SQ);
  // The repair works on both ends: it clears the commander's slot as well as the units' links.
  EXPECT_EQ(com[c].snr[1], -1);
  EXPECT_EQ(unit[ok].snr, SQ);
  EXPECT_EQ(unit[left].snr, -1);
  EXPECT_EQ(unit[filled].snr, -1);
}

TEST_F(Leadership, EmptySquadSlotsAreCleared) {
  int32_t c = lord(0);
  com[c].snr[0] = SQ;
  com[c].snr[1] = SQ + 1;
  com[c].snr[3] = SQ + 3;
  // fixunitrefs would cut this unit for standing in another province, but the slot repair asks
  // just whether a living unit carries the squad number.
  member(SOLDIER, SQ, 5);
  int32_t dead = member(SOLDIER, SQ + 1);
  setunithp(dead, 0);
  int32_t freed = lord(0);
  com[freed].snr[2] = SQ + 4;
  // Without a unit the record counts as free, so its leftover squad number must survive although
  // no unit carries it.
  setcomunr(freed, -1);
  fixcomslots();
  EXPECT_EQ(com[c].snr[0], SQ) << "wherever the unit stands";
  EXPECT_EQ(com[c].snr[1], -1);
  EXPECT_EQ(com[c].snr[2], -1);
  EXPECT_EQ(com[c].snr[3], -1);
  EXPECT_EQ(com[freed].snr[2], SQ + 4) << "a free record is left alone";
}

}  // namespace
