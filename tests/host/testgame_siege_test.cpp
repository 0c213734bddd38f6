// Three hosted turns of the test game "siege", of the shipped types only,
// with the tables checked after every phase: the besieged fort loses what
// the besiegers break less what the holders mend, income arrives, and the
// mercenary auction hires.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/random.h"
#include "foundation/strings.h"
#include "game/files_header.h"
#include "game/files_turn.h"
#include "game/msgs.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_merc.h"
#include "game/records_tables.h"
#include "game/reset.h"
#include "game/rules_forts.h"
#include "game/rules_income.h"
#include "game/rules_kingdom.h"
#include "gamedata/forts.h"
#include "host/hostturn.h"
#include "host/phases.h"
#include "host/siege.h"
#include "tests/host/hostfixture.h"
#include "tests/support/game/testgame_siege.h"
#include "tests/support/game/testgames.h"
#include "turn/buildmenus.h"

namespace siegegame {

// Plays three hostings in a row inside the test process and compares what the host does with
// values worked out just before a phase runs. The callback in hostphasewatch gets a phase index
// and a before/after flag; it fills the shared record `seen` on the first call and compares or
// counts on the second. The fixture writes the game and installs the callback. The test clears
// `seen`, seeds, hosts, reports the collected faults, then reads both new turn files and saves the
// orders that the next hosting takes up.
const char *const GAME = "siege";

// A clock that stands still. The test puts it in randomclock before the two seeding calls, so the
// draws do not hang on the time of the run.
uint32_t fixedclock() { return 515151; }

// Values noted before a phase, and tallies of one hosting. The arrays have no initialisers of
// their own, but `watched{}` zeroes them along with the rest.
struct watched {
  int32_t defleft = 0, siege = 0, repair = 0, owner = -1;
  int32_t gold[MAXKINGDOMS], income[MAXKINGDOMS];
  uint16_t bids[MAXKINGDOMS][MAXMERCS];
  int32_t employer[MAXMERCS];
  std::vector<std::string> faults;
  int32_t sieges = 0, paid = 0, hired = 0, told = 0, patrols = 0, finalgold[MAXKINGDOMS];
};
// Global because the callback takes no context argument; it is how the callback and the test share
// results.
watched seen;

// Only collects the text, so hosting goes on after a mismatch. The test reports the list once
// hostturn has returned 0.
void fault(const std::string &s) { seen.faults.push_back(s); }

bool isplayer(int32_t k) { return kingdom[k].controller == CTRL_HUMAN || kingdom[k].controller == CTRL_AI; }

// Phases are recognised by name, not by index, so the checks do not depend on their position in
// hostphases.
void watch(int32_t i, bool after) {
  const std::string name = hostphases[i].name;
  const landrec &s = land[SIEGEPROV];
  if (name == "host_build") {
    if (!after) {
      // Both strengths are asked before the phase, because they must describe the armies and the
      // defence that the phase starts from.
      seen.defleft = s.defleft;
      seen.siege = siegestr(SIEGEPROV);
      seen.repair = desiegestr(SIEGEPROV);
      seen.owner = s.owner;
      return;
    }
    if (s.fortowner == s.owner) return fault("the siege was lifted");
    // Expected defence: 120 left, 15 mended and 60 broken give 75; 200 broken would give -65,
    // which is held at 0. Mending cannot lift it above the fort's full defence.
    const int32_t want = std::clamp(seen.defleft + seen.repair - seen.siege, 0, fortdef(s.fort, SIEGEPROV));
    if (s.defleft != want) fault("the fort's defence did not follow the siege");
    if (seen.siege <= seen.repair) fault("the besiegers are too weak to show anything");
    // Adds the net loss of this month, so a defence that falls from 120 to 75 counts 45.
    seen.sieges += seen.defleft - s.defleft;
    // seen.owner holds the land while another kingdom holds the fort, so these are the messages to
    // the besieger. Each match adds 1.
    for (int32_t m = 0; m <= highestmsg; m++)
      seen.told += msg[m].receiver == seen.owner && msg[m].kind == MSG_PROVINCE && msg[m].subject == SIEGEPROV;
  } else if (name == "host_inc") {
    for (int32_t k = 0; k < MAXKINGDOMS; k++) {
      if (!isplayer(k)) continue;
      if (!after) {
        seen.gold[k] = kingdom[k].gold;
        // A negative sum counts as 0: the check expects that a kingdom whose provinces cost more
        // than they give keeps its gold unchanged.
        seen.income[k] = std::max(getkinc(k), 0);
      } else if (kingdom[k].gold != seen.gold[k] + seen.income[k]) {
        fault("income of " + std::to_string(k) + " is not what its provinces give");
      } else {
        seen.paid += seen.income[k];
      }
    }
    if (after)
      for (int32_t m = 0; m <= highestmsg; m++) seen.patrols += strstr(msg[m].text, "Patrolling troops in ") != nullptr;
  } else if (name == "host_mercs") {
    if (!after) {
      // The bids are copied first because the phase must leave them at zero, and the checks
      // afterwards still need to know who had bid.
      for (int32_t k = 0; k < MAXKINGDOMS; k++)
        for (int32_t b = 0; b < MAXMERCS; b++) seen.bids[k][b] = kingdom[k].mercbid[b];
      for (int32_t b = 0; b < MAXMERCS; b++) seen.employer[b] = merc[b].employer;
      return;
    }
    for (int32_t b = 0; b < MAXMERCS; b++) {
      const int32_t e = merc[b].employer;
      // The test for e >= 0 comes first because e is then used as an index into the bids. A
      // company that keeps its old employer needs no bid.
      if (e >= 0 && e != seen.employer[b] && seen.bids[e][b] == 0) fault("a company went to a nation without a bid");
      // Counts a hire only when the employer had bid and exactly three months are left, so a
      // contract already running down is not counted again.
      if (e >= 0 && seen.bids[e][b] > 0 && merc[b].monthsleft == 3) seen.hired++;
    }
    for (int32_t k = 0; k < MAXKINGDOMS; k++)
      for (int32_t b = 0; b < MAXMERCS; b++)
        if (kingdom[k].mercbid[b] != 0) fault("a bid was left standing");
  }
  // Noted behind the last phase, as the gold that the turn files must carry.
  if (after && i == nhostphases - 1)
    for (int32_t k = 0; k < MAXKINGDOMS; k++) seen.finalgold[k] = kingdom[k].gold;
}

class TestGameSiege : public testing::Test {
 protected:
  void SetUp() override {
    hostsetup();
    ASSERT_TRUE(maketestgame(GAME));
    // The new fort and the addition are first checked against the building rules, so a scenario
    // that breaks them stops here and not as a puzzling result after hosting.
    ASSERT_TRUE(canbuildfort(FIXA, SIEGENEWFORT, land[SIEGENEWFORT].fortinconstr));
    ASSERT_TRUE(canbuildfort(FIXA, SIEGEADDITION, SIEGEADDTYPE));
    writetestgame(GAME);
    hostphasewatch = watch;
  }
  // The callback and the clock are globals; left in place they would act on later tests in the
  // same program. This also runs when an assertion in SetUp fails.
  void TearDown() override {
    hostphasewatch = nullptr;
    randomclock = savedclock;
  }
  // Initialised when the fixture is constructed, before the test body replaces the clock.
  uint32_t (*savedclock)() = randomclock;
};

TEST_F(TestGameSiege, ThreeHostingsBesiegeBuildPayAndHire) {
  // A random muster or plague in the besieged province would decide who
  // besieges it, not the armies the scenario stands there.
  const quietevents quiet;
  int32_t broken = 0, told = 0, paid = 0, hired = 0, patrols = 0;
  // Begun a month ago, done within the three months.
  const int32_t newfort = land[SIEGENEWFORT].fortinconstr;
  ASSERT_EQ(land[SIEGENEWFORT].constrturns, 1);
  // Four months is the longest building time the loop can see finished: the counter starts at 1
  // and three hostings bring it to 4.
  ASSERT_LE(fortdata[newfort].months, 4);
  for (int32_t turn = FIXTURETURN; turn < FIXTURETURN + 3; turn++) {
    SCOPED_TRACE("hosting turn " + std::to_string(turn));
    // A fresh record keeps last month's faults and tallies out of this one; the sums over the
    // three months are kept in the local variables.
    seen = watched{};
    randomclock = fixedclock;
    seedrandomtime();
    csrandtime();
    ASSERT_EQ(hostturn(GAME, turn), 0);
    for (const std::string &f : seen.faults) ADD_FAILURE() << f;
    EXPECT_EQ(playedturn[FIXA], 1) << "the orders file of A was refused";
    EXPECT_EQ(playedturn[FIXB], 1) << "the orders file of B was refused";
    broken += seen.sieges;
    told += seen.told;
    paid += seen.paid;
    hired += seen.hired;
    patrols += seen.patrols;
    EXPECT_EQ(land[SIEGEADDITION].fortopts[0], SIEGEADDTYPE) << "the addition is done";
    // The month already built plus one for each hosting so far: 2, 3 and 4 in the three passes. A
    // fort of three months is still growing after the first and stands after the second.
    const int32_t months = 1 + turn - FIXTURETURN + 1;
    if (months < fortdata[newfort].months) {
      EXPECT_EQ(land[SIEGENEWFORT].constrturns, months) << "the new fort goes on";
    } else {
      EXPECT_EQ(land[SIEGENEWFORT].fort, newfort) << "the new fort stands";
    }
    const std::vector<int32_t> gold = {seen.finalgold[FIXA], seen.finalgold[FIXB]};
    for (int32_t k : {FIXA, FIXB}) {
      int32_t got = -1, key = 0;
      char pw[100] = "";
      // Besides opening the file, this yields the password and the key that the answering orders
      // need below.
      FILE *f = readfileheader(GAME, FIXTUREGAMENBR, turn + 1, 1, k, &got, pw, nullptr, nullptr, 1, nullptr, &key);
      ASSERT_TRUE(f) << k;
      // The tables still hold the host's whole world or the other kingdom's file, so they are
      // cleared before this kingdom's view is loaded.
      cleargame(1);
      ASSERT_TRUE(getturndata(k, f)) << gamefileerror;
      fclose(f);
      EXPECT_EQ(kingdom[k].gold, gold[k == FIXA ? 0 : 1]) << "the income is in the turn file of " << k;
      // A bids again on the idle company each month, from its treasury.
      if (k == FIXA && merc[0].employer != FIXA) {
        // Bid and treasury change together: with 500 gold the orders carry a bid of 60 and 440
        // gold. This comes after the gold check, which needs the figure as the host wrote it.
        kingdom[k].mercbid[0] = 60;
        kingdom[k].mercland[0] = FIXCAPA;
        kingdom[k].gold -= 60;
      }
      // Password and key go back with the orders for turn + 1. The next pass shows by playedturn
      // being 1 that they were accepted.
      mystrcpy(natpassword[k], pw, PASSWORDLEN);
      save2h(k, GAME, turn + 1, FIXTUREGAMENBR, 0, key);
    }
  }
  EXPECT_GT(broken, 0) << "the fort's defence fell";
  EXPECT_GE(told, 3) << "the besiegers heard each month";
  EXPECT_GT(paid, 0);
  EXPECT_GE(hired, 2) << "both companies found employers";
  EXPECT_GT(patrols, 0) << "patrols killed brigands";
  const std::string log = readlog();
  for (const char *line : {"  Changing siege owner in 11, 5->6", "Income for "})
    EXPECT_NE(log.find(line), std::string::npos) << line;
}

}  // namespace siegegame
