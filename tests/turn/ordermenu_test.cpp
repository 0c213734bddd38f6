// The order menu: its entries, applying one, entering sites and calling gods.
#include <gtest/gtest.h>

#include <string>

#include <cstring>

#include "battle/damage.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/rules_slots.h"
#include "gamedata/items.h"
#include "gamedata/monsters.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_predicates.h"
#include "gamedata/sites.h"
#include "tests/turn/turnfixture.h"
#include "turn/ordermenu.h"
#include "turn/orders.h"
#include "turn/selection.h"

namespace ordermenu_test_file {

namespace {

constexpr int32_t C = FIXSCOUTA;

// The hooks start empty, so a test that needs a sub-screen or a shape change installs its own, and
// none survives into the next test.
class Menu : public testing::Test {
 protected:
  void SetUp() override {
    maketurngame();
    putscout(FIXCAPA);
    ordermenu_hooks = {};
  }
  void TearDown() override { ordermenu_hooks = {}; }
};

// Builds the commander's whole entry list and searches it for the id. The group is written only on
// a hit, so after a miss the caller still holds the value from an earlier call.
bool offers(int32_t cnr, int32_t id, int32_t *group = nullptr) {
  menuentry e[MAXMENUENTRIES];
  int32_t n = ordermenuentries(cnr, e, MAXMENUENTRIES);
  for (int32_t i = 0; i < n; i++)
    if (e[i].id == id) {
      if (group) *group = e[i].group;
      return true;
    }
  return false;
}

TEST_F(Menu, ARefusedEntryLeavesOrderZero) {
  // A nonzero order is set first, so that the 0 afterwards proves the old order was withdrawn and
  // not merely absent.
  com[C].host_order = ORD_PATROL;
  changeoneorder(C, ORD_BREAKSIEGE);  // nobody besieges his capital
  EXPECT_EQ(com[C].host_order, 0);
  com[C].host_order = ORD_PATROL;
  changeoneorder(C, ORD_BLOODHUNT);
  EXPECT_EQ(com[C].host_order, ORD_BLOODHUNT);
  putscout(ENEMYLAND);
  changeoneorder(C, ORD_PATROL);
  EXPECT_EQ(com[C].host_order, ORD_BLOODHUNT) << "an illegal entry is not applied at all";
}

TEST_F(Menu, PearlsReserveWhatTheTreasuryHas) {
  giveunitfx(SCOUTUNIT, FX_PEARLS, 5);
  // He could make 5 but the treasury holds 3, so the order reserves 3 and leaves 0. Withdrawing it
  // with rho then pays back the 3 kept in _a1, not the 5.
  kingdom[FIXA].gems[2] = 3;
  changeoneorder(C, ORD_PEARLS);
  EXPECT_EQ(com[C].host_order, ORD_PEARLS);
  EXPECT_EQ(com[C]._a1, 3);
  EXPECT_EQ(kingdom[FIXA].gems[2], 0);
  rho(C);
  EXPECT_EQ(kingdom[FIXA].gems[2], 3);
}

TEST_F(Menu, EnteringSites) {
  // The site table is shared by all tests, so the edited row is saved here and put back at the
  // end.
  siterow saved = sitedata[5];
  sitedata[5].featid[0] = 18;
  sitedata[5].featval[0] = 1;
  sitedata[5].featid[1] = 0;
  sitedata[5].path = 2;
  putscout(3);
  EXPECT_EQ(ces(C, 0), -3) << "the fort is not his nation's";
  land[3].fortowner = FIXA;
  EXPECT_EQ(ces(C, 0), -1) << "no water magic";
  // The site row asks for path 2, so one level in paths[2] is enough to turn the -1 into 1.
  com[C].paths[2] = 1;
  EXPECT_EQ(ces(C, 0), 1);
  EXPECT_EQ(ces(C, 1), 0) << "an empty slot";
  setunitlnr(1, 3);
  // The prophet stands in the same province with an order for the same slot, so he counts as an
  // entrant. With one already entering, the scout's answer changes from 1 to -2.
  com[FIXPROPHETA].host_order = ORD_ENTERSITE;
  com[FIXPROPHETA]._a1 = 0;
  EXPECT_EQ(siteentrants(3, 0), 1);
  EXPECT_EQ(ces(C, 0), -2);
  com[FIXPROPHETA].host_order = 0;
  land[3].owner = FIXA;
  EXPECT_TRUE(offers(C, MID_SITE + 0));
  // Menu ids are 100 above what changeoneorder takes, hence the subtraction. applymenuentry takes
  // the full id.
  changeoneorder(C, MID_SITE - 100);
  EXPECT_EQ(com[C].host_order, ORD_ENTERSITE);
  EXPECT_EQ(com[C]._a1, 0);
  land[3].siteknown[0] = 0;
  EXPECT_EQ(ces(C, 0), 0) << "an unknown site";
  sitedata[5] = saved;
}

TEST_F(Menu, CallingAGod) {
  EXPECT_EQ(cancallgod(FIXA, FIXA), 0) << "the god lives";
  // Unit 0 is A's god; with no hit points left he counts as dead and may be called.
  setunithp(0, 0);
  EXPECT_EQ(cancallgod(FIXA, FIXA), 1);
  EXPECT_EQ(cancallgod(FIXB, FIXA), 1) << "a disciple calls his team leader's god";
  EXPECT_EQ(cancallgod(FIXC, FIXA), 0) << "not allied";
  EXPECT_EQ(cancallgod(-1, FIXA), 0);
  EXPECT_EQ(cancallgod(FIXA, 250), 0);
  EXPECT_TRUE(offers(C, MID_CALLGOD + FIXA));
  changeoneorder(C, MID_CALLGOD + FIXA - 100);
  EXPECT_EQ(com[C].host_order, ORD_CALLGOD);
  EXPECT_EQ(com[C]._a1, FIXA);
}

TEST_F(Menu, EntriesByPlace) {
  int32_t group = -1;
  EXPECT_TRUE(offers(C, 100));
  EXPECT_TRUE(offers(C, 103, &group));
  EXPECT_EQ(group, MG_MOVE);
  EXPECT_TRUE(offers(C, 106, &group)) << "a priest preaches at home";
  EXPECT_EQ(group, MG_SACRED);
  EXPECT_TRUE(offers(C, 104, &group));
  EXPECT_EQ(group, MG_MAGIC);
  EXPECT_TRUE(offers(C, MID_CONSTRUCT, &group));
  EXPECT_EQ(group, MG_CONSTRUCTION);
  EXPECT_FALSE(offers(C, 147));
  putscout(ENEMYLAND);
  EXPECT_TRUE(offers(C, 147)) << "attack where the enemy holds";
  EXPECT_FALSE(offers(C, 103));
  EXPECT_FALSE(offers(C, MID_CONSTRUCT));
  putscout(FIXBESIEGED);
  // The entry is demanded only if the scout's type can move; an immobile type passes without it.
  EXPECT_TRUE(offers(C, 132) || isimmobile(SCOUTUNIT));
}

TEST_F(Menu, AnEntryForTheSelectionSkipsOtherNations) {
  putscout(FIXBESIEGED);
  selectcom(C);
  selectcom(FIXLEADERC);
  // Cleared so that any order given to the other nation's commander through the shared selection
  // would show.
  com[FIXLEADERC].host_order = 0;
  applymenuentry(C, 100 + ORD_BLOODHUNT);
  EXPECT_EQ(com[FIXLEADERC].host_order, 0);
  applymenuentry(C, 100 + ORD_PATROL);
  EXPECT_EQ(com[C].host_order, 0) << "judged where he stands: no patrol in a besieged province";
}

// Change Shape: what the new shape cannot hold goes to the laboratory.
TEST_F(Menu, ChangeShapeLeavesNoItemTheNewShapeCannotHold) {
  const int32_t shape = FIXMONSTERTYPE + 5;
  const monrow saved = mondata[shape];
  // The new shape is a copy of the scout's own type plus one flag, so whatever happens to his
  // items comes from that flag alone.
  mondata[shape] = mondata[unit[SCOUTUNIT].mnr];
  mondata[shape].flags |= MF_NOITEM;  // holds misc items only
  giveunitfx(SCOUTUNIT, AB_SHAPECHANGE, shape);
  int32_t helmet = 0;
  for (int32_t i = 1; i < ITEMROWS && !helmet; i++)
    if (itemdata[i].type == 6 && itemdata[i].constlevel < 6) helmet = i;
  ASSERT_GT(helmet, 0);
  // The head slot is looked up before the change, while his old type still has one.
  int32_t head = -1;
  for (int32_t s = 0; s < COMITEMS && head < 0; s++)
    if (slotfor(SCOUTUNIT, -1, s) == SK_HEAD) head = s;
  ASSERT_GE(head, 0);
  memset(com[C].items, 0, sizeof com[C].items);
  com[C].items[head] = static_cast<int16_t>(helmet);
  // Every laboratory slot is emptied with -1, so the count at the end sees only the helmet that
  // was taken off.
  for (int16_t &i : kingdom[FIXA].labitems) i = -1;
  // SetUp cleared the hooks, so the real shape change has to be installed for the entry to do
  // anything.
  ordermenu_hooks.shapechange = shapechange;
  changeoneorder(C, MID_SHAPE - 100);
  EXPECT_EQ(unit[SCOUTUNIT].mnr, shape);
  for (int32_t s = 0; s < COMITEMS; s++) {
    if (com[C].items[s] > 0) {
      EXPECT_EQ(slotfor(SCOUTUNIT, -1, s), SK_MISC) << "slot " << s;
    }
  }
  // Exactly one is expected: 0 would mean the helmet was lost, 2 that it was duplicated.
  int32_t inlab = 0;
  for (int16_t i : kingdom[FIXA].labitems) inlab += i == helmet;
  EXPECT_EQ(inlab, 1);
  mondata[shape] = saved;
}

TEST_F(Menu, SubScreensWithoutAScreenDoNothing) {
  com[C].host_order = ORD_PATROL;
  // The construction hook is empty here. The old order is withdrawn before the missing screen is
  // noticed, so he ends with 0 and a line in the log.
  changeoneorder(C, MID_CONSTRUCT - 100);
  EXPECT_EQ(com[C].host_order, 0) << "withdrawn, nothing new";
  EXPECT_NE(turnlog().find("order menu: no construction screen"), std::string::npos);
}

}  // namespace

}  // namespace ordermenu_test_file
