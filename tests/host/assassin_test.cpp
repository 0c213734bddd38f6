// Agents on the shipped test game: which orders act where, what stays of
// the order afterwards, and whom seducers and corruptors can take over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/random.h"
#include "game/armies.h"
#include "game/landunits.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/unitfx.h"
#include "gamedata/monsters.h"
#include "host/phases.h"
#include "host/provbattle.h"
#include "tests/host/hostfixture.h"
#include "tests/support/game/testgames.h"

namespace {

uint32_t assassinclock() { return 626262; }

constexpr int32_t ASFIELD = 9;   // C's province for the agents' work
constexpr int32_t ASHAVEN = 8;   // A's neighbour of it

// The message to the receiver holding the text, -1 none.
int32_t asmsg(int32_t k, const char *text) {
  for (int32_t m = 0; m <= highestmsg; m++)
    if (msg[m].kind != MSG_FREE && msg[m].receiver == k && strstr(msg[m].text, text)) return m;
  return -1;
}

class AssassinTest : public testing::Test {
 protected:
  void SetUp() override {
    hostsetup();
    randomclock = assassinclock;
    keep.assign(mondata, mondata + MONROWS);
  }
  void TearDown() override {
    randomclock = saved;
    std::copy(keep.begin(), keep.end(), mondata);
  }
  void fresh() {
    ASSERT_TRUE(maketestgame("economy"));
    std::copy(keep.begin(), keep.end(), mondata);
    beginhostbattles();
    clearallmsgs();
    land[ASFIELD].owner = land[ASFIELD].fortowner = FIXC;
    land[ASHAVEN].owner = land[ASHAVEN].fortowner = FIXA;
    seedrandom(91);
  }
  // A's agent with the order and one ability, alone in the province.
  int32_t agent(int32_t order, int32_t fx, int32_t value, int32_t lnr = ASFIELD) {
    const int32_t k = popgang(unit[2].mnr, unit[1].mnr, 0, FIXA, lnr);
    if (fx > 0) addunitfx(com[k].unr, fx, value, 0);
    com[k].host_order = static_cast<uint8_t>(order);
    com[k]._a1 = 3;
    return k;
  }
  // C's commander with two troops, of a type of its own that the test may change.
  int32_t victim(int32_t lnr = ASFIELD) {
    const int32_t k = popgang(unit[17].mnr, unit[21].mnr, 2, FIXC, lnr);
    return k;
  }
  std::vector<monrow> keep;
  uint32_t (*saved)() = randomclock;
};

// Where an agent acts, and what is left of his order: an allied province
// and a dead agent leave it alone, a missing ability clears it, unrest and a
// capital's infiltration go on next month, an attempt ends in hiding.
TEST_F(AssassinTest, OrdersActWhereTheyMayAndLeaveTheAgentHidden) {
  struct {
    const char *what;
    int32_t order, fx, lnr;
    bool withvictim, deadagent;
    int32_t wantorder, wanta1;
    const char *toa, *toc;  // texts of the messages to A and to C, null none
  } cases[] = {
      {"allied province", 48, 213, FIXCAPB, true, false, 48, 3, nullptr, nullptr},
      {"dead agent", 48, 213, ASFIELD, true, true, 48, 3, nullptr, nullptr},
      {"lure without the song", 61, 0, ASFIELD, true, false, 0, 0, nullptr, nullptr},
      {"spy without the ability", 34, 0, ASFIELD, true, false, 0, 0, nullptr, nullptr},
      {"uprising", 34, 214, ASFIELD, false, false, 34, 3, nullptr, "The unrest in"},
      {"infiltrating a plain province", 67, 0, ASFIELD, false, false, 0, 0, "Infiltration in this province is pointless.",
       nullptr},
      {"infiltrating C's capital", 67, 0, FIXCAPC, false, false, 67, 3, "The infiltration of", nullptr},
      {"assassin without a victim", 48, 213, ASFIELD, false, false, 2, 0, nullptr, nullptr},
      {"assassin", 48, 213, ASFIELD, true, false, 2, 0, "tried to assassinate", "was the victim of an assassination"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    if (c.lnr == FIXCAPB) land[FIXCAPB].owner = FIXB;
    const int32_t k = agent(c.order, c.fx, 1, c.lnr);
    if (c.withvictim) victim(c.lnr);
    if (c.deadagent) setunithp(com[k].unr, 0);
    const int16_t unrest = land[c.lnr].unrest;
    host_assassin();
    EXPECT_EQ(com[k].host_order, c.wantorder);
    EXPECT_EQ(com[k]._a1, c.wanta1);
    const int32_t ma = asmsg(FIXA, ""), mc = asmsg(FIXC, "");
    if (c.toa) {
      EXPECT_GE(asmsg(FIXA, c.toa), 0);
    } else {
      EXPECT_EQ(ma, -1) << msg[std::max(ma, 0)].text;
    }
    if (c.toc) {
      EXPECT_GE(asmsg(FIXC, c.toc), 0);
    } else {
      EXPECT_EQ(mc, -1) << msg[std::max(mc, 0)].text;
    }
    if (c.order == 34 && c.fx) {
      EXPECT_GT(land[c.lnr].unrest, unrest);
    }
    if (c.order == 48 && c.toa) {
      const int32_t m = asmsg(FIXA, c.toa);
      EXPECT_EQ(msg[m].kind, MSG_BATTLE);
      EXPECT_NE(msg[m].subject, 0);
      EXPECT_EQ(msg[m].subject2, c.lnr);
      EXPECT_EQ(msg[asmsg(FIXC, c.toc)].subject, msg[m].subject);
    }
    EXPECT_EQ(firstlandunit(0), -1);
  }
}

// Seduction takes victims up to size 3, corruption up to size 5; a taken
// victim changes sides and goes with the agent to the agent's side, his
// troops staying behind. Whoever resists fights.
TEST_F(AssassinTest, SizeDecidesWhomSeducersAndCorruptorsTakeOver) {
  struct {
    int32_t order, fx, size;
    bool taken;
  } cases[] = {{72, 298, 3, true},  {72, 298, 4, false}, {72, 298, 6, false},
               {58, 224, 4, true},  {58, 224, 6, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "order " << c.order << " size " << c.size);
    fresh();
    const int32_t k = agent(c.order, c.fx, 100);
    const int32_t v = victim();
    const int32_t vu = com[v].unr;
    mondata[unit[vu].mnr].size = static_cast<int16_t>(c.size);
    mondata[unit[vu].mnr].mr = 0;
    addunitfx(vu, 218, 1, 0);  // fond of men, as the agent is one
    host_assassin();
    EXPECT_EQ(com[k].host_order, 2);
    if (c.taken) {
      EXPECT_EQ(unit[vu].owner, FIXA);
      EXPECT_EQ(unit[vu].lnr, c.order == 72 ? ASHAVEN : FIXCAPA);
      EXPECT_EQ(unit[com[k].unr].lnr, unit[vu].lnr);
      for (int32_t s : com[v].snr) EXPECT_EQ(s, -1);
      EXPECT_GE(asmsg(FIXC, "disappeared one night"), 0);
    } else {
      EXPECT_NE(unit[vu].owner, FIXA);
      EXPECT_GE(asmsg(FIXC, "managed to resist"), 0);
    }
    EXPECT_EQ(firstlandunit(0), -1);
  }
}

// A seducer who takes his victims home needs a home: a capital lost to
// another or none at all ends the attempt before anything else.
TEST_F(AssassinTest, ASeducerWithoutACapitalAborts) {
  for (int32_t capital : {FIXCAPA, -1, 30000}) {
    SCOPED_TRACE(capital);
    fresh();
    if (capital == FIXCAPA) land[FIXCAPA].owner = FIXC;
    kingdom[FIXA].capital = static_cast<int16_t>(capital);
    const int32_t k = agent(72, 210, 100);
    const int32_t v = victim();
    host_assassin();
    EXPECT_GE(asmsg(FIXA, "With nowhere to run with the victim afterwards"), 0);
    EXPECT_EQ(unit[com[v].unr].owner, FIXC);
    EXPECT_EQ(com[k].host_order, 2);
    EXPECT_EQ(asmsg(FIXC, ""), -1);
  }
}

}  // namespace
