// How games end: the losers taken out, the winner chosen by each victory
// kind and by the last team, and the hosting that stops at a won game.
#include <gtest/gtest.h>

#include <string>

#include "game/files_turn.h"
#include "game/landunits.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/rules_calendar.h"
#include "game/rules_kingdom.h"
#include "game/settings.h"
#include "gamedata/nations.h"
#include "host/gameover.h"
#include "host/phases.h"
#include "host/victory.h"
#include "tests/host/hostfixture.h"
#include "tests/support/game/fixturegame.h"

namespace {

// Checks how host_losers takes beaten nations out and names a winner, and how host_winners then
// decides whether hosting goes on. The games have A and B as one team led by A against C, a
// computer; the tests bend the global land, kingdom and gameinfo records until a rule applies, run
// the host step and read the records, messages and log. The winner that host_losers stores in
// gameinfo is what host_winners looks at, along with the controllers and the superhost flag. Tests
// that go through a table of ruinous cases call SetUp and TearDown themselves for each row. A last
// test, outside the fixture, sends a kingdom record through an orders file to see which fields the
// host accepts.
class Victory : public testing::Test {
 protected:
  void SetUp() override {
    hostsetup();
    makefixturegame();
    clearmsgs();
    gameinfo.winner = -1;
    gameinfo.victory = VIC_CONQUER;
    // Every nation under its own orvane in its capital; no throne anywhere.
    for (int32_t k : {FIXA, FIXC}) {
      // B is left out of this loop: it belongs to A's team, and the tests below expect it to stay
      // in play beside its leader.
      land[kingdom[k].capital].orvowner = static_cast<int16_t>(k);
      land[kingdom[k].capital].orvane = 1;
    }
    // The points of a throne sit in these low bits of the flags. Clearing them everywhere means
    // that the points in a test are just those it sets itself.
    for (int32_t l = 0; l <= landcount; l++) land[l].lflags &= static_cast<uint16_t>(~LF_VPMASK);
    for (int32_t k = 0; k < MAXKINGDOMS; k++) kingdom[k].canwin = 1;
  }
  void TearDown() override {
    // These are globals that outlive the test object, so a value left behind would change how
    // later tests in the same program host.
    netmode = 0;
    superhost = 0;
    hostgameover = 0;
  }
  // Slots of dead units stay within the range up to highestunit, so the hit points have to be
  // checked as well as the owner.
  static int32_t livingof(int32_t k) {
    int32_t n = 0;
    for (int32_t u = 0; u <= highestunit; u++)
      if (unit[u].hp > 0 && unit[u].owner == k) n++;
    return n;
  }
};

TEST_F(Victory, LosersAreThoseWithoutAFortOrWithoutOrvane) {
  struct losercase {
    const char *what;
    bool keeporvane, keepforts;
    const char *told;
  } cases[] = {
      {"forts but no orvane", false, true, "At the end his orvane did not touch a single province and his lifeforce died with his orvane."},
      {"orvane but no fort", true, false, "did not rule a single province and he now has nowhere to return."},
  };
  for (const losercase &c : cases) {
    SCOPED_TRACE(c.what);
    // host_losers changes owners, units and controllers for good, so each row needs a new game.
    // The framework's own SetUp serves only the time before the first row.
    SetUp();
    // C's orvane reaches beyond its capital into province 8, so both have to go to zero for the
    // row to leave C with none.
    if (!c.keeporvane) land[8].orvane = land[FIXCAPC].orvane = 0;
    if (!c.keepforts)
      for (int32_t l = 1; l <= landcount; l++)
        if (land[l].fortowner == FIXC) land[l].fortowner = 0;
    // The queue, its payment and its repeat mark are filled by hand, so that the zeros checked
    // afterwards show that host_losers cleared them.
    land[FIXCAPC].upaid = 5;
    land[FIXCAPC].urepeat = 1;
    land[FIXCAPC].uqlen = 3;
    host_losers();
    EXPECT_EQ(kingdom[FIXC].controller, CTRL_OUT);  // a computer is out at once
    EXPECT_EQ(kingdom[FIXA].controller, CTRL_HUMAN);
    EXPECT_EQ(kingdom[FIXB].controller, CTRL_HUMAN);
    EXPECT_EQ(livingof(FIXC), 0);
    for (int32_t l = 1; l <= landcount; l++) {
      EXPECT_NE(land[l].owner, FIXC) << l;
      EXPECT_NE(land[l].fortowner, FIXC) << l;
      EXPECT_NE(land[l].orvowner, FIXC) << l;
    }
    // The fort's queue goes with its payment and repeat mark.
    if (c.keepforts) {
      EXPECT_EQ(land[FIXCAPC].uqlen, 0);
      EXPECT_EQ(land[FIXCAPC].upaid, 0);
      EXPECT_EQ(land[FIXCAPC].urepeat, 0);
    }
    // A province that C held under siege does not pass to the besieger but becomes independent,
    // and its defence goes too.
    EXPECT_EQ(land[FIXBESIEGED].owner, 0);
    EXPECT_EQ(land[FIXBESIEGED].defence, 0);
    EXPECT_NE(msgtexts(FIXA).find(c.told), std::string::npos) << msgtexts(FIXA);
    EXPECT_NE(readlog().find(std::string(nationdata[FIXC].name) + " is out!"), std::string::npos);
    // A and B are one team now: the last team standing has won.
    EXPECT_EQ(gameinfo.winner, FIXA);
    TearDown();
  }
}

TEST_F(Victory, EachKindCrownsTheNationThatMeetsIt) {
  struct kindcase {
    const char *what;
    uint16_t kind;
    // Lambdas without captures convert to plain function pointers, which is why the rows can be
    // stored like this. They reach the game only through its global records.
    void (*arrange)();
    int32_t value;  // 0: the value is C's own figure
    int32_t winner;
  } cases[] = {
      {"no condition", VIC_CONQUER, [] {}, 1, -1},
      {"points this turn", VIC_POINTS, [] { land[FIXCAPC].lflags |= 3; land[FIXCAPA].lflags |= 1; }, 3, FIXC},
      {"orvane", VIC_ORVANE, [] { land[8].orvane = 30; }, 0, FIXC},
      {"provinces", VIC_PROVINCES,
       [] {
         // Both the land and its fort are handed over, so that C is the fort's holder as well as
         // the owner in all three provinces.
         for (int32_t l : {12, 13, 14}) land[l].owner = land[l].fortowner = FIXC;
       },
       0, FIXC},
      {"research", VIC_RESEARCH, [] { research[FIXC].points[0] = 30000; }, 0, FIXC},
      {"cumulative points", VIC_CUMPOINTS, [] { kingdom[FIXC].cumvp = 50; }, 50, FIXC},
      // The throne counts for its claimer, not for the fort's holder.
      {"thrones", VIC_THRONES, [] { land[FIXCAPA].lflags |= 3; land[FIXCAPA].sitevalue = FIXC; }, 3, FIXC},
      {"two at once: the higher number", VIC_CUMPOINTS, [] { kingdom[FIXC].cumvp = kingdom[FIXA].cumvp = 60; }, 50,
       FIXC},
      {"a disciple wins for its leader", VIC_CUMPOINTS, [] { kingdom[FIXB].cumvp = 60; }, 50, FIXA},
      {"one who may never win", VIC_CUMPOINTS, [] { kingdom[FIXC].cumvp = 60; kingdom[FIXC].canwin = 0; }, 50, -1},
  };
  for (const kindcase &c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    c.arrange();
    gameinfo.victory = c.kind;
    int32_t value = c.value;
    // The figure is taken after arrange has run, so the limit equals exactly what C now has. The
    // row thus also shows that reaching the value is enough and that it need not be passed.
    // Research is the last branch, for rows of value 0 that are neither orvane nor provinces.
    if (value == 0) value = c.kind == VIC_ORVANE      ? orvanesum(FIXC)
                            : c.kind == VIC_PROVINCES ? nbrlandsof(FIXC)
                                                      : resspent(FIXC);
    gameinfo.victoryvalue = static_cast<uint16_t>(value);
    host_losers();
    EXPECT_EQ(gameinfo.winner, c.winner);
    if (c.winner == FIXC) {
      // The winner reads its own story; a human of another team is out.
      EXPECT_EQ(msgtexts(FIXC).rfind("Victory!", 0), 0u) << msgtexts(FIXC);
      EXPECT_NE(msgtexts(FIXA).find("Rejoice! A true god has ascended!"), std::string::npos);
      EXPECT_NE(msgtexts(FIXA).find("has led his people to victory!"), std::string::npos);
      // Humans beaten by another's victory become CTRL_ELIMINATED, while a computer that lost its
      // forts or orvane becomes CTRL_OUT. Their units are removed in both cases.
      EXPECT_EQ(kingdom[FIXA].controller, CTRL_ELIMINATED);
      EXPECT_EQ(kingdom[FIXB].controller, CTRL_ELIMINATED);
      EXPECT_EQ(livingof(FIXA), 0);
    }
    // Only the disciple's row gets here: B's 60 points are over the limit of 50, but the win is
    // booked to A, and the message to C names a disciple at A's side.
    if (c.winner == FIXA) {
      EXPECT_NE(msgtexts(FIXC).find("has ascended and at his side is "), std::string::npos) << msgtexts(FIXC);
      EXPECT_NE(msgtexts(FIXC).find(" ready to strike anyone who opposes the new god. "), std::string::npos);
      EXPECT_EQ(kingdom[FIXB].controller, CTRL_HUMAN);  // the winner's own team stays
      EXPECT_EQ(kingdom[FIXC].controller, CTRL_AI);      // victory takes out humans only
    }
    TearDown();
  }
}

TEST_F(Victory, SummerAddsThisTurnsPointsToTheTally) {
  land[FIXCAPC].lflags |= 2;
  land[FIXCAPA].lflags |= 1;
  land[FIXCAPB].lflags |= 4;  // B's fort counts for its team leader A
  int32_t vp[MAXKINGDOMS];
  victorypoints(vp);
  EXPECT_EQ(vp[FIXA], 5);
  EXPECT_EQ(vp[FIXB], 0);
  EXPECT_EQ(vp[FIXC], 2);
  // C's tally is put back to 10 before each turn, so the additions cannot pile up: C's 2 points
  // make 12 in the month numbered 4, and in the other months it stays at 10.
  for (int32_t turn : {FIXTURETURN, FIXTURETURN + 1, FIXTURETURN + 2, FIXTURETURN + 3, FIXTURETURN + 4}) {
    gameturn = turn;
    kingdom[FIXC].cumvp = 10;
    host_losers();
    EXPECT_EQ(kingdom[FIXC].cumvp, month() == 4 ? 12 : 10) << turn;
  }
}

// Without the superhost a game needs a human still playing. With it computers may go on alone, but
// one nation by itself is not enough, and a winner other than -1 ends the game either way.
TEST_F(Victory, TheNextHostingStopsAtAWonOrEmptyGame) {
  struct wincase {
    const char *what;
    uint16_t a, b, c;
    int8_t winner;
    int32_t super;
    bool ends;
  } cases[] = {
      {"humans play on", CTRL_HUMAN, CTRL_HUMAN, CTRL_AI, -1, 0, false},
      {"a won game ends", CTRL_HUMAN, CTRL_HUMAN, CTRL_AI, 5, 0, true},
      {"the last human is out", CTRL_ELIMINATED, CTRL_OUT, CTRL_AI, -1, 0, true},
      {"computers under the superhost play on", CTRL_AI, CTRL_AI, CTRL_AI, -1, 1, false},
      {"computers under the superhost stop at a winner", CTRL_AI, CTRL_AI, CTRL_AI, 7, 1, true},
      {"a lone computer under the superhost", CTRL_OUT, CTRL_OUT, CTRL_AI, -1, 1, true},
  };
  for (const wincase &c : cases) {
    SCOPED_TRACE(c.what);
    // Each row sets all three controllers, the winner and the superhost flag, so the rows need no
    // new game and do not depend on their order.
    kingdom[FIXA].controller = c.a;
    kingdom[FIXB].controller = c.b;
    kingdom[FIXC].controller = c.c;
    gameinfo.winner = c.winner;
    superhost = c.super;
    netmode = 1;  // a server stops the game and goes on: the test lives on too
    // The flag must be cleared here, or a row that ended the game would make the next one seem to
    // end as well.
    hostgameover = 0;
    host_winners();
    EXPECT_EQ(hostgameover, c.ends ? 1 : 0);
  }
}

}  // namespace

namespace {

// An orders file carries the whole kingdom record; the host takes from it
// only what a player may change.
TEST(VictoryOrdersFile, TheHostKeepsWhoPlaysWinsAndScores) {
  hostsetup();
  makefixturegame();
  // The reference points into the global table that put2hdata and get2hdata work on, while host is
  // a copy of the record as it was before the changes.
  kingdomrec &a = kingdom[FIXA];
  const kingdomrec host = a;
  a.gold = 12345;
  a.gems[2] = 9;
  a.mercbid[0] = 77;
  a.cumvp = 999;
  a.canwin = 0;
  a.teamleader = FIXC;
  a.controller = CTRL_AI;
  a.god = FIXGODC;
  a.capital = FIXCAPC;
  a.scores[0] = 4321;
  FILE *f = tmpfile();
  ASSERT_NE(f, nullptr);
  put2hdata(FIXA, f);
  // Putting the host's record back before reading is what gives the test its force: otherwise a
  // field that the reader leaves alone would still hold the player's value. Gold, gems and bids
  // must then come from the file, and the rest from this record.
  a = host;
  // C requires a repositioning between writing to a stream and reading from it, and the reader has
  // to start at the beginning of the file.
  rewind(f);
  ASSERT_TRUE(get2hdata(FIXA, f, 1));
  fclose(f);
  EXPECT_EQ(a.gold, 12345);
  EXPECT_EQ(a.gems[2], 9);
  EXPECT_EQ(a.mercbid[0], 77);
  EXPECT_EQ(a.cumvp, host.cumvp);
  EXPECT_EQ(a.canwin, host.canwin);
  EXPECT_EQ(a.teamleader, host.teamleader);
  EXPECT_EQ(a.controller, host.controller);
  EXPECT_EQ(a.god, host.god);
  EXPECT_EQ(a.capital, host.capital);
  EXPECT_EQ(a.scores[0], host.scores[0]);
}

}  // namespace
