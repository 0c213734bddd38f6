// Battle maps: the same province always gets the same map, castles, arenas,
// fires, towers, the ground colouring and the view's atmosphere.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "battle/battlemap.h"
#include "battleview/groundcolors.h"
#include "battleview/heightfield.h"
#include "battleview/massobjects.h"
#include "foundation/random.h"
#include "game/records_ench.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_predicates.h"
#include "game/settings.h"
#include "game/reset.h"
#include "gamedata/forts.h"
#include "gamedata/nations.h"
#include "tests/support/randdraws.h"

namespace {

constexpr int32_t PROV = 3;
constexpr int32_t PLAYER = 7;
constexpr int32_t TESTFORT = 40;

struct fnv {
  // This start value goes into every pinned golden hash, so changing it or the order of xor and
  // multiply invalidates the whole golden table.
  uint64_t h = 1469598103934665603ull;
  void add(const void *p, size_t n) {
    const uint8_t *b = static_cast<const uint8_t *>(p);
    for (size_t i = 0; i < n; i++) h = (h ^ b[i]) * 1099511628211ull;
  }
  template <class T>
  void value(T v) {
    // The raw bytes are hashed, so any padding inside a struct counts too.
    add(&v, sizeof v);
  }
};

uint64_t gridhash() {
  fnv f;
  f.add(mbgrid, sizeof mbgrid);
  return f.h;
}
uint64_t obstaclehash() {
  fnv f;
  f.add(bgobst, sizeof bgobst);
  return f.h;
}
uint64_t heighthash() {
  fnv f;
  // Each column's heights are read as one run of hfh floats, and only the part of the field in use
  // is hashed.
  for (int32_t x = 0; x < hfw; x++) f.add(&hfat(x, 0), sizeof(float) * hfh);
  return f.h;
}
uint64_t cataloguehash() {
  fnv f;
  // The last index is inclusive, and the fields are hashed one by one so that padding in the
  // record stays out.
  for (int32_t b = 0; b <= lastmassbox; b++) {
    const massboxrec &m = massbox[b];
    f.value(m.first), f.value(m.count), f.value(m.drawclass), f.value(m.bulk), f.value(m.burnclass);
  }
  f.value(lastmassobj);
  return f.h;
}
// Everything a battle can depend on.
uint64_t maphash() {
  fnv f;
  f.value(hfw), f.value(hfh), f.value(heighthash());
  f.value(gridhash()), f.value(obstaclehash()), f.value(cataloguehash());
  f.add(bgflags, sizeof bgflags);
  f.value(lasttower);
  // Only towers in use count; with lasttower at -1 the loop adds none, whatever older rows still
  // hold.
  for (int32_t i = 0; i <= lasttower; i++) f.value(towers[i]);
  f.value(bgorigin.x), f.value(bgorigin.y);
  return f.h;
}

class BattleMap : public testing::Test {
 protected:
  nationrow savednation;
  void SetUp() override {
    // Some tests overwrite this nation's features, so the row is kept here and put back in
    // TearDown.
    savednation = nationdata[PLAYER];
    cleargame(1);
    landcount = 10;
    for (int32_t p = 0; p <= 10; p++) {
      landgeorec &g = landgeo[p];
      for (int i = 0; i < 3; i++) g.groundcol[i] = g.rockcol[i] = g.fogcol[i] = 65535;
      g.terrain = 0;
      // Each province gets its own height seed, for example 1231 for province 3 and 1308 for
      // province 4.
      g.hfseed = 1000 + 77 * p;
      g.skybox[0] = 0;
    }
    snprintf(land[PROV].name, LANDNAMELEN, "Testland");
    bg.w = 60, bg.h = 30;
    batland = PROV;
    memset(bgobst, 0, sizeof bgobst);
    lasttower = -1;
    seedrandom(55);
    bgviewdist = 450;
    bgskyoverride = 0;
    weatherrain = weathersnow = 0;
  }
  void TearDown() override {
    fortdata[TESTFORT] = fortrow{};
    nationdata[PLAYER] = savednation;
    // The map part of provinces outlasts a game reset.
    for (int32_t p = 0; p <= 10; p++) landgeo[p] = landgeorec{};
    weatherrain = weathersnow = 0;
    bgskyoverride = 0;
    clearenchs();
  }
  // Loads a castle map for a fort with the given flags. The fort row and the province's fort must
  // be in place before lbm runs, since the look of the walls follows from them. Each call rewrites
  // the row, so a test may go through several flag sets.
  void castle(uint32_t flags) {
    fortdata[TESTFORT] = {"Test castle", 1, 10, 10, 10, 10, 1, flags};
    land[PROV].fort = TESTFORT;
    lbm("maps/randomcastle", 0, 0, 0);
  }
  // Counts over the whole map and not just the battlefield, so towers on wall stretches outside
  // the field are included.
  int32_t towersites() {
    int32_t n = 0;
    for (int32_t i = 0; i < HFMAX * HFMAX; i++) n += (bgflags[i] & BGF_TOWER) != 0;
    return n;
  }
  // Battlefield square (gx, gy) lies at map square (gx + ox(), gy + oy()). With an origin of (222,
  // 384) the field's square (30, 15) is map square (252, 399).
  int32_t ox() { return static_cast<int32_t>(bgorigin.x); }
  int32_t oy() { return static_cast<int32_t>(bgorigin.y); }
};

TEST_F(BattleMap, SameProvinceSameMapWhateverRanBetween) {
  lbm("random", 0, 1, 1);
  uint64_t first = maphash();
  // These draws move the battle's generator far on, so a map that depended on its position would
  // come out different below.
  for (int i = 0; i < 12345; i++) random(7);
  landgeo[PROV + 1].terrain = TER_FOREST;
  batland = PROV + 1;
  lbm("random", 0, 1, 1);
  EXPECT_NE(maphash(), first);
  batland = PROV;
  // The obstacles are part of maphash, so the grid has to start empty again for a fair comparison.
  memset(bgobst, 0, sizeof bgobst);
  lbm("random", 0, 1, 1);
  EXPECT_EQ(maphash(), first);
  EXPECT_EQ(hfw, 512);
  EXPECT_EQ(bgorigin.x, 512 / 2 - 30 - 4);
  EXPECT_EQ(bgorigin.y, 384);
}

TEST_F(BattleMap, MapTakesExactlyTwoDrawsOfTheBattle) {
  for (int32_t seed : {1, 999, 123456}) {
    seedrandom(static_cast<uint32_t>(seed));
    randstate before = nowrand();
    int32_t r1 = random(4096);
    int32_t r2 = random(4096);
    // The expected end state is that of a generator reseeded from the two draws, the second one
    // weighted by 4096. Draws of 5 and 2, for example, give the seed 8197.
    seedrandom(static_cast<uint32_t>(r1 + 4096 * r2));
    randstate expect = nowrand();
    // All three parts of the state are put back, so lbm starts from the very point where r1 and r2
    // were drawn.
    randpos = before.pos, randshift = before.shift, randmix = before.mix;
    // Peeking must show the next draw without taking it; if it took one, the state after lbm would
    // no longer match.
    int32_t peek = peekrandom(4096);
    lbm("random", 0, 1, 1);
    EXPECT_TRUE(nowrand() == expect) << seed;
    EXPECT_EQ(peek, r1);
  }
}

struct goldenrow {
  uint32_t terrain;
  int8_t cold, death;
  int32_t objects;  // last mass object + 1
  uint64_t heights, catalogue, grid, obstacles;
};

// Pinned in Debug and Release: the heights, the catalogue, the grid and the
// obstacles of fixed provinces. The catalogue's counts are drawn from the
// sequence they skip through, so different seeds soon walk in step: the grid
// of two provinces of one terrain is often the same, their heights never.
const goldenrow golden[] = {
#include "tests/battle/battlemap_golden.inc"
};

TEST_F(BattleMap, GoldenMapsOfEveryClimate) {
  // ORV4_GOLDEN_PRINT=1 prints the rows of the table anew.
  bool print = getenv("ORV4_GOLDEN_PRINT") != nullptr;
  int32_t row = 0;
  for (const goldenrow &g : golden) {
    landgeo[PROV].terrain = g.terrain;
    land[PROV].scales[SC_COLD] = g.cold;
    land[PROV].scales[SC_DEATH] = g.death;
    // The seed depends on the row's place in the table: 5000 for the first, 5031 for the second. A
    // row inserted in the middle therefore changes the maps of all rows after it, so new rows
    // belong at the end. The counter has already moved on when the checks print it, so their
    // messages count from 1.
    landgeo[PROV].hfseed = 5000 + 31 * row++;
    memset(bgobst, 0, sizeof bgobst);
    lbm("random", 0, 1, 0);
    if (print) {
      printf("    {0x%x, %d, %d, %d, 0x%llxull, 0x%llxull, 0x%llxull, 0x%llxull},\n", g.terrain, g.cold, g.death,
             lastmassobj + 1, (unsigned long long)heighthash(), (unsigned long long)cataloguehash(),
             (unsigned long long)gridhash(), (unsigned long long)obstaclehash());
      // Printing replaces checking: with the variable set, no row is compared and the test passes
      // whatever the maps look like.
      continue;
    }
    EXPECT_EQ(g.objects, lastmassobj + 1) << row;
    EXPECT_EQ(g.heights, heighthash()) << row;
    EXPECT_EQ(g.catalogue, cataloguehash()) << row;
    EXPECT_EQ(g.grid, gridhash()) << row;
    EXPECT_EQ(g.obstacles, obstaclehash()) << row;
  }
}

TEST_F(BattleMap, HiddenBattlesGetAZeroedColourArray) {
  clearhfield();  // a text-only run: no window ever made the arrays
  // The last argument is 0, so the map is made without being coloured, and the array must exist
  // with four zero bytes for each point.
  lbm("random", 0, 1, 0);
  // A fatal check, because the loop below would otherwise read through a null pointer.
  ASSERT_NE(hfcolors, nullptr);
  for (int32_t i = 0; i < hfw * hfh * 4; i++) ASSERT_EQ(hfcolors[i], 0) << i;
}

// Without a window a hidden battle's map has no view arrays, and the same
// field: heights, plants, obstacles, flags and towers.
TEST_F(BattleMap, HiddenMapWithoutAWindowIsTheViewedField) {
  // The switch is global, so it is put back at the end. The checks in between are all EXPECTs,
  // which do not leave the test early.
  const int32_t wastextonly = textonly;
  for (bool fort : {false, true}) {
    if (fort) fortdata[TESTFORT] = {"Test castle", 1, 10, 10, 10, 10, 1, 0};
    land[PROV].fort = fort ? TESTFORT : 0;
    const char *name = fort ? "randomcastle" : "random";
    uint64_t hash[2];
    // The window value is also the index: hash[1] is the viewed map and hash[0] the hidden one.
    for (int32_t window : {1, 0}) {
      textonly = !window;
      memset(bgobst, 0, sizeof bgobst);
      seedrandom(77);
      lbm(name, 0, 1, 0);
      hash[window] = maphash();
      EXPECT_EQ(hfcolors == nullptr, !window) << name;
    }
    EXPECT_EQ(hash[0], hash[1]) << name;
  }
  textonly = wastextonly;
}

// A hidden field made again in the same turn is kept, first without its
// heights, later with them: every use gives the field made anew, and the
// generator goes on as after a fresh field.
TEST_F(BattleMap, KeptHiddenFieldIsTheFieldMadeAnew) {
  const int32_t wastextonly = textonly;
  textonly = 1;
  fortdata[TESTFORT] = {"Test castle", 1, 10, 10, 10, 10, 1, 0};
  struct fieldcase {
    const char *name;
    uint32_t terrain;
    int32_t w;
  };
  const fieldcase cases[] = {
      {"random", 0, 60},         {"random", TER_FOREST, 60}, {"random", TER_SEA, 40},
      {"random", TER_WASTE, 61}, {"randomcastle", 0, 60},   {"randomarena", TER_SWAMP, 30},
      {"randominferno", TER_CAVE, 45},  // fire flags: wide values scattered among the zeros
  };
  // Makes one field and hashes all it leaves behind. With keep false the store of kept fields is
  // emptied first, so the field is built from nothing; with keep true an earlier field may be used
  // again.
  auto made = [&](const fieldcase &c, int32_t use, bool keep) {
    if (!keep) forgetbattlefields();
    landgeo[PROV].terrain = c.terrain;
    // strcmp gives nonzero for differing names, so only the castle case gets a fort.
    land[PROV].fort = strcmp(c.name, "randomcastle") ? 0 : TESTFORT;
    bg.w = static_cast<int16_t>(c.w);
    memset(bgobst, 0, sizeof bgobst);
    // Each use starts from another seed, 300 to 303 in the first rounds. A kept field therefore
    // cannot pass by restoring the generator state of its first use.
    seedrandom(static_cast<uint32_t>(300 + use));
    lbm(c.name, 0, 1, 0);
    fnv f;
    f.value(maphash());
    // The generator's state and the cave mark are hashed as well, since reuse must leave both just
    // as a fresh load does.
    f.value(nowrand());
    f.value(cavebattle);
    return f.h;
  };
  for (const fieldcase &c : cases) {
    uint64_t fresh[4], kept[4];
    for (int32_t use = 0; use < 4; use++) fresh[use] = made(c, use, false);
    // The kept round starts with an empty store, so use 0 builds the field and the later uses may
    // take it from there.
    forgetbattlefields();
    for (int32_t use = 0; use < 4; use++) kept[use] = made(c, use, true);
    for (int32_t use = 0; use < 4; use++) EXPECT_EQ(kept[use], fresh[use]) << c.name << " " << use;
  }
  // Fields kept for other provinces and sizes stay apart.
  forgetbattlefields();
  std::vector<uint64_t> first;
  for (const fieldcase &c : cases) first.push_back(made(c, 9, true));
  // Every case is asked for again after all the others were made. Some differ in one thing only,
  // such as the first two in terrain, or plain and castle in name and fort, so a mixed-up field
  // would show.
  for (size_t i = 0; i < std::size(cases); i++) EXPECT_EQ(made(cases[i], 9, true), first[i]) << cases[i].name;
  forgetbattlefields();
  textonly = wastextonly;
}

TEST_F(BattleMap, ColouringLeavesTheGameGeneratorAlone) {
  lbm("random", 0, 1, 0);
  randstate before = nowrand();
  int32_t next = peekrandom(4096);
  colorizeland();
  EXPECT_TRUE(nowrand() == before);
  EXPECT_EQ(peekrandom(4096), next);
  // Counts points with a second colour byte above zero. Without this the test would also pass if
  // colorizeland did nothing at all.
  int32_t lit = 0;
  for (int32_t i = 0; i < hfw * hfh; i++) lit += hfcolors[4 * i + 1] > 0;
  EXPECT_GT(lit, hfw * hfh / 2);
  // The statement runs in a child process, so the bad batland never reaches the test itself.
  EXPECT_EXIT((batland = -1, colorizebg(0, 0, 5, 5)), testing::ExitedWithCode(1), "CB: bad batland");
}

TEST_F(BattleMap, ProvinceGroundAndRockColoursReplaceThePalette) {
  landgeo[PROV].groundcol[0] = 200, landgeo[PROV].groundcol[1] = 100, landgeo[PROV].groundcol[2] = 0;
  lbm("empty", 0, 0, 1);  // flat: ground colour everywhere, halved, no shade
  EXPECT_EQ(hfcolors[4 * (10 * hfw + 10)], 100);
  // The second channel is halved in the same way, from 100 to 50.
  EXPECT_EQ(hfcolors[4 * (10 * hfw + 10) + 1], 50);
  markbgmap(10, 10, BGF_SCORCHED);
  // Marking a square only sets its flag; its colour changes when the square is coloured again.
  colorizebg(10, 10, 10, 10);
  EXPECT_EQ(hfcolors[4 * (10 * hfw + 10)], 10);  // 200 x (1 - 0.9) / 2
}

TEST_F(BattleMap, CastleGateIsThreeRowsHigh) {
  castle(FORT_STONE | FORT_TOWERS10);
  // The gate lies level with the middle of the field, square (30, 15), here turned into map
  // coordinates.
  int32_t cx = 30 + ox(), my = 15 + oy();
  for (int32_t row = my - 1; row <= my + 1; row++) {
    EXPECT_EQ(mbat(cx, row), 0) << row;
    for (int32_t gx = 29; gx <= 31; gx++) EXPECT_EQ(bgobst[gx][row - oy()], 0) << row;
  }
  for (int32_t row : {my - 2, my + 2}) {
    EXPECT_GE(mbat(cx, row), 167);
    EXPECT_LE(mbat(cx, row), 171);
    // The wall piece stands on a single map column, yet it blocks three field columns, 29 to 31.
    // The gate has to free the same three.
    for (int32_t gx = 29; gx <= 31; gx++) EXPECT_EQ(bgobst[gx][row - oy()], 1) << row;
  }
  // Towers every 10 rows from the gate; walls elsewhere; all inside walled.
  EXPECT_EQ(mbat(cx, my + 12), 171);
  // Spacing is counted from the wall piece beside the gate, so 2 + 10 gives row my + 12. Row my +
  // 7 would carry a tower only at a spacing of 5.
  EXPECT_EQ(bgflagat(cx, my + 12) & BGF_TOWER, BGF_TOWER);
  EXPECT_EQ(bgflagat(cx, my + 7) & BGF_TOWER, 0);
  // The castle lies to the east of this wall: 50 columns further in is walled, while one column to
  // the west is outside.
  EXPECT_EQ(bgflagat(cx + 50, my) & BGF_WALLED, BGF_WALLED);
  EXPECT_EQ(bgflagat(cx - 1, my) & BGF_WALLED, 0);
  addtowers(PLAYER);
  // The value is the last index, so there are four towers, at field rows 3, 13, 17 and 27. The
  // next ones would fall on rows -7 and 37, outside the field.
  EXPECT_EQ(lasttower, 3);  // rows my +-2 and +-12 lie on the field
  EXPECT_EQ(towers[0].x, 30);
  EXPECT_EQ(towers[0].weapon, 23);
  EXPECT_EQ(towers[0].shots, 8);
}

TEST_F(BattleMap, CastleLooksByFortFlags) {
  struct lookcase {
    uint32_t flags;
    // Both ends of the range are allowed values.
    int32_t lo, hi;  // wall pieces of the west wall
    bool towers;
  };
  const lookcase cases[] = {
      {0, 161, 162, false},                        // palisades, no spacing: no towers
      {FORT_TOWERS15, 161, 166, true},             // wooden towers
      {0x2, 161, 166, true},                       // 0x2 spaces as 0x4
      {FORT_KELP | FORT_TOWERS5, 213, 217, false}, // kelp walls never have towers
      {FORT_STONE | FORT_TOWERS5, 167, 172, true},
  };
  for (const lookcase &c : cases) {
    castle(c.flags);
    int32_t cx = 30 + ox(), my = 15 + oy();
    for (int32_t row = my - 54; row <= my + 53; row++) {  // the corners belong to the north and south walls
      // Rows my - 1 to my + 1 are the open gate and hold no wall piece.
      if (std::abs(row - my) < 2) continue;
      EXPECT_GE(mbat(cx, row), c.lo) << c.flags << " " << row;
      EXPECT_LE(mbat(cx, row), c.hi) << c.flags << " " << row;
    }
    EXPECT_EQ(towersites() > 0, c.towers) << c.flags;
  }
  castle(FORT_KELP);
  int32_t cx = 30 + ox(), cy = 15 + oy() - 55;
  // Twenty columns in from the west wall, so the piece belongs to the north wall and not to a
  // shared corner.
  EXPECT_GE(mbat(cx + 20, cy), 218);  // north wall: the second set
  EXPECT_LE(mbat(cx + 20, cy), 222);
}

TEST_F(BattleMap, TowerTableHoldsTenCountingSecondObjects) {
  castle(FORT_STONE | FORT_TOWERS5 | FORT_GATETOWERS);
  // The features work in pairs: 193 and 194 give the first object's weapon and shots, 195 and 196
  // those of a second object on the same site. Each tower site thus fills two entries of the
  // table, which is full sooner than the sites run out.
  nationdata[PLAYER].featid[0] = 193, nationdata[PLAYER].featval[0] = 50;
  nationdata[PLAYER].featid[1] = 194, nationdata[PLAYER].featval[1] = 3;
  nationdata[PLAYER].featid[2] = 195, nationdata[PLAYER].featval[2] = 60;
  nationdata[PLAYER].featid[3] = 196, nationdata[PLAYER].featval[3] = 2;
  nationdata[PLAYER].featid[4] = 0;
  addtowers(PLAYER);
  EXPECT_EQ(lasttower, MAXTOWERS - 1);
  EXPECT_EQ(towers[0].weapon, 50);
  EXPECT_EQ(towers[0].shots, 3);
  EXPECT_EQ(towers[1].weapon, 60);
  EXPECT_EQ(towers[1].shots, 2);
  EXPECT_EQ(towers[1].x, towers[0].x);
  // With the table full a new object is refused with -1. After lasttower is reset the next object
  // gets index 0, and its x of -5 is moved to the field's edge at 0.
  EXPECT_EQ(addbgobject(-5, -5, 1, 1), -1);
  lasttower = -1;
  EXPECT_EQ(addbgobject(-5, 7, 1, 1), 0);
  EXPECT_EQ(towers[0].x, 0);
}

TEST_F(BattleMap, ArenaWallsStandOnTheBorder) {
  lbm("randomarena", 0, 0, 0);
  for (int32_t gx = 0; gx < 60; gx++)
    for (int32_t gy = 0; gy < 30; gy++) {
      bool border = gx == 0 || gy == 0 || gx == 59 || gy == 29;
      uint16_t b = mbat(gx + ox(), gy + oy());
      if (!border) {
        EXPECT_EQ(b, 0) << gx << "," << gy;
      } else if (gy == 0 || gy == 29) {
        EXPECT_TRUE(b == 163 || b == 164) << gx << "," << gy;
      } else {
        EXPECT_TRUE(b == 161 || b == 162) << gx << "," << gy;
      }
      EXPECT_EQ(bgobst[gx][gy], border ? 1 : 0);
      // The mark covers the open inside as well as the wall squares; it ends one column outside
      // the field.
      EXPECT_TRUE(bgflagat(gx + ox(), gy + oy()) & BGF_WALLED);
    }
  EXPECT_FALSE(bgflagat(ox() - 1, oy()) & BGF_WALLED);
}

TEST_F(BattleMap, InfernoSetsFiresAroundTheField) {
  lbm("randominferno", 0, 1, 0);
  int32_t burning = 0, smoulder = 0, outside = 0;
  for (int32_t x = 0; x < HFMAX; x++)
    for (int32_t y = 0; y < HFMAX; y++) {
      uint16_t f = bgflagat(x, y);
      if (!f) continue;
      // The whole value is compared, so a square with further flags counts as neither kind, though
      // it still has to lie near the field.
      burning += f == 0x280;
      smoulder += f == 0x480;
      // The box reaches 25 squares beyond the field on the left, right and top and 24 below: 60 +
      // 25 = 85 and 30 + 24 = 54.
      bool near = x >= ox() - 25 && x < ox() + 85 && y >= oy() - 25 && y < oy() + 54;
      outside += !near;
    }
  EXPECT_EQ(outside, 0);
  EXPECT_GT(smoulder, burning);  // three in four smoulder
  EXPECT_GT(burning, 0);
}

TEST_F(BattleMap, FireWallsOnlyWithTheirEnchantment) {
  lbm("random", 0, 1, 0);
  addfirewalls(PLAYER);
  for (int32_t i = 0; i < HFMAX * HFMAX; i++) ASSERT_FALSE(bgflags[i] & BGF_FIREWALL);
  ench[0].kind = 73, ench[0].elnr = PROV, ench[0].eowner = PLAYER + 1, ench[0].strength = 5;
  // The row is filled by hand, so the highest index in use has to be set as well for row 0 to be
  // looked at.
  highestench = 0;
  addfirewalls(PLAYER);  // another player's enchantment
  for (int32_t i = 0; i < HFMAX * HFMAX; i++) ASSERT_FALSE(bgflags[i] & BGF_FIREWALL);
  ench[0].eowner = PLAYER;
  addfirewalls(PLAYER);
  // The fire wall stands in field column 28, two left of the middle, and runs through all 30 rows.
  // It is one column thick and stops at the field's edge.
  int32_t x = 30 + ox() - 2;
  for (int32_t gy = 0; gy < 30; gy++) EXPECT_TRUE(bgflagat(x, gy + oy()) & BGF_FIREWALL) << gy;
  EXPECT_FALSE(bgflagat(x, oy() - 1) & BGF_FIREWALL);
  EXPECT_FALSE(bgflagat(x + 1, oy()) & BGF_FIREWALL);
}

TEST_F(BattleMap, FatalChecksOfTheLoader) {
  batland = -1;
  EXPECT_EXIT(lbm("random", 0, 1, 1), testing::ExitedWithCode(1), "lbm: bad bl");
  EXPECT_EXIT(udb(-1), testing::ExitedWithCode(1), "udb: bad lnr");
  // Squares outside the map and a province of -1 must simply be passed over. There is nothing to
  // compare; the test asks only that these calls return.
  markbgmap(-1, 5, 1);
  markbgmap(1024, 5, 1);
  CreateCastleWalls(-1);
}

struct udbcase {
  const char *what;
  uint32_t terrain;
  int16_t enchkind;  // on the province, 0 none; -n a global enchantment n
  int32_t skyoverride;
  float start, end;
  float r, g, b;
  const char *sky;
  float light;
};

// Each row sets one cause, terrain, enchantment or sky override, and checks the fog, sky and light
// that udb derives from it. Weather and view distance keep their values from SetUp, so they do not
// disturb the rows.
TEST_F(BattleMap, AtmosphereRows) {
  const udbcase cases[] = {
      {"plain", 0, 0, 0, 70, 280, 0.55f, 0.64f, 0.69f, "skybox1.tga", 1},
      {"waste", TER_WASTE, 0, 0, 70, 280, 0.74f, 0.53f, 0.37f, "dustsky1.tga", 1},
      {"enchantment 58", 0, 58, 0, 10, 50, 1.0f, 0.75f, 0.75f, "", 1},
      {"enchantment 21", 0, 21, 0, 10, 50, 1.0f, 1.0f, 0.9f, "", 0},
      {"sea", TER_SEA, 0, 0, 2, 130, 0.37f, 0.66f, 0.67f, "", 1},
      {"deep sea is dark", TER_SEA | TER_DEEPSEA, 0, 0, 2, 60, 0.02f, 0.02f, 0.2f, "", 1},
      {"cave is dark", TER_CAVE, 0, 0, 2, 60, 0, 0, 0, "", 1},
      {"sky override 1", 0, 0, 1, 2, 100, 0, 0, 0, "darksky.tga", 1},
      {"global 42", 0, -42, 0, 70, 280, 0.05f, 0.01f, 0.02f, "purpsky.tga", 1},
      {"sky override 3", 0, 0, 3, 2, 50, 0.35f, 0.49f, 0.22f, "poisonsky1.tga", 1},
      {"enchantment 68", 0, 68, 0, 25, 75, 0.6f, 0.2f, 0.2f, "", 1},
      {"enchantment 86", 0, 86, 0, 10, 50, 0.6f, 0.3f, 0.2f, "", 1},
  };
  for (const udbcase &c : cases) {
    // Otherwise the enchantment of the row before would still colour this one.
    clearenchs();
    landgeo[PROV].terrain = c.terrain;
    bgskyoverride = c.skyoverride;
    if (c.enchkind) {
      ench[0].kind = static_cast<int16_t>(std::abs(c.enchkind));
      // A negative kind in the table means a global enchantment: -42 is stored as kind 42 with
      // province -1.
      ench[0].elnr = static_cast<int16_t>(c.enchkind > 0 ? PROV : -1);
      ench[0].eowner = 0, ench[0].strength = 5;
      highestench = 0;
    }
    udb(PROV);
    EXPECT_FLOAT_EQ(bgatmos.fogstart, c.start) << c.what;
    EXPECT_FLOAT_EQ(bgatmos.fogend, c.end) << c.what;
    EXPECT_FLOAT_EQ(bgatmos.fogcol[0], c.r) << c.what;
    EXPECT_FLOAT_EQ(bgatmos.fogcol[1], c.g) << c.what;
    EXPECT_FLOAT_EQ(bgatmos.fogcol[2], c.b) << c.what;
    EXPECT_STREQ(bgatmos.sky, c.sky) << c.what;
    EXPECT_FLOAT_EQ(bgatmos.light, c.light) << c.what;
    EXPECT_EQ(bgatmos.fogon, 1);
  }
}

TEST_F(BattleMap, AtmosphereOfRainSnowPlanesAndOwnSkies) {
  weatherrain = 1;
  landgeo[PROV].fogcol[0] = 51, landgeo[PROV].fogcol[1] = 102, landgeo[PROV].fogcol[2] = 153;
  udb(PROV);
  EXPECT_EQ(bgatmos.fogstart, 0.0f);
  EXPECT_EQ(bgatmos.fogend, 100.0f);
  // Colour parts are scaled from 0-255 to 0-1, so 102 becomes 0.4.
  EXPECT_FLOAT_EQ(bgatmos.fogcol[1], 0.4f);  // the province's own fog colour
  EXPECT_STREQ(bgatmos.sky, "");
  weatherrain = 0, weathersnow = 1;
  snprintf(landgeo[PROV].skybox, LANDPICNAMELEN, "own.tga");
  udb(PROV);
  EXPECT_EQ(bgatmos.fogend, 80.0f);
  // A province's own sky picture is shown even while it snows.
  EXPECT_STREQ(bgatmos.sky, "own.tga");
  weathersnow = 0;
  bgviewdist = 600;
  udb(PROV);
  // Both distances are one and a half times the 280 and 70 of the plain province.
  EXPECT_EQ(bgatmos.fogend, 420.0f);
  EXPECT_EQ(bgatmos.fogstart, 105.0f);
  snprintf(land[0].name, LANDNAMELEN, "The Void");
  snprintf(landgeo[0].skybox, LANDPICNAMELEN, "never.tga");
  udb(0);
  // Province 0, named The Void here, gets no sky although a picture is set for it.
  EXPECT_STREQ(bgatmos.sky, "");
}

}  // namespace
