#include <gtest/gtest.h>

#include <cstring>

#include "battle/aftermath.h"
#include "battle/battlestate.h"
#include "battle/compturn.h"
#include "battle/grid.h"
#include "battle/target.h"
#include "foundation/random.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_ench.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/msgs.h"
#include "game/records_unit.h"
#include "gamedata/items.h"
#include "gamedata/monsters.h"
#include "host/battlesupport.h"
#include "tests/battle/battlefixture.h"
#include "game/squadunits.h"

namespace {

void sides() {
  battlegame();
  for (int32_t k : {DEF, ATT}) {
    kingdom[k].controller = CTRL_AI;
    kingdom[k].teamleader = (int16_t)k;
  }
  kingdom[2].controller = CTRL_SPECIAL;
  laststand_def = laststand_att = 0;
  droppedlast = -1;
  shapeundolast = -1;
}

}  // namespace

TEST(BattleAftermath, DispersedUnitsRetreatUnlessTheyCannot) {
  struct {
    const char *why;
    int32_t owner;
    int16_t home;
    int32_t laststand;  // of the defender
    bool retreats;
  } cases[] = {{"free to go", ATT, 1, 0, true},
               {"last stand", DEF, 1, 1, false},
               {"named mercenary", ATT, -2, 0, false},
               {"special side", 2, 1, 0, false},
               {"other side's last stand", ATT, 1, 1, true}};
  for (auto &c : cases) {
    sides();
    laststand_def = c.laststand;
    int32_t u = fieldunit(T_MAN, c.owner);
    unit[u].home = c.home;
    setunitsnr(u, c.owner * 5000 + 3);
    setunitlnr(u, LNR_DISPERSED);
    aftermath();
    EXPECT_EQ(batland, -1) << c.why;
    if (c.retreats) {
      EXPECT_EQ(unit[u].lnr, LNR_RETREATING) << c.why;
      EXPECT_EQ(unit[u].order, 10) << c.why;
      EXPECT_EQ(unit[u].a1, BLAND) << c.why;
      EXPECT_EQ(unit[u].snr, -1) << c.why;
      EXPECT_EQ(unit[u].xp, 1) << c.why;
    } else {
      EXPECT_LE(unit[u].hp, 0) << c.why;
    }
  }
}

TEST(BattleAftermath, ADispersedCommanderWhoDiesDropsNothing) {
  sides();
  laststand_def = 1;
  makeitem(990, {});
  int32_t c = fieldcom(T_MAN, DEF);
  com[c].items[0] = 990;
  setunitlnr(com[c].unr, LNR_DISPERSED);
  aftermath();
  EXPECT_LE(unit[com[c].unr >= 0 ? com[c].unr : 0].hp, 0);
  EXPECT_EQ(droppedlast, -1);
}

TEST(BattleAftermath, SurvivorsLeaveTheFieldWithExperience) {
  sides();
  mondata[T_IMP].mor = 50;
  int32_t a = fieldunit(T_MAN, DEF, 10, 10);
  int32_t mindless = fieldunit(T_IMP, DEF, 12, 10);
  int32_t gathered = fieldunit(T_MAN, DEF, 14, 10);
  unit[a].fatigue = 40;
  unit[a].aff |= 0x40;  // entangled: a battle-time state
  setunitsnr(gathered, 19005);
  aftermath();
  EXPECT_EQ(unit[a].xp, 4);
  EXPECT_EQ(unit[mindless].xp, 0);
  EXPECT_EQ(unit[a].x, -1);
  EXPECT_EQ(unit[a].fatigue, 0);
  EXPECT_EQ(unit[a].aff & 0x40, 0u);
  EXPECT_EQ(unit[gathered].snr, -1);
}

TEST(BattleAftermath, SpentEnchantmentsEnd) {
  sides();
  highestench = 2;
  ench[0].kind = 5, ench[0].strength = 3;
  ench[1].kind = 6, ench[1].strength = 0;
  ench[2].kind = 7, ench[2].strength = -1;
  aftermath();
  EXPECT_EQ(ench[0].kind, 5);
  EXPECT_EQ(ench[1].kind, 0);
  EXPECT_EQ(highestench, 0);
}

TEST(BattleAftermath, DroppedItemsDrawTwiceWhenCursed) {
  struct {
    bool cursed, keeper;  // keeper: bit 0x200 of the second mask
    int32_t level, draws;
  } cases[] = {{false, false, 0, 1}, {true, false, 0, 2}, {true, true, 6, 2}};
  for (auto &c : cases) {
    sides();
    makeitem(991, {});
    itemdata[991].constlevel = (int8_t)c.level;
    if (c.cursed) itemdata[991].aff |= 0x8000;
    if (c.keeper) itemdata[991].ben2 |= 0x200;
    static int32_t owner;
    owner = DEF;
    EXPECT_EQ(draws(5, [] {
                dropitem(991, owner);
                return 0;
              }),
              c.draws);
  }
  // Level 6 is always lost; a kept item goes back to its owner, any other to anybody.
  for (bool keeper : {false, true}) {
    sides();
    makeitem(992, {});
    itemdata[992].constlevel = 6;
    if (keeper) itemdata[992].ben2 |= 0x200;
    dropitem(992, DEF);
    ASSERT_EQ(droppedlast, 0);
    EXPECT_EQ(droppeditems[0].owner, keeper ? (int32_t)DEF : (int32_t)ITEMFORANY);
  }
}

TEST(BattleScripts, ScriptEntriesActInTheirPass) {
  sides();
  int32_t enemy = fieldunit(T_MAN, ATT, 20, 10);
  int32_t c = fieldcom(T_MAN, DEF, 40, 10);
  com[c].script[0] = -4;
  com[c].script[1] = -1;
  compturn(DEF);
  // Pass 0 leaves -4 alone, pass 1 fires at the closest enemy.
  EXPECT_EQ(unit[com[c].unr].order, UO_FIRE);
  EXPECT_EQ(unit[com[c].unr].a1, enemy);
  EXPECT_EQ(com[c].spellpos, 1);
  unit[com[c].unr].ap = 12;
  compturn(DEF);
  EXPECT_EQ(com[c].spellpos, SCRIPTDONE);
}

TEST(BattleScripts, SlavesOfAMasterAndTheBerserkKeepTheirPlace) {
  struct {
    uint64_t ben;
    bool master;
    int32_t ap;
  } cases[] = {{0x40000000, true, 0}, {0x100, false, 12}};
  for (auto &c : cases) {
    sides();
    fieldunit(T_MAN, ATT, 20, 10);
    int32_t s = fieldcom(T_MAN, DEF, 40, 10);
    if (c.master) unit[com[fieldcom(T_MAN, DEF, 42, 10)].unr].ben |= 0x20000000;
    unit[com[s].unr].ben |= c.ben;
    com[s].script[0] = -3;
    compturn(DEF);
    EXPECT_EQ(com[s].spellpos, 0);
    EXPECT_LE(unit[com[s].unr].ap, c.ap);
  }
  EXPECT_EXIT(compturn(200), testing::ExitedWithCode(1), "compturn: bad p");
}

namespace {

int32_t handitem(int32_t row, int8_t type) {
  makeitem(row, {});
  itemdata[row].type = type;
  return row;
}

}  // namespace

TEST(BattleAftermath, ABodyWithFewerSlotsGivesUpWhatNoLongerFits) {
  enum { ONEHAND = 6955 };
  struct {
    const char *why;
    int32_t mode;
    bool ownlab;
    bool inlist, inlab;
  } cases[] = {{"onto the field", 1, false, true, false},
               {"back to his own laboratory", 2, true, false, true},
               {"lost without one", 2, false, false, false}};
  for (auto &c : cases) {
    sides();
    maketype(ONEHAND, "Test One Hand", 10);
    addtypefx(ONEHAND, 182, 0x3c82);  // one hand, a head, body, feet, two misc
    int32_t cm = fieldcom(T_MAN, DEF, 40, 10);
    int32_t u = com[cm].unr;
    com[cm].items[0] = (int16_t)handitem(980, 1);
    com[cm].items[1] = (int16_t)handitem(981, 1);
    com[cm].items[6] = (int16_t)handitem(982, 8);  // a misc slot the new body lacks
    for (int16_t &l : kingdom[DEF].labitems) l = 0;
    land[BLAND].lab = c.ownlab;
    land[BLAND].fortowner = DEF;
    setunitmnr(u, ONEHAND);
    eir(u, c.mode);
    EXPECT_EQ(com[cm].items[0], 980) << c.why;
    for (int32_t s = 1; s < COMITEMS; s++) EXPECT_NE(com[cm].items[s], 981) << c.why;
    bool listed = droppedlast == 0 && droppeditems[0].item == 981;
    EXPECT_EQ(listed, c.inlist) << c.why;
    EXPECT_EQ(kingdom[DEF].labitems[0] == 981, c.inlab) << c.why;
    // A misc item moves to the first empty misc slot.
    EXPECT_EQ(com[cm].items[4], 982) << c.why;
    EXPECT_EQ(com[cm].items[6], 0) << c.why;
  }
}

TEST(BattleAftermath, ItemMasksLeaveTheBearer) {
  sides();
  int32_t cm = fieldcom(T_MAN, DEF, 40, 10);
  int32_t u = com[cm].unr;
  makeitem(983, {});
  itemdata[983].ben = 0x80000010ull | (1ull << 40);
  itemdata[983].ben2 = 0x4;
  unit[u].ben = ~0ull;
  unit[u].ben2 = 0x6;
  removeitemflags(cm, 983);
  // The low word counts, sign-extended: bit 31 takes the whole high word with it.
  EXPECT_EQ(unit[u].ben, ~(0xffffffff80000010ull));
  EXPECT_EQ(unit[u].ben2, 0x2ull);
  removeitemflags(-1, 983);
  removeitemflags(cm, 0);
}

TEST(BattleAftermath, ShapeChangesAreUndoneLatestFirst) {
  sides();
  // A cycle of shapes: man -> giant -> imp -> man.
  addtypefx(T_MAN, 193, T_GIANT);
  addtypefx(T_GIANT, 193, T_IMP);
  addtypefx(T_IMP, 193, T_MAN);
  int32_t u = fieldunit(T_IMP, DEF, 40, 10);
  shapeundo[0] = {u, T_MAN};
  shapeundo[1] = {u, T_GIANT};
  shapeundolast = 1;
  aftermath();
  EXPECT_EQ(unit[u].mnr, T_MAN);
}

TEST(BattleAftermath, BloodSlavesGoBackToTheirMaster) {
  sides();
  int32_t master = fieldcom(T_MAN, DEF, 40, 10);
  int32_t gone = fieldcom(T_MAN, DEF, 42, 10);
  com[master].gems[P_BLOOD] = 2;
  int32_t slaves[3];
  for (int32_t k = 0; k < 3; k++) {
    slaves[k] = fieldunit(326, DEF, 30 + k, 12);
    unit[slaves[k]].order = UO_FOLLOW;
    unit[slaves[k]].a1 = k < 2 ? com[master].unr : com[gone].unr;
  }
  setunithp(com[gone].unr, 0);
  aftermath();
  for (int32_t s : slaves) EXPECT_LE(unit[s].hp, 0);
  EXPECT_EQ(com[master].gems[P_BLOOD], 4);
  // A full purse stays full rather than wrapping round.
  sides();
  master = fieldcom(T_MAN, DEF, 40, 10);
  com[master].gems[P_BLOOD] = INT8_MAX;
  int32_t s = fieldunit(326, DEF, 30, 12);
  unit[s].order = UO_FOLLOW;
  unit[s].a1 = com[master].unr;
  aftermath();
  EXPECT_EQ(com[master].gems[P_BLOOD], INT8_MAX);
}

TEST(BattleAftermath, DroppedItemsFindANewBearer) {
  struct {
    const char *why;
    int32_t abortable;
    uint16_t owner;
    bool found;
  } cases[] = {{"his own side's", 0, DEF, true},
               {"anybody's", 0, ITEMFORANY, true},
               {"another kingdom's: lost", 0, ATT, false},
               {"a replay hands out nothing", 1, ITEMFORANY, false}};
  for (auto &c : cases) {
    sides();
    abortable = c.abortable;
    clearmsgs();
    int32_t cm = fieldcom(T_MAN, DEF, 40, 10);
    handitem(984, 8);
    droppeditems[0] = {984, c.owner};
    droppedlast = 0;
    aftermath();
    int32_t has = 0;
    for (int16_t it : com[cm].items) has += it == 984;
    EXPECT_EQ(has, c.found ? 1 : 0) << c.why;
    bool told = false;
    for (int32_t m = 0; m <= highestmsg; m++)
      told |= msg[m].receiver == DEF && strstr(msg[m].text, "has found a magic item, Test Item") != nullptr;
    EXPECT_EQ(told, c.found) << c.why;
    EXPECT_EQ(readlog().find("Lottar ut magiskt foremal, Test Item 984\n") != std::string::npos, !c.abortable)
        << c.why;
  }
  abortable = 0;
}
