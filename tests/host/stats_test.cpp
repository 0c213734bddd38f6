// The statistics history, what each nation may see of it, and the scores page.
#include <gtest/gtest.h>

#include <string>

#include "foundation/paths.h"
#include "game/records_ench.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/reset.h"
#include "game/statsvisibility.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "info/scores.h"
#include "info/stats.h"
#include "tests/host/hostfixture.h"
#include "tests/support/game/fixturegame.h"

namespace {

class Stats : public testing::Test {
 protected:
  void SetUp() override {
    hostsetup();
    makefixturegame();
  }
  // Reads a cell as a signed 16-bit number, so 32767 is the largest value a test can see.
  int32_t at(int32_t series, int32_t slot, int32_t k) {
    return static_cast<int16_t>(endstats.series[series][slot][k]);
  }
};

// The expected figures are counted afresh from the land and unit tables, then compared with the
// slot. The later calls use turns outside the history, which land in its first or last slot.
TEST_F(Stats, RecordsEveryNationAtTheTurnsSlot) {
  gameinfo.richness = 300;  // an income beyond what the series holds
  land[FIXCAPA].baseinc = 30000;
  kingdom[FIXB].controller = CTRL_NONE;
  // A leftover value in the slot shows that a nation out of play is overwritten with zeros, not
  // just skipped.
  endstats.series[ST_PROVINCES][3][FIXB] = 99;
  recordstats(3);
  EXPECT_EQ(endstats.last, 3);
  int32_t provinces = 0, forts = 0, army = 0;
  for (int32_t l = 1; l <= landcount; l++) {
    provinces += land[l].owner == FIXA;
    // A fort counts for whoever holds it, which need not be the owner of the province, and only
    // from level 1 up.
    forts += land[l].fortowner == FIXA && land[l].fort >= 1;
  }
  for (int32_t u = 0; u <= highestunit; u++)
    if (unit[u].owner == FIXA && unit[u].hp > 0) army += mondata[unit[u].mnr].size;
  EXPECT_EQ(at(ST_PROVINCES, 3, FIXA), provinces);
  EXPECT_EQ(at(ST_FORTS, 3, FIXA), forts);
  // The income is cut off at the top of the signed 16-bit range; without that it would wrap round.
  EXPECT_EQ(at(ST_INCOME, 3, FIXA), 32767);
  // The army is stored as a quarter of the summed sizes, rounded down: a sum of 10 would be
  // recorded as 2.
  EXPECT_EQ(at(ST_ARMYSIZE, 3, FIXA), army / 4);
  for (int32_t s = 0; s < STATSERIES; s++) EXPECT_EQ(at(s, 3, FIXB), 0) << "a nation out of play records zeros";

  // Turn 300 goes to slot 249 and turn -4 to slot 0. The last slot follows the latest call, even
  // backwards.
  recordstats(300);
  EXPECT_EQ(endstats.last, 249);
  EXPECT_EQ(at(ST_PROVINCES, 249, FIXA), provinces);
  recordstats(-4);
  EXPECT_EQ(endstats.last, 0);
  EXPECT_EQ(at(ST_PROVINCES, 0, FIXA), provinces);
}

TEST_F(Stats, VictoryPointsByTheGamesVictoryKind) {
  kingdom[FIXA].cumvp = 17;
  gameinfo.victory = VIC_CUMPOINTS;
  recordstats(1);
  EXPECT_EQ(at(ST_VICTORYPOINTS, 1, FIXA), 17);
  gameinfo.victory = VIC_POINTS;
  // Only the victory point bits are replaced, and the province's other flags survive. The check
  // below asks for at least 2 because other provinces may add points of their own.
  land[FIXCAPA].lflags = static_cast<uint16_t>((land[FIXCAPA].lflags & ~LF_VPMASK) | 2);
  recordstats(1);
  EXPECT_GE(at(ST_VICTORYPOINTS, 1, FIXA), 2);
}

// The level is the latest turn whose figures a viewer may see of another nation, or -1 for none.
// Each grant is made with its turn number, and that number is what comes back.
TEST_F(Stats, VisibilityLevelsAndTheirGrants) {
  cleargame(1);
  for (int32_t k : {5, 6, 7, 8}) kingdom[k].controller = CTRL_HUMAN;
  // Nations 5 and 6 now form one team, while 7 and 8 stand alone. The checks below rely on exactly
  // this split.
  kingdom[6].teamleader = 5;
  EXPECT_EQ(getinfolevel(3, 5, 0), -1) << "no viewer below 5";
  EXPECT_EQ(getinfolevel(5, 6, 8), -1) << "no such kind";
  EXPECT_EQ(anyinfo(5, -1), 0) << "before the first grant nobody sees anything";
  EXPECT_EQ(anyinfo(4, -1), 0);
  grantinfo(0);
  EXPECT_EQ(anyinfo(5, -1), 0) << "nothing below turn 1";

  grantinfo(3);
  EXPECT_EQ(getinfolevel(5, 6, 0), 3) << "allies see each other";
  EXPECT_EQ(getinfolevel(6, 5, 5), 3);
  EXPECT_EQ(getinfolevel(7, 7, 3), 3) << "everybody sees himself";
  EXPECT_EQ(getinfolevel(7, 8, 0), -1);
  EXPECT_EQ(anyinfo(7, -1), 1);

  // With score graphs on, the next grant also covers nations outside the team, so 7 sees 8 at
  // level 4.
  gameinfo.gflags |= GF_SCOREGRAPHS;
  grantinfo(4);
  EXPECT_EQ(getinfolevel(7, 8, 6), 4);
  EXPECT_EQ(getinfolevel(7, 2, 0), -1) << "the special sides stay hidden";

  gameinfo.winner = 5;
  grantinfo(5);
  EXPECT_EQ(getinfolevel(7, 2, 4), 5) << "at the end everything is shown";

  // One class at a time; kinds without a class of their own change nothing.
  setinfolevel(8, 5, 9, 3);
  // The level set through kind 3 is read back through kind 4, so the two share a class. Kind 0
  // keeps the 5 from the last grant.
  EXPECT_EQ(getinfolevel(8, 5, 4), 9);
  EXPECT_EQ(getinfolevel(8, 5, 0), 5);
  // Kind 4 can be read but not set: writing 20 through it or through the other kinds listed leaves
  // the levels as they were.
  for (int32_t kind : {1, 2, 4, 6, 7}) setinfolevel(8, 5, 20, kind);
  EXPECT_EQ(getinfolevel(8, 5, 0), 5);
  EXPECT_EQ(getinfolevel(8, 5, 5), 5);
}

// Age counts as well as the grant: figures of turn 3 are good enough in turn 4 but not in turn 6.
TEST_F(Stats, KnowsAnyOnlyFromTheSecondTurn) {
  cleargame(1);
  for (int32_t k : {5, 6}) kingdom[k].controller = CTRL_HUMAN;
  kingdom[6].teamleader = 5;
  gameturn = 1;
  grantinfo(1);
  EXPECT_EQ(knowsany(5), 0);
  gameturn = 4;
  grantinfo(3);
  EXPECT_EQ(knowsany(5), 1);
  gameturn = 6;
  EXPECT_EQ(knowsany(5), 0) << "what it sees is too old";
}

TEST_F(Stats, ScoresPage) {
  // The folder has to exist first, since writescores does not make one; the last call of the test
  // shows that failure.
  mkdirs(gamedirof("scored").c_str());
  // Turn 300 is stored in slot 249, and the page title counts from one, hence turn 250.
  recordstats(300);
  ASSERT_EQ(writescores("scored", 300), 1);
  std::string page = slurp(gamedirof("scored") + "/scores.html");
  EXPECT_EQ(page.rfind("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"", 0), 0u);
  EXPECT_NE(page.find("<title>Orvanes 4 Scores, scored turn 250</title>\n</head>\n<body>\n\n"
                      "<h3>Orvanes 4 Scores, scored turn 250</h3>\n\n<h4>Provinces</h4>\n"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find(std::string("<tr>\n<td>") + nationdata[0].name + "</td>\n<td>0</td>\n</tr>\n"),
            std::string::npos)
      << "the independents are listed";
  EXPECT_EQ(page.find(std::string("<td>") + nationdata[2].name + "</td>"), std::string::npos)
      << "the four special monster sides, of one name, are not";
  // Each search starts where the last heading was found, so the order of the tables is tested too.
  // One missing heading makes the later ones fail with it.
  size_t pos = 0;
  for (const char *h : {"Provinces", "Forts", "Income", "Gem Income", "Research", "Orvane", "Army Size",
                        "Victory Points"}) {
    pos = page.find(std::string("<h4>") + h + "</h4>\n<table", pos);
    EXPECT_NE(pos, std::string::npos) << h;
  }
  // The expected tail is exactly 20 characters long; a changed ending needs a changed length here.
  EXPECT_EQ(page.substr(page.size() - 20), "</table>\n\n<br><br>\n\n");
  EXPECT_EQ(page.find("<td>unknown</td>"), std::string::npos) << "kingdoms not in play are left out";
  // Without its folder the page cannot be created: the call returns 0 and leaves a line in the
  // log.
  EXPECT_EQ(writescores("nosuchgame", 3), 0);
  EXPECT_NE(readlog().find("Failed to create "), std::string::npos);
}

}  // namespace
