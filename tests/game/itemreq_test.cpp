// Who may use a magic item, abilities a living type switches off, and the
// unit counts by type, place and owner they rest on.
#include <gtest/gtest.h>
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_itemreq.h"
#include "game/unitcounts.h"
#include "gamedata/items.h"
#include "gamedata/monsters.h"
#include "tests/game/rulesfixture.h"
#include "tests/game/unitfixture.h"

namespace itemreq_test_file {

namespace {

// Builds a small world of test monster types and magic items and checks which units may use which
// items, when a living type switches an ability off, and how units are counted and their abilities
// summed. The fixture gives each type one distinguishing trait, so a failing case points at one
// rule. Tests then place units for three kingdoms, two of them allied, and change hit points,
// places or owners between queries. Those steps are cumulative, so their order matters within a
// test.
enum {
  K = 7, FOE = 8, FRIEND = 9,
  WARM = 6960, COLD, WOMAN, GHOST, BIG, ONEHAND, BANE, BANESHAPE, GLAMOUR,
  ITEM = 990,
  FX_TEST = 500,  // an ability the bane switches off
};

class ItemReq : public testing::Test {
 protected:
  void SetUp() override {
    emptygame(3);
    gameturn = -1;
    for (int32_t k : {(int32_t)K, (int32_t)FOE, (int32_t)FRIEND}) kingdom[k].controller = CTRL_HUMAN;
    // FRIEND follows K while FOE stays outside the team, which the allied sums and team counts
    // below depend on.
    kingdom[FRIEND].teamleader = K;
    for (int32_t m = WARM; m <= GLAMOUR; m++) {
      maketype(m, "Test Bearer", 10);
      mondata[m].str = 10;
    }
    mondata[COLD].flags = MF_COLDBLOOD;
    mondata[WOMAN].flags = MF_FEMALE | MF_COLDBLOOD;
    mondata[GHOST].flags = MF_UNDEAD;
    mondata[BIG].size = 4;
    addtypefx(ONEHAND, 182, 0x1082);  // one hand, a head, one misc slot
    // Ties BANESHAPE to BANE as another shape of it, so a living BANESHAPE can stand in for BANE.
    addtypefx(BANESHAPE, 195, BANE);
    mondata[GLAMOUR].flags = MF_ILLUSION;
  }
  // Places a fresh unit and rewrites ITEM on each call, so requirements from an earlier case do
  // not carry over.
  static int32_t can(int32_t mnr, fxlist req) {
    int32_t u = placeunit(mnr, K, 1);
    return canuseitem(u, makeitem(ITEM, req));
  }
};

TEST_F(ItemReq, TypeFlags) {
  EXPECT_EQ(can(WARM, {{456, 0x20000000}}), 0) << "cold-blooded only";
  EXPECT_EQ(can(COLD, {{456, 0x20000000}}), 1);
  EXPECT_EQ(can(COLD, {{456, (int32_t)0x80000000}}), 0) << "female only";
  EXPECT_EQ(can(WOMAN, {{456, (int32_t)0x80000000}}), 1);
  EXPECT_EQ(can(WOMAN, {{456, (int32_t)0xa0000000}}), 1);
  // 0xa0000000 is 0x80000000 and 0x20000000 together; COLD meets only the cold-blooded half, so it
  // fails.
  EXPECT_EQ(can(COLD, {{456, (int32_t)0xa0000000}}), 0) << "every bit";
  EXPECT_EQ(can(GHOST, {{455, 0x20}}), 0) << "no undead";
  EXPECT_EQ(can(WARM, {{455, 0x20}}), 1);
  EXPECT_EQ(can(WOMAN, {{455, 0x21}}), 1);
}

TEST_F(ItemReq, SizeStrengthHandsAndEyes) {
  // Attributes 384 and 385 bound the size from below and above: size 4 fails a maximum of 3 and
  // meets a minimum of 3. Attribute 386 is a minimum strength, so 10 passes 10 and fails 11.
  struct {
    int32_t mnr, attr, value, ok;
  } cases[] = {
      {BIG, 385, 3, 0},   {WARM, 385, 3, 1},  {WARM, 384, 3, 0},  {BIG, 384, 3, 1},
      {WARM, 386, 11, 0}, {WARM, 386, 10, 1}, {ONEHAND, 387, 2, 0}, {WARM, 387, 2, 1},
      {ONEHAND, 387, 1, 1}, {WARM, 454, 1, 1},
  };
  for (auto &c : cases)
    EXPECT_EQ(can(c.mnr, {{c.attr, c.value}}), c.ok) << c.mnr << " " << c.attr << " " << c.value;
  int32_t u = placeunit(WARM, K, 1);
  // The same unit is used throughout, so this loss must be replaced by the milder one below before
  // the last check.
  giveownfx(u, {{178, -2}});
  EXPECT_EQ(canuseitem(u, makeitem(ITEM, {{454, 1}})), 0) << "eyes lost";
  EXPECT_EQ(canuseitem(u, makeitem(ITEM, {{454, 0}})), 1);
  giveownfx(u, {{178, -1}});
  EXPECT_EQ(canuseitem(u, makeitem(ITEM, {{454, 1}})), 1) << "one eye left";
}

TEST_F(ItemReq, EveryOneOfTenSlots) {
  int32_t u = placeunit(GHOST, K, 1);
  makeitem(ITEM, {{100, 1}});
  itemdata[ITEM].fxid[9] = 455;  // after empty slots
  itemdata[ITEM].fxval[9] = 0x20;
  EXPECT_EQ(canuseitem(u, ITEM), 0);
  EXPECT_EQ(canuseitem(u, 0), 0);
  EXPECT_EQ(canuseitem(u, makeitem(ITEM + 1, {})), 1);
}

TEST_F(ItemReq, AbilitySwitchedOffByALivingType) {
  int32_t u = placeunit(WARM, K, 1);
  // Effect 433 names the type whose living presence on the map suppresses the unit's abilities.
  giveownfx(u, {{FX_TEST, 5}, {433, BANE}});
  EXPECT_EQ(condunitfx(u, FX_TEST, 1), 5);
  int32_t bane = placeunit(BANE, FOE, 0);
  EXPECT_EQ(condunitfx(u, FX_TEST, 1), 5) << "the scratch province is off the map";
  setunitlnr(bane, -11);
  EXPECT_EQ(condunitfx(u, FX_TEST, 1), 5) << "so is the Void";
  setunitlnr(bane, 3);
  EXPECT_EQ(condunitfx(u, FX_TEST, 1), 0);
  setunithp(bane, 0);
  EXPECT_EQ(condunitfx(u, FX_TEST, 1), 5);
  placeunit(BANESHAPE, FOE, 2);
  EXPECT_EQ(condunitfx(u, FX_TEST, 1), 0) << "another shape of the type";
  EXPECT_EQ(condunitfx(u, FX_TEST + 1, 1), 0);
}

TEST_F(ItemReq, AlliedSum) {
  int32_t a = placeunit(WARM, K, 1), b = placeunit(WARM, FRIEND, 1);
  int32_t c = placeunit(WARM, FOE, 1), d = placeunit(WARM, K, 2);
  giveownfx(a, {{FX_TEST, 2}});
  giveownfx(b, {{FX_TEST, 3}});
  giveownfx(c, {{FX_TEST, 10}});
  giveownfx(d, {{FX_TEST, 10}});
  // The last argument decides whether the kingdom's own units count: 2 + 3 with them, 3 from the
  // ally alone. FOE's unit in the province and K's unit in province 2 add nothing.
  EXPECT_EQ(landfxsumallied(1, K, FX_TEST, 1), 5);
  EXPECT_EQ(landfxsumallied(1, K, FX_TEST, 0), 3);
  EXPECT_EQ(landfxsumallied(1, FOE, FX_TEST, 1), 10);
}

TEST_F(ItemReq, UnitCounts) {
  placeunit(WARM, K, 1);
  placeunit(WARM, K, 2);
  placeunit(WARM, FOE, 2);
  placeunit(WARM, FRIEND, 2);
  placeunit(WARM, K, 0);
  placeunit(WARM, K, -12);
  placeunit(GLAMOUR, K, 2);
  placeunit(BANESHAPE, K, 1);
  int32_t dead = placeunit(WARM, K, 1);
  setunithp(dead, 0);
  // Six living WARM units exist, four of them on the map; the scratch province and -12 count only
  // for MC_ANYWHERE. In province 2 the total is 3, or 4 once the hidden flag lets GLAMOUR in. With
  // the base flag set, BANESHAPE is counted as BANE.
  struct {
    int32_t mnr, lnr, owner, hidden, base, count;
  } cases[] = {
      {WARM, MC_ONMAP, -1, 0, 0, 4},  {WARM, MC_ANYWHERE, -1, 0, 0, 6}, {WARM, 2, -1, 0, 0, 3},
      {WARM, 2, K, 0, 0, 1},          {-1, 2, -1, 0, 0, 3},             {-1, 2, -1, 1, 0, 4},
      {GLAMOUR, 2, K, 0, 0, 0},       {GLAMOUR, 2, K, 1, 0, 1},         {BANE, 1, -1, 0, 1, 1},
      {BANE, 1, -1, 0, 0, 0},         {BANESHAPE, -1, -1, 0, 1, 1},     {-1, 0, K, 0, 0, 1},
  };
  for (auto &c : cases)
    EXPECT_EQ(mc(c.mnr, c.lnr, c.owner, c.hidden, c.base), c.count)
        << c.mnr << " " << c.lnr << " " << c.owner << " " << c.hidden << c.base;
  EXPECT_EQ(tmc(WARM, 2, K, 0, 0, -1), 2) << "K and its ally";
  // The last argument leaves one owner out, so only K's own unit remains of the two.
  EXPECT_EQ(tmc(WARM, 2, K, 0, 0, FRIEND), 1);
  EXPECT_EQ(tmc(WARM, 2, -1, 0, 0, FOE), 2);
  // Four WARM units, GLAMOUR and BANESHAPE make 6.
  EXPECT_EQ(tmc(-1, MC_ONMAP, -1, 1, 0, -1), 6);
  land[2].owner = FOE;
  EXPECT_EQ(ownertroops(2), 1);
  land[2].owner = K;
  // K's WARM and GLAMOUR count; the ally's unit in the same province does not.
  EXPECT_EQ(ownertroops(2), 2) << "illusions are not hidden";
  EXPECT_EXIT(mc(-2, 1, -1, 0, 0), testing::ExitedWithCode(1), "mc: bad m");
  EXPECT_EXIT(tmc(7001, 1, -1, 0, 0, -1), testing::ExitedWithCode(1), "tmc: bad m");
}

}  // namespace

}  // namespace itemreq_test_file
