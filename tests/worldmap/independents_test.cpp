// Populating provinces with independents: the terrain chooser by era and
// class, the victory-point guardians and the default battle formation.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/random.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_squads.h"
#include "gamedata/indepgroups.h"
#include "gamedata/popchooser.h"
#include "tests/support/randdraws.h"
#include "tests/worldmap/drawscript.h"
#include "tests/worldmap/indepfixture.h"
#include "worldmap/independents.h"

namespace {

// HERE and SEANBR are province numbers within the eight that SetUp makes. HAUNTED and WILDGLADE
// are site numbers; a guardian row puts one in the first site slot to turn the guardians to the
// evil or the wild set.
enum { HERE = 4, SEANBR = 5, HAUNTED = 32, WILDGLADE = 33 };

// Writes the link into slot 0 of both neighbour lists, so it relies on indepgame having emptied
// them. A coast needs the sea terrain on the neighbour as well as the link.
void setprov(uint32_t terrain, int32_t coastal) {
  landgeo[HERE].terrain = terrain;
  if (coastal) {
    landgeo[SEANBR].terrain = TER_SEA;
    landgeo[HERE].nbr[0] = SEANBR;
    landgeo[SEANBR].nbr[0] = HERE;
  }
  // An odd number shows the rounding: a quartered province must end at 1003 / 4 = 250, an
  // untouched one at 1003.
  land[HERE].population = 1003;
}

TEST(IndepChooser, TableHoldsEveryEraAndClass) {
  std::vector<int32_t> used(INDEPGROUPS + 1, 0);
  int32_t rows = 0;
  for (int32_t r = 0; r < POPCHOOSERROWS && popchooser[r].era >= 0; r++, rows++) {
    const popchooserrow &pr = popchooser[r];
    SCOPED_TRACE(testing::Message() << "row " << r);
    EXPECT_EQ(chooserrow(pr.era, pr.terrain), r) << "one row per era and class";
    EXPECT_GT(pr.rarefrom, 0);
    EXPECT_LT(pr.rarefrom, 100);
    // The rare range starts at 1..99. Up to 98 the special range may not start below 98; at 99
    // that bound is dropped.
    EXPECT_GE(pr.specialfrom, pr.rarefrom > 98 ? 0 : 98);
    for (const char *list : {pr.common, pr.rare, pr.special}) {
      int32_t n = chooserentries(list);
      ASSERT_GE(n, 1) << (list ? list : "(none)");
      for (int32_t k = 0; k < n; k++) {
        int32_t g, pt, q;
        int32_t e = chooserentry(list, k, &g, &pt, &q);
        ASSERT_GE(e, 0);
        // A result of 0 is a dash entry, which names no group, so there is nothing to count or
        // range-check.
        if (!e) continue;
        ASSERT_GE(g, 1);
        ASSERT_LE(g, INDEPGROUPS);
        EXPECT_GE(pt, 25);
        EXPECT_LE(pt, 99);
        used[g]++;
      }
      int32_t g, pt, q;
      EXPECT_EQ(chooserentry(list, n, &g, &pt, &q), -1);
    }
  }
  EXPECT_EQ(rows, 30);
  for (int32_t g = 1; g <= INDEPGROUPS; g++)
    EXPECT_EQ(used[g] == 0, g == 9 || g == 57) << "G" << g << " is used by " << used[g] << " entries";
  // The early farm row draws among its five rare entries.
  EXPECT_EQ(chooserentries(popchooser[chooserrow(1, PT_FARM)].rare), 5);
}

TEST(IndepChooser, EntryTexts) {
  int32_t g, pt, q;
  EXPECT_EQ(chooserentry("G51/35* - G2/25", 0, &g, &pt, &q), 1);
  // Packs the three outputs into one number: 51 * 1000 + 35 * 10 + 1 = 51351 is group 51, type 35,
  // star set. The last entry has no star, hence 2 * 1000 + 25 * 10 + 0 = 2250.
  EXPECT_EQ(g * 1000 + pt * 10 + q, 51351);
  EXPECT_EQ(chooserentry("G51/35* - G2/25", 1, &g, &pt, &q), 0);
  EXPECT_EQ(chooserentry("G51/35* - G2/25", 2, &g, &pt, &q), 1);
  EXPECT_EQ(g * 1000 + pt * 10 + q, 2250);
  // Near misses of the entry syntax. A malformed text must give a negative count, while for the
  // empty text 0 is accepted too.
  for (const char *bad : {"", "G5", "G5/", "5/25", "G5/25  G6/26", "G5/25,G6/26", "G5/25 "})
    EXPECT_LE(chooserentries(bad), bad[0] ? -1 : 0) << bad;
}

// Gives each test eight fresh provinces of era 1 and a fixed seed. The table tests call indepgame
// again for each row, so that no army or terrain of one row reaches the next.
class Indep : public testing::Test {
 protected:
  void SetUp() override {
    indepgame(8, 1);
    seedrandom(99);
  }
};

// s = 0: the population type (quartered where marked) from the scripted
// draws, nothing else, and no draw beyond the chooser's.
TEST_F(Indep, ChooserByEraAndClass) {
  struct want {
    const char *what;
    int32_t era;
    uint32_t terrain;
    int32_t coastal;
    std::vector<wantdraw> script;
    int32_t poptype, population;
  };
  const uint32_t DEEP = TER_SEA | TER_DEEPSEA;
  // The script lists the chooser's draws in order: on a coast first the coast chance, then common
  // against the rest, then rare against special (random(1000) on the common side), last the
  // entry's index. Early forest: 70..99 leaves the common list, 0..97 stays below special, and
  // index 1 of 5 is type 35, marked for quartering, so 1003 becomes 250.
  const want table[] = {
      {"early mountain, the dash entry", 1, TER_MOUNTAIN, 0, {{100, 70, 99}, {100, 0, 97}, {14, 6, 6}}, 99, 1003},
      {"early mountain, the entry after it", 1, TER_MOUNTAIN, 0, {{100, 70, 99}, {100, 0, 97}, {14, 7, 7}}, 43, 1003},
      {"early forest, quartered", 1, TER_FOREST, 0, {{100, 70, 99}, {100, 0, 97}, {5, 1, 1}}, 35, 250},
      {"middle plain common G13", 2, 0, 0, {{100, 0, 84}, {1000, 0, 999}, {12, 6, 6}}, 59, 1003},
      {"early plain common G20", 1, 0, 0, {{100, 0, 79}, {1000, 0, 999}, {12, 6, 6}}, 60, 1003},
      {"deep sea", 1, DEEP, 0, {{100, 0, 69}, {1000, 0, 999}, {5, 0, 0}}, 31, 1003},
      {"sea", 1, TER_SEA, 0, {{100, 0, 69}, {1000, 0, 999}, {5, 2, 2}}, 90, 1003},
      {"cave before farm", 1, TER_CAVE | TER_FARM, 0, {{100, 0, 69}, {1000, 0, 999}, {4, 1, 1}}, 81, 1003},
      {"late cave special", 3, TER_CAVE, 0, {{100, 90, 99}, {100, 98, 99}, {3, 2, 2}}, 84, 1003},
      {"early coast special at 99", 1, 0, 1, {{100, 0, 4}, {100, 70, 99}, {100, 99, 99}, {1, 0, 0}}, 45, 1003},
      {"early coast rare at 98", 1, 0, 1, {{100, 0, 4}, {100, 70, 99}, {100, 98, 98}, {2, 0, 0}}, 57, 1003},
      {"middle coast special at 99", 2, 0, 1, {{100, 0, 3}, {100, 80, 99}, {100, 99, 99}, {1, 0, 0}}, 45, 1003},
      {"middle coast rare at 98", 2, 0, 1, {{100, 0, 3}, {100, 80, 99}, {100, 98, 98}, {1, 0, 0}}, 57, 1003},
      {"coastal farm, the coast", 1, TER_FARM, 1, {{100, 0, 4}, {100, 0, 69}, {1000, 0, 999}, {1, 0, 0}}, 65, 1003},
      {"coastal farm failing the coast", 1, TER_FARM, 1, {{100, 5, 99}, {100, 0, 79}, {1000, 0, 999}, {8, 0, 0}}, 74, 1003},
      {"middle coast needs below 4", 2, 0, 1, {{100, 4, 4}, {100, 0, 84}, {1000, 0, 999}, {12, 0, 0}}, 25, 1003},
      {"late coast needs below 3", 3, 0, 1, {{100, 3, 3}, {100, 0, 89}, {1000, 0, 999}, {8, 0, 0}}, 50, 1003},
      {"late coast at 2", 3, 0, 1, {{100, 2, 2}, {100, 0, 89}, {1000, 0, 999}, {1, 0, 0}}, 65, 1003},
      {"era 4 is middle", 4, TER_FARM, 0, {{100, 0, 84}, {1000, 0, 999}, {8, 0, 0}}, 30, 1003},
  };
  for (const want &w : table) {
    SCOPED_TRACE(w.what);
    indepgame(8, w.era);
    setprov(w.terrain, w.coastal);
    ASSERT_TRUE(scriptdraws(w.script));
    randstate before = nowrand();
    popl(HERE, 0);
    EXPECT_EQ(land[HERE].poptype, w.poptype);
    EXPECT_EQ(land[HERE].population, w.population);
    EXPECT_EQ(highestcom, -1);
    // Equal counts show that popl consumed exactly the script; one more draw would shift every
    // later result of the generator.
    EXPECT_EQ(drawssince(before), (int32_t)w.script.size());
  }
}

// The same draws with a strength make the group too, and the same type.
TEST_F(Indep, StrengthAddsOnlyTheGroup) {
  struct want {
    uint32_t terrain;
    std::vector<wantdraw> script;
    int32_t poptype, population, coms;
  };
  const want table[] = {
      {TER_FOREST, {{100, 70, 99}, {100, 0, 97}, {5, 1, 1}}, 35, 250, 1},
      {TER_MOUNTAIN, {{100, 70, 99}, {100, 0, 97}, {14, 6, 6}}, 99, 1003, 0},
      {0, {{100, 0, 79}, {1000, 0, 999}, {12, 0, 0}}, 25, 1003, 2},
  };
  for (const want &w : table) {
    indepgame(8, 1);
    setprov(w.terrain, 0);
    ASSERT_TRUE(scriptdraws(w.script));
    randstate before = nowrand();
    popl(HERE, 5);
    EXPECT_EQ(land[HERE].poptype, w.poptype);
    EXPECT_EQ(land[HERE].population, w.population);
    // Above 0, coms is a lower bound, because the group's own draws are not scripted; 0 means that
    // no commander may exist at all.
    if (w.coms) { EXPECT_GE((int32_t)comsin(HERE).size(), w.coms); }
    if (!w.coms) { EXPECT_EQ(highestcom, -1); }
    if (!w.coms) { EXPECT_EQ(drawssince(before), 3) << "the dash entry draws nothing more"; }
  }
}

// The sixth rare entry of the early farm row is never drawn.
TEST_F(Indep, EarlyFarmRareDrawsAmongFive) {
  // k * 31 skips ahead so that the rounds start from different states. The script asks about a
  // six-way draw though popl makes a five-way one: index 4, the fifth entry, must give type 49 in
  // each round.
  for (int32_t k = 0; k < 20; k++) {
    indepgame(8, 1);
    setprov(TER_FARM, 0);
    // where random(6) would give 5, random(5) gives 4
    ASSERT_TRUE(scriptdraws({{100, 80, 99}, {100, 0, 97}, {6, 5, 5}}, k * 31));
    popl(HERE, 0);
    EXPECT_EQ(land[HERE].poptype, 49);
  }
}

TEST_F(Indep, GuardiansByLevel) {
  struct want {
    const char *what;
    uint32_t terrain;
    int32_t level, site;
    std::vector<wantdraw> draws;  // after the chooser's
    std::vector<int32_t> types;
  };
  // Level 1 draws a percentage first: 0..49 brings guardians, 50..99 none. Level 2 on land uses it
  // to choose, 0..14 for the great set and 15..99 for mages, evil or wild by the site. At sea from
  // level 2, and on land from level 3, the only draw is the option, even with the haunted site.
  const want table[] = {
      {"no victory points", 0, 0, 0, {}, {}},
      {"level 1, the half without", 0, 1, 0, {{100, 50, 99}}, {}},
      {"level 1, mages", 0, 1, 0, {{100, 0, 49}, {4, 0, 0}}, {312, 312, 302, 302}},
      {"level 1 at sea", TER_SEA, 1, 0, {{100, 0, 49}, {3, 0, 0}}, {103, 103}},
      {"level 1 at sea, the half without", TER_SEA, 1, 0, {{100, 50, 99}}, {}},
      {"level 2 at sea", TER_SEA, 2, 0, {{3, 1, 1}}, {96, 96, 96, 96}},
      {"level 3 at sea", TER_SEA | TER_DEEPSEA, 3, 0, {{3, 2, 2}}, {1417, 1417, 1417}},
      {"level 2, the great ones", 0, 2, 0, {{100, 0, 14}, {4, 0, 0}}, {606, 931}},
      {"level 2, mages", 0, 2, 0, {{100, 15, 99}, {4, 0, 0}}, {312, 312, 302, 302}},
      {"level 2, evil", 0, 2, HAUNTED, {{100, 15, 99}, {5, 0, 0}}, {339, 95, 94, 94}},
      {"level 2, wild", 0, 2, WILDGLADE, {{100, 15, 99}, {8, 0, 0}}, {270, 105, 105}},
      {"level 1, evil", 0, 1, HAUNTED, {{100, 0, 49}, {5, 2, 2}}, {404}},
      {"level 3", 0, 3, HAUNTED, {{4, 1, 1}}, {602}},
      {"level 7", 0, 7, 0, {{4, 2, 2}}, {2446}},
  };
  for (const want &w : table) {
    SCOPED_TRACE(w.what);
    indepgame(8, 1);
    setprov(w.terrain, 0);
    land[HERE].lflags = (uint16_t)w.level;
    if (w.site) land[HERE].sites[0] = (int16_t)w.site;  // unfound, it counts
    // The chooser takes a common entry of its row; s = 0 makes no group.
    std::vector<wantdraw> script;
    // The chooser runs before the guardians and its draws depend on the row: in era 1 the sea's
    // common range ends at 69 with five entries, the plain's at 79 with twelve.
    if (w.terrain & TER_SEA)
      script = {{100, 0, 69}, {1000, 0, 999}, {5, 0, 0}};
    else
      script = {{100, 0, 79}, {1000, 0, 999}, {12, 0, 0}};
    script.insert(script.end(), w.draws.begin(), w.draws.end());
    ASSERT_TRUE(scriptdraws(script));
    popl(HERE, 0);
    EXPECT_EQ(comtypes(HERE), w.types);
  }
}

// Every independent commander stands in the default formation: squads at
// 2, or -3 with missiles, rows -6..6, the leader three behind his first
// squad or two before it.
void expectformation(int32_t lnr) {
  for (int32_t c : comsin(lnr)) {
    const comrec &cr = com[c];
    SCOPED_TRACE(testing::Message() << "commander " << c << " type " << unit[cr.unr].mnr);
    for (int32_t k = 0; k < COMSQUADS; k++) {
      if (cr.snr[k] == -1) continue;
      EXPECT_EQ(cr.sxpos[k], squadmissile(cr.snr[k]) > 0 ? -3 : 2) << "squad " << k;
      EXPECT_GE(cr.sypos[k], -6);
      EXPECT_LE(cr.sypos[k], 6);
      if (squadattr(cr.snr[k], 359, 0) > 0) { EXPECT_EQ(cr.sqstate[k], 3); }
    }
    int32_t front = getunitfx(cr.unr, 360, 1) >= 1;
    // A squad at 2 puts the leader at 4 in front or at -1 behind; a missile squad at -3 gives -1
    // or -6. Without a squad sxpos[0] must be 0 for FormationWithoutSquads to find him at -3.
    EXPECT_EQ(cr.cxpos, cr.sxpos[0] + (front ? 2 : -3));
    EXPECT_EQ(cr.cypos, cr.sypos[0]);
    if (cr.snr[0] == -1) { EXPECT_EQ(cr.cypos, 0); }
  }
}

TEST_F(Indep, FormationOfBarbarians) {
  setprov(0, 0);
  ASSERT_TRUE(scriptdraws({{100, 0, 79}, {1000, 0, 999}, {12, 0, 0}}));  // G1
  popl(HERE, 4);
  std::vector<int32_t> c = comsin(HERE);
  ASSERT_EQ(comtypes(HERE), (std::vector<int32_t>{141, 141}));
  for (int32_t cnr : c) {
    EXPECT_EQ(com[cnr].sqstate[0], 3);
    EXPECT_EQ(com[cnr].sxpos[0], 2);
    EXPECT_EQ(com[cnr].cxpos, 4) << "the chief stands before his men";
  }
  expectformation(HERE);
}

TEST_F(Indep, FormationWithoutSquads) {
  setprov(TER_FARM, 0);
  // early farm common entry 2 is G11; its priest comes; s = 1 gives no squads
  ASSERT_TRUE(scriptdraws({{100, 0, 79}, {1000, 0, 999}, {8, 2, 2}, {100, 0, 24}}));
  popl(HERE, 1);
  EXPECT_EQ(comtypes(HERE), (std::vector<int32_t>{240, 34, 34, 34}));
  for (int32_t cnr : comsin(HERE)) {
    EXPECT_EQ(com[cnr].cxpos, -3);
    EXPECT_EQ(com[cnr].cypos, 0);
  }
  EXPECT_EQ(land[HERE].poptype, 48);
}

// Many provinces of every class and era: formation, lists and repeatability.
TEST_F(Indep, PopulatedProvincesKeepTheRules) {
  const uint32_t terrains[] = {0, TER_SEA, TER_SEA | TER_DEEPSEA, TER_CAVE, TER_FARM, TER_FOREST,
                               TER_MOUNTAIN, TER_SWAMP, TER_WASTE};
  std::vector<uint8_t> first[4];
  for (int32_t pass = 0; pass < 2; pass++) {
    for (int32_t era = 1; era <= 3; era++) {
      indepgame(60, era);
      // Nine terrains with four levels each fill provinces 1..36 of the 60; p ends at 37, one past
      // the last.
      int32_t p = 1;
      for (uint32_t t : terrains)
        for (int32_t level = 0; level < 4; level++, p++) {
          landgeo[p].terrain = t;
          land[p].lflags = (uint16_t)level;
        }
      // Seeding after the set-up gives both passes the same stream, whatever the set-up draws.
      seedrandom((uint32_t)(1234 + era));
      for (int32_t q = 1; q < p; q++) popl(q, 2 + q % 9);
      checklandlists();
      for (int32_t q = 1; q < p; q++) {
        SCOPED_TRACE(testing::Message() << "era " << era << " province " << q);
        expectformation(q);
        if (land[q].lflags >= 3) { EXPECT_FALSE(comsin(q).empty()) << "level 3 always has guardians"; }
        for (int32_t u = firstlandunit(q); u >= 0; u = nextlandunit(q, u)) EXPECT_EQ(unit[u].owner, 0);
      }
      // The raw bytes of both arrays up to the highest record in use are compared, so a field left
      // with a stale value would also break the repeat. Land records are not part of it.
      std::vector<uint8_t> now((uint8_t *)unit, (uint8_t *)(unit + highestunit + 1));
      now.insert(now.end(), (uint8_t *)com, (uint8_t *)(com + highestcom + 1));
      if (pass == 0) first[era] = now;
      else { EXPECT_TRUE(now == first[era]) << "era " << era << " repeats exactly"; }
    }
  }
}

TEST_F(Indep, BadArgumentsStop) {
  // EXPECT_EXIT runs the call in a child process, so the exit does not end the test run; the text
  // is matched against what the child wrote to stderr.
  EXPECT_EXIT(popl(-1, 3), testing::ExitedWithCode(1), "pl: bad lnr");
  EXPECT_EXIT(popl(MAXLNR + 1, 3), testing::ExitedWithCode(1), "pl: bad lnr");
  // Era 4 is accepted, as a chooser row above shows, so 0 and 5 are the nearest refused values.
  for (int32_t era : {0, 5}) {
    gameinfo.era = (uint16_t)era;
    EXPECT_EXIT(popl(HERE, 3), testing::ExitedWithCode(1), "popl: Bad Era");
  }
}

}  // namespace
