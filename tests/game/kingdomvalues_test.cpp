// Kingdom queries and the three wealth values the host compares around a
// player's orders, including orders that name things that do not exist.
#include <gtest/gtest.h>
#include <climits>
#include <cstring>
#include "game/landunits.h"
#include "game/msgs.h"
#include "game/records_numbers.h"
#include "game/records_com.h"
#include "game/records_ench.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_merc.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/rules_costs.h"
#include "game/rules_kingdom.h"
#include "game/rules_kingdomvalue.h"
#include "gamedata/forts.h"
#include "gamedata/items.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "gamedata/spells.h"
#include "tests/game/rulesfixture.h"
#include "tests/game/unitfixture.h"

namespace {

// Sets up three kingdoms, two of them a team, and checks queries about their research, gods,
// provinces and bids, then the gem, item and gold values kv, kiv and kdv. Tests write straight
// into the shared game tables, often through letter and order, and compare each value before and
// after one change. Much of the work is on damaged input: negative amounts, numbers past the end
// of a table and orders naming nothing must add nothing, saturate or end the program with a named
// message. State builds up within a test, so later expectations include earlier changes.
enum { T = 6930, T2 = 6931, K = 7, ALLY = 8, OTHER = 9 };
enum { SPELL = 2990, HOLYSPELL = 2991, ITEM = 985, PATHLESS = 986, FORT = 43 };

class Kingdoms : public testing::Test {
 protected:
  void SetUp() override {
    emptygame(12);
    clearresearch();
    gameinfo.researchspeed = 0;
    maketype(T, "Test Soldier", 10);
    maketype(T2, "Test Captain", 10);
    mondata[T].gcost = 20;
    mondata[T2].gcost = 10030;
    for (int32_t k : {K, ALLY, OTHER}) {
      kingdom[k].controller = CTRL_HUMAN;
      kingdom[k].teamleader = (int16_t)k;
      makenation(k, {});
    }
    // Overrides the loop above, where each kingdom leads itself: K and ALLY are now one team and
    // OTHER stays alone.
    kingdom[ALLY].teamleader = K;
    memset(&spelldata[SPELL], 0, sizeof spelldata[SPELL]);
    spelldata[SPELL].path[0] = P_DEATH;
    spelldata[HOLYSPELL] = spelldata[SPELL];
    spelldata[HOLYSPELL].path[0] = 8;
    makeitem(ITEM, {});
    itemdata[ITEM].mainpath = P_FIRE;
    itemdata[ITEM].secondarypath = P_EARTH;
    itemdata[ITEM].constlevel = 2;
    itemdata[ITEM].mainlevel = 1;
    makeitem(PATHLESS, {});
    itemdata[PATHLESS].mainpath = -1;
    itemdata[PATHLESS].secondarypath = 255;
    fortdata[FORT] = {"Test Keep", 1, 10, 10, 50, 200, 3, 0};
  }
  // Fills the first free letter slot in the kingdom's own block, a receiver of -1 marking it free,
  // and returns the slot or -1 when the block is full. The callers ignore the result, so a full
  // block would show up only as a wrong value.
  static int32_t letter(int32_t k, uint8_t gift, int32_t amount) {
    for (int32_t s = 0; s < LETTERSPERKDM; s++) {
      pmessrec &m = pmess[k * LETTERSPERKDM + s];
      if (m.receiver != -1) continue;
      m.receiver = OTHER;
      m.gift = gift;
      m.amount = amount;
      return s;
    }
    return -1;
  }
  // Replaces the commander's whole order, unused arguments becoming 0, so nothing of the previous
  // order leaks into the next case.
  static int32_t order(int32_t c, uint8_t code, int32_t a1, int32_t a2 = 0, int32_t a3 = 0) {
    com[c].host_order = code;
    com[c]._a1 = a1;
    com[c]._a2 = a2;
    com[c]._a3 = a3;
    return c;
  }
};

TEST_F(Kingdoms, ResearchSpent) {
  research[K].level[0] = 2;
  research[K].points[0] = 10;
  EXPECT_EQ(resspent(K), 25 + 50 + 10);
  gameinfo.researchspeed = 1;
  // Only the level costs double, 25 + 50 becoming 50 + 100; the 10 loose points stay as they are.
  EXPECT_EQ(resspent(K), 50 + 100 + 10) << "a slower game prices each level higher";
  research[K].level[7] = 5;  // the eighth school is not researched
  EXPECT_EQ(resspent(K), 160);
  research[K].level[1] = 30;
  gameinfo.researchspeed = 3;
  EXPECT_GT(resspent(K), 0) << "levels past 10 stay within the cost table";
  EXPECT_EXIT(resspent(MAXKINGDOMS), testing::ExitedWithCode(1), "grs: bad p");
}

TEST_F(Kingdoms, OrvaneAGodSpreads) {
  int32_t god = placecom(T2, K, 1);
  kingdom[K].god = (int16_t)god;
  com[god].orvanestr = 2;
  // Odd provinces go to K and even ones to ALLY, five temples each.
  for (int32_t p = 1; p <= 10; p++) {
    land[p].temple = 1;
    land[p].fortowner = p % 2 ? K : ALLY;
  }
  land[11].temple = 1;
  land[11].fortowner = OTHER;
  EXPECT_EQ(gds(K), 10 / (5 * 2) + 2) << "ten temples of a team of two";
  EXPECT_EQ(gds(ALLY), 3) << "the team leader's god";
  kingdom[ALLY].controller = CTRL_NONE;
  // Without ALLY the team is one kingdom with five temples, so the temple share is still 1 and the
  // sum 3.
  EXPECT_EQ(gds(K), 5 / 5 + 2);
  kingdom[K].god = -1;
  // With no god the result is a flat 5, not the temple share alone.
  EXPECT_EQ(gds(K), 5);
  kingdom[OTHER].teamleader = -1;
  EXPECT_EQ(gds(OTHER), 5);
  EXPECT_EQ(gds(4), 0);
  kingdom[K].god = MAXCOMS;
  EXPECT_EXIT(gds(K), testing::ExitedWithCode(1), "gds2");
  EXPECT_EXIT(gds(MAXKINGDOMS), testing::ExitedWithCode(1), "gds1");
}

TEST_F(Kingdoms, UnitsProvincesAndThrones) {
  int32_t a = placeunit(T, K, 1), b = placeunit(T, K, 2), dead = placeunit(T, K, 1), away = placeunit(T, K, -1);
  unit[a].ben = 0x1 | (0x4ull << 32);
  unit[b].ben = 0x3 | (0x4ull << 32);
  setunithp(dead, 0);
  unit[dead].ben = 0x80;
  unit[away].ben = 0x100;
  // The bits of the living units on the map are joined: 0x1 and 0x3 give 0x3. The dead unit's 0x80
  // and the off-map unit's 0x100 must not appear.
  EXPECT_EQ(getkinben(K), 0x3 | (0x4ull << 32));
  // A unit counts only if both the low and the high mask match, which is why 0x8 in the high half
  // finds none.
  EXPECT_EQ(getkinben2(K, 0x1, 0x4), 2);
  EXPECT_EQ(getkinben2(K, 0x2, 0x4), 1);
  EXPECT_EQ(getkinben2(K, 0x1, 0x8), 0);

  addench(5, -1, K);
  ench[highestench].caster = a;
  addench(6, 3, K);
  ench[highestench].caster = a;
  addench(0, -1, K);  // a free slot
  ench[highestench].caster = a;
  EXPECT_EQ(nbrench(a), 1);

  for (int32_t p : {1, 2, 3}) land[p].fortowner = K;
  land[1].lflags = 3 | LF_BATTLE;
  land[4].lflags = 2;
  EXPECT_EQ(nbrlandsof(K), 3);
  // The low bits of lflags add up as levels, not as provinces: 3 from province 1 with the battle
  // flag masked out. Asked for -1, province 4 adds its 2 although no one holds a fort there.
  EXPECT_EQ(nbrthrones(K), 3);
  EXPECT_EQ(nbrthrones(-1), 5);
  land[1].orvowner = K;
  land[1].orvane = 2;
  land[5].orvowner = ALLY;
  land[5].orvane = 1;
  EXPECT_EQ(orvanesum(K), 12) << "only the team leader's own orvane";
  EXPECT_EQ(orvanesum(ALLY), 12);
}

TEST_F(Kingdoms, NationsOfAnEra) {
  int32_t end = 0;
  while (nationdata[end].state != NS_END) end++;
  // The rows are written over the end marker and a new marker follows them, so the table needs
  // room for six.
  ASSERT_LT(end + 5, NATIONROWS);
  const char *names[] = {"Testland", "Testland", "Otherland", "Freed", "Testland"};
  int16_t states[] = {0, 0, 0, NS_FREE, NS_FREE};
  for (int32_t i = 0; i < 5; i++) {
    nationdata[end + i] = {};
    strcpy(nationdata[end + i].name, names[i]);
    nationdata[end + i].state = states[i];
    nationdata[end + i].era = 7;
  }
  nationdata[end + 5].state = NS_END;
  EXPECT_EQ(countnations(7), 2) << "a later row of the same name replaces the first; free rows count never";
  mapallowedflag = 1;
  mapallowed[end + 2] = 1;
  EXPECT_EQ(countnations(7), 1);
  mapallowedflag = 0;
  // The nation table is global, so the rows are emptied and the old end marker put back for later
  // tests.
  for (int32_t i = 0; i < 5; i++) nationdata[end + i] = {};
  nationdata[end].state = NS_END;
}

TEST_F(Kingdoms, MercenaryBids) {
  kingdom[K].mercbid[0] = 100;
  kingdom[K].mercland[0] = 3;
  kingdom[K].mercbid[1] = 40000;  // reads as negative: no bid
  kingdom[K].mercland[1] = 3;
  kingdom[K].mercbid[2] = 50;
  kingdom[K].mercland[2] = 4;
  EXPECT_EQ(recmercs(K, 3), 1);
  // A province of -1 takes bids for every province, so the bid in 4 joins the one in 3.
  EXPECT_EQ(recmercs(K, -1), 2);
  EXPECT_EQ(recmercs(K, 5), 0);
  EXPECT_EXIT(recmercs(-1, 3), testing::ExitedWithCode(1), "recmercs: bad p");
}

TEST_F(Kingdoms, GemValue) {
  kingdom[K].gems[P_FIRE] = 3;
  kingdom[K].gems[P_AIR] = -2;
  letter(K, (uint8_t)(GIFT_GEMS + (int32_t)P_WATER), 4);
  letter(K, GIFT_SLAVES, 1);
  int32_t c = placecom(T2, K, 1);
  com[c].gems[P_EARTH] = 1;
  com[c].gems[P_ASTRAL] = -5;
  // Nine gems at 10 each: 3 fire in the treasury, 4 water and 1 slave in letters, 1 earth on the
  // commander. The negative air and astral stocks count as none instead of lowering the sum.
  EXPECT_EQ(kv(K), 10 * (3 + 4 + 1 + 1));
  // The column gems is what the order itself holds on top of the 9. Order 11 adds both its
  // amounts, 5 + 2, while 71 with the same first amount holds only 5.
  struct row {
    uint8_t code;
    int32_t a1, a2, a3;
    int32_t gems;
  } rows[] = {
      {9, SPELL, 7, 0, 7},    {60, SPELL, -3, 0, 0}, {11, ITEM, 5, 2, 7}, {71, ITEM, 5, 0, 5},
      {5, P_ASTRAL, 0, 0, 50}, {70, 6, 0, 0, 6},     {18, 0, 0, 0, 0},
      {11, ITEM, -40, 2, 2},  // a negative gem argument hides no gems
  };
  for (const row &r : rows) {
    order(c, r.code, r.a1, r.a2, r.a3);
    EXPECT_EQ(kv(K), 10 * (9 + r.gems)) << "order " << (int)r.code;
  }
  com[c].paths[P_ASTRAL] = 3;
  order(c, 5, P_ASTRAL);
  // Three levels in astral raise what order 5 holds from 50 to 60.
  EXPECT_EQ(kv(K), 10 * (9 + 60));
  int32_t dead = placecom(T2, K, 1);
  setunithp(com[dead].unr, 0);
  com[dead].gems[P_FIRE] = 9;
  EXPECT_EQ(kv(K), 10 * (9 + 60)) << "a dead commander's purse is gone";
  letter(K, (uint8_t)(GIFT_GEMS + (int32_t)P_FIRE), -3);
  EXPECT_EQ(kv(K), INT32_MAX) << "a letter's amount is a count: a negative one is a huge gift";
}

TEST_F(Kingdoms, OrdersNamingNothingHoldNoGems) {
  int32_t c = placecom(T2, K, 1);
  kingdom[K].gems[P_FIRE] = 2;
  // Each row breaks the spell, item or path an order refers to, so only the 2 gems in the
  // treasury, worth 20, may remain.
  struct row {
    uint8_t code;
    int32_t a1, a2, a3;
  } rows[] = {
      {9, MAXSPELLS, 5, 0},     {9, -1, 5, 0},    {60, 0, 5, 0},       {9, HOLYSPELL, 5, 0},
      {11, MAXITEMS, 5, 5},     {11, -7, 5, 5},   {71, PATHLESS, 5, 5}, {5, 9, 0, 0},
      {5, -3, 0, 0},            {5, INT32_MIN, 0, 0}, {70, -5, 0, 0},
  };
  for (const row &r : rows) {
    order(c, r.code, r.a1, r.a2, r.a3);
    EXPECT_EQ(kv(K), 20) << "order " << (int)r.code << " argument " << r.a1;
  }
  // Clears the last order so that only the letters are under test.
  order(c, 0, 0);
  letter(K, 25, 100);  // no such gift
  letter(K, GIFT_ITEM, 3);
  EXPECT_EQ(kv(K), 20);
  order(c, 9, SPELL, INT32_MAX);
  EXPECT_EQ(kv(K), INT32_MAX) << "a huge amount saturates instead of wrapping";
  EXPECT_EQ(kv(-1), 0);
  EXPECT_EQ(kv(MAXKINGDOMS), 0);
}

TEST_F(Kingdoms, ItemAndMagicValue) {
  kingdom[K].labitems[0] = ITEM;
  kingdom[K].labitems[1] = -1;
  kingdom[K].labitems[2] = MAXITEMS + 5;  // damaged: counts nothing
  letter(K, GIFT_ITEM, ITEM);
  letter(K, GIFT_ITEM, -4);
  // ITEM is worth 5, counted once in the laboratory and once in the letter.
  EXPECT_EQ(kiv(K), 2 * (2 + 3));
  // Takes commander number 0, so that K's commander gets number 1; the weights expected below
  // belong to that number.
  placecom(T2, OTHER, 1);
  int32_t c = placecom(T2, K, 1);
  ASSERT_EQ(c, 1);
  com[c].items[3] = ITEM;
  com[c].paths[P_FIRE] = 2;
  com[c].paths[8] = 1;
  // Commander 1 weighs fire 2 a level and holy 2 a level.
  EXPECT_EQ(kiv(K), 3 * 5 + 2 * 2 + 2 * 1);
  EXPECT_EXIT(kiv(-1), testing::ExitedWithCode(1), "kiv: bad p");
}

TEST_F(Kingdoms, GoldValue) {
  kingdom[K].gold = 100;
  kingdom[K].mercbid[0] = 30;
  kingdom[K].mercbid[4] = 20;
  kingdom[K].mercbid[2] = 40000;  // no bid
  kingdom[K].mercbid[3] = 70;     // on a free slot: never paid
  merc[0].leader = merc[2].leader = merc[4].leader = 0;
  merc[3].leader = -1;
  land[2].owner = K;
  land[2].defence = 3;
  land[3].fortowner = K;
  land[3].uqlen = 3;
  land[3].uqueue[0] = land[3].uqueue[1] = land[3].uqueue[2] = T;
  land[3].upaid = 2;  // the third is paid for after upkeep
  land[3].cqlen = 1;
  land[3].cqueue[0] = T2;
  land[3].cpaid = 1;
  letter(K, GIFT_GOLD, 25);
  // Gold 100, bids 30 + 20, defence 3 worth 1 + 2 + 3 = 6, two paid soldiers at 20, one paid
  // captain and 25 in a letter.
  int32_t base = 100 + 50 + 6 + 2 * 20 + getgcost(T2, 1) + 25;
  EXPECT_EQ(kdv(K), base);
  EXPECT_EQ(paidbid(K, 0), 30);
  EXPECT_EQ(paidbid(K, 2), 0);
  EXPECT_EQ(paidbid(K, 3), 0);
  int32_t c = placecom(T2, K, 3);
  order(c, 18, 0);
  EXPECT_EQ(kdv(K), base + 500);
  // Effects 134 and 133 set the prices of orders 18 and 19 for this nation, 300 replacing the 500
  // seen above.
  makenation(K, {{134, 300}, {133, 250}});
  EXPECT_EQ(kdv(K), base + 300);
  order(c, 19, 0);
  EXPECT_EQ(kdv(K), base + 250);
  // Order 20 is valued by the fort under construction, here 200 from FORT's row.
  order(c, 20, 0);
  land[3].fortinconstr = FORT;
  EXPECT_EQ(kdv(K), base + 200);
  land[3].constrturns = 1;
  EXPECT_EQ(kdv(K), base) << "paid when the building began";
  kingdom[K].gold = -50;
  // A negative treasury counts as empty, so only the 100 gold drops out of base.
  EXPECT_EQ(kdv(K), base - 100);
  land[3].constrturns = 0;
  land[3].fortinconstr = 0;
  // Order 20 is still in place with no building turns left, so a valid fort number would add its
  // price here.
  for (int32_t bad : {0, -3, static_cast<int32_t>(FORTROWS), 127}) {
    land[3].fortinconstr = static_cast<int8_t>(bad);
    EXPECT_EQ(kdv(K), base - 100) << "fort " << bad << " the table has not is worth nothing";
  }
  land[3].fortinconstr = 0;
  order(c, 0, 0);
  int32_t before = kdv(K);
  // Entry 1 is one of the two paid soldiers, so spoiling it must lower the value by exactly its
  // price.
  int32_t dropped = getgcost(land[3].uqueue[1], 0);
  land[3].uqueue[1] = MAXMNR + 1;
  EXPECT_EQ(kdv(K), before - dropped) << "an entry of no monster type counts nothing";
  land[3].uqueue[1] = -5;
  EXPECT_EQ(kdv(K), before - dropped);
}

}  // namespace
