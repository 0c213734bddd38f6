// Travel, body, wealth and knowledge rituals cast by the small ritual phase
// on the economy test game.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/random.h"
#include "game/armies.h"
#include "game/enchantments.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/records_unit.h"
#include "game/sitelists.h"
#include "game/squads.h"
#include "game/squadunits.h"
#include "gamedata/monsters.h"
#include "gamedata/sites.h"
#include "magic/domes.h"
#include "magic/ritualchecks.h"
#include "magic/spellevents.h"
#include "magic/travelrituals.h"
#include "tests/magic/magicfixture.h"
#include "tests/magic/ritualharness.h"

namespace {

// Two rows, so that a test can chain the first to the second through nextspell and see whether the
// follow-up is cast.
enum { TRAVROW = 691, TRAVROW2 = 692 };  // scratch rows below the table's end

bool travhas(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

class TravelRitual : public MagicTest {
 public:
  // Tests also call this in the middle of their bodies to start each case on a fresh game. It
  // makes a new mage but does not itself copy the monster table back, so edits to mondata need
  // TearDown or a copy in the test.
  void SetUp() override {
    MagicTest::SetUp();
    ritualgame();
    highestmon = lastbuiltinmon();
    mage = ritualmage(FIXA, FIXCAPA, P_NATURE, 5);
    for (int32_t p = 0; p < NPATHS; p++) com[mage].paths[p] = 5;
    // The type is read from the unit stored right after the prophet of A, so it depends on the
    // order in which the test game makes its units.
    troop = unit[com[FIXPROPHETA].unr + 1].mnr;
  }
  // Gives the mage a squad of n soldiers beside him; the squad.
  int32_t squad(int32_t n) {
    // The link has two sides: the soldiers carry the squad number, and the mage holds it in his
    // first squad slot. The travel tests look at both.
    const int32_t s = getfreesquad(FIXA);
    newunits(troop, FIXA, n, unit[com[mage].unr].lnr, s);
    com[mage].snr[0] = s;
    return s;
  }
  // Ritual effects are stored with 10000 added, so effect 23 becomes 10023. Each call rewrites the
  // same row, so only the latest scratch journey exists at a time.
  int32_t row(int32_t effect, int64_t damage, uint64_t spec = 0, int32_t next = 0) {
    makespell(TRAVROW, "Scratch Journey", 1, 0, P_NATURE, 1);
    spelldata[TRAVROW].effect = (int16_t)(10000 + effect);
    spelldata[TRAVROW].damage = damage;
    spelldata[TRAVROW].spec = spec;
    spelldata[TRAVROW].fatiguecost = 100;
    spelldata[TRAVROW].nextspell = (int16_t)next;
    return TRAVROW;
  }
  // Orders the ritual, runs the whole ritual phase and returns A's report. The extra gems go on
  // top of the ritual's own cost, for rituals whose yield grows with the gems spent.
  std::string cast(int32_t spell, int32_t target = 0, int32_t extra = 0) {
    orderritual(mage, spell, ritualgemcost(mage, spell) + extra, target);
    hostrituals();
    return ritualmsgs(FIXA);
  }
  std::string cast(const char *name, int32_t target = 0, int32_t extra = 0) { return cast(name2spell(name), target, extra); }
  int32_t where() { return unit[com[mage].unr].lnr; }
  // Some tests change flags in the global monster table, which would otherwise carry over into
  // later tests.
  void TearDown() override {
    std::copy(shippedmons.begin(), shippedmons.end(), mondata);
    MagicTest::TearDown();
  }
  // Copied during static initialisation, before a test can edit the table.
  static inline std::vector<monrow> shippedmons{mondata, mondata + MONROWS};
  int32_t mage = -1, troop = 0;
};

// Empty subclasses give the tests their own suite names while sharing the helpers and the
// restoring TearDown.
class TravelBody : public TravelRitual {};
class TravelWealth : public TravelRitual {};

}  // namespace

TEST_F(TravelRitual, AloneTheCasterLeavesHisSquadsAndAnArmyGoesWithHim) {
  for (const char *spell : {"Shadow Walk", "Far Step"}) {
    SetUp();
    const int32_t s = squad(4);
    std::vector<int32_t> men;
    // The men are listed before the cast, because afterwards the mage's squad slot is -1 and no
    // longer leads to them.
    for (int32_t u = firstsquadunit(s); u >= 0; u = nextsquadunit(s, u)) men.push_back(u);
    ASSERT_EQ(men.size(), 4u);
    cast(spell, 9);
    EXPECT_EQ(where(), 9) << spell;
    EXPECT_EQ(com[mage].snr[0], -1);
    for (int32_t u : men) EXPECT_EQ(unit[u].lnr, FIXCAPA) << "the squad stays where it stood";
  }
  SetUp();
  squad(4);
  cast("Army Gate", 9);
  EXPECT_EQ(where(), 9);
  EXPECT_EQ(mc(troop, 9, FIXA, 1, 0), 4);
  EXPECT_EQ(com[mage].host_order, 0);
}

TEST_F(TravelRitual, TheForestPassageMeetsTheDomesOfTheProvinceItLandsIn) {
  // Province 12 has one neighbour, the forest 13, under a dome of solid air.
  int32_t home = 0, stopped = 0;
  // Where the caster lands is drawn, so several seeds are tried. He may stay in 12, reach 13 or be
  // thrown back to his capital, and the first and last of these must each turn up at least once.
  for (uint32_t seed = 1; seed <= 12; seed++) {
    SetUp();
    for (int16_t &n : landgeo[12].nbr) n = 0;
    landgeo[12].nbr[0] = 13;
    landgeo[12].terrain = landgeo[13].terrain = TER_FOREST;
    newench(ENCH_SOLIDAIRDOME, 13, com[FIXGODC].unr, PERMANENTSTRENGTH);
    seedrandom(seed);
    const std::string r = cast("Forest Passage", 12);
    if (where() == 12) {
      home++;
      EXPECT_FALSE(travhas(r, "protects the province")) << seed;
    } else if (where() == FIXCAPA) {
      stopped++;
      // The order named province 12, yet the report must name 13: the dome that counts is the one
      // over the landing place.
      EXPECT_TRUE(travhas(r, "protects the province of " + std::string(land[13].name))) << seed;
    } else {
      EXPECT_EQ(where(), 13) << seed;
    }
  }
  EXPECT_GT(home, 0);
  EXPECT_GT(stopped, 0);
}

TEST_F(TravelRitual, TheRoadOfTheDeadCountsACasterWhoDies) {
  // A caster too frail for the first blow dies on the road and is counted.
  setunithp(com[mage].unr, 1);
  EXPECT_TRUE(travhas(cast("Road of the Dead", 9), "1 units were lost during the journey through the realm of death."));
}

TEST_F(TravelBody, ABodyThatCannotTakeTheRitualEndsIt) {
  struct bodycase {
    uint64_t typeflags, spec;
    bool ends;
  } cases[] = {
      {MF_UNDEAD, 0x80000, true},                 // undead immune
      {MF_UNDEAD, 0, false},
      {MF_INANIMATE, 0x20000000, true},
      {0, 0x10000ull << 32, true},                // animals only
      {MF_ANIMAL, 0x10000ull << 32, false},
  };
  for (const bodycase &c : cases) {
    SetUp();
    const int32_t u = com[mage].unr;
    // The type's whole flag word is replaced, so nothing but the flag under test can decide the
    // case.
    mondata[unit[u].mnr].flags = c.typeflags;
    makespell(TRAVROW2, "Scratch Follow", 1, 0, P_NATURE, 1);
    spelldata[TRAVROW2].effect = 10117;  // gold, for a follow-up to show
    // With no extra gems the follow-up can only report that it made no gold, and that line is the
    // sign that the chain went on. In the first case the undead flag meets spec 0x80000, so
    // neither that line nor the 0x1 bit in ben2 may appear.
    const std::string r = cast(row(23, 0x1, c.spec, TRAVROW2), 0, 0);
    const std::string only = std::string(comnamestr(mage)) + " has cast Scratch Journey.\n\n";
    EXPECT_EQ(travhas(r, "Spell failed to create any gold."), !c.ends) << c.typeflags << " " << c.spec;
    EXPECT_EQ((unit[u].ben2 & 0x1) != 0, !c.ends);
    if (c.ends) {
      EXPECT_TRUE(travhas(r, only + "\n--\n")) << r;
    }
  }
}

TEST_F(TravelBody, TransformationFindsAFittingFormOrLeavesTheCasterAsHeWas) {
  // Read once and used after every later SetUp, which relies on each new game giving the mage the
  // same unit number.
  const int32_t u = com[mage].unr;
  for (uint32_t seed = 1; seed <= 6; seed++) {
    SetUp();
    landgeo[FIXCAPA].terrain = TER_SEA;
    seedrandom(seed);
    cast("Transformation");
    const int32_t m = unit[u].mnr;
    // The ritual can kill the caster, so the form is checked only if he lives.
    if (unit[u].hp > 0) {
      EXPECT_TRUE(mondata[m].flags & (MF_AQUATIC | MF_AMPHIBIAN)) << seed << " " << m;
    }
  }
  // No form of either list can live in the sea: no change after the draws,
  // unless the ritual goes very wrong and kills him.
  for (int32_t m = 0; m < MONROWS; m++) mondata[m].flags &= ~(uint64_t)(MF_AQUATIC | MF_AMPHIBIAN);
  for (uint32_t seed = 1; seed <= 4; seed++) {
    SetUp();
    landgeo[FIXCAPA].terrain = TER_SEA;
    const int32_t before = unit[u].mnr;
    seedrandom(seed);
    const std::string r = cast("Transformation");
    EXPECT_EQ(unit[u].mnr, before) << seed;
    EXPECT_FALSE(travhas(r, "went wrong and")) << seed;
    EXPECT_EQ(unit[u].hp <= 0, travhas(r, "went very wrong")) << seed;
  }
  // The shipped flags come back first, so the last check tests the real rows 453 and 454. The
  // capital is still sea from the loop's last pass.
  std::copy(shippedmons.begin(), shippedmons.end(), mondata);
  EXPECT_EQ(transformform(std::vector<int16_t>{453, 454}.data(), 2, FIXCAPA), -1);
}

TEST_F(TravelBody, AFeastNeedsPeople) {
  land[FIXCAPA].population = 10;
  EXPECT_TRUE(travhas(cast("Feast of the Living"), "The where too few people living in"));
  EXPECT_EQ(land[FIXCAPA].population, 10);
  SetUp();
  land[FIXCAPA].population = 1000;
  EXPECT_TRUE(travhas(cast("Feast of the Living"), "successfully cured many afflictions"));
  EXPECT_LE(land[FIXCAPA].population, 1000 - 25);
}

TEST_F(TravelWealth, GoldFromGemsAndGemsFromCorpses) {
  // Each extra gem yields ten gold, so five give 50. The last case stops at 2000000000: from
  // 1999999990 only 10 of the 50 fit.
  struct goldcase {
    int32_t extra, gold0, gain;
  } cases[] = {{0, 100, 0}, {5, 100, 50}, {5, 1999999990, 10}};
  for (const goldcase &c : cases) {
    SetUp();
    kingdom[FIXA].gold = c.gold0;
    const std::string r = cast("Alchemy of Gold", 0, c.extra);
    EXPECT_EQ(kingdom[FIXA].gold - c.gold0, c.gain) << c.extra;
    EXPECT_EQ(travhas(r, "Spell failed to create any gold."), c.extra == 0);
  }
  // Both corpse piles count together: 60 and 40 make 100 and yield 5 gems, while a single corpse
  // still yields 1. The piles must be empty afterwards.
  struct ravencase {
    int16_t corpses[2];
    int32_t gems;
  } ravens[] = {{{1, 0}, 1}, {{60, 40}, 5}, {{0, 0}, 0}};
  for (const ravencase &c : ravens) {
    SetUp();
    land[9].corpses[0] = c.corpses[0];
    land[9].corpses[1] = c.corpses[1];
    const int32_t g0 = kingdom[FIXA].gems[P_DEATH];
    const std::string r = cast("Harvest of Ravens", 9);
    EXPECT_EQ(kingdom[FIXA].gems[P_DEATH] - g0, c.gems);
    EXPECT_EQ(land[9].corpses[0] + land[9].corpses[1], 0);
    EXPECT_EQ(travhas(r, "none of them returned"), c.gems == 0);
  }
}

TEST_F(TravelWealth, SitesFortsNationsAndEvents) {
  // The elemental search finds fire, water, air and earth sites, not astral ones.
  int32_t paths[5] = {-1, -1, -1, -1, -1};
  // Keeps the first site row found for each path from 0 to 4; a path of 99 ends the table.
  for (int32_t f = 0; f < SITEROWS && sitedata[f].path != 99; f++)
    if (sitedata[f].path >= 0 && sitedata[f].path <= 4 && paths[sitedata[f].path] < 0) paths[sitedata[f].path] = f;
  // Slots 0 to 4 get one site of each path and the rest are cleared, all unknown. Four finds are
  // then expected, with the astral site in slot 4 still hidden.
  for (int32_t s = 0; s < LANDSITES; s++) {
    setlandsite(9, s, s < 5 ? paths[s] : 0);
    land[9].siteknown[s] = 0;
  }
  std::string r = cast("Seek Hidden Sites", 9);
  EXPECT_TRUE(travhas(r, "4 new magic sites were found in")) << r;
  EXPECT_EQ(land[9].siteknown[4], 0);
  // A fort where none stands, then a failure; a damage value past the fort table fails too.
  SetUp();
  land[9].fort = 0;
  EXPECT_TRUE(travhas(cast("Raise Fortress", 9), "was created in"));
  EXPECT_EQ(land[9].fort, 1);
  // Cast again without a SetUp, so the fort just raised is what makes this one fail.
  EXPECT_TRUE(travhas(cast("Raise Fortress", 9), "The spell failed for some unknown reason."));
  SetUp();
  land[9].fort = 0;
  EXPECT_TRUE(travhas(cast(row(63, 200), 9), "The spell failed for some unknown reason."));
  EXPECT_EQ(land[9].fort, 0);
  // Knowledge of a nation by its capital.
  SetUp();
  EXPECT_TRUE(travhas(cast("Eyes on a Nation", FIXCAPC), "Score graphs on"));
  EXPECT_TRUE(travhas(cast("Eyes on a Nation", 9), "No capital was targeted"));
  // Only an event id the table knows is queued.
  SetUp();
  cast(row(42, 987654), 9);
  // The count is the index of the last queued event: -1 means an empty queue, and 0 means one
  // event, held at index 0 of both arrays.
  EXPECT_EQ(spelleventcount, -1);
  cast("Call Misfortune", 9);
  ASSERT_EQ(spelleventcount, 0);
  EXPECT_EQ(spelleventid[0], 103);
  EXPECT_EQ(spelleventland[0], 9);
}
