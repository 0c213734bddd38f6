// The start of the turn, cheat detection and the statistics text files.
#include <gtest/gtest.h>

#include <string>

#include "foundation/files.h"
#include "foundation/paths.h"
#include "game/files_replay.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_ench.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/reset.h"
#include "game/rules_kingdomvalue.h"
#include "game/settings.h"
#include "gamedata/nations.h"
#include "host/hostinit.h"
#include "host/statfiles.h"
#include "tests/host/hostfixture.h"
#include "tests/support/game/fixturegame.h"

namespace {

// The game lives in globals that outlast a test, so SetUp rebuilds settings, game and messages
// before each one. The helpers count what a kingdom holds, so that a test can compare the holdings
// before and after cheat detection.
class HostInit : public testing::Test {
 protected:
  void SetUp() override {
    hostsetup();
    makefixturegame();
    clearmsgs();
  }
  int32_t gemsheld(int32_t k) {
    int32_t n = 0;
    for (int16_t g : kingdom[k].gems) n += g;
    return n;
  }
  // The rises of A's wealth since its orders were read.
  void rises(int32_t gold, int32_t gems, int32_t items) {
    // setcheatbase records the present wealth, then A's entry is lowered by the wanted rises: with
    // a gold rise of 100 the base lies 100 below the present value. A negative rise puts the base
    // above it, as if wealth had been lost. Call this after the treasury is filled, or the filling
    // itself counts as a rise.
    setcheatbase();
    cheatbase[FIXA] = {kdv(FIXA) - gold, kv(FIXA) - gems, kiv(FIXA) - items};
  }
  // Counts filled slots in the laboratory and on commanders whose unit is alive and owned by k.
  // Empty slots may hold 0 or -1, hence the test for above zero.
  int32_t itemsheld(int32_t k) {
    int32_t n = 0;
    for (int16_t s : kingdom[k].labitems) n += s > 0;
    for (int32_t c = 0; c <= highestcom; c++)
      if (com[c].unr >= 0 && unit[com[c].unr].owner == k && unit[com[c].unr].hp > 0)
        for (int16_t s : com[c].items) n += s > 0;
    return n;
  }
};

TEST_F(HostInit, StartsTheTurn) {
  for (int32_t l : {0, 3, 1504}) {
    land[l].lflags = 0xffff;
    land[l].pillaged = 9;
  }
  kingdom[0].controller = CTRL_NONE;
  kingdom[FIXB].controller = CTRL_ELIMINATED;
  clearenchs();
  ench[0].kind = 19;  // the nexus in the very first slot
  ench[0].elnr = -1;
  ench[0].eowner = FIXC;
  // Slot 0 is then the highest in use, so a search that skips the first slot or stops one short
  // misses the nexus.
  highestench = 0;
  char vcr[4096];
  vcrpath(vcr, sizeof vcr, FIXA, 0);
  spit(vcr, "_vcr_VCR");
  host_init();
  // The three cleared bits make 0x68, so 0xffff must become 0xff97; the other bits have to
  // survive.
  for (int32_t l : {0, 3, 1504}) {
    EXPECT_EQ(land[l].lflags, 0xffff & ~(0x08 | 0x20 | 0x40)) << l;
    EXPECT_EQ(land[l].pillaged, 0);
  }
  EXPECT_EQ(kingdom[0].controller, CTRL_SPECIAL);
  EXPECT_EQ(kingdom[FIXB].controller, CTRL_OUT);
  EXPECT_EQ(nexusowner, FIXC);
  EXPECT_GE(ritualpower, 1);
  EXPECT_FALSE(fileexists(vcr));
  // With no nexus left, the second call must set the owner back to -1 and not keep FIXC from the
  // first.
  clearenchs();
  host_init();
  EXPECT_EQ(nexusowner, -1);
}

// A gem that cannot be taken back costs 25 gold. The first case pays 100 for the gold and 3 * 25
// for the gems, leaving 825 of 1000. The fourth would owe 990 + 75 = 1065 and stops at 0. With 5
// gems of each of 8 kinds, two are taken from 40 and the gold stays whole.
TEST_F(HostInit, UnexplainedWealthIsTakenBack) {
  const int32_t gold = 1000;
  struct {
    const char *what;
    int32_t goldrise, gemrise, gemseach, newgold, gemstaken;
  } cases[] = {
      {"gold and gems from nowhere, no gems to take", 100, 3, 0, gold - 100 - 3 * 25, 0},
      {"gems from nowhere, none to take", 0, 2, 0, gold - 2 * 25, 0},
      {"more gems cost more", 0, 3, 0, gold - 3 * 25, 0},
      {"never below nothing", 990, 3, 0, 0, 0},
      {"gems from nowhere, taken back", 0, 2, 5, gold, 2},
      // The orders lost gold value: that is not wealth to pay back in gold.
      {"gold lost, gems taken back", -300, 2, 5, gold, 2},
  };
  for (auto &c : cases) {
    makefixturegame();
    clearmsgs();
    kingdom[FIXA].gold = gold;
    for (int16_t &g : kingdom[FIXA].gems) g = static_cast<int16_t>(c.gemseach);
    rises(c.goldrise, c.gemrise, 0);
    host_cheatdet();
    EXPECT_EQ(kingdom[FIXA].gold, c.newgold) << c.what;
    EXPECT_EQ(gemsheld(FIXA), 8 * c.gemseach - c.gemstaken) << c.what;
    int32_t told = 0;
    for (int32_t m = 0; m <= highestmsg; m++)
      told += std::string(msg[m].text).find(std::string(nationdata[FIXA].name) +
                                            " had an unexplainable increase of wealth") != std::string::npos;
    EXPECT_EQ(told, 3) << c.what << ": every player in play reads it";
  }
}

// One item goes for each started five: a rise of 5 takes 1, 6 takes 2 and 11 takes 3.
TEST_F(HostInit, ItemsFromNowhereAreTakenInFives) {
  for (auto [rise, taken] : {std::pair{1, 1}, {5, 1}, {6, 2}, {11, 3}}) {
    makefixturegame();
    // Twenty filled slots, more than the largest case takes, so the treasury cannot run out.
    for (int32_t i = 0; i < 20; i++) kingdom[FIXA].labitems[i] = static_cast<int16_t>(10 + i);
    int32_t before = itemsheld(FIXA);
    rises(0, 0, rise);
    host_cheatdet();
    EXPECT_EQ(before - itemsheld(FIXA), taken) << rise;
  }
  // With laboratory slots at -1 and commander slots at 0, nothing is left to take, and the result
  // must be -1.
  for (int16_t &s : kingdom[FIXB].labitems) s = -1;
  for (int32_t c = 0; c <= highestcom; c++)
    if (com[c].unr >= 0 && unit[com[c].unr].owner == FIXB)
      for (int16_t &s : com[c].items) s = 0;
  EXPECT_EQ(takerandomitem(FIXB), -1);
}

TEST_F(HostInit, TheHighestCommanderCanLoseAnItem) {
  const int32_t top = highestcom;
  ASSERT_GE(com[top].unr, 0);
  const int32_t k = unit[com[top].unr].owner;
  ASSERT_GT(unit[com[top].unr].hp, 0);
  // Every other item is removed, so the random choice can only land on the top commander. A search
  // that stops before highestcom finds nothing and returns -1.
  for (int16_t &s : kingdom[k].labitems) s = -1;
  for (int32_t c = 0; c <= highestcom; c++)
    for (int16_t &s : com[c].items) s = 0;
  com[top].items[3] = 12;
  EXPECT_EQ(takerandomitem(k), 12);
  EXPECT_EQ(com[top].items[3], 0);
}

TEST_F(HostInit, NothingIsComparedWithCheatPreventionOff) {
  gameinfo.gflags |= GF_NOCHEATDET;
  kingdom[FIXA].gold = 1000;
  rises(500, 5, 5);
  host_cheatdet();
  EXPECT_EQ(kingdom[FIXA].gold, 1000);
  // -1 means there is no message at all, so nobody was told of the rise either.
  EXPECT_EQ(highestmsg, -1);
}

TEST_F(HostInit, EndStatisticsNameWinnerAndRunnerUp) {
  // In a cleared game nobody has a score, and both winner and runner-up fall to nation 0.
  cleargame(1);
  mkdirs(gamedirof("ended").c_str());
  gameturn = 40;
  writeendstats("ended");
  const std::string none = nationdata[0].name;
  EXPECT_EQ(slurp(gamedirof("ended") + "/endstats.txt"),
            "Result of ended at turn 40\nWinner: " + none + " (prov 0, orv 0, res 0)\nSecond: " + none +
                " (prov 0, orv 0, res 0)\n\n");
  makefixturegame();
  writeendstats("ended");
  std::string text = slurp(gamedirof("ended") + "/endstats.txt");
  EXPECT_NE(text.find("Winner: "), std::string::npos);
  EXPECT_NE(readlog().find(std::string(nationdata[FIXA].name) + " got score "), std::string::npos);
}

TEST_F(HostInit, SuperhostStatistics) {
  // A file kept from an earlier run would add its text to the exact comparisons below.
  remove("superstats.txt");
  superhost = 1;
  gameturn = 5;
  host_addstats("big");
  const std::string c = nationdata[FIXC].name;
  std::string expect = "Participating nations in game 'big'\n" + c + " (ai " + std::to_string(kingdom[FIXC].ailevel) +
                       "  type " + std::to_string(kingdom[FIXC].aitype) + ")\n" +
                       "----------------------------------------\n";
  EXPECT_EQ(slurp("superstats.txt"), expect);
  // Turn 7 must add nothing: the nations are listed on turn 5 and the statistics follow on turn
  // 50.
  gameturn = 7;
  host_addstats("big");
  EXPECT_EQ(slurp("superstats.txt"), expect);
  gameturn = 50;
  host_addstats("big");
  std::string stats = slurp("superstats.txt").substr(expect.size());
  // rfind with position 0 tests only the start of the text. A name shorter than 7 characters is
  // followed by two tabs instead of one, to keep the columns aligned.
  EXPECT_EQ(stats.rfind("Stats turn 50 for game 'big'\n" + c + (c.size() < 7 ? " \t\t" : " \t") + " provinces ", 0), 0u)
      << stats;
  // With superhost off even turn 100 leaves the file at its former length.
  superhost = 0;
  gameturn = 100;
  host_addstats("big");
  EXPECT_EQ(slurp("superstats.txt").size(), expect.size() + stats.size());
}

}  // namespace
