// Summoning rituals cast by the small ritual phase on the economy test game:
// what each brings, where, and how its draws fall.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/random.h"
#include "game/armies.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/records_gameinfo.h"
#include "game/records_tables.h"
#include "game/rules_hp.h"
#include "game/rules_predicates.h"
#include "game/unitcounts.h"
#include "gamedata/monsters.h"
#include "magic/ritualchecks.h"
#include "gamedata/summonpicks.h"
#include "magic/summonrituals.h"
#include "tests/magic/magicfixture.h"
#include "tests/magic/ritualharness.h"
#include "tests/support/randdraws.h"

namespace {

enum { SUMROW = 690 };  // a scratch ritual row below the table's end

bool sumhas(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }


class SummonRitual : public MagicTest {
 public:
  void SetUp() override {
    MagicTest::SetUp();
    ritualgame();
    highestmon = lastbuiltinmon();
    mage = ritualmage(FIXA, FIXCAPA, P_NATURE, 5);
    for (int32_t p = 0; p < NPATHS; p++) com[mage].paths[p] = 5;
  }
  // A ritual row of the effect with the damage and effect count.
  int32_t row(int32_t effect, int64_t damage, int32_t nreff = 1) {
    makespell(SUMROW, "Scratch Summoning", 0, 0, P_NATURE, 1);
    spelldata[SUMROW].effect = (int16_t)(10000 + effect);
    spelldata[SUMROW].damage = damage;
    spelldata[SUMROW].nreff = (int16_t)nreff;
    spelldata[SUMROW].fatiguecost = 100;
    return SUMROW;
  }
  // The caster's report after casting the spell.
  std::string cast(int32_t spell, int32_t target = 0) {
    orderritual(mage, spell, ritualgemcost(mage, spell), target);
    hostrituals();
    return ritualmsgs(FIXA);
  }
  std::string cast(const char *name, int32_t target = 0) { return cast(name2spell(name), target); }
  // Living units of the type in the province, of any owner.
  int32_t here(int32_t type, int32_t lnr) { return mc(type, lnr, -1, 1, 0); }
  int32_t mage = -1;
};

}  // namespace

TEST_F(SummonRitual, UnitsOfTheCodeComeToTheCaster) {
  struct sumcase {
    int64_t code;
    int32_t cold, want, count;
  } cases[] = {
      {284, 0, 284, 5},   // wolves
      {410, 2, 833, 5},   // water freezes to ice in the cold
      {410, 1, 410, 5},
      {-500, 0, 0, 0},    // a bad code makes no unit of the empty row
  };
  for (const sumcase &c : cases) {
    SetUp();
    land[FIXCAPA].scales[SC_COLD] = (int8_t)c.cold;
    const int32_t before = highestunit;
    cast(row(1, c.code, 5));
    EXPECT_EQ(here(c.want, FIXCAPA), c.count) << c.code;
    if (c.count == 0) {
      EXPECT_EQ(here(0, FIXCAPA), 0) << "no unit of type 0";
      EXPECT_EQ(highestunit, before);
    }
    for (int32_t u = before + 1; u <= highestunit; u++) EXPECT_EQ(unit[u].hp, getmaxhp(u)) << u;
  }
}

TEST_F(SummonRitual, AUniqueBeingAnswersOnlyWhileItLivesNowhere) {
  const int32_t sovereign = name2spell("Call a Sovereign");
  // Every being of the kind but one already walks the world: that one answers.
  const int32_t kind1[] = {821, 822, 823, 824, 825, 306};
  for (int32_t i = 1; i < 6; i++) newunits(kind1[i], FIXC, 1, FIXCAPC, -1);
  std::string r = cast(sovereign);
  EXPECT_EQ(mc(821, FIXCAPA, FIXA, 1, 0), 1);
  EXPECT_TRUE(sumhas(r, "answered the spell."));
  // Now all of them do: a thousand tries, then no one.
  SetUp();
  for (int32_t t : kind1) newunits(t, FIXC, 1, FIXCAPC, -1);
  const randstate before = nowrand();
  r = cast(sovereign);
  EXPECT_TRUE(sumhas(r, "No one answered the spell.")) << r;
  EXPECT_GE(drawssince(before), UNIQUETRIES);
  // The unique monster likewise.
  SetUp();
  cast("Wake the Old Serpent");
  EXPECT_EQ(here(3600, FIXCAPA), 1);
  EXPECT_TRUE(sumhas(cast("Wake the Old Serpent"), "No one answered the spell."));
  EXPECT_EQ(mc(3600, MC_ANYWHERE, -1, 1, 0), 1);
}

TEST_F(SummonRitual, TheFrozenHostFollowsItsDrawsAndTheDuneHostNeedsAWaste) {
  // Host 1: its lord made first, then dn(8), ndn(25, 2) and the two
  // captains' draws; read ahead by making the same lord on the same state.
  auto scales = [] {
    land[FIXCAPA].scales[SC_TURMOIL] = 1;
    land[FIXCAPA].scales[SC_MISFORTUNE] = -1;
    land[FIXCAPA].scales[SC_DRAIN] = 0;
  };
  for (uint32_t seed : {3u, 11u, 29u}) {
    SetUp();
    scales();
    seedrandom(seed);
    popgang(0, 1201, 0, FIXA, FIXCAPA);
    const int32_t k = dn(8) + 1 - 0 + 8;
    addsquad(1202, k);
    const int32_t rest = std::min(50 - k, ndn(25, 2));
    addsquad(1203, rest);
    const int32_t first = random(100) < (25 + 1) * 3;
    const int32_t mages = first + (random(100) < 25 + 3);
    SetUp();
    scales();
    seedrandom(seed);
    cast(row(100, 1));
    EXPECT_EQ(here(1201, FIXCAPA), 1) << seed;
    EXPECT_EQ(here(1202, FIXCAPA), k) << seed;
    EXPECT_EQ(here(1203, FIXCAPA), rest) << seed;
    EXPECT_EQ(here(1200, FIXCAPA), mages) << seed;
  }
  // Host 2 outside a waste: the lord alone.
  for (uint32_t ter : {(uint32_t)TER_FARM, (uint32_t)TER_WASTE}) {
    SetUp();
    landgeo[FIXCAPA].terrain = ter;
    cast(row(100, 2));
    EXPECT_EQ(here(1979, FIXCAPA), 1);
    const int32_t troops = here(1980, FIXCAPA) + here(1981, FIXCAPA);
    if (ter == TER_WASTE) {
      EXPECT_GE(troops, 9);
    } else {
      EXPECT_EQ(troops, 0);
    }
  }
  // Any other host: nothing.
  SetUp();
  const int32_t before = highestunit;
  cast(row(100, 3));
  EXPECT_EQ(highestunit, before);
}

TEST_F(SummonRitual, TheTitanFollowsItsDraws) {
  for (uint32_t seed : {1u, 2u, 5u, 8u, 13u}) {
    SetUp();
    seedrandom(seed);
    const randstate s = nowrand();
    const int32_t type = 771 + random(7);
    const bool leads = random(100) < 20;
    setrand(s);
    cast("Gate of Titans");
    ASSERT_EQ(here(type, FIXCAPA), 1) << seed;
    int32_t u = firstlandunit(FIXCAPA);
    while (u >= 0 && unit[u].mnr != type) u = nextlandunit(FIXCAPA, u);
    ASSERT_GE(u, 0);
    EXPECT_EQ(unit[u].cnr >= 0, leads) << seed;
  }
}

TEST_F(SummonRitual, AnimalsOfTheLandByTerrain) {
  // The first draw chooses the row of a forest that is also a mountain.
  struct landcase {
    uint32_t ter;
    std::vector<int32_t> first, rows[2];
    int32_t n;
  } cases[] = {
      {TER_SWAMP | TER_FOREST, {}, {{782, 782, 403}, {}}, 3},
      {TER_SEA, {}, {{1062, 1062, 1062, 1058, 1058, 1063, 1064, 1064, 816, 815, 815, 438}, {}}, 12},
      {TER_WASTE | TER_MOUNTAIN, {}, {{517, 782, 2227}, {}}, 3},
      {TER_FOREST | TER_MOUNTAIN, {100}, {{284, 517, 694}, {549, 782, 694, 284, 1084, 2228}}, 0},
      {TER_FARM, {}, {{628, 782, 517, 284, 2227, 2228}, {}}, 6},
  };
  for (const landcase &c : cases) {
    for (uint32_t seed : {4u, 17u}) {
      SetUp();
      landgeo[FIXCAPA].terrain = c.ter;
      seedrandom(seed);
      const randstate s = nowrand();
      int32_t pick = 0, n = c.n;
      if (!c.first.empty()) {
        pick = random(100) < 50 ? 0 : 1;
        n = (int32_t)c.rows[pick].size();
      }
      const int32_t want = c.rows[pick][random(n)];
      setrand(s);
      const int32_t before = highestunit;
      cast(row(68, 0, 1));
      ASSERT_EQ(highestunit, before + 1);
      EXPECT_EQ(unit[highestunit].mnr, want) << c.ter << " seed " << seed;
    }
  }
}

TEST_F(SummonRitual, BandsFarAway) {
  const int32_t pack = name2spell("Send the Wolf Pack");
  struct bandcase {
    uint32_t ter;
    int32_t wolves;
  } cases[] = {{TER_FOREST, 12}, {TER_FARM, 6}};
  for (const bandcase &c : cases) {
    SetUp();
    landgeo[2].terrain = c.ter;
    cast(pack, 2);
    EXPECT_EQ(mc(284, 2, FIXA, 1, 0), c.wolves) << c.ter;
    EXPECT_EQ(mc(633, 2, FIXA, 1, 0), 1);
  }
  // Raised dead where no corpses lie: only the leader.
  SetUp();
  land[2].corpses[0] = land[2].corpses[1] = 0;
  const int32_t before = highestunit;
  cast(row(37, -1, 10), 2);
  EXPECT_EQ(highestunit, before + 1);
  EXPECT_EQ(unit[highestunit].lnr, 2);
  EXPECT_GE(unit[highestunit].cnr, 0);
  // A temporary band of a bad code: none of the empty row.
  SetUp();
  cast(row(38, -500, 10), 2);
  EXPECT_EQ(mc(-1, 2, 2, 1, 0), 0);
  cast("Send Raiders", 2);
  EXPECT_EQ(mc(543, 2, 2, 1, 0), 11) << "ten raiders and their leader for the band's side";
}

TEST_F(SummonRitual, TheEarliestFallenHeroReturns) {
  // Two dead heroes of A in the hall of fame; the first entry returns.
  int32_t heroes[2];
  for (int32_t i = 0; i < 2; i++) {
    heroes[i] = popgang(-1, i == 0 ? 1383 : 398, 0, FIXA, 3);
    com[heroes[i]].heroab = 1;
    setunithp(com[heroes[i]].unr, 0);
  }
  clearscorelist();
  scorelist[0] = (int16_t)heroes[0];
  scorelist[1] = (int16_t)heroes[1];
  gameinfo.hofsize = 2;
  cast("Return of the Fallen");
  const int32_t u = com[heroes[0]].unr;
  EXPECT_EQ(unit[u].mnr, 742) << "a hero of size 4 or more returns as the giant";
  EXPECT_EQ(unit[u].hp, mondata[742].hp);
  EXPECT_EQ(unit[u].lnr, FIXCAPA);
  EXPECT_LE(unit[com[heroes[1]].unr].hp, 0);
  // Without a hall of fame nothing happens.
  SetUp();
  gameinfo.hofsize = 0;
  const int32_t before = highestunit;
  cast("Return of the Fallen");
  EXPECT_EQ(highestunit, before);
}

TEST_F(SummonRitual, AConversionCountsItsPeople) {
  land[2].population = 100;
  const std::string r = cast("Rite of Conversion", 2);
  EXPECT_TRUE(sumhas(r, "people were successfully converted")) << r;
  EXPECT_EQ(land[2].population, 100 - 200 / 5);
  EXPECT_EQ(mc(963, 2, FIXA, 1, 0) >= 1, true);
  EXPECT_EQ(mc(962, 2, FIXA, 1, 0) + mc(217, 2, FIXA, 1, 0), 200);
  SetUp();
  land[2].population = 0;
  EXPECT_TRUE(sumhas(cast("Rite of Conversion", 2), "There were no people left in"));
}

TEST_F(SummonRitual, TwoRunsOfEverySummoningAgree) {
  const char *spells[] = {"Conjure Hounds", "Call a Sovereign", "Raise the Frozen Host", "Gate of Titans",
                          "Flesh Weaving",  "Call of the Land", "Send the Wolf Pack",    "Send Raiders",
                          "Distant Calling", "Send a Stalker"};
  std::string runs[2];
  for (std::string &run : runs) {
    SetUp();
    for (const char *s : spells) cast(s, 2);
    for (int32_t u = 0; u <= highestunit; u++)
      run += std::to_string(unit[u].mnr) + "/" + std::to_string(unit[u].lnr) + "/" + std::to_string(unit[u].hp) + " ";
    run += ritualmsgs(FIXA);
  }
  EXPECT_EQ(runs[0], runs[1]);
}

TEST_F(SummonRitual, TheTypesTheRitualsNameAreRealRows) {
  std::vector<int32_t> named{1200, 1201, 1202, 1203, 1978, 1979, 1980, 1981, 633, 517, 1380, 543, 465, 1953,
                             962,  963,  217,  1007, 1008, 1009, 742,  743,  398,  403,  2227, 2228, 3600, 3601,
                             // forms of the transformation, and the mire beasts of a random code
                             591,  2218, 2222, 2223, 210,  368,  578,  579,  719,  884,  924,  1087, 1140, 1179,
                             1199, 1364, 1383, 1412, 1560, 1910, 2132, 2133, 2136, 2185, 2196, 1539, 1540, 1541};
  for (int32_t t = 771; t <= 777; t++) named.push_back(t);
  for (int32_t t = 408; t <= 413; t++) named.push_back(t), named.push_back(t + 423);
  for (const foulspawnrow &r : foulspawns)
    for (int32_t i = 0; i < r.count && r.count > 0; i++) named.push_back(r.types[i]);
  for (int32_t i = 0; i < UNIQUEBEINGROWS && uniquebeings[i].kind != -1; i++)
    for (int32_t j = 0; j < std::max<int32_t>(1, uniquebeings[i].draws); j++) named.push_back(uniquebeings[i].types[j]);
  for (uint32_t ter : {(uint32_t)TER_SEA, (uint32_t)TER_FOREST, (uint32_t)TER_MOUNTAIN, (uint32_t)TER_WASTE, 0u})
    for (int32_t i = 0; i < 40; i++) named.push_back(landanimaltype(ter));
  for (int32_t t : named) EXPECT_STRNE(mondata[t].name, "Unused Type") << t;
  EXPECT_TRUE(mondata[455].flags & MF_AMPHIBIAN) << "the one failed form that lives in the sea";
  EXPECT_TRUE(mondata[3600].fxid[0] == 275) << "the old serpent is one of a kind";
  EXPECT_GT(getstealth(newunits(3601, FIXA, 1, 2, -1)), 0) << "the stalker hides";
}
