// A commander's effective magic paths, priests, research points and the
// commander queries.
#include <gtest/gtest.h>
#include <string>
#include "foundation/strings.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_comquery.h"
#include "game/rules_paths.h"
#include "gamedata/items.h"
#include "gamedata/monsters.h"
#include "tests/game/rulesfixture.h"
#include "tests/game/unitfixture.h"

namespace paths_test_file {

namespace {

// Checks how the level a commander really has in a magic path is worked out from his stored level
// and from status bits, items, abilities, afflictions, province and enchantments. A test places a
// commander with mage(), edits the global tables (com, unit, land, itemdata, kingdom) directly or
// through setters, and reads the answer back from getpath or from a function such as comresearch
// or canbless. Those tables are shared, so the loops over case tables call emptygame and place a
// new commander for each row. They rely on types and items made earlier surviving that call.
enum { MAGE = 6900, UNDEADMAGE = 6901, BOOSTED = 6902 };
// The values index com[].paths, so their order matters: holy is 8, and 9 is the first number past
// the paths.
enum { FIRE, AIR, WATER, EARTH, ASTRAL, DEATH, NATURE, BLOOD, HOLY };
enum { ME = 7, THEM = 8, LAND = 3, SEA = 4 };

class Paths : public testing::Test {
 protected:
  void SetUp() override {
    emptygame(10);
    setterrain(SEA, TER_SEA);
    maketype(MAGE, "Test Mage", 10);
    maketype(UNDEADMAGE, "Test Lich", 10);
    mondata[UNDEADMAGE].flags = MF_UNDEAD;
    maketype(BOOSTED, "Test Fire Adept", 10);
    addtypefx(BOOSTED, 10, 1);  // fire +1
    // Adds to fire on top of ability 10, so a stored fire 1 reads as 1 + 1 + 1 = 3 for this type.
    addtypefx(BOOSTED, 22, 1);  // every path +1
  }
  // Writes the listed paths and leaves the others as placecom set them. The result is a commander
  // number; body() leads from it to the unit.
  static int32_t mage(std::initializer_list<std::pair<int32_t, int32_t>> paths, int32_t mnr = MAGE,
                      int32_t lnr = LAND) {
    int32_t c = placecom(mnr, ME, lnr);
    for (auto &p : paths) com[c].paths[p.first] = (uint8_t)p.second;
    return c;
  }
  static unitrec &body(int32_t c) { return unit[com[c].unr]; }
  // The unit's own abilities are exactly these.
  static void setfx(int32_t c, fxlist fx) {
    unitrec &u = body(c);
    // The slots are emptied first, or abilities from an earlier call would still count. An empty
    // list therefore strips the unit.
    for (int32_t i = 0; i < 4; i++) u.fxid[i] = 0, u.fxval[i] = 0;
    giveownfx(com[c].unr, fx);
  }
};

TEST_F(Paths, FeebleMindedHasNoPathsAlsoInGroups) {
  int32_t c = mage({{FIRE, 2}, {HOLY, 1}});
  // A group number gives the sum over its paths: fire 2 + holy 1 = 3 for all, and 2 once holy is
  // left out.
  EXPECT_EQ(getpath(c, PG_ALL), 3);
  EXPECT_EQ(getpath(c, PG_ELEMENTAL), 2);
  EXPECT_EQ(getpath(c, PG_SORCERY), 0);
  EXPECT_EQ(getpath(c, PG_NOHOLY), 2);
  body(c).aff |= AFF_FEEBLEMINDED;
  for (int32_t p : {0, 8, 55, 56}) EXPECT_EQ(getpath(c, p), 0) << p;
  EXPECT_EQ(ismage(c), 0);
  // Still 1, because the stored levels are untouched: unlike ismage and magicsum, this answer does
  // not change with the affliction.
  EXPECT_EQ(hasanypath(c), 1);
  EXPECT_EQ(magicsum(c), 0);
}

TEST_F(Paths, BadNumbers) {
  int32_t c = mage({{FIRE, 2}});
  for (int32_t p : {-1, 9, 50, 54, 57}) EXPECT_EQ(getpath(c, p), 0) << p;
  EXPECT_EQ(getpath(-1, FIRE), 0);
  // A commander without a unit reads as level 0, like a negative commander number; a number past
  // the table ends the program instead.
  setcomunr(c, -1);
  EXPECT_EQ(getpath(c, FIRE), 0);
  EXPECT_EXIT(getpath(MAXCOMS, FIRE), testing::ExitedWithCode(1), "getpath: bad cnr");
}

TEST_F(Paths, StatusBitsBoostOnlyPathsAlreadyKnown) {
  // Each row sets status bits on a commander with one stored path. Bits add up: 0x20080 gives
  // death 1 + 2 + 1 = 4. A stored 0 stays 0, so these bits never open a new path here.
  struct {
    uint64_t ben2;
    int32_t path, stored, want;
  } cases[] = {
      {0x1000, EARTH, 1, 2},   {0x1000, FIRE, 1, 1},   {0x1000, EARTH, 0, 0},
      {0x20000, FIRE, 1, 3},   {0x20000, HOLY, 1, 1},  {0x80, BLOOD, 2, 3},
      {0x80, HOLY, 2, 2},      {0x40000, FIRE, 1, 2},  {0x80000, WATER, 1, 2},
      {0x100000, NATURE, 1, 2}, {0x100000, WATER, 1, 1}, {0x20080, DEATH, 1, 4},
  };
  for (auto &t : cases) {
    emptygame(10);
    int32_t c = mage({{t.path, t.stored}});
    body(c).ben2 = t.ben2;
    EXPECT_EQ(getpath(c, t.path), t.want) << std::hex << t.ben2 << " path " << t.path;
  }
}

TEST_F(Paths, ProvinceAndEnchantments) {
  int32_t c = mage({{AIR, 1}, {ASTRAL, 1}, {HOLY, 1}});
  // Ability 51 counts on land and 50 at sea, so air 1 becomes 1 + 1 = 2 in LAND and 1 + 2 = 3 in
  // SEA.
  setfx(c, {{50, 2}, {51, 1}});
  EXPECT_EQ(getpath(c, AIR), 2) << "land magic";
  setunitlnr(com[c].unr, SEA);
  EXPECT_EQ(getpath(c, AIR), 3) << "sea magic";
  EXPECT_EQ(getpath(c, EARTH), 2) << "the province bonus reaches unknown paths too";
  setunitlnr(com[c].unr, LAND);
  setfx(c, {{52, 1}});
  // Ability 52 works only while the unit stands outside its home province, so the same unit reads
  // 1 at home and 2 once home is another number.
  body(c).home = LAND;
  EXPECT_EQ(getpath(c, AIR), 1);
  body(c).home = 5;
  EXPECT_EQ(getpath(c, AIR), 2) << "away from home";

  setfx(c, {});
  body(c).ben2 = 0x2000;  // storm power
  EXPECT_EQ(getpath(c, AIR), 1);
  // Province -1 makes the enchantment global. It belongs to THEM, yet the commander of ME gains,
  // so the owner does not matter here.
  addench(16, -1, THEM);
  EXPECT_EQ(getpath(c, AIR), 2) << "global storm";
  // Removes the global storm, so that the air bonus below can only come from the enchantment lying
  // in LAND.
  emptygame(10);
  c = mage({{AIR, 1}, {ASTRAL, 1}, {HOLY, 1}});
  body(c).ben2 = 0x2000;
  addench(1, LAND, THEM);
  addench(40, LAND, THEM);
  addench(91, LAND, THEM);
  EXPECT_EQ(getpath(c, AIR), 2) << "local storm";
  EXPECT_EQ(getpath(c, ASTRAL), 2);
  EXPECT_EQ(getpath(c, HOLY), 2) << "a holy 1 priest gains";
  com[c].paths[HOLY] = 2;
  EXPECT_EQ(getpath(c, HOLY), 2) << "a holy 2 priest does not";
  setunitlnr(com[c].unr, 5);
  EXPECT_EQ(getpath(c, ASTRAL), 1) << "the enchantments lie on the other province";
}

TEST_F(Paths, IdenticalItemsCountOnceWhileRemembered) {
  int32_t fire = makeitem(900, {{10, 1}});
  // These three boost other paths, so they change the fire level only by pushing the fire item out
  // of memory.
  int32_t a = makeitem(901, {{11, 1}}), b = makeitem(902, {{12, 1}}), d = makeitem(903, {{13, 1}});
  int32_t c = mage({{FIRE, 1}});
  com[c].items[1] = com[c].items[2] = (int16_t)fire;
  EXPECT_EQ(getpath(c, FIRE), 2);
  com[c].items[3] = (int16_t)a;
  com[c].items[4] = (int16_t)b;
  com[c].items[5] = (int16_t)d;
  // The first two fire items count once. Items a, b and d then fill the memory of three, so this
  // one counts again: 1 + 1 + 1 = 3.
  com[c].items[7] = (int16_t)fire;
  EXPECT_EQ(getpath(c, FIRE), 3) << "three other items came between";
  // With a and b alone in between, the fire item is still remembered. Empty slots take no place in
  // that memory.
  com[c].items[5] = 0;
  EXPECT_EQ(getpath(c, FIRE), 2) << "only two others came between";
}

TEST_F(Paths, ItemBoostCodes) {
  int32_t elem = makeitem(910, {{20, 1}}), sorc = makeitem(911, {{21, 1}});
  // Code 22 on an item leaves holy out, though the same code as a type ability reaches it. For
  // code 119 the value 7 is not the amount added: fire and astral rise by 2.
  int32_t noholy = makeitem(912, {{22, 1}}), fa = makeitem(913, {{119, 7}});
  struct {
    int32_t item, path, want;
  } cases[] = {
      {elem, EARTH, 2}, {elem, ASTRAL, 1}, {sorc, BLOOD, 2}, {sorc, WATER, 1}, {noholy, BLOOD, 2},
      {noholy, HOLY, 1}, {fa, FIRE, 3},   {fa, ASTRAL, 3},   {fa, AIR, 1},
  };
  for (auto &t : cases) {
    emptygame(10);
    int32_t c = mage({{t.path, 1}});
    com[c].items[0] = (int16_t)t.item;
    EXPECT_EQ(getpath(c, t.path), t.want) << "item " << t.item << " path " << t.path;
  }
}

TEST_F(Paths, ANegativeItemEndsTheItemsAndZeroLevelsGetNone) {
  int32_t curse = makeitem(920, {{10, -2}}), boost = makeitem(921, {{10, 3}});
  int32_t c = mage({{FIRE, 1}});
  com[c].items[0] = (int16_t)curse;
  com[c].items[1] = (int16_t)boost;
  // Adding up both items would give 1 - 2 + 3 = 2. The result is 0 because the boost in the later
  // slot is not reached.
  EXPECT_EQ(getpath(c, FIRE), 0);
  com[c].items[0] = 0;
  EXPECT_EQ(getpath(c, FIRE), 4);
  com[c].paths[FIRE] = 0;
  EXPECT_EQ(getpath(c, FIRE), 0) << "items do not give a path";
}

TEST_F(Paths, TypeAbilitiesHeroAndAfflictions) {
  int32_t c = mage({{FIRE, 1}, {HOLY, 1}}, BOOSTED);
  EXPECT_EQ(getpath(c, FIRE), 3);
  EXPECT_EQ(getpath(c, HOLY), 2) << "ability 22 reaches holy";
  EXPECT_EQ(getpath(c, WATER), 0) << "nothing for an unknown path";
  // Hero ability 105 costs one level: 3 becomes 2.
  com[c].heroab = 105;
  EXPECT_EQ(getpath(c, FIRE), 2);

  c = mage({{FIRE, 3}});
  body(c).aff |= AFF_MUTE;
  EXPECT_EQ(getpath(c, FIRE), 2);
  // The afflictions stack, one level each: 3, then 2 with mute, then 1 with dementia as well.
  body(c).aff |= AFF_DEMENTIA;
  EXPECT_EQ(getpath(c, FIRE), 1);
  body(c).aff = 0;
  // The value is a percentage: 50 of 100 on level 3 gives 1.5, cut to 1.
  setfx(c, {{187, 50}});
  EXPECT_EQ(getpath(c, FIRE), 1) << "half of 3, truncated";
  setfx(c, {{180, 1}});
  EXPECT_EQ(getpath(c, FIRE), 0) << "ability 180 takes magic away";
}

TEST_F(Paths, GodPathsFollowTheTeamLeader) {
  kingdom[9].godpaths[EARTH] = 9;
  kingdom[ME].godpaths[EARTH] = 2;
  EXPECT_EQ(kingpath(ME, EARTH), 2);
  EXPECT_EQ(godpath(ME, EARTH), 2);
  // From here godpath reads the row of kingdom 9, while kingpath would still read that of ME. A
  // leader of -1 gives 0.
  kingdom[ME].teamleader = 9;
  EXPECT_EQ(godpath(ME, EARTH), 9);
  EXPECT_EQ(kingpath(3, EARTH), 0) << "not a playable kingdom";
  EXPECT_EQ(kingpath(ME, 9), 0);
  kingdom[ME].teamleader = -1;
  EXPECT_EQ(godpath(ME, EARTH), 0);
}

TEST_F(Paths, BestMageInTheProvince) {
  int32_t a = mage({{FIRE, 1}}), b = mage({{FIRE, 3}});
  int32_t elsewhere = mage({{FIRE, 5}}, MAGE, 5);
  int32_t foreign = mage({{FIRE, 4}});
  body(foreign).owner = THEM;
  // A result of 4 would mean the owner was ignored, and 5 that the province was.
  EXPECT_EQ(bestlandpath(ME, LAND, FIRE), 3);
  // A mage without hit points no longer counts, which leaves the one with fire 1.
  setunithp(com[b].unr, 0);
  EXPECT_EQ(bestlandpath(ME, LAND, FIRE), 1);
  (void)a, (void)elsewhere;
  EXPECT_EQ(bestlandpath(ME, 6, FIRE), 0);
}

TEST_F(Paths, PriestsForReanimation) {
  enum { BLESS = 122, UNHOLY = 123, MANIKIN = 124 };
  // The first four columns are input, the last three the wanted answers, which equal the holy
  // level when the power applies. UNHOLY needs an undead body or a death level; MANIKIN needs the
  // undead body and turns off canbless for it.
  struct {
    int32_t mnr, feat, holy, death, bless, manikin, unholy;
  } cases[] = {
      {MAGE, 0, 2, 0, 0, 0, 0},         {UNDEADMAGE, 0, 2, 0, 2, 0, 0},
      {MAGE, BLESS, 2, 0, 2, 0, 0},     {UNDEADMAGE, MANIKIN, 2, 0, 0, 2, 0},
      {MAGE, MANIKIN, 2, 0, 0, 0, 0},   {MAGE, UNHOLY, 2, 0, 0, 0, 0},
      {MAGE, UNHOLY, 2, 1, 0, 0, 2},    {UNDEADMAGE, UNHOLY, 1, 0, 0, 0, 1},
      {UNDEADMAGE, 0, 0, 0, 0, 0, 0},
  };
  for (auto &t : cases) {
    emptygame(10);
    // A row with feature 0 gets feature 1 as a filler, which changes none of the three answers.
    makenation(ME, {{t.feat ? t.feat : 1, 1}});
    int32_t c = mage({{HOLY, t.holy}, {DEATH, t.death}}, t.mnr);
    EXPECT_EQ(canbless(c), t.bless) << t.mnr << " feat " << t.feat;
    EXPECT_EQ(undeadpriest(c), t.manikin) << t.mnr << " feat " << t.feat;
    EXPECT_EQ(unholypriest(c), t.unholy) << t.mnr << " feat " << t.feat;
  }
  makenation(ME, {});
}

TEST_F(Paths, ResearchPoints) {
  int32_t c = mage({{FIRE, 3}});
  // Twice the path level plus 5: 2 x 3 + 5 = 11. The second argument of 2 raises that to 15.
  EXPECT_EQ(comresearch(c, 0), 11);
  EXPECT_EQ(comresearch(c, 2), 15);
  body(c).aff |= AFF_MUTE;
  EXPECT_EQ(comresearch(c, 0), 11) << "mute counts whole for research";
  // The flag is global and must be down again after the call; the next line shows getpath taking
  // the level off for mute as before.
  EXPECT_EQ(pathresearchflag, 0);
  EXPECT_EQ(getpath(c, FIRE), 2);
  body(c).aff = AFF_DEMENTIA;
  EXPECT_EQ(comresearch(c, 0), 4) << "(2 x 2 + 5) / 2";
  body(c).aff = 0;
  body(c).xp = 100;
  com[c].heroab = 103;
  com[c].herolvl = 25;
  // 11 from the path, and 5 more from experience and the hero ability together.
  EXPECT_EQ(comresearch(c, 0), 11 + 3 + 2);

  int32_t none = mage({});
  EXPECT_EQ(comresearch(none, 0), 0);
  // Ability 248 gives research points without any path: 4 here, and 5 once experience adds one.
  giveownfx(com[none].unr, {{248, 4}});
  EXPECT_EQ(comresearch(none, 0), 4);
  body(none).xp = 15;
  EXPECT_EQ(comresearch(none, 0), 5) << "plus its other bonuses";
  EXPECT_EQ(comresearch(-1, 0), 0);
}

TEST_F(Paths, ResearchUnderTheDrainScale) {
  enum { OWN = 1, NONE = 0, FOREIGN = -1 };
  // The base is 2 x 1 + 5 = 7, moved by the scale to 10 or 4. A foreign orvane withholds the gain
  // but not the loss; ability 273 prevents the loss but keeps the gain.
  struct {
    int32_t drain, orv, immune, want;
  } cases[] = {
      {-3, OWN, 0, 10},     {-3, NONE, 0, 10},  {-3, FOREIGN, 0, 7}, {3, FOREIGN, 0, 4},
      {3, OWN, 0, 4},       {-3, OWN, 1, 10},   {3, OWN, 1, 7},      {-3, FOREIGN, 1, 7},
  };
  for (auto &t : cases) {
    emptygame(10);
    int32_t c = mage({{FIRE, 1}});
    land[LAND].scales[5] = (int8_t)t.drain;
    land[LAND].orvane = t.orv == NONE ? 0 : 3;
    // A row with NONE also gets THEM as owner, so its 10 shows that the owner is ignored when
    // there is no orvane.
    land[LAND].orvowner = t.orv == OWN ? ME : THEM;
    if (t.immune) giveownfx(com[c].unr, {{273, 1}});
    EXPECT_EQ(comresearch(c, 0), t.want) << t.drain << " " << t.orv << " " << t.immune;
  }
  emptygame(10);
  int32_t c = mage({{FIRE, 1}});
  land[LAND].scales[5] = -3;
  giveownfx(com[c].unr, {{451, 1}});
  EXPECT_EQ(comresearch(c, 0), 7) << "magic immune";
  land[LAND].scales[1] = -2;
  setfx(c, {{451, 1}, {272, 2}});
  // The drain scale is still shut out by ability 451, so the base 7 changes only by -2 x 2.
  EXPECT_EQ(comresearch(c, 0), 3) << "sloth scale -2 with ability 272 of 2";
}

TEST_F(Paths, CommanderItemsAndGems) {
  int32_t spell = makeitem(930, {});
  mystrcpy(itemdata[spell].spell, "Test Spell", NAMELEN);
  int32_t ring = makeitem(931, {});
  int32_t c = mage({});
  com[c].items[0] = com[c].items[5] = (int16_t)ring;
  EXPECT_EQ(countitem(c, ring), 2);
  EXPECT_EQ(hasitem(c, ring), 1);
  EXPECT_EQ(hasitem(c, spell), 0);
  EXPECT_EQ(hasspecialitem(c), 0);
  // An item counts as special once it carries a spell name.
  com[c].items[9] = (int16_t)spell;
  EXPECT_EQ(hasspecialitem(c), 1);
  com[c].gems[0] = 3;
  com[c].gems[7] = 2;
  com[c].gems[8] = 50;  // not a gem kind
  EXPECT_EQ(pathboostsum(c), 5);
  // Item number 0 marks an empty slot, so asking for it gives 0 although the commander has empty
  // slots.
  EXPECT_EQ(countitem(c, 0), 0);
  setcomunr(c, -1);
  EXPECT_EQ(hasitem(c, ring), 0);
  EXPECT_EQ(pathboostsum(c), 0);
}

TEST_F(Paths, CommandersByOrderOwnerAndDestination) {
  int32_t a = mage({}), b = mage({}), far = mage({}, MAGE, 5), dead = mage({});
  setunithp(com[dead].unr, 0);
  com[a].host_order = 11;
  // With order 11 this field holds an item number, and cfgrs filters by that item's constlevel.
  // Below, with order 1, the same field holds a province.
  com[a]._a1 = makeitem(940, {});
  itemdata[com[a]._a1].constlevel = 2;
  com[far].host_order = 11;
  com[far]._a1 = makeitem(941, {});
  itemdata[com[far]._a1].constlevel = 3;
  com[dead].host_order = 11;
  com[b].host_order = 200;  // read as -56
  EXPECT_EQ(findcom(ME, LAND, 11), a);
  // An owner or province of -1 matches any. The dead commander has the same order but is passed
  // over.
  EXPECT_EQ(findcom(-1, -1, 11), a);
  EXPECT_EQ(findcom(ME, 5, 11), far);
  EXPECT_EQ(findcom(THEM, -1, 11), -1);
  EXPECT_EQ(findcom(ME, LAND, -56), b);
  EXPECT_EQ(comsinland(ME, -1, 11), 2);
  // The last argument of -1 takes any level. Asking for 3 leaves only the commander in province 5.
  EXPECT_EQ(cfgrs(ME, -1, -1), 2);
  EXPECT_EQ(cfgrs(ME, -1, 3), 1);
  EXPECT_EQ(cfgrs(-1, LAND, 3), 0);
  EXPECT_EQ(cominland(a, LAND), 1);
  EXPECT_EQ(cominland(dead, LAND), 0);
  EXPECT_EQ(comowner(a), ME);
  EXPECT_EQ(comowner(highestcom + 1), -1);
  com[a].host_order = 1;
  com[a]._a1 = 6;
  EXPECT_EQ(comdest(a), 6);
  com[a].host_order = 5;
  EXPECT_EQ(comdest(a), LAND) << "not a moving order";
  com[a].host_order = 68;
  com[a]._a1 = 0;
  EXPECT_EQ(comdest(a), LAND);
  EXPECT_EQ(comdest(dead), -1);
  com[a].host_order = 11;
  // MAXITEMS is the first number past the item table. The order must be 11 again, or cfgrs would
  // not read the field as an item.
  com[a]._a1 = MAXITEMS;
  EXPECT_EXIT(cfgrs(-1, -1, -1), testing::ExitedWithCode(1), "cfgrs");
}

}  // namespace

}  // namespace paths_test_file
