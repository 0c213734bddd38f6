/*
 * Checks what happens around the fighting itself: how aftermath settles the units, enchantments
 * and commanders of a finished battle, how dropitem lists lost items, and how compturn works
 * through a commander's script. The tests begin with sides(), which sets up a fresh battle between
 * two computer players and empties the drop list, then read the results from the global tables.
 */
#include <gtest/gtest.h>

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
#include "game/records_unit.h"
#include "gamedata/items.h"
#include "gamedata/monsters.h"
#include "host/battlesupport.h"
#include "tests/battle/battlefixture.h"
#include "game/squadunits.h"

namespace {

// Each side leads its own team, so the two are not allies. The lists are empty at -1, as their
// last index counts from 0.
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
    // Only the defender's flag is set. The last case shows that it does not bind the attacker, who
    // still retreats.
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
      // A retreating unit keeps the battle's province in its order. It earns 1 experience, against
      // 4 for one that held the field.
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
  // The dead commander may no longer have a unit; slot 0 is read then, as an index of -1 would lie
  // outside the table.
  EXPECT_LE(unit[com[c].unr >= 0 ? com[c].unr : 0].hp, 0);
  EXPECT_EQ(droppedlast, -1);
}

TEST(BattleAftermath, SurvivorsLeaveTheFieldWithExperience) {
  sides();
  // Morale 50 makes the type mindless, and such units gain no experience.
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
  // Slots 0 to 2 are in use. Strength 0 ends an enchantment just as -1 does, so only slot 0 stays
  // and highestench falls from 2 to 0.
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
    // A lambda that captures nothing cannot use a local variable unless it is static.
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
    // At this level the loss does not hang on a draw, so the test needs no seed.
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
  // spellpos is the index of the next entry: -4 at index 0 is used up, and -1 at index 1 is still
  // to come.
  EXPECT_EQ(com[c].spellpos, 1);
  // Fresh action points let the commander act again in the second call, which uses the last entry.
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
    // The slave loses his action points only with a master on his side, so one is placed for that
    // case.
    if (c.master) unit[com[fieldcom(T_MAN, DEF, 42, 10)].unr].ben |= 0x20000000;
    unit[com[s].unr].ben |= c.ben;
    com[s].script[0] = -3;
    compturn(DEF);
    // The script has not moved on, although an enemy stands on the field.
    EXPECT_EQ(com[s].spellpos, 0);
    EXPECT_LE(unit[com[s].unr].ap, c.ap);
  }
  // The call runs in a child process, so its exit does not end the test program.
  EXPECT_EXIT(compturn(200), testing::ExitedWithCode(1), "compturn: bad p");
}
