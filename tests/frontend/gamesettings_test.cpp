// The settings of a new game from the options, and the era asked in text-only mode.
#include <gtest/gtest.h>

#include <cstdio>

#include "frontend/gamesettings.h"
#include "game/passwords.h"
#include "game/records_gameinfo.h"
#include "game/records_tables.h"
#include "game/settings.h"

namespace {

// The ng settings and gameinfo are globals. Settings are reset before and after each test, so
// neither leftovers from elsewhere nor those of a test here reach the next one.
class GameType : public testing::Test {
 protected:
  void SetUp() override {
    resetsettings();
    cleargameinfo();
  }
  void TearDown() override { resetsettings(); }
};

TEST_F(GameType, ThronesByPlayers) {
  struct {
    int32_t type, players, rarity, t1, t2, value, mode;
  } cases[] = {
      {2, 3, 1, 3, 0, 3, 0},   // two humans and a computer
      {1, 10, 2, 7, 1, 7, 1},  // one human and nine computers
      {1, 2, 2, 3, 0, 3, 1},   // at least three thrones
      {2, 16, 1, 7, 2, 7, 0},
  };
  for (const auto &c : cases) {
    setgametype(c.type, c.players);
    // The type passed in shows only in gamemode, 1 for type 1 and 0 for type 2; gametype ends as 2
    // for both.
    EXPECT_EQ(gameinfo.gametype, 2);
    EXPECT_EQ(gameinfo.gamemode, c.mode);
    EXPECT_EQ(gameinfo.eventrarity, c.rarity) << c.players;
    EXPECT_EQ(gameinfo.victory, VIC_THRONES);
    EXPECT_EQ(thronecount[0], c.t1) << c.players;
    EXPECT_EQ(thronecount[1], c.t2) << c.players;
    EXPECT_EQ(thronecount[2], 0);
    EXPECT_EQ(gameinfo.victoryvalue, c.value) << c.players;
  }
}

TEST_F(GameType, TotalVictoryPoints) {
  ngtotalvp = 7;
  setgametype(2, 4);
  EXPECT_EQ(gameinfo.victory, VIC_POINTS);
  EXPECT_EQ(thronecount[0], 7);
  EXPECT_EQ(thronecount[1], 0);
  // With 7 points in all, 4 is the smallest number that is more than half.
  EXPECT_EQ(gameinfo.victoryvalue, 4);
}

TEST_F(GameType, CapitalVictoryPoints) {
  // The three calls build on each other, because the settings stay in force: capital points alone,
  // then a required number that replaces the default of 3, then thrones, which win over the
  // capital points still switched on.
  ngcapitalvp = 1;
  setgametype(2, 2);
  EXPECT_EQ(gameinfo.victory, VIC_POINTS);
  EXPECT_TRUE(gameinfo.gflags & GF_CAPITALVP);
  EXPECT_EQ(thronecount[0], 0);
  EXPECT_EQ(gameinfo.victoryvalue, 3);  // the throne default, already at least 2
  ngrequiredvp = 1;
  setgametype(2, 2);
  EXPECT_EQ(gameinfo.victoryvalue, 1);
  ngthrones[0] = 2;  // thrones again: one point per capital no longer holds
  setgametype(2, 2);
  EXPECT_EQ(gameinfo.victory, VIC_THRONES);
  EXPECT_FALSE(gameinfo.gflags & GF_CAPITALVP);
}

TEST_F(GameType, ConquerAllOverThrones) {
  ngconqall = 1;
  ngthrones[0] = ngthrones[1] = ngthrones[2] = 2;
  setgametype(2, 5);
  // Conquest decides the victory type, yet the throne counts are still taken over.
  EXPECT_EQ(gameinfo.victory, VIC_CONQUER);
  EXPECT_EQ(thronecount[0], 2);
  EXPECT_EQ(thronecount[2], 2);
}

TEST_F(GameType, CumulativePointsAndQuellarisPoints) {
  ngsummervp = 1;
  setgametype(2, 5);
  EXPECT_EQ(gameinfo.victory, VIC_CUMPOINTS);
  EXPECT_EQ(gameinfo.victoryvalue, 5);
  ngsummervp = 0;
  ngrequiredap = 12;
  setgametype(2, 5);
  EXPECT_EQ(gameinfo.victory, VIC_THRONES);
  EXPECT_EQ(gameinfo.victoryvalue, 12);
}

TEST_F(GameType, FlagsSitesAndPassword) {
  ngteamgame = ngnocheatdet = ngrenaming = ngclustered = ngscoregraphs = 1;
  ngartrest = 0;
  ngeventrarity = 2;
  snprintf(ngmasterpass, sizeof ngmasterpass, "%s", "secret");
  // The era has to be set before the call, which picks the default for magic sites by it: 35 in
  // era 3, 45 in era 1.
  gameinfo.era = 3;
  setgametype(2, 4);
  // Comparing the whole word also catches a flag that should be off, such as one for ngartrest.
  EXPECT_EQ(gameinfo.gflags, GF_TEAMGAME | GF_NOCHEATDET | GF_RENAMING | GF_CLUSTERED | GF_SCOREGRAPHS);
  EXPECT_EQ(gameinfo.eventrarity, 2);
  EXPECT_EQ(gameinfo.magicsites, 35);
  EXPECT_EQ(checkpassword("secret", masterpassword), 1);
  gameinfo.era = 1;
  setgametype(2, 4);
  EXPECT_EQ(gameinfo.magicsites, 45);
  // Zero is a real setting here, not a sign for "use the default of the era".
  ngmagicsites = 0;
  setgametype(2, 4);
  EXPECT_EQ(gameinfo.magicsites, 0);
}

int32_t eraof(const char *input) {
  FILE *f = fopen("era_input.txt", "wb");
  fputs(input, f);
  fclose(f);
  // Redirects standard input for the whole process, and it is not set back, so each call has to
  // bring its own input.
  EXPECT_NE(freopen("era_input.txt", "r", stdin), nullptr);
  int32_t era = selectera(1);
  remove("era_input.txt");
  return era;
}

TEST_F(GameType, SelectEraFromStandardInput) {
  textonly = 1;
  EXPECT_EQ(eraof("2\n"), 2);
  // A number out of range, a letter and an empty input all come back as 0.
  EXPECT_EQ(eraof("4\n"), 0);
  EXPECT_EQ(eraof("x\n"), 0);
  EXPECT_EQ(eraof(""), 0);
}

}  // namespace
