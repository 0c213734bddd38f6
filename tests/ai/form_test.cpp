// The computer players' squads and their battle set-up.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ai/form.h"
#include "foundation/random.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/rules_leadership.h"
#include "game/records_com.h"
#include "game/records_unit.h"
#include "game/squadunits.h"
#include "gamedata/monsters.h"
#include "tests/game/rulesfixture.h"
#include "tests/game/unitfixture.h"

namespace form_test_file {

namespace {

// Checks how the computer players fill commanders' squads, sort them and set them up for battle.
// Loose units of a province are drawn into a commander's squads, sorted by class into his slots,
// and then squads and commander get places and orders; ai_form runs the forming for a whole
// kingdom. Units and commanders are joined by squad number: a unit's snr must equal one of the
// commander's snr entries, and -1 means none on both sides. The tests read these links back, and
// the log where a step leaves no other trace.
enum { T_LEADER = 6990, T_BIRD = 6991, T_FOOT = 6992, K = 6 };

class AiForm : public testing::Test {
 protected:
  void SetUp() override {
    emptygame(4);
    maketype(T_LEADER, "Test Leader", 10);
    maketype(T_BIRD, "Test Bird", 10);
    maketype(T_FOOT, "Test Foot", 10);
    mondata[T_BIRD].flags = MF_FLYING;
    mondata[T_FOOT].ap = 12;
    mondata[T_BIRD].ap = 12;
  }
};

TEST_F(AiForm, GetComSquadFillsAnEmptySlotAndRefusesBadOnes) {
  int32_t c = placecom(T_LEADER, K, 1);
  for (int32_t s = 0; s < COMSQUADS; s++) com[c].snr[s] = -1;
  EXPECT_EQ(getcomsquad(-1, 0), -1);
  EXPECT_EQ(getcomsquad(c, -1), -1);
  EXPECT_EQ(getcomsquad(c, 5), -1);
  int32_t s0 = getcomsquad(c, 0);
  EXPECT_GE(s0, 0);
  EXPECT_EQ(com[c].snr[0], s0);
  EXPECT_EQ(getcomsquad(c, 0), s0) << "kept once stored";
}

TEST_F(AiForm, FlyingSquadsGoFarBackWithTheirOwnOrder) {
  int32_t c = placecom(T_LEADER, K, 1);
  for (int32_t s = 0; s < COMSQUADS; s++) com[c].snr[s] = -1;
  int32_t birds = getcomsquad(c, 0);
  int32_t foot = getcomsquad(c, 1);
  setunitsnr(placeunit(T_BIRD, K, 1), birds);
  setunitsnr(placeunit(T_FOOT, K, 1), foot);
  // Both types have the same speed, so only flight tells them apart. The fliers' place at -8,
  // their order and target must not depend on the seed, while the foot squad may land from -2 to
  // 2. The commander stands one behind slot 0, here at -9.
  for (uint32_t seed : {1u, 2u, 3u}) {
    seedrandom(seed);
    aisetbatorders(c);
    EXPECT_EQ(com[c].sxpos[0], -8) << seed;
    EXPECT_EQ(com[c].sord[0], 6) << seed;
    EXPECT_EQ(com[c].starg[0], 9) << seed;
    EXPECT_GE(com[c].sxpos[1], -2) << seed;
    EXPECT_LE(com[c].sxpos[1], 2) << seed;
    EXPECT_EQ(com[c].sord[1], 0) << seed;
    EXPECT_EQ(com[c].cxpos, com[c].sxpos[0] - 1) << "behind his first squad";
    EXPECT_EQ(com[c].cypos, com[c].sypos[0]);
  }
}

// Nine types, one per squad class of splitsquads, in class order.
enum { T_CLASS0 = 6980 };
enum { FX_POISONCLOUD = 106, FX_UNDISCIPLINED = 367, FX_HOMESICK = 253, W_LONGBOW = 1601 };

class AiFormArmies : public AiForm {
 protected:
  void SetUp() override {
    AiForm::SetUp();
    // Class 0 is the plain trooper, and each other type gets the trait that marks its class. Class
    // 8 has the morale of 3 and a speed above that of 4, which shows that the two together count
    // as a class of their own.
    for (int32_t k = 0; k < 9; k++) {
      maketype(T_CLASS0 + k, "Test Trooper", 10);
      mondata[T_CLASS0 + k].ap = 12;
    }
    testweapon(W_LONGBOW).range = 25;
    mondata[T_CLASS0 + 1].weapons[0] = W_LONGBOW;
    mondata[T_CLASS0 + 2].flags = MF_FLYING;
    mondata[T_CLASS0 + 3].mor = 50;
    mondata[T_CLASS0 + 4].ap = 17;
    addtypefx(T_CLASS0 + 5, FX_POISONCLOUD, 5);
    mondata[T_CLASS0 + 6].flags = MF_UNDEAD;
    addtypefx(T_CLASS0 + 7, FX_UNDISCIPLINED, 1);
    mondata[T_CLASS0 + 8].mor = 50;
    mondata[T_CLASS0 + 8].ap = 20;
    kingdom[K].god = -1;
  }
  // Slots are set to -1 because splitsquads leaves a record whose slots are all 0 alone, as one
  // never given squads.
  int32_t leader(int32_t mnr = T_LEADER, int32_t lnr = 1) {
    int32_t c = placecom(mnr, K, lnr);
    for (int32_t s = 0; s < COMSQUADS; s++) com[c].snr[s] = -1;
    return c;
  }
  // Slot of the commander's squad the unit is in; -1 none.
  int32_t slotof(int32_t c, int32_t u) {
    // The test for -1 comes first: an empty slot and a unit without a squad both hold -1 and would
    // otherwise match.
    for (int32_t s = 0; s < COMSQUADS; s++)
      if (com[c].snr[s] != -1 && unit[u].snr == com[c].snr[s]) return s;
    return -1;
  }
  int32_t count(const std::string &text, const std::string &what) {
    int32_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
    return n;
  }
};

TEST_F(AiFormArmies, SplitSquadsSortsByClassAndMergesDownToFive) {
  // Classes take slots in class order, not in the order the units were placed. Merges stop once
  // five are left, and a merged class takes its guests along: 4 goes into 2, then 2 into 0, so all
  // three end in slot 0. In the last row 6 joins 5, which leaves 0, 1, 3, 5 and 7 for slots 0 to
  // 4.
  struct row {
    std::vector<int32_t> classes;  // one unit of each
    std::vector<int32_t> slot;     // the slot each ends in, -1 out of the army
  } rows[] = {
      // All nine: 6 into 5, 4 into 2, 1 into 0, 2 into 0; five remain.
      {{0, 1, 2, 3, 4, 5, 6, 7, 8}, {0, 0, 0, 1, 0, 2, 2, 3, 4}},
      // No pair of the merges is there: the sixth class leaves the army.
      {{1, 2, 3, 5, 7, 8}, {0, 1, 2, 3, 4, -1}},
      // Five or fewer: no merge at all.
      {{0, 1, 2, 4, 6}, {0, 1, 2, 3, 4}},
      {{6, 5, 7, 1, 0, 3}, {3, 3, 4, 1, 0, 2}},  // six: the first merge is enough
  };
  for (const row &r : rows) {
    emptygame(4);
    SetUp();
    int32_t c = leader();
    int32_t first = getcomsquad(c, 0);
    std::vector<int32_t> units;
    for (int32_t k : r.classes) {
      units.push_back(placeunit(T_CLASS0 + k, K, 1));
      setunitsnr(units.back(), first);
    }
    splitsquads(c);
    for (size_t i = 0; i < units.size(); i++) {
      EXPECT_EQ(slotof(c, units[i]), r.slot[i]) << "class " << r.classes[i] << " of row " << r.classes.size();
      if (r.slot[i] < 0) {
        EXPECT_EQ(unit[units[i]].snr, -1);
      }
    }
  }
}

TEST_F(AiFormArmies, SplitSquadsLeavesARecordNeverGivenSquads) {
  int32_t c = placecom(T_LEADER, K, 1);
  for (int32_t &s : com[c].snr) s = 0;
  int32_t u = placeunit(T_CLASS0 + 2, K, 1);
  setunitsnr(u, 0);
  // The level is raised so that a missing log line means splitsquads turned back early, not that
  // logging was off.
  dbglevel = 2;
  splitsquads(c);
  EXPECT_EQ(unit[u].snr, 0);
  EXPECT_EQ(count(readlog(), "splitsquads for"), 0);
}

TEST_F(AiFormArmies, ScriptAndOwnOrderByType) {
  enum { T_BIG = 6975, T_SHOOTER = 6976, T_BRUTE = 6977, T_RUNNER = 6978, T_POST = 6979 };
  maketype(T_BIG, "Test Giant", 45);
  maketype(T_SHOOTER, "Test Archer", 10);
  mondata[T_SHOOTER].weapons[0] = W_LONGBOW;
  maketype(T_BRUTE, "Test Brute", 20);
  maketype(T_RUNNER, "Test Runner", 10);
  mondata[T_RUNNER].ap = 25;
  maketype(T_POST, "Test Tower", 10);
  mondata[T_POST].flags = MF_IMMOBILE;
  // The four T_BIG rows show two separate rules: flight decides between order 3 on target 9 and
  // order 1 on target 0, while magic puts a second 0 into the script.
  struct row {
    int32_t mnr;
    uint64_t flags;  // added to the type's for this row
    bool mage;
    int16_t script[3];
    int32_t order, target;
  } rows[] = {
      {T_POST, 0, true, {-1, -1, -1}, 5, 7},  // target kept
      {226, 0, false, {0, -2, -1}, 3, 9},
      {267, 0, true, {0, -2, -1}, 3, 9},
      {215, 0, false, {0, 0, 0}, 3, 9},
      {T_BIG, MF_FLYING, false, {0, -1, -1}, 3, 9},
      {T_BIG, MF_FLYING, true, {0, 0, -1}, 3, 9},
      {T_BIG, 0, true, {0, 0, -1}, 1, 0},
      {T_BIG, 0, false, {0, -1, -1}, 1, 0},  // big and bold
      {T_SHOOTER, 0, false, {-1, -1, -1}, 2, 5},
      {T_BRUTE, 0, false, {0, -1, -1}, 1, 0},
      {T_RUNNER, 0, false, {-1, -1, -1}, 10, 0},
      {T_LEADER, 0, false, {-1, -1, -1}, 10, 0},  // small and weak
      {T_LEADER, 0, true, {-1, -1, -1}, 10, 0},
      {T_POST, 0, false, {-1, -1, -1}, 10, 0},
  };
  for (const row &r : rows) {
    monrow saved = mondata[r.mnr];
    // The low numbers get the same plain build as T_LEADER, so the order 3 they receive comes from
    // the number itself, not from their stats.
    if (r.mnr < T_CLASS0 - 100) maketype(r.mnr, "Test Shipped", 10);
    mondata[r.mnr].flags |= r.flags;
    int32_t c = placecom(r.mnr, K, 1);
    com[c].paths[0] = r.mage ? 1 : 0;
    // 7 is written everywhere beforehand to show what scpo leaves untouched: the immobile mage
    // keeps target 7, while the four script slots checked must have been overwritten.
    for (int16_t &s : com[c].script) s = 7;
    com[c].ctarg = 7;
    scpo(c);
    for (int32_t i = 0; i < 3; i++) EXPECT_EQ(com[c].script[i], r.script[i]) << r.mnr << " slot " << i;
    EXPECT_EQ(com[c].script[3], -1) << r.mnr;
    EXPECT_EQ(com[c].cord, r.order) << r.mnr << " mage " << r.mage;
    EXPECT_EQ(com[c].ctarg, r.target) << r.mnr << " mage " << r.mage;
    // Rows share types: without this the flying flag given to T_BIG would stay on for its later
    // rows on foot.
    mondata[r.mnr] = saved;
  }
}

TEST_F(AiFormArmies, CoastalFillTakesOnlyUnitsOfTheSameSeaAbilities) {
  enum { T_FISH = 6970, T_FROG = 6971, T_MAN = 6972, T_REEF = 6973 };
  maketype(T_FISH, "Test Fish", 10);
  mondata[T_FISH].flags = MF_AQUATIC;
  maketype(T_FROG, "Test Frog", 10);
  mondata[T_FROG].flags = MF_AMPHIBIAN;
  maketype(T_MAN, "Test Man", 10);
  maketype(T_REEF, "Test Reef", 10);
  mondata[T_REEF].flags = MF_AQUATIC | MF_IMMOBILE;
  struct row {
    int32_t leadertype;
    bool coastal;
    std::set<int32_t> taken;  // types that join him
  } rows[] = {
      {T_FISH, true, {T_FISH}},
      {T_FROG, true, {T_FROG}},
      {T_MAN, true, {T_MAN}},
      {T_MAN, false, {T_FISH, T_FROG, T_MAN}},  // fc asks nothing of the sea
  };
  for (const row &r : rows) {
    emptygame(4);
    SetUp();
    int32_t c = leader(r.leadertype);
    std::vector<int32_t> units;
    for (int32_t t : {T_FISH, T_FROG, T_MAN, T_REEF, T_FISH, T_FROG, T_MAN}) units.push_back(placeunit(t, K, 1));
    units.push_back(placeunit(T_MAN, K + 1, 1));     // not his owner's
    units.push_back(placeunit(T_MAN, K, 2));         // elsewhere
    // His body is a fish in the same province with no squad, so the fish leader would take it if
    // commanders were not left out of the fill.
    int32_t other = leader(T_FISH);                  // another commander's body
    if (r.coastal)
      cfc(c);
    else
      fc(c);
    for (int32_t u : units) {
      // Owner, province and type must all fit. The reef is aquatic like the fish but immobile, so
      // it is in no row's set, not even the fish leader's.
      bool want = unit[u].owner == K && unit[u].lnr == 1 && r.taken.count(unit[u].mnr) > 0;
      EXPECT_EQ(slotof(c, u) >= 0, want) << "type " << unit[u].mnr << " leader " << r.leadertype;
    }
    EXPECT_EQ(slotof(c, com[other].unr), -1);
  }
}

TEST_F(AiFormArmies, FullLeadershipEndsTheFillAtOnce) {
  maketype(6969, "Test Nobody", 10);
  mondata[6969].flags3 = LEAD_NONE;
  int32_t c = leader(6969);
  int32_t a = placeunit(T_CLASS0, K, 1), b = placeunit(T_CLASS0 + 2, K, 1);
  dbglevel = 2;
  fc(c);
  cfc(c);
  EXPECT_EQ(unit[a].snr, -1);
  EXPECT_EQ(unit[b].snr, -1);
  EXPECT_EQ(count(readlog(), "splitsquads for"), 0) << "nothing moved, nothing sorted";
  // One place left: the first unit goes in, the walk ends at the second and the army is sorted.
  int32_t d = leader();
  // With 39 men in slot 0 only a 40th finds room. Unit a was placed before b and takes it, so b
  // stays loose although it stands in the same province.
  for (int32_t i = 0; i < 39; i++) setunitsnr(placeunit(T_CLASS0, K, 1), getcomsquad(d, 0));
  dbgreset();
  fc(d);
  EXPECT_GE(slotof(d, a), 0);
  EXPECT_EQ(unit[b].snr, -1);
  EXPECT_EQ(count(readlog(), "splitsquads for"), 1);
}

TEST_F(AiFormArmies, FormingLeavesNamedMercenariesAlone) {
  int32_t dissolved = 0;
  for (uint32_t seed = 1; seed <= 400; seed += 37) {
    emptygame(4);
    SetUp();
    for (int32_t l = 1; l <= 4; l++) land[l].owner = land[l].fortowner = K;
    dbglevel = 2;
    int32_t merc = leader();
    // A home of -2 marks the commander, and below his man, as hired. His squad number and the
    // man's must come through ai_form unchanged, whatever the seed does to the captain's army.
    unit[com[merc].unr].home = -2;
    int32_t band = getcomsquad(merc, 0);
    int32_t sworn = placeunit(T_CLASS0 + 2, K, 1);
    unit[sworn].home = -2;
    setunitsnr(sworn, band);
    int32_t captain = leader();
    int32_t kept = getcomsquad(captain, 0);
    int32_t soldier = placeunit(T_CLASS0, K, 1);
    setunitsnr(soldier, kept);
    int32_t loose = placeunit(T_CLASS0 + 4, K, 1);
    seedrandom(seed);
    ai_form(K);
    // Counts the seeds where the captain's first squad was replaced. At least one must do so, or
    // the mercenary checks would pass without any army having been broken up.
    dissolved += com[captain].snr[0] != kept;
    EXPECT_EQ(com[merc].snr[0], band) << seed;
    EXPECT_EQ(unit[sworn].snr, band) << seed;
    EXPECT_GE(slotof(captain, soldier), 0) << "kept or taken back " << seed;
    EXPECT_GE(slotof(captain, loose), 0) << seed;
    std::string log = readlog();
    EXPECT_EQ(count(log, "  ai_form\n"), 1);
    // The newline after ww matters, since the wwss line starts with the same text and would be
    // counted too.
    for (const char *f : {"fill up non spellcasters", "fill up priests", "fill up magic users", "fill up ww\n",
                          "fill up wwss"})
      EXPECT_EQ(count(log, f), 1) << f;
  }
  EXPECT_GE(dissolved, 1) << "the home army was broken up and formed anew";
}

}  // namespace

}  // namespace form_test_file
