// Army creation helpers: leaders with troops, more squads, bodyguards,
// items and gems; the province-wide kill and the reach test.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/armies.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/unithooks.h"
#include "gamedata/items.h"
#include "gamedata/monsters.h"
#include "tests/game/rulesfixture.h"
#include "tests/game/unitfixture.h"
#include "game/squadunits.h"

namespace {

// Exercises the army creation helpers on made-up unit types and items, with hooks that record
// gifts in place of the real item code. The helpers share the record lastgang: popgang stores the
// commander, squad, owner and province there, and addsquad, addbodyguards, addunits, additem,
// setcomorders and boostcom act on that commander, so a test calls popgang first. Results are read
// straight from the unit, com and land tables. The last tests cover killand, the reach test and
// the independents' templates, which take their province or kind as arguments.
enum { LEADER = 6901, TROOP = 6902, GUARD = 6903, MAD = 6904, UNDYING = 6905 };
enum { OWNER = 7, HERE = 3 };
enum { ITEM0 = 1, ITEM1 = 2, ITEM2 = 3, ITEMEND = 4 };

// One recorded gift. A mode of -1 means it came through the two-argument hook, so a test can tell
// which hook was called.
struct given {
  int32_t cnr, item, mode;
};
// Filled by both hooks in call order. It outlives a test, so SetUp clears it.
std::vector<given> gifts;

int32_t takeitem(int32_t cnr, int32_t item) {
  gifts.push_back({cnr, item, -1});
  return 0;
}
int32_t takeitemf(int32_t cnr, int32_t item, int32_t mode) {
  gifts.push_back({cnr, item, mode});
  return 0;
}

class Armies : public testing::Test {
 protected:
  // Tables are emptied first, then types and items are made, then the shared records and hooks are
  // reset. The fixed seed at the end makes each run draw the same numbers.
  void SetUp() override {
    emptygame(8);
    maketype(LEADER, "Test Captain", 12);
    maketype(TROOP, "Test Spearman", 10);
    maketype(GUARD, "Test Guard", 10);
    maketype(MAD, "Test Berserker", 10);
    addtypefx(MAD, 190, 2);
    maketype(UNDYING, "Test Lich", 10);
    mondata[UNDYING].flags = MF_IMMORTAL;
    spellab[0].mnr = -1;
    for (int32_t r : {ITEM0, ITEM1, ITEM2}) {
      makeitem(r, {});
      // The three items get levels 0, 1 and 2, so a gift's level tells which of them it was.
      itemdata[r].constlevel = (int8_t)(r - ITEM0);
    }
    // The end mark stands right behind the last test item and closes the list there.
    itemdata[ITEMEND].constlevel = CL_END;
    // A commander of -1 means none was made yet. Without this reset a helper could act on a
    // commander left by the test before.
    lastgang = {-1, -1, -1, -1, 0};
    army_hooks = {};
    unit_hooks.getitem = takeitem;
    gifts.clear();
    seedrandom(4242);
  }
  // The hooks are global, so they are taken out again before another suite runs.
  void TearDown() override { unit_hooks = {}; }
  // Counts the living members of a squad by scanning the unit table. A squad number of -1 counts
  // the living units that are in no squad, leaders included.
  static int32_t count(int32_t snr) {
    int32_t n = 0;
    for (int32_t u = 0; u <= highestunit; u++)
      if (unit[u].hp > 0 && unit[u].snr == snr) n++;
    return n;
  }
};

TEST_F(Armies, LeaderWithTroopsInHisFirstSquad) {
  int32_t c = popgang(TROOP, LEADER, 5, OWNER, HERE);
  ASSERT_GE(c, 0);
  int32_t s = com[c].snr[0];
  // A squad number is the owner times 5000 plus an index, so nation 7 holds 35000 to 39999 and the
  // division gives back 7.
  EXPECT_EQ(s / 5000, OWNER);
  EXPECT_EQ(count(s), 5);
  for (int32_t u = 0; u <= highestunit; u++) {
    if (unit[u].hp <= 0) continue;
    EXPECT_EQ(unit[u].lnr, HERE);
    EXPECT_EQ(unit[u].owner, OWNER);
  }
  EXPECT_EQ(unit[com[c].unr].snr, -1) << "the leader is not in his squad";
  EXPECT_EQ(lastgang.commander, c);
  EXPECT_EQ(lastgang.squad, s);
  EXPECT_EQ(lastgang.owner, OWNER);
  EXPECT_EQ(lastgang.province, HERE);
  EXPECT_EQ(lastgang.squadsadded, 1);
  EXPECT_EQ(com[c].cord, 0);
}

TEST_F(Armies, TroopsWithoutLeader) {
  int32_t c = popgang(TROOP, LEADER, 0, OWNER, HERE);
  EXPECT_EQ(lastgang.squadsadded, 0);
  EXPECT_EQ(com[c].snr[0], -1);
  // A leader type of -1 makes troops only. The answer is then -1, yet lastgang still takes the new
  // province and a squad of -1.
  EXPECT_EQ(popgang(TROOP, -1, 4, OWNER, 5), -1);
  EXPECT_EQ(count(-1), 5) << "four troops and the first leader, all without squad";
  EXPECT_EQ(lastgang.commander, c) << "the last commander made stays remembered";
  EXPECT_EQ(lastgang.province, 5);
  EXPECT_EQ(lastgang.squad, -1);
}

TEST_F(Armies, NoFreeSquadMakesTheLeaderAlone) {
  // One unit in each of the nation's 5000 squad numbers leaves none free. They stand in province
  // 1, away from the gang's province.
  for (int32_t k = 0; k < 5000; k++) setunitsnr(placeunit(TROOP, OWNER, 1), OWNER * 5000 + k);
  int32_t before = highestunit;
  int32_t c = popgang(TROOP, LEADER, 5, OWNER, HERE);
  ASSERT_GE(c, 0);
  EXPECT_EQ(highestunit, before + 1) << "only the leader";
  EXPECT_EQ(com[c].snr[0], -1);
  EXPECT_EQ(lastgang.squadsadded, 0);
  EXPECT_NE(readlog().find("out of squads"), std::string::npos);
}

TEST_F(Armies, FifthSquadSlotIsNeverFilled) {
  int32_t c = popgang(TROOP, LEADER, 2, OWNER, HERE);
  // The loop variable is both the slot expected and the squad size, so a squad in the wrong slot
  // also shows a wrong count. Slot 0 already holds the two troopers.
  for (int32_t i = 1; i <= 3; i++) {
    // A leftover state is planted here to prove that addsquad clears the slot it fills.
    com[c].sqstate[i] = 9;
    int32_t s = addsquad(GUARD, i);
    EXPECT_EQ(com[c].snr[i], s);
    EXPECT_EQ(count(s), i);
    EXPECT_EQ(com[c].sqstate[i], 0);
  }
  EXPECT_EQ(lastgang.squadsadded, 4);
  int32_t units = highestunit;
  // Four squads are in place, so the call finds no usable slot. A valid squad number in the answer
  // is therefore no proof that units were made; the unit table must be checked.
  int32_t s = addsquad(GUARD, 6);
  EXPECT_EQ(s / 5000, OWNER) << "a free number is still answered";
  EXPECT_EQ(highestunit, units) << "but nothing is made";
  EXPECT_EQ(com[c].snr[4], -1);
  uint8_t order = com[c].sord[3];
  addbodyguards(GUARD, 3);
  EXPECT_EQ(highestunit, units);
  EXPECT_EQ(com[c].sord[3], order) << "a troop squad does not turn into bodyguards";
}

// With no remembered commander, the helpers called here do nothing. Both highest counters stay at
// -1, the value of an empty table.
TEST_F(Armies, SquadsAndUnitsNeedALastCommander) {
  EXPECT_EQ(addsquad(GUARD, 3), -1);
  EXPECT_EQ(addbodyguards(GUARD, 3), -1);
  EXPECT_EQ(additem("Test Item 1", 100), 0);
  setcomorders(1, 2);
  boostcom(3);
  EXPECT_EQ(highestunit, -1);
  EXPECT_EQ(highestcom, -1);
}

TEST_F(Armies, BodyguardsGuardTheCommander) {
  int32_t c = popgang(TROOP, LEADER, 0, OWNER, HERE);
  EXPECT_EQ(addbodyguards(GUARD, 0), -1);
  // The leader's own unit is still the last in the table, so a size of 0 made no guard.
  EXPECT_EQ(highestunit, com[c].unr) << "nothing made";
  int32_t s = addbodyguards(GUARD, 3);
  EXPECT_EQ(com[c].snr[0], s);
  EXPECT_EQ(count(s), 3);
  EXPECT_EQ(com[c].sord[0], 4);
}

TEST_F(Armies, MoreUnitsJoinTheFirstSquad) {
  int32_t c = popgang(TROOP, LEADER, 2, OWNER, HERE);
  addsquad(GUARD, 1);
  // The new units go to slot 0 and not to the squad added last: 2 troopers and 3 guards make 5,
  // while the second squad keeps its single guard.
  EXPECT_EQ(addunits(GUARD, 3), com[c].snr[0]);
  EXPECT_EQ(count(com[c].snr[0]), 5);
  int32_t units = highestunit;
  addunits(GUARD, 0);
  EXPECT_EQ(highestunit, units);
}

TEST_F(Armies, DefaultBattleOrders) {
  struct row {
    const char *what;
    int32_t type, owner, attr360, attack;
  } rows[] = {
      {"plain leader", LEADER, OWNER, 0, 0},
      {"berserker", MAD, OWNER, 0, 1},
      {"immortal", UNDYING, OWNER, 0, 1},
      {"independent with the attack mark", LEADER, 0, 1, 1},
      {"a nation's leader with the mark", LEADER, OWNER, 1, 0},
  };
  for (const row &r : rows) {
    // The mark is written anew for each row, so a row without it does not inherit it from the row
    // before. It turns the order to attack only when the owner is 0.
    mondata[LEADER].fxid[0] = r.attr360 ? 360 : 0;
    mondata[LEADER].fxval[0] = 1;
    int32_t c = popgang(TROOP, r.type, 1, r.owner, HERE);
    EXPECT_EQ(com[c].cord, r.attack) << r.what;
    EXPECT_EQ(com[c].ctarg, 0) << r.what;
  }
  // Acts on the leader of the last row, since popgang remembered him last.
  setcomorders(5, 6);
  EXPECT_EQ(com[lastgang.commander].cord, 5);
  EXPECT_EQ(com[lastgang.commander].ctarg, 6);
}

TEST_F(Armies, TemporaryBands) {
  int32_t c = poptempgang(TROOP, LEADER, 3, 2, HERE, 40, 12);
  ASSERT_GE(c, 0);
  int32_t s = com[c].snr[0];
  for (int32_t u = 0; u <= highestunit; u++) {
    EXPECT_EQ(unit[u].tmp, 1);
    // The first number, 40, is the leader's experience and the second, 12, that of the troops in
    // his squad.
    EXPECT_EQ(unit[u].xp, unit[u].snr == s ? 12 : 40);
  }
  EXPECT_EQ(lastgang.squadsadded, 1);
  int32_t d = poptempgang2(TROOP, LEADER, 2, 2, HERE);
  EXPECT_EQ(unit[com[d].unr].tmp, 1);
  EXPECT_EQ(unit[com[d].unr].xp, 0) << "left as made";
  EXPECT_EQ(unit[com[d].unr].lnr, HERE);
}

TEST_F(Armies, LoneIndependents) {
  int32_t c = popcom(LEADER, 5);
  EXPECT_EQ(unit[com[c].unr].owner, 0);
  EXPECT_EQ(unit[com[c].unr].lnr, 5);
  EXPECT_EQ(com[c].snr[0], -1);
  // The exit check runs the call in a child process, so the fatal error ends that process and not
  // the test run.
  EXPECT_EXIT(popcom(LEADER, 0), testing::ExitedWithCode(1), "popcom: bad lnr");
  EXPECT_EXIT(popcom(LEADER, 1505), testing::ExitedWithCode(1), "popcom: bad lnr");
}

TEST_F(Armies, ItemsByName) {
  int32_t c = popgang(TROOP, LEADER, 0, OWNER, HERE);
  // Empties the log, because the next check compares the whole of it with nothing.
  dbgreset();
  EXPECT_EQ(additem("No Such Thing", 0), 0);
  EXPECT_EQ(readlog(), "") << "a failed chance looks nothing up";
  EXPECT_EQ(additem("No Such Thing", 100), 0);
  EXPECT_NE(readlog().find("*** Warning: additem, No item called No Such Thing\n"), std::string::npos);
  gifts.clear();
  // The name matches regardless of case.
  EXPECT_EQ(additem("test item 2", 100), ITEM1);
  ASSERT_EQ(gifts.size(), 1u);
  EXPECT_EQ(gifts[0].cnr, c);
  EXPECT_EQ(gifts[0].item, ITEM1);
  // Once this hook is set it is used instead of the plain one: the list grows by one entry only,
  // and that entry carries a mode other than -1.
  army_hooks.getitemf = takeitemf;
  EXPECT_EQ(additem("Test Item 3", 100), ITEM2);
  ASSERT_EQ(gifts.size(), 2u);
  EXPECT_EQ(gifts[1].mode, 0) << "given with replacement, the old item lost";
}

TEST_F(Armies, BoostGivesGemsByPathInDrawOrder) {
  int32_t c = popgang(TROOP, LEADER, 0, OWNER, HERE);
  com[c].paths[0] = 2;  // fire
  com[c].paths[7] = 1;  // blood
  com[c].gems[0] = 1;
  seedrandom(77);
  boostcom(2);
  // The same seed is set again to replay the draws of boostcom. The order of the three rolls below
  // must match its own: fire, blood, then the extra slaves.
  seedrandom(77);
  int32_t fire = ndrn(6, 2), blood = ndrn(6, 1), slaves = drn(6) - 1;
  EXPECT_EQ(com[c].gems[0], 1 + fire);
  EXPECT_EQ(com[c].gems[7], blood + slaves);
  for (int32_t p = 1; p < 7; p++) EXPECT_EQ(com[c].gems[p], 0) << p;
  EXPECT_EQ(com[c].gems[8], 0) << "no holy gems";

  com[c].paths[0] = 40;
  // From 120 there is room for 7 more, far less than 40 levels of fire bring, so the count has to
  // stop at 127.
  com[c].gems[0] = 120;
  boostcom(3);
  EXPECT_EQ(com[c].gems[0], 127) << "the purse is full, it does not wrap";
}

TEST_F(Armies, WeakBoostsGiveOnlyTheFirstTwoItemRolls) {
  popgang(TROOP, LEADER, 0, OWNER, HERE);
  int32_t most = 0, levels[3] = {0, 0, 0};
  for (int32_t i = 0; i < 400; i++) {
    // Cleared in each round, so the size is that of a single boost and the maximum below is the
    // most one call gave.
    gifts.clear();
    boostcom(1);
    most = std::max<int32_t>(most, (int32_t)gifts.size());
    for (const given &g : gifts) levels[itemdata[g.item].constlevel]++;
  }
  EXPECT_LE(most, 2);
  EXPECT_GT(levels[0], 0);
  EXPECT_GT(levels[1], 0);
  EXPECT_EQ(levels[2], 0);
  // The list still holds the last weak round, but none of those gifts was of level 2, so one found
  // afterwards comes from power 3.
  for (int32_t i = 0; i < 400; i++) boostcom(3);
  int32_t strong2 = 0;
  for (const given &g : gifts) strong2 += itemdata[g.item].constlevel == 2;
  EXPECT_GT(strong2, 0) << "power 3 reaches the last roll";
  gifts.clear();
  boostcom(0);
  EXPECT_TRUE(gifts.empty());
}

TEST_F(Armies, KillingAProvince) {
  int32_t a = placeunit(TROOP, OWNER, HERE), b = placeunit(TROOP, OWNER, 4), d = placeunit(TROOP, OWNER, 0);
  showbattle = 1;
  land[HERE].fort = 3;
  // Only the unit in the named province dies. The one in province 0 is spared too, so province 0
  // is not a wildcard.
  killand(HERE);
  EXPECT_LE(unit[a].hp, 0);
  EXPECT_GT(unit[b].hp, 0);
  EXPECT_GT(unit[d].hp, 0);
  EXPECT_EQ(land[HERE].fort, 3) << "only the scratch province is reset";
  EXPECT_EQ(showbattle, 1);
  killand(-1);
  EXPECT_GT(unit[b].hp, 0);

  // Every field is set to something other than its reset value, so each check below can fail. The
  // owner resets to -1, since 0 is itself an owner.
  land[0].fort = 4;
  land[0].defence = 20;
  land[0].defence2 = 20;
  land[0].orvane = 3;
  land[0].orvowner = 8;
  land[0].scales[2] = 2;
  setterrain(0, TER_FOREST);
  killand(0);
  EXPECT_LE(unit[d].hp, 0);
  killand(0);  // nobody there any more: still reset
  EXPECT_EQ(land[0].fort, 0);
  EXPECT_EQ(land[0].defence, 0);
  EXPECT_EQ(land[0].defence2, 0);
  EXPECT_EQ(land[0].orvane, 0);
  EXPECT_EQ(land[0].orvowner, -1);
  EXPECT_EQ(land[0].scales[2], 0);
  EXPECT_EQ(landgeo[0].terrain, 0u);
}

TEST_F(Armies, ReachTowardsAPlayingNation) {
  // 1 - 2 - 3(sea) - 4(nation 7);  1 - 5 - 6 - 7 - 8(nation 6)
  link(1, 2);
  link(2, 3);
  link(3, 4);
  link(1, 5);
  link(5, 6);
  link(6, 7);
  link(7, 8);
  setterrain(3, TER_SEA);
  land[4].owner = 7;
  land[8].owner = 6;
  EXPECT_EQ(landreach(4, 0, 0, 1), 1) << "owned by a nation itself";
  // The way 1, 2, 3, 4 takes three steps and crosses the sea at 3, which mode 2 allows. With two
  // steps it ends one province short.
  EXPECT_EQ(landreach(1, 3, 2, 1), 1) << "over sea and land";
  EXPECT_EQ(landreach(1, 2, 2, 1), 0);
  EXPECT_EQ(landreach(1, 3, 0, 1), 0) << "the sea blocks a land walk";
  // Mode 0 must go round by 5, 6 and 7, so nation 6 in province 8 is reached on the fourth step.
  EXPECT_EQ(landreach(1, 4, 0, 1), 1);
  EXPECT_EQ(landreach(3, 5, 0, 1), 0) << "a sea start for a land walk";
  // Owners 4 and 0 replace the two nations, so even nine steps over land and sea find nobody who
  // counts.
  land[4].owner = 4;
  land[8].owner = 0;
  EXPECT_EQ(landreach(1, 9, 2, 1), 0) << "special sides and independents do not count";
  EXPECT_EQ(landreach(0, 9, 2, 1), 0);
}

TEST_F(Armies, NoIndependentsTemplates) {
  // Each kind is tried with low, middle and high rolls; -1 means that no template was picked.
  for (int32_t kind = 0; kind < 4; kind++)
    for (int32_t roll : {0, 1, 50, 99}) EXPECT_EQ(pickindtemplate(roll, kind), -1);
}

}  // namespace
