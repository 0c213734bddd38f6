// New-game land set-up: the site table's reach, the random site picker,
// thrones, names, independents' strengths and the site draws of initlands.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/fatal.h"
#include "foundation/random.h"
#include "foundation/strings.h"
#include "frontend/gamesettings.h"
#include "game/armies.h"
#include "game/records_gameinfo.h"
#include "game/records_land.h"
#include "game/rules_alliance.h"
#include "game/rules_links.h"
#include "gamedata/names.h"
#include "gamedata/sites.h"
#include "tests/support/randdraws.h"
#include "tests/worldmap/landfixture.h"
#include "worldmap/landsetup.h"
#include "worldmap/mapfile.h"
#include "worldmap/nbors.h"

namespace {

// Index of the first row marked as the end of the table, or SITEROWS if there is none. Tests set
// highestsite to one less, the last row with a real site.
int32_t endrow() {
  int32_t n = 0;
  while (n < SITEROWS && sitedata[n].path != SITE_ENDPATH) n++;
  return n;
}

// Provinces 1..10 of the ten kinds the picker tells apart; 6 is coastal
// through its sea neighbour 5.
enum { PLAIN = 1, FOREST, MOUNTAIN, WASTE, SEA, COAST, SWAMP, DEEPSEA, CAVE, BORDER };
// Province 1 keeps the small plain land that emptyworld gives. setterrain replaces the whole
// terrain word, so the other nine carry no TER_SMALL unless it is named here.
void kindsworld() {
  emptyworld(10);
  setterrain(FOREST, TER_FOREST);
  setterrain(MOUNTAIN, TER_MOUNTAIN);
  setterrain(WASTE, TER_WASTE);
  setterrain(SEA, TER_SEA);
  setterrain(COAST, TER_LARGE);
  setterrain(SWAMP, TER_SWAMP);
  setterrain(DEEPSEA, TER_SEA | TER_DEEPSEA);
  setterrain(CAVE, TER_CAVE);
  setterrain(BORDER, TER_BORDERMOUNT);
  link(SEA, COAST);
}

// The pairs of draws random(h - 49), random(50) that add up to s.
int32_t drawways(int32_t s, int32_t h) {
  // The first draw gives 0..h-50 and the second 0..49, so the first must lie between s-49 and
  // h-50, cut off at 0 and s. With h 100 and s 60 that is 11..50, 40 ways; s 99 leaves only 50 +
  // 49, and s 100 has no way at all.
  const int32_t lo = s - 49 > 0 ? s - 49 : 0, hi = s < h - 50 ? s : h - 50;
  return hi >= lo ? hi - lo + 1 : 0;
}

using SiteTable = LandTest;

TEST_F(SiteTable, ReachesEveryPlaceRarityAndEraWithoutItsLastRow) {
  const int32_t end = endrow();
  ASSERT_GE(end, 101) << "the picker needs 101 rows before the end row";
  const int32_t last = end - 1;
  // The largest sum of the two draws is (last - 50) + 49, one short of last. A negative rarity is
  // one that randomsite never accepts as a request, so this row is not missed.
  EXPECT_LT(sitedata[last].rarity, 0) << sitedata[last].name << ": no draw reaches it, so none may need it";
  // Each kind of site a draw may ask for is there in every era and place,
  // on rows the two draws reach at least ten ways.
  const uint32_t placebits[] = {0x1, 0x2, 0x4, 0x8, 0x20, 0x40, 0x80, 0x100, 0x200};
  // Indexed by era 1..3, with entry 0 as padding. A set bit shuts the site out of that era, so a
  // row without marks fits all three.
  const uint32_t eramark[] = {0, 0x400, 0x800, 0x1000};
  struct need {
    int32_t rarity, path, level;
  };
  // A path or level of -1 means that any will do. The loops make 4 + 27 + 3 = 34 needs, each
  // checked in 3 eras and 9 places.
  std::vector<need> needs;
  for (int32_t r = 0; r <= 3; r++) needs.push_back({r, -1, -1});
  for (int32_t path = 0; path < 9; path++)
    for (int32_t r = 0; r <= 2; r++) needs.push_back({r, path, 0});
  for (int32_t r = 11; r <= 13; r++) needs.push_back({r, -1, -1});
  for (int32_t era = 1; era <= 3; era++)
    for (uint32_t bit : placebits)
      for (const need &n : needs) {
        int32_t ways = 0;
        for (int32_t s = 1; s < last; s++) {
          const siterow &r = sitedata[s];
          // Rows with 0x4000 can be placed only once and are gone after that, so they don't count
          // towards a supply that must last for the whole map.
          if (r.rarity != n.rarity || !(r.loc & bit) || (r.loc & eramark[era]) || (r.loc & 0x4000)) continue;
          if ((n.path >= 0 && r.path != n.path) || (n.level >= 0 && r.level != n.level)) continue;
          // Adds up over all fitting rows: one row in the middle of the table is enough with its
          // 50 ways, while rows close to either end bring only a few each.
          ways += drawways(s, last);
        }
        EXPECT_GE(ways, 10) << "era " << era << " place 0x" << std::hex << bit << std::dec << " rarity " << n.rarity
                            << " path " << n.path;
      }
  // Counts the rows behind each era mark. If a mark were on no row, the era part of the checks
  // above would pass without testing anything.
  int32_t marks[3] = {};
  for (int32_t s = 1; s < last; s++)
    for (int32_t m = 0; m < 3; m++) marks[m] += (sitedata[s].loc & eramark[m + 1]) != 0;
  for (int32_t m = 0; m < 3; m++) EXPECT_GT(marks[m], 0) << "era mark " << m + 1;

  kindsworld();
  highestsite = last;
  for (int32_t era = 1; era <= 3; era++) {
    // Set after kindsworld, since emptyworld puts the era back to 2.
    gameinfo.era = (uint16_t)era;
    for (int32_t p = PLAIN; p <= BORDER; p++) {
      for (int32_t path = 0; path < 9; path++)
        for (int32_t rarity = 0; rarity <= 2; rarity++)
          EXPECT_GT(randomsite(p, rarity, path, 0), 0) << "known site: province " << p << " path " << path;
      const bool land = p != SEA && p != DEEPSEA;
      for (int32_t rarity = 11; rarity <= 13; rarity++) {
        const int32_t s = randomsite(p, rarity, -1, -1);
        EXPECT_GT(s, 0) << "throne " << rarity << " in province " << p;
        if (s > 0) {
          EXPECT_GT(siteattr(s, 276), 0) << sitedata[s].name;
        }
        if (s > 0 && land) {
          // Both bits are among the place bits above; a throne drawn for a land province must have
          // neither, even if it also fits the land.
          EXPECT_EQ(sitedata[s].loc & 0x120, 0) << sitedata[s].name;
        }
      }
    }
  }
  // Every failed pick writes this text, so one search of the log covers all 900 calls of the
  // loops: 3 eras, 10 provinces, and 27 known sites plus 3 thrones for each.
  EXPECT_EQ(landlog().find("Can't find"), std::string::npos);
}

using RandomSite = LandTest;

// Each case leaves a single row, number 60, that could be picked and changes one property of it or
// of the request. The answer is then either 60 or -1, and a refusal can only come from the
// property named in the case.
TEST_F(RandomSite, RefusesByPlaceEraUseRarityPathAndLevel) {
  struct {
    const char *what;
    int32_t loc, rarity, path, level, era, used;
    int32_t askrarity, askpath, asklevel;
    bool found;
  } cases[] = {
      {"fits", 0x1, 0, 3, 1, 2, 0, 0, -1, -1, true},
      {"wrong place", 0x2, 0, 3, 1, 2, 0, 0, -1, -1, false},
      {"not early", 0x401, 0, 3, 1, 1, 0, 0, -1, -1, false},
      {"not early, middle", 0x401, 0, 3, 1, 2, 0, 0, -1, -1, true},
      {"not middle", 0x801, 0, 3, 1, 2, 0, 0, -1, -1, false},
      {"not late", 0x1001, 0, 3, 1, 3, 0, 0, -1, -1, false},
      {"once, unused", 0x4001, 0, 3, 1, 2, 0, 0, -1, -1, true},
      {"once, used", 0x4001, 0, 3, 1, 2, 1, 0, -1, -1, false},
      {"used, not once", 0x1, 0, 3, 1, 2, 1, 0, -1, -1, true},
      {"other rarity", 0x1, 1, 3, 1, 2, 0, 0, -1, -1, false},
      {"asked rarity", 0x1, 1, 3, 1, 2, 0, 1, -1, -1, true},
      {"other path", 0x1, 0, 3, 1, 2, 0, 0, 2, -1, false},
      {"asked path", 0x1, 0, 3, 1, 2, 0, 0, 3, -1, true},
      {"other level", 0x1, 0, 3, 1, 2, 0, 0, -1, 0, false},
      {"asked level", 0x1, 0, 3, 1, 2, 0, 0, 3, 1, true},
  };
  for (auto &c : cases) {
    // The new world also starts the log over. Several cases ask with the same numbers, so the line
    // of an earlier refusal would otherwise be found in a case that succeeds.
    emptyworld(3);
    gameinfo.era = (uint16_t)c.era;
    highestsite = 100;
    // Rarity -1 takes a row out of play, as requests run from 0 to 13. With highestsite 100, row
    // 60 comes up in 40 of the 51 * 50 = 2550 pairs of draws, so the picker can't rely on one pair
    // to find it.
    for (int32_t s = 0; s <= 100; s++) sitedata[s].rarity = -1, sitedata[s].loc = 0;
    siterow &r = sitedata[60];
    r.loc = c.loc, r.rarity = (int16_t)c.rarity, r.path = (int16_t)c.path, r.level = (int16_t)c.level;
    memset(siteused, 0, sizeof siteused);
    siteused[60] = (uint8_t)c.used;
    EXPECT_EQ(randomsite(2, c.askrarity, c.askpath, c.asklevel), c.found ? 60 : -1) << c.what;
    char line[100];
    snprintf(line, sizeof line, "Can't find any site lnr2 rarity%d path%d lvl%d\n", c.askrarity, c.askpath, c.asklevel);
    // Checks both directions: a refusal must be logged with the numbers asked for, and a success
    // must not be.
    EXPECT_EQ(landlog().find(line) != std::string::npos, !c.found) << c.what;
  }
}

TEST_F(RandomSite, NeverDrawsTheRowBeforeTheEndRow) {
  emptyworld(2);
  highestsite = 100;
  for (int32_t s = 0; s <= 100; s++) sitedata[s].rarity = -1, sitedata[s].loc = 0;
  // Row 100 fits the request in every way but can't be reached: with highestsite 100 the draws add
  // up to 50 + 49 = 99 at most. Row 51 below has the same values and 49 ways to come up.
  sitedata[100].rarity = 0, sitedata[100].loc = 0x1;
  EXPECT_EQ(randomsite(1, 0, -1, -1), -1);
  sitedata[51].rarity = 0, sitedata[51].loc = 0x1;
  EXPECT_EQ(randomsite(1, 0, -1, -1), 51);
}

TEST_F(RandomSite, StopsOnBadNumbers) {
  emptyworld(2);
  highestsite = endrow() - 1;
  // EXPECT_EXIT runs its statement in a child process, so the stop doesn't end the test and the
  // settings here stay as they are for the next line.
  EXPECT_EXIT(randomsite(1504, 0, -1, -1), testing::ExitedWithCode(1), "randomsite: bad lnr");
  EXPECT_EXIT(randomsite(-1, 0, -1, -1), testing::ExitedWithCode(1), "randomsite: bad lnr");
  EXPECT_EXIT(randomsite(1, 14, -1, -1), testing::ExitedWithCode(1), "randomsite: bad rarity");
  EXPECT_EXIT(randomsite(1, -1, -1, -1), testing::ExitedWithCode(1), "randomsite: bad rarity");
  // One below the smallest value allowed: highestsite 100 stands for the 101 rows 0..100 that the
  // picker needs.
  highestsite = 99;
  EXPECT_EXIT(randomsite(1, 0, -1, -1), testing::ExitedWithCode(1), "randomsite: bad highestsite 99");
}

using Thrones = LandTest;

TEST_F(Thrones, ClusterThroneAnswersAtOnceWhenNoProvinceHoldsACluster) {
  emptyworld(4);
  highestsite = endrow() - 1;
  const randstate before = nowrand();
  EXPECT_EQ(randthronesite(1, 11, -1, -1), -1);
  // No draw at all may be used, which shows that the lack of clusters is noticed before the
  // picking starts rather than after a run of misses.
  EXPECT_EQ(drawssince(before), 0);

  // Two thrones of rarity 11 for open land with clusters 7 and 8; province 3
  // holds a site of cluster 7, so only the first may come.
  for (int32_t s = 1; s < highestsite; s++)
    if (sitedata[s].rarity == 11) sitedata[s].rarity = -1;
  auto setcluster = [](int32_t s, int32_t v) {
    siterow &r = sitedata[s];
    int32_t i = 0;
    while (i < SITEFEATS - 1 && r.featid[i]) i++;
    r.featid[i] = 278, r.featval[i] = v, r.featid[i + 1] = 0;
  };
  const int32_t a = 70, b = 71, held = 20;
  for (int32_t s : {a, b}) sitedata[s].rarity = 11, sitedata[s].loc = 0x1;
  setcluster(a, 7);
  setcluster(b, 8);
  setcluster(held, 7);
  land[3].sites[0] = (int16_t)held;
  // Rows 70 and 71 are drawn about equally often. If the cluster were ignored, twenty answers of
  // 70 in a row would come up about once in a million runs.
  for (int32_t i = 0; i < 20; i++) EXPECT_EQ(randthronesite(1, 11, -1, -1), a);
}

TEST_F(Thrones, EveryVictoryPointProvinceGetsAThroneOfItsLevel) {
  kindsworld();
  highestsite = endrow() - 1;
  const struct {
    int32_t p, vp;
  } vps[] = {{PLAIN, 1}, {SEA, 2}, {CAVE, 3}, {MOUNTAIN, 2}, {DEEPSEA, 1}, {WASTE, 6}};
  // The low bits of lflags hold the victory points; createthrones reads them from there.
  for (auto &v : vps) land[v.p].lflags = (uint16_t)v.vp;
  // The forest has an ordinary site but no points. Its first slot is therefore taken, and a throne
  // placed by mistake would show up in the second.
  land[FOREST].sites[0] = 35;
  createthrones();
  for (auto &v : vps) {
    const int32_t s = land[v.p].sites[0];
    ASSERT_GT(s, 0) << v.p;
    // Rarity 11, 12 and 13 stand for thrones of level 1, 2 and 3. The waste's 6 points are cut to
    // 3 and ask for rarity 13.
    EXPECT_EQ(sitedata[s].rarity, 10 + (v.vp < 3 ? v.vp : 3)) << v.p << ": more points than a throne holds take the best";
    EXPECT_EQ(siteused[s], 1);
  }
  EXPECT_EQ(land[FOREST].sites[1], 0) << "no throne without victory points";
  const std::string log = landlog();
  EXPECT_NE(log.find("Creating thrones\n"), std::string::npos);
  EXPECT_NE(log.find("  Throne lvl 3 in 9 is "), std::string::npos);
}

TEST_F(Thrones, WithoutThroneBitsTheyGoFarApartAndAwayFromReservedStarts) {
  emptyworld(20);
  chain(1, 20);
  highestsite = endrow() - 1;
  initlands_popl = recordpopl;
  // The index is the throne level less one: two thrones of level 1 here, and thronecount[1]
  // further down asks for one of level 2.
  thronecount[0] = 2;
  // Keeps province 10 as the start of nation 5. initlands must mark it as reserved and put no
  // throne there.
  specstart[5] = 10;
  seedrandom(77);
  initlands();
  int32_t got[2], n = 0;
  for (int32_t p = 1; p <= 20; p++)
    if (land[p].lflags & LF_VPMASK) {
      EXPECT_EQ(land[p].lflags & LF_VPMASK, 1);
      // Stores the first two only but goes on counting, so that a third throne fails the assertion
      // below instead of writing past the array.
      if (n < 2) got[n] = p;
      n++;
    }
  ASSERT_EQ(n, 2);
  // In a chain the distance is the difference of the numbers: thrones in 3 and 9 would be six
  // steps apart and fail, while those in 3 and 10 would pass.
  EXPECT_EQ(landdist(got[0], got[1]), FARAWAY) << got[0] << " and " << got[1] << " within six steps";
  EXPECT_NE(got[0], 10);
  EXPECT_NE(got[1], 10);
  EXPECT_TRUE(landgeo[10].terrain & TER_RESERVEDSTART);
  EXPECT_NE(landlog().find("VP in "), std::string::npos);

  // A throne-site bit is taken first.
  emptyworld(20);
  chain(1, 20);
  initlands_popl = recordpopl;
  thronecount[1] = 1;
  landgeo[13].terrain |= TER_THRONE;
  initlands();
  EXPECT_EQ(land[13].lflags & LF_VPMASK, 2);
  EXPECT_NE(landlog().find("goodvp in 13, tries "), std::string::npos);
}

using InitLands = LandTest;

TEST_F(InitLands, SiteChanceByTerrain) {
  // A mapfeat of -1 starts from the game's number, and 0 or more takes its place. Waste adds 20,
  // turning 10 into 30, and forest adds 10. The last case starts from the map's 0 and expects 20,
  // not 30, so a province with both gets the waste's share alone.
  struct {
    uint32_t terrain;
    int32_t vp, mapfeat, game, chance;
  } cases[] = {
      {TER_FARM, 0, -1, 10, 5},           {TER_FARM, 0, -1, 50, 30},
      {TER_FARM, 1, -1, 10, 10},          {TER_FARM | TER_MANYSITES, 0, -1, 10, 35},
      {TER_MANYSITES, 1, -1, 10, 35},     {TER_SMALL, 1, -1, 10, 30},
      {TER_WASTE, 0, -1, 10, 30},         {TER_CAVE, 0, -1, 10, 25},
      {TER_SEA | TER_DEEPSEA, 0, -1, 10, 25}, {TER_SWAMP, 0, -1, 10, 20},
      {TER_FOREST, 0, -1, 10, 20},        {TER_MOUNTAIN, 0, -1, 10, 20},
      {TER_BORDERMOUNT, 0, -1, 10, 20},   {TER_SEA, 0, -1, 10, 10},
      {TER_SMALL, 0, 40, 10, 40},         {TER_WASTE | TER_FOREST, 0, 0, 10, 20},
  };
  for (auto &c : cases) {
    emptyworld(1);
    setterrain(1, c.terrain);
    land[1].lflags = (uint16_t)c.vp;
    mapfeatures = c.mapfeat;
    gameinfo.magicsites = (uint8_t)c.game;
    EXPECT_EQ(landsitechance(1), c.chance) << std::hex << c.terrain << std::dec << " vp " << c.vp;
  }
}

TEST_F(InitLands, IndependentsStrengthFromMapGameAndPopulation) {
  // A map strength of 0 or more wins over the game's, even 0 over 9. With -1 the game's strength
  // counts, and a game strength of 0 stays 0 whatever the province's level is.
  struct {
    int32_t mapstr, gamestr;
    int32_t fixed;  // -1: the game's strength plus the province's level, at least 1
  } cases[] = {{0, 9, 0}, {7, 0, 7}, {7, 9, 7}, {-1, 0, 0}, {-1, 3, -1}, {-1, 1, -1}};
  for (auto &c : cases) {
    emptyworld(6);
    highestsite = endrow() - 1;
    setterrain(1, TER_WASTE);                 // few people: level -1 or -2
    setterrain(2, TER_LARGE | TER_FARM);      // many: level 1 or 2
    setterrain(3, TER_LARGE | TER_FARM | TER_FRESHWATER);
    land[4].lflags = 1;                       // a throne counts twice
    land[5].lflags = 3;
    // Must come after emptyworld, which resets the map settings. The same goes for the game's
    // strength on the next line.
    mapindepstr = c.mapstr;
    gameinfo.indepstr = (uint8_t)c.gamestr;
    initlands_popl = recordpopl;
    // SetUp clears the list once per test only, and the count below is for a single case.
    poplcalls.clear();
    initlands();
    // Each province gets its call, even where the strength is 0.
    ASSERT_EQ(poplcalls.size(), 6u);
    for (auto &[p, s] : poplcalls) {
      int32_t want = c.fixed;
      if (want < 0) {
        const int32_t pop = land[p].population;
        // Counts the thresholds passed: 1600 people give 2, 300 give -1 and 100 give -2. Each
        // victory point adds 2 more, so with game strength 3, 1200 people and 3 points the result
        // is 3 + 1 + 6 = 10. Game strength 1 with 100 people would be -1 and is lifted to 1.
        int32_t level = (pop > 1000) + (pop > 1500) + (pop > 2000) - (pop < 350) - (pop < 150);
        level += 2 * (land[p].lflags & LF_VPMASK);
        want = c.gamestr + level > 1 ? c.gamestr + level : 1;
      }
      EXPECT_EQ(s, want) << "map " << c.mapstr << " game " << c.gamestr << " province " << p;
      EXPECT_EQ(land[p].poptype, 39) << "a province the independents left without people gets the default";
      EXPECT_EQ(land[p].corpses[0], 0);
    }
  }
}

TEST_F(InitLands, NoIndependentsWhereUnitsStand) {
  emptyworld(4);
  highestsite = endrow() - 1;
  initlands_popl = recordpopl;
  popgang(30, -1, 2, 0, 3);
  // Makes sure that units really stand in province 3, since the rest of the test is about them.
  ASSERT_GT(countunits(3, -1), 0);
  initlands();
  for (auto &[p, s] : poplcalls) EXPECT_NE(p, 3);
  EXPECT_EQ(poplcalls.size(), 3u);
}

TEST_F(InitLands, EightFilledSlotsDrawNoSites) {
  for (uint32_t known : {0u, (uint32_t)TER_KNOWNSITE << 4}) {
    emptyworld(1);
    highestsite = endrow() - 1;
    initlands_popl = recordpopl;
    mapfeatures = 100;
    setterrain(1, TER_SMALL | known);
    // A province that has its name already needs no draws for one, which keeps them out of the
    // count below.
    mystrcpy(land[1].name, "Full", LANDNAMELEN);
    for (int32_t i = 0; i < LANDSITES; i++) land[1].sites[i] = (int16_t)(20 + i);
    seedrandom(5);
    csrand(5);
    const randstate before = nowrand();
    // Measures how many draws drn(40) takes from this seed. Both generators are then set back to
    // the same seed, so initlands must use exactly as many and has none left over for sites.
    drn(40);
    const int32_t resourcedraws = drawssince(before);
    seedrandom(5);
    csrand(5);
    const randstate start = nowrand();
    initlands();
    for (int32_t i = 0; i < LANDSITES; i++) EXPECT_EQ(land[1].sites[i], 20 + i) << "slot " << i;
    // With a known-site bit only the slots are compared, not the number of draws.
    if (!known) {
      EXPECT_EQ(drawssince(start), resourcedraws);
    }
  }
  // With a free slot the same province draws its sites.
  emptyworld(1);
  highestsite = endrow() - 1;
  initlands_popl = recordpopl;
  mapfeatures = 100;
  initlands();
  EXPECT_GT(land[1].sites[0], 0);
}

TEST_F(InitLands, KnownSiteOfTheFirstPathIsFoundAtOnce) {
  emptyworld(3);
  highestsite = endrow() - 1;
  initlands_popl = recordpopl;
  // Both chances at 0 mean that no site comes by luck, so what stands in the first slot is there
  // because of the known-site bits.
  mapfeatures = 0;
  gameinfo.magicsites = 0;
  // The shift is the path number. Of the two bits set here the lower one, path 5, has to win over
  // path 8.
  setterrain(1, TER_SMALL | (TER_KNOWNSITE << 5) | (TER_KNOWNSITE << 8));  // death, then holy
  setterrain(2, TER_SEA | (TER_KNOWNSITE << 2));
  initlands();
  const struct {
    int32_t p, path;
  } want[] = {{1, 5}, {2, 2}};
  for (auto &w : want) {
    const int32_t s = land[w.p].sites[0];
    ASSERT_GT(s, 0) << w.p;
    EXPECT_EQ(sitedata[s].path, w.path);
    EXPECT_EQ(sitedata[s].level, 0);
    EXPECT_EQ(land[w.p].siteknown[0], 1);
  }
}

using LandNames = LandTest;

TEST_F(LandNames, ListByTerrain) {
  struct {
    uint32_t terrain;
    int32_t list;
  } cases[] = {
      {TER_SEA | TER_DEEPSEA, PN_DEEPSEA}, {TER_DEEPSEA, PN_PLAIN},     {TER_SEA, PN_SEA},
      {TER_SWAMP | TER_FOREST, PN_SWAMP},  {TER_FARM | TER_FOREST, PN_FARM}, {TER_CAVE, PN_MOUNTAIN},
      {TER_MOUNTAIN, PN_MOUNTAIN},         {TER_BORDERMOUNT, PN_MOUNTAIN}, {TER_FOREST, PN_FOREST},
      {TER_SMALL | TER_WASTE, PN_PLAIN},   {TER_FOREST | TER_MOUNTAIN, -1}, {TER_FOREST | TER_BORDERMOUNT, -2},
  };
  for (auto &c : cases) {
    emptyworld(1);
    setterrain(1, c.terrain);
    int32_t list = c.list;
    // peekrandom shows the next draw without using it up, so the test knows which list setlandname
    // is about to choose. Nothing may draw between this line and that call.
    if (list == -1) list = peekrandom(100) < 50 ? PN_FOREST : PN_MOUNTAIN;
    if (list == -2) list = peekrandom(100) < 75 ? PN_FOREST : PN_MOUNTAIN;
    setlandname(1);
    bool inlist = false;
    // provnamehigh holds the last index and not the count, hence the <=.
    for (int32_t i = 0; i <= provnamehigh[list]; i++) inlist |= strcmp(provnamelists[list][i], land[1].name) == 0;
    EXPECT_TRUE(inlist) << std::hex << c.terrain << ": " << land[1].name;
  }
}

TEST_F(LandNames, DuplicatesTryAgainAndTheTwentyFifthStays) {
  emptyworld(3);
  const int32_t saved = provnamehigh[PN_PLAIN];
  provnamehigh[PN_PLAIN] = 0;  // one name only
  setlandname(1);
  const randstate before = nowrand();
  setlandname(2);
  // One draw for each try: all 25 hit the only name in the list, and the last is kept although it
  // is a duplicate.
  EXPECT_EQ(drawssince(before), 25);
  EXPECT_STREQ(land[2].name, land[1].name);
  EXPECT_NE(landlog().find("setlandname, dup2 try25\n"), std::string::npos);
  EXPECT_EQ(landlog().find("try26"), std::string::npos);
  // LandTest doesn't save this table, so the test has to put the value back itself.
  provnamehigh[PN_PLAIN] = saved;
  EXPECT_EQ(countlandname(land[1].name), 2);
  // A negative number is passed over quietly, while one that is too high stops the program.
  setlandname(-1);  // nothing
  EXPECT_EXIT(setlandname(1505), testing::ExitedWithCode(1), "setlandname: bad lnr");
}

TEST_F(LandNames, CountComparesWholeNames) {
  emptyworld(4);
  const char *longname = "A Very Long Province Name Of 35 Char";
  mystrcpy(land[1].name, longname, LANDNAMELEN);
  mystrcpy(land[2].name, longname, LANDNAMELEN);
  mystrcpy(land[3].name, "A Very Long", LANDNAMELEN);
  // Looks for the stored copy rather than longname, so the two provinces match even if mystrcpy
  // had to shorten the name. The short name in province 3 is a prefix of it and must not count.
  EXPECT_EQ(countlandname(land[1].name), 2);
  EXPECT_EQ(countlandname("A Very Long"), 1);
  EXPECT_EQ(countlandname("Nowhere"), 0);
}

}  // namespace
