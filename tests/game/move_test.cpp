// Step costs, border tests, the move-flag word of a unit and of an army, and
// the carrying tests.
#include <gtest/gtest.h>
#include <string>
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/provlinks.h"
#include "game/records_com.h"
#include "game/records_ench.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_move.h"
#include "game/rules_predicates.h"
#include "gamedata/monsters.h"
#include "tests/game/rulesfixture.h"
#include "tests/game/unitfixture.h"
#include "game/squadunits.h"

namespace {

// Builds a small game of six provinces with two rival kingdoms and a few made-up unit types, then
// checks movement from the single step up to a whole army. Some tests change terrain, owner, cold
// scale or enchantments in the global tables and ask osmc for the cost of a step, given as percent
// of a month. Others put a commander and his squad together with the fixture's helpers and check
// the army's flag word, or whether he can bring the squad through water, over land, in flight or
// unseen. The tables are shared globals, so the fixture sets them up again before a test, and the
// order of changes inside a test matters.
enum { ME = 5, FOE = 9 };
// A, B and C lie in a row and SEA hangs on A, so the way from A to C leads through B.
enum { A = 1, B = 2, C = 3, SEA = 4 };
// Rows of the monster table that the tests fill themselves. CARGO is the first of three rows in a
// row, 6811 to 6813, and is filled by the one test that uses it.
enum { WALKER = 6801, FISH = 6803, BIRD = 6804, TELE = 6805, SHORE = 6806, CARGO = 6811 };

// A step across the shore needs both bits: the mover must be able to stand in the province it
// leaves as well as in the one it enters.
const uint32_t LANDSEA = MV_LAND | MV_SEA;

// Stands in for the infolevel hook and gives the same answer for whatever is asked, so that
// foreign provinces count as seen.
int32_t seen(int32_t, int32_t, int32_t) { return 0x80; }

class Move : public testing::Test {
 protected:
  // The provinces start out as ME's, so a step is a friendly one until a test hands its target to
  // FOE. Each kingdom is its own team leader, which keeps the two from being teammates.
  void SetUp() override {
    emptygame(6);
    for (int32_t k : {ME, FOE}) {
      kingdom[k].controller = CTRL_HUMAN;
      kingdom[k].teamleader = (int16_t)k;
    }
    for (int32_t p = 1; p <= 6; p++) land[p].owner = ME;
    setterrain(SEA, TER_SEA);
    link(A, B);
    link(B, C);
    link(A, SEA);
    mktype(WALKER, 2, 2, 0);
    mktype(FISH, 1, 2, MF_AQUATIC);
    mktype(BIRD, 3, 2, MF_FLYING);
    mktype(TELE, 10, 2, 0);
    mktype(SHORE, 2, 1, 0);
    move_hooks = {};
  }
  // The hooks are global and outlive the test object. Without this a test that installs a hook, as
  // BordersAsThePlayerSeesThem does, would pass it on to whatever runs next in the same process.
  void TearDown() override { move_hooks = {}; }
  // maketype fills the row first and the three values that matter here are then set over it. The
  // size is the load a unit puts on its carrier, so the carrying tests count in these sizes: 2 for
  // a WALKER, 1 for a SHORE.
  static void mktype(int32_t row, int16_t mapmove, int16_t size, uint64_t flags) {
    maketype(row, "Test Walker", 10);
    mondata[row].mapmove = mapmove;
    mondata[row].size = size;
    mondata[row].flags = flags;
  }
  // A commander standing in A with a squad of the given troop types.
  static int32_t army(int32_t leader, std::initializer_list<int32_t> troops, int32_t lnr = A) {
    int32_t c = placecom(leader, ME, lnr);
    // The commander's number is part of the squad number, so two armies built in one test get
    // different squads. Troops belong to the commander through this number alone, not through the
    // place they stand in.
    com[c].snr[0] = ME * 5000 + c;
    for (int32_t t : troops) setunitsnr(placeunit(t, ME, lnr), com[c].snr[0]);
    return c;
  }
  static void cold(int32_t p, int32_t v) { land[p].scales[SC_COLD] = (int8_t)v; }
  // The unit's own abilities become exactly these.
  static void setfx(int32_t u, fxlist fx) {
    for (int32_t i = 0; i < 4; i++) unit[u].fxid[i] = 0, unit[u].fxval[i] = 0;
    giveownfx(u, fx);
  }
};

TEST_F(Move, StepCosts) {
  struct row {
    const char *what;
    uint32_t srcter, dstter;
    int32_t dstowner;
    uint32_t flags;
    int32_t storm;
    // Percent of a month for the step, or STEP_NOTALLOWED. Easy ground costs 100 divided by the
    // points, rough ground twice that, and the result stops at 100: a forest costs 50 with 4
    // points, 100 with 2 and still 100 with 1.
    int32_t want;
  } rows[] = {
      {"no move points", 0, 0, ME, MV_LAND, 0, STEP_NOTALLOWED},
      {"points above 100 count as 100", 0, 0, ME, MV_LAND | 200, 0, 1},
      {"friendly plains", 0, 0, ME, MV_LAND | 2, 0, 50},
      {"friendly forest", 0, TER_FOREST, ME, MV_LAND | 2, 0, 100},
      {"friendly forest, slow", 0, TER_FOREST, ME, MV_LAND | 1, 0, 100},
      {"friendly forest, fast", 0, TER_FOREST, ME, MV_LAND | 4, 0, 50},
      {"forest with forest move", 0, TER_FOREST, ME, MV_LAND | MV_FOREST | 2, 0, 50},
      {"leaving a forest", TER_FOREST, 0, ME, MV_LAND | 2, 0, 100},
      {"friendly mountain", 0, TER_MOUNTAIN, ME, MV_LAND | 4, 0, 100},
      {"forest and mountain is rough", 0, TER_FOREST | TER_MOUNTAIN, ME, MV_LAND | 4, 0, 50},
      {"forest and mountain with mountain move", 0, TER_FOREST | TER_MOUNTAIN, ME,
       MV_LAND | MV_MOUNTAIN | 4, 0, 25},
      {"cave", 0, TER_CAVE, ME, MV_LAND | MV_FOREST | MV_MOUNTAIN | 4, 0, 100},
      {"flier over a mountain", 0, TER_MOUNTAIN, ME, MV_LAND | MV_FLY | 4, 0, 25},
      {"flier over a mountain in a storm", 0, TER_MOUNTAIN, ME, MV_LAND | MV_FLY | 4, 1, 100},
      {"enemy plains", 0, 0, FOE, MV_LAND | 2, 0, 100},
      {"enemy plains, teleport", 0, 0, FOE, MV_LAND | MV_TELEPORT | 2, 0, 50},
      {"enemy plains, flying", 0, 0, FOE, MV_LAND | MV_FLY | 2, 0, 50},
      {"enemy plains, flying in a storm", 0, 0, FOE, MV_LAND | MV_FLY | 2, 1, 100},
      {"enemy forest, flying", 0, TER_FOREST, FOE, MV_LAND | MV_FLY | 2, 0, 50},
      {"into the sea without sea move", 0, TER_SEA, ME, MV_LAND | MV_TELEPORT | 4, 0, STEP_NOTALLOWED},
      {"out of the sea without land move", TER_SEA, 0, ME, MV_SEA | 4, 0, STEP_NOTALLOWED},
      {"from a province it may not stand in", 0, TER_SEA, ME, MV_SEA | 4, 0, STEP_NOTALLOWED},
      {"into the sea", 0, TER_SEA, ME, LANDSEA | 4, 0, 100},
      {"into the sea, teleport", 0, TER_SEA, ME, LANDSEA | MV_TELEPORT | 4, 0, 25},
      {"sea to sea", TER_SEA, TER_SEA, FOE, MV_SEA | 4, 0, 100},
  };
  for (const row &r : rows) {
    // The rows share one enchantment table. Without this the storm of one row would still ground
    // the fliers of the rows after it.
    clearenchs();
    if (r.storm) addench(16, -1, FOE);
    setterrain(A, r.srcter);
    setterrain(B, r.dstter);
    land[B].owner = (int16_t)r.dstowner;
    // Here the rows with 4 points show the full-month steps best: entering the sea costs 100 where
    // the points alone would give 25, and a teleporter does pay just 25.
    EXPECT_EQ(osmc(ME, A, B, r.flags), r.want) << r.what;
  }
}

TEST_F(Move, RoadsMakeRoughGroundEasy) {
  setterrain(B, TER_SWAMP);
  // Class 2 is rough ground, class 0 easy ground.
  EXPECT_EQ(terrainclass(B, MV_LAND | 2), 2);
  land[B].fort = 1;
  EXPECT_EQ(terrainclass(B, MV_LAND | 2), 2) << "a fort without roads";
  // The roads are an entry in the fort's option list. With it the swamp drops from class 2 to
  // class 0, and the step with 2 points costs 50 instead of 100.
  land[B].fortopts[0] = 18;
  EXPECT_EQ(terrainclass(B, MV_LAND | 2), 0);
  EXPECT_EQ(osmc(ME, A, B, MV_LAND | 2), 50);
}

TEST_F(Move, TheClosedWayBetweenSeaAndLand) {
  // Enchantment 28 shuts the shore in both directions, even for a mover that has both the land and
  // the sea bit. MV_NOBLOCK gets through, but still pays the full month for the change between
  // land and sea.
  addench(28, -1, FOE);
  EXPECT_EQ(osmc(ME, A, SEA, LANDSEA | 2), STEP_NOTALLOWED);
  EXPECT_EQ(osmc(ME, SEA, A, LANDSEA | 2), STEP_NOTALLOWED);
  EXPECT_EQ(osmc(ME, A, SEA, LANDSEA | MV_NOBLOCK | 2), 100);
  EXPECT_EQ(osmc(ME, A, B, MV_LAND | 2), 50) << "land to land is not touched";
}

TEST_F(Move, RiversAndPassesByTheColdScale) {
  struct row {
    const char *what;
    uint16_t border;
    // Both ends of the border count. A river carries walkers when the scale is above 0 on both
    // sides, so 1 and 0 is not enough. A pass is open when it is below 0 on both sides, so 0 and
    // -1 is closed. At 0 and 0 both kinds are shut.
    int32_t colda, coldb;
    uint32_t flags;
    int32_t want;
  } rows[] = {
      {"frozen river", BORDER_RIVER, 1, 1, MV_LAND | 2, 50},
      {"half frozen river", BORDER_RIVER, 1, 0, MV_LAND | 2, STEP_NOTALLOWED},
      {"open river, flier", BORDER_RIVER, 0, 0, MV_LAND | MV_FLY | 2, 50},
      {"open river, swimmer", BORDER_RIVER, 0, 0, LANDSEA | 2, 50},
      {"open river, crossing like a flier", BORDER_RIVER, 0, 0, MV_LAND | MV_RIVERFLY | 2, 50},
      {"frozen river, cannot cross rivers", BORDER_RIVER, 2, 2, MV_LAND | MV_NORIVER | 2, STEP_NOTALLOWED},
      {"flier that cannot cross rivers", BORDER_RIVER, 0, 0, MV_LAND | MV_FLY | MV_NORIVER | 2,
       STEP_NOTALLOWED},
      {"teleport over any river", BORDER_RIVER, 0, 0, MV_LAND | MV_NORIVER | MV_TELEPORT | 2, 50},
      {"cold pass", BORDER_PASS, 1, 1, MV_LAND | 2, STEP_NOTALLOWED},
      {"cold pass, mountain move", BORDER_PASS, 1, 1, MV_LAND | MV_MOUNTAIN | 2, 50},
      {"cold pass, flier", BORDER_PASS, 1, 1, MV_LAND | MV_FLY | 2, 50},
      {"cold pass, teleport", BORDER_PASS, 1, 1, MV_LAND | MV_TELEPORT | 2, 50},
      {"pass at cold 0", BORDER_PASS, 0, -1, MV_LAND | 2, STEP_NOTALLOWED},
      {"warm pass", BORDER_PASS, -1, -2, MV_LAND | 2, 50},
  };
  for (const row &r : rows) {
    // A border is stored twice, once in the neighbour list of each province, and the slots need
    // not match. Both entries are written so that the two provinces agree on what lies between
    // them.
    for (int32_t i = 0; i < MAXNBR; i++) {
      if (landgeo[A].nbr[i] == B) landgeo[A].nbrspec[i] = r.border;
      if (landgeo[B].nbr[i] == A) landgeo[B].nbrspec[i] = r.border;
    }
    cold(A, r.colda);
    cold(B, r.coldb);
    EXPECT_EQ(osmc(ME, A, B, r.flags), r.want) << r.what;
  }
  // A storm shuts a warm pass for walkers; the river opener opens every river.
  cold(A, -1);
  cold(B, -1);
  // At -1 on both sides the pass was open, so the storm alone is what closes it here.
  addench(16, -1, FOE);
  EXPECT_EQ(passok(ME, A, B, MV_LAND | 2), 0);
  clearenchs();
  cold(A, 0);
  // The same enchantment that closes the shore opens the rivers. The scale is 0 in A and -1 in B,
  // so no ice helps the walker and the 1 comes from the enchantment.
  addench(28, -1, FOE);
  EXPECT_EQ(riverok(ME, A, B, MV_LAND | 2), 1);
  // A province number of -1 is refused before the teleport bit can help, although teleporting
  // passes both kinds of border otherwise.
  EXPECT_EQ(passok(ME, -1, B, MV_TELEPORT), 0);
  EXPECT_EQ(riverok(ME, A, -1, MV_TELEPORT), 0);
}

TEST_F(Move, BordersAsThePlayerSeesThem) {
  // maycrossriver answers for the pass, maycrosspass for the river: 1 closed.
  cold(A, -1);
  cold(B, -2);
  // These two answer the other way round from passok and riverok: 0 means open here, while it
  // means refused there.
  EXPECT_EQ(maycrossriver(ME, A, B), 0) << "warm pass between own provinces";
  EXPECT_EQ(maycrosspass(ME, A, B), 1) << "warm river";
  cold(B, 1);
  EXPECT_EQ(maycrossriver(ME, A, B), 1);
  cold(A, 1);
  EXPECT_EQ(maycrosspass(ME, A, B), 0) << "frozen river";

  // The scales stay at 1 and 1, so the river is still frozen. The answer changes to closed because
  // ME has no sight of the provinces, and goes back to open once the hook reports them as seen.
  land[A].owner = land[B].owner = FOE;
  EXPECT_EQ(maycrosspass(ME, A, B), 1) << "foreign provinces it cannot see";
  move_hooks.infolevel = seen;
  EXPECT_EQ(maycrosspass(ME, A, B), 0) << "foreign provinces it sees";
  cold(A, -1);
  cold(B, -1);
  EXPECT_EQ(maycrossriver(ME, A, B), 0);
  addench(16, -1, FOE);
  EXPECT_EQ(maycrossriver(ME, A, B), 1) << "storm";
  addench(28, -1, FOE);
  EXPECT_EQ(maycrosspass(ME, A, B), 0) << "rivers opened";
  // For a province number of -1 the answer is 0, the same value as for an open border. A caller
  // can't use it to tell a bad number from a free way.
  EXPECT_EQ(maycrossriver(ME, -1, B), 0);
  EXPECT_EQ(maycrosspass(ME, A, -1), 0);
}

TEST_F(Move, UnitFlagsKeepWhatTheTypeAllows) {
  // The word the expected values start from. A row takes away the bits its type may not keep and
  // then puts the type's own map move into the points field.
  const uint32_t all = 0x3f3ff;
  struct row {
    const char *what;
    int32_t type;
    uint64_t flags;
    uint32_t want;
  } rows[] = {
      {"walker", WALKER, 0, (all & ~(MV_FOREST | MV_MOUNTAIN | MV_WASTE | MV_SWAMP | MV_TELEPORT | MV_NOBLOCK |
                                     MV_SEA | MV_POINTS)) | 2},
      {"forest survival", WALKER, MF_FORESTSURVIVAL,
       (all & ~(MV_MOUNTAIN | MV_WASTE | MV_SWAMP | MV_TELEPORT | MV_NOBLOCK | MV_SEA | MV_POINTS)) | 2},
      {"floater", WALKER, MF_FLOAT,
       (all & ~(MV_MOUNTAIN | MV_WASTE | MV_TELEPORT | MV_NOBLOCK | MV_SEA | MV_POINTS)) | 2},
      {"flier", BIRD, MF_FLYING, (all & ~(MV_TELEPORT | MV_NOBLOCK | MV_SEA | MV_POINTS)) | 3},
      {"teleporter", TELE, 0, (all & ~(MV_SEA | MV_POINTS)) | 10},
      {"fish", FISH, MF_AQUATIC,
       (all & ~(MV_FOREST | MV_MOUNTAIN | MV_WASTE | MV_SWAMP | MV_TELEPORT | MV_NOBLOCK | MV_LAND |
                MV_POINTS)) | 1},
  };
  for (const row &r : rows) {
    // WALKER serves three rows, so its flags are set anew for each. TELE has no flags at all: its
    // map move of 10 is what sets it apart, and it keeps the teleport and the terrain bits.
    mondata[r.type].flags = r.flags;
    int32_t u = placeunit(r.type, ME, A);
    EXPECT_EQ(armymoveflags(u), r.want) << r.what;
  }
  int32_t u = placeunit(WALKER, ME, A);
  // Most abilities decide which bits of the word survive. Attribute 418 works the other way and
  // puts a restriction in. WALKER still carries MF_FLOAT here from the table above.
  setfx(u, {{418, 1}});
  EXPECT_TRUE(unitmoveflags(-1, u, MV_LAND | 5) & MV_NORIVER);
  // The points become the smaller of the two values: the word brings 1, the walker could do 2, and
  // 1 remains.
  EXPECT_EQ(unitmoveflags(-1, u, MV_LAND | 1) & MV_POINTS, 1u) << "never faster than the word";
  EXPECT_EQ(unitmoveflags(-1, -1, 0x1234u), 0x1234u) << "no unit, no change";
}

TEST_F(Move, CommanderItemsOpenTerrainAndAddPoints) {
  int32_t c = placecom(WALKER, ME, A);
  // Attribute 421 opens mountains and leaves forests as they were. Attribute 425 adds its value to
  // the points: map move 2 and 3 more make 5.
  setfx(com[c].unr, {{421, 1}, {425, 3}});
  uint32_t f = unitmoveflags(c, -1, 0x3f3ff);
  EXPECT_TRUE(f & MV_MOUNTAIN);
  EXPECT_FALSE(f & MV_FOREST);
  EXPECT_EQ(f & MV_POINTS, 5u);
}

TEST_F(Move, ArmyWordFromItsSlowestMember) {
  // The bird could do 3 points, but both troops have 2, so the army gets 2. The bird's flying is
  // lost as well, because it has no capacity to lift the others.
  int32_t c = army(BIRD, {WALKER, SHORE});
  uint32_t f = armymove(c);
  EXPECT_EQ(f & MV_POINTS, 2u);
  EXPECT_TRUE(f & MV_LAND);
  EXPECT_FALSE(f & MV_SEA) << "nobody carries the walkers to sea";
  EXPECT_FALSE(f & MV_FLY) << "nobody carries the walkers up";
  EXPECT_FALSE(f & MV_FOREST);
  EXPECT_EQ(armymove(-1), 0u);
  // The commander's record stays in the table but has no unit any more. Such a record gives the
  // empty word, just as the number -1 does.
  setcomunr(c, -1);
  EXPECT_EQ(armymove(c), 0u) << "free record";
}

TEST_F(Move, GreatFlierCarriesASlowArmyAtHisPace) {
  int32_t c = army(BIRD, {SHORE});
  // Slower than the bird's 3, so the points in the result tell whose pace was taken.
  mondata[SHORE].mapmove = 1;
  // Both capacities are far more than the one soldier of size 1 needs, so the army flies either
  // way. With 12 it also moves at the commander's 3 points, with 9 it stays at the soldier's 1.
  // The limit for this lies above 9 and not above 12.
  setfx(com[c].unr, {{113, 12}});
  uint32_t f = armymove(c);
  EXPECT_TRUE(f & MV_FLY);
  EXPECT_EQ(f & MV_POINTS, 3u);
  setfx(com[c].unr, {{113, 9}});
  f = armymove(c);
  EXPECT_TRUE(f & MV_FLY);
  EXPECT_EQ(f & MV_POINTS, 1u);
}

TEST_F(Move, WaterCarryingDropsWhatDoesNotFit) {
  int32_t c = placecom(WALKER, ME, A);
  setfx(com[c].unr, {{110, 1}, {111, 3}});  // breathes water, carries 3
  com[c].snr[0] = ME * 5000 + 1;
  // Traced with a capacity of 3: the first unit takes 2 and leaves 1, the second needs 2 and does
  // not fit, the third needs 1 and does. A unit that is too big does not end the search for
  // smaller ones behind it.
  int32_t sizes[] = {2, 2, 1};
  int32_t us[3];
  for (int32_t i = 0; i < 3; i++) {
    mktype(CARGO + i, 2, (int16_t)sizes[i], 0);
    us[i] = placeunit(CARGO + i, ME, B);  // wherever they stand
    setunitsnr(us[i], com[c].snr[0]);
  }
  EXPECT_EQ(watermove(c, 0), 0);
  EXPECT_EQ(unit[us[1]].snr, com[c].snr[0]) << "nothing dropped without drop";
  // With the drop argument set, the unit that did not fit is taken out of its squad (snr -1) and
  // the call succeeds. Asking again without drop then gives 1, since those who are left fit.
  EXPECT_EQ(watermove(c, 1), 1);
  EXPECT_EQ(unit[us[0]].snr, com[c].snr[0]);
  EXPECT_EQ(unit[us[1]].snr, -1);
  EXPECT_EQ(unit[us[2]].snr, com[c].snr[0]);
  EXPECT_EQ(watermove(c, 0), 1);
}

TEST_F(Move, CarryingTakesTheUnitsOfAllSquadsInUnitOrder) {
  int32_t c = placecom(WALKER, ME, A);
  setfx(com[c].unr, {{110, 1}, {111, 4}});  // carries two of size 2
  com[c].snr[0] = ME * 5000 + 1;
  com[c].snr[1] = ME * 5000 + 2;
  com[c].snr[2] = ME * 5000 + 1;  // the same squad twice counts once
  int32_t us[4];
  for (int32_t i = 0; i < 4; i++) {
    us[i] = placeunit(WALKER, ME, A);
    // The units alternate between the two squads. In unit order the first two use up 2 + 2 = 4,
    // one from each squad. Going squad by squad would keep units 0 and 2 instead, and counting the
    // doubled squad twice would spend the whole capacity on unit 0.
    setunitsnr(us[i], com[c].snr[i % 2]);
  }
  EXPECT_EQ(watermove(c, 1), 1);
  for (int32_t i = 0; i < 4; i++) EXPECT_EQ(unit[us[i]].snr, i < 2 ? com[c].snr[i % 2] : -1) << i;
}

TEST_F(Move, WaterMoveRefusals) {
  int32_t c = army(WALKER, {});
  // Three answers are possible: -1 when the commander himself can't go, 0 when he can but some of
  // his troops can't, 1 when the army can go.
  EXPECT_EQ(watermove(c, 0), -1) << "the commander himself cannot be carried";
  setfx(com[c].unr, {{111, 2}});
  EXPECT_EQ(watermove(c, 0), 1) << "he carries himself";
  // A capacity of 20 would be plenty, and enchantment 59 lets everybody in, yet attribute 279 on
  // the commander overrides both. Once his attributes are gone the enchantment alone is enough.
  setfx(com[c].unr, {{279, 100}, {111, 20}});
  addench(59, -1, FOE);
  EXPECT_EQ(watermove(c, 0), -1) << "harmed under water even when all may enter the sea";
  setfx(com[c].unr, {});
  EXPECT_EQ(watermove(c, 0), 1) << "all may enter the sea";

  clearenchs();
  int32_t d = army(FISH, {FISH, FISH});
  // It is a fish like the others, so nothing but attribute 279 can make it stay behind.
  int32_t harmed = placeunit(FISH, ME, A);
  setfx(harmed, {{279, 150}});
  setunitsnr(harmed, com[d].snr[0]);
  EXPECT_EQ(watermove(d, 0), 0);
  EXPECT_EQ(unit[harmed].snr, com[d].snr[0]);
  EXPECT_EQ(watermove(d, 1), 1) << "asked to leave the unable behind, it leaves that one too";
  EXPECT_EQ(unit[harmed].snr, -1);
}

TEST_F(Move, LandCarrying) {
  int32_t c = army(FISH, {});
  EXPECT_EQ(landmove(c, 0), -1) << "a fish commander needs carrying";
  setfx(com[c].unr, {{129, 1}});
  EXPECT_EQ(landmove(c, 0), 1) << "he may leave the sea";
  // He has no troops, so there is no load to carry. The capacity starts below 0, and that is
  // enough to refuse even a commander who may leave the sea.
  setfx(com[c].unr, {{129, 1}, {130, -1}});
  EXPECT_EQ(landmove(c, 0), -1) << "a negative capacity alone fails";

  int32_t d = army(WALKER, {FISH, WALKER});
  EXPECT_EQ(landmove(d, 0), 0);
  // The fish of size 2 uses up the capacity exactly. The walker is at home on land and takes none
  // of it.
  setfx(com[d].unr, {{130, 2}});
  EXPECT_EQ(landmove(d, 0), 1);
}

TEST_F(Move, FlightCarryingAndItsLog) {
  int32_t c = army(BIRD, {WALKER});
  EXPECT_EQ(flymove(c, 0), 0);
  setfx(com[c].unr, {{113, 2}});
  EXPECT_EQ(flymove(c, 0), 1);
  // The log holds the lines of both calls. The last number is the capacity left: 0 - 2 = -2 for
  // the refused flight, 2 - 2 = 0 for the one that works. Reaching 0 still counts as enough.
  std::string log = readlog();
  EXPECT_NE(log.find("flymove 0 -2\nNo flymove 0\n"), std::string::npos) << log;
  EXPECT_NE(log.find("flymove 0 0\n"), std::string::npos) << log;
  int32_t d = army(WALKER, {});
  EXPECT_EQ(flymove(d, 0), -1);
}

TEST_F(Move, SneakingCapacity) {
  // The commander must be able to hide himself, so that the result depends on his troops alone.
  // Two walkers of size 2 need 4: with 3 one is left after the first, and the second fails.
  mondata[BIRD].flags |= MF_STEALTHY;
  int32_t c = army(BIRD, {WALKER, WALKER});
  setfx(com[c].unr, {{109, 3}});
  EXPECT_EQ(maysneak(c), 0) << "runs out at the second walker";
  setfx(com[c].unr, {{109, 4}});
  EXPECT_EQ(maysneak(c), 1);
  mondata[WALKER].flags |= MF_STEALTHY;
  setfx(com[c].unr, {{109, 0}});
  EXPECT_EQ(maysneak(c), 1) << "stealthy troops need no carrying";
}

TEST_F(Move, CarryingTestsCheckTheCommander) {
  // EXPECT_EXIT runs the call in a child process, so the stop does not end the test program and
  // the tables here stay as they were. No commander has been placed yet, which makes 5 and 0 bad
  // numbers too.
  EXPECT_EXIT(maysneak(5), testing::ExitedWithCode(1), "maysneak: bad cnr");
  EXPECT_EXIT(watermove(-1, 0), testing::ExitedWithCode(1), "watermove: bad cnr");
  EXPECT_EXIT(landmove(0, 0), testing::ExitedWithCode(1), "landmove: bad cnr");
  int32_t c = placecom(WALKER, ME, A);
  // The commander's number is valid now but he has no unit, so the stop comes from the second
  // check and names the unit.
  setcomunr(c, -1);
  EXPECT_EXIT(flymove(c, 0), testing::ExitedWithCode(1), "flymove: bad u");
  EXPECT_EXIT(osmc(ME, -1, A, 2), testing::ExitedWithCode(1), "osmc: bad srclnr");
  EXPECT_EXIT(osmc(ME, A, -1, 2), testing::ExitedWithCode(1), "osmc: bad dstlnr");
}

TEST_F(Move, PathCostForACommander) {
  int32_t c = army(WALKER, {WALKER});
  // In spite of its name the function returns a province: the next one on the way, here B on the
  // way to C, or 0 when the goal is out of reach this month.
  EXPECT_EQ(pathmovecost(c, A, C, -1), B) << "two steps of 50 fit into the month";
  // Leader and soldier share this type, so both slow down. The steps now cost 100 each, 200
  // together, and C is too far while B alone is still within the month.
  mondata[WALKER].mapmove = 1;
  EXPECT_EQ(pathmovecost(c, A, C, -1), 0) << "one step a month";
  EXPECT_EQ(pathmovecost(c, A, B, -1), B);
  EXPECT_EQ(pathmovecost(-1, A, B, -1), 0);
}

}  // namespace
