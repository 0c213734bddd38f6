// Conquest, relations, busy commanders, scout presence and scout reports.
#include <gtest/gtest.h>

#include "game/busycom.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_costs.h"
#include "gamedata/monsters.h"
#include "host/ownership.h"
#include "tests/host/hostfixture.h"
#include "tests/support/game/fixturegame.h"

namespace {

// Each test starts from a freshly built fixture game with no messages, calls the ownership
// functions directly and reads the results back from the global land, kingdom, com, unit and msg
// records. Tests that switch on a monster flag clear it again before they end.
class Ownership : public testing::Test {
 protected:
  void SetUp() override {
    hostsetup();
    makefixturegame();
    clearmsgs();
  }
};

TEST_F(Ownership, ConqueringTheCountryside) {
  // A province without a fort changes hands whole.
  landrec &open = land[3];
  open.fort = 0;
  open.temple = 1;
  open.fortinconstr = 2;
  open.constrturns = 3;
  open.uqlen = 4;
  open.respool = 30;
  open.defence = 10;
  open.unrest = 0;
  open.tax = 60;
  conquerland(3, FIXB);
  EXPECT_EQ(open.owner, FIXB);
  EXPECT_EQ(open.fortowner, FIXB);
  // One sum stands for six fields, which works as long as none of them goes negative.
  EXPECT_EQ(open.temple + open.fortinconstr + open.constrturns + open.uqlen + open.respool + open.defence, 0);
  // Unrest began at 0, so the smallest result is 5 plus two dice of 1 each, which makes 7.
  EXPECT_GE(open.unrest, 7) << "at least 5 and two open-ended dice";
  EXPECT_EQ(open.tax, 100);

  // A fort held by another kingdom is besieged: its queued recruits are refunded.
  landrec &fort = land[FIXCAPA];
  fort.cqlen = 1;
  fort.uqlen = 2;
  fort.cqueue[0] = FIXLEADERTYPE;
  fort.uqueue[0] = fort.uqueue[1] = FIXTROOPTYPE;
  fort.cpaid = 1;
  fort.upaid = 40;  // more than the queue holds: only the two entries were paid
  fort.unrest = 200;
  int32_t gold = kingdom[FIXA].gold;
  conquerland(FIXCAPA, FIXC);
  EXPECT_EQ(fort.owner, FIXC);
  EXPECT_EQ(fort.fortowner, FIXA);
  EXPECT_EQ(fort.cqlen + fort.uqlen, 0);
  // The refund counts paid entries, held to the queue length: one commander, and two troops
  // although upaid says 40. The second argument of getgcost is 1 for a commander and 0 for a
  // troop.
  EXPECT_EQ(kingdom[FIXA].gold, gold + getgcost(FIXLEADERTYPE, 1) + 2 * getgcost(FIXTROOPTYPE, 0));
  EXPECT_EQ(fort.unrest, 200) << "conquest never calms a province";

  // The new holder inherits neither payments nor repeat marks.
  fort.cqlen = fort.uqlen = 2;
  fort.cpaid = fort.upaid = 1;
  fort.crepeat = fort.urepeat = 1;
  // Unlike conquerland above, this call hands over the fort too, so fortowner moves from A to C.
  setlandowner(FIXCAPA, FIXC);
  EXPECT_EQ(fort.fortowner, FIXC);
  EXPECT_EQ(fort.temple, 0);
  EXPECT_EQ(fort.cqlen + fort.uqlen + fort.cpaid + fort.upaid + fort.crepeat + fort.urepeat, 0);
}

TEST_F(Ownership, RelationsSeenFromAPlayer) {
  land[9].owner = FIXB;
  land[10].owner = FIXC;
  land[11].owner = 2;
  EXPECT_EQ(landrelation(FIXA, 9), 1) << "an ally's province";
  EXPECT_EQ(landrelation(FIXA, 10), -1);
  EXPECT_EQ(landrelation(FIXA, 11), 0) << "a special side";
  EXPECT_EQ(landrelation(-1, 9), 0);
  EXPECT_EQ(landrelation(FIXA, -1), 0);
}

TEST_F(Ownership, BusyCommandersAndTheirStealthyTroops) {
  EXPECT_EQ(isbusycom(-1), 0);
  // isbusycom takes a unit number, not a commander number, hence the lookup through unr. Orders 4
  // and 0 are the counterexamples that leave him free.
  for (auto [order, busy] : {std::pair{2, 1}, {34, 1}, {43, 1}, {48, 1}, {67, 1}, {68, 1}, {72, 1}, {4, 0}, {0, 0}}) {
    com[FIXPROPHETA].host_order = static_cast<uint8_t>(order);
    EXPECT_EQ(isbusycom(com[FIXPROPHETA].unr), busy) << order;
  }
  com[FIXPROPHETA].host_order = 2;
  EXPECT_EQ(isbusycom(2), 0) << "a troop that cannot hide fights";
  // The flag belongs to the type and so affects every unit of it, until it is cleared below.
  mondata[FIXTROOPTYPE].flags |= MF_STEALTHY;
  EXPECT_EQ(isbusycom(2), 1) << "a stealthy troop sneaks with its leader";
  EXPECT_EQ(isbusycom(FIXCINAPROV), 0) << "a stealthy unit in no squad";
  mondata[FIXTROOPTYPE].flags &= ~MF_STEALTHY;
}

TEST_F(Ownership, PresenceShownToScouts) {
  setunithp(2, 10);
  EXPECT_EQ(unitpresence(2), 10);
  mondata[FIXTROOPTYPE].flags |= MF_ETHEREAL;
  EXPECT_EQ(unitpresence(2), 20);
  mondata[FIXTROOPTYPE].flags &= ~MF_ETHEREAL;
  // A commander shows his magic: the fixture gives every commander fire 1.
  EXPECT_EQ(unitpresence(com[FIXSCOUTA].unr), unit[com[FIXSCOUTA].unr].hp + 15);
}

TEST_F(Ownership, OneScoutReportPerProvinceKeepsTheBestAccuracy) {
  int32_t m = getscoutmsg(FIXA, 9, 7, 0, 1);
  ASSERT_GE(m, 0);
  EXPECT_EQ(msg[m].kind, MSG_SCOUT);
  EXPECT_EQ(msg[m].subject2, 7);
  t2msg(m, "old report");
  // The third argument ranks the report and lower is better: 3 replaces 7 in the same message and
  // wipes its text, while 5 is then refused with -1. The last argument is stored plus one, so 4
  // reads back as 5.
  EXPECT_EQ(getscoutmsg(FIXA, 9, 3, 0, 4), m);
  EXPECT_EQ(msg[m].subject2, 3);
  EXPECT_EQ(msg[m].data[2], 5);
  EXPECT_STREQ(msg[m].text, "");
  EXPECT_EQ(getscoutmsg(FIXA, 9, 5, 0, 8), -1) << "a worse report changes nothing";
  EXPECT_EQ(msg[m].subject2, 3);
  // An allied report is kept apart from the player's own, so 5 is accepted here although the own
  // report already holds 3.
  int32_t allied = getscoutmsg(FIXA, 9, 5, 1, 0);
  EXPECT_NE(allied, m);
  EXPECT_EQ(msg[allied].kind, MSG_ALLYSCOUT);
  EXPECT_EQ(getscoutmsg(FIXC, 9, 5, 0, 0), -1) << "only human players get reports";
  EXPECT_EQ(getscoutmsg(FIXA, -1, 5, 0, 0), -1);
}

}  // namespace
