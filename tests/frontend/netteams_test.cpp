// The teams of a network game: the check that every team has exactly one
// pretender god, and the team leaders creation gives the disciples.
#include <gtest/gtest.h>

#include "frontend/netteams.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/reset.h"

namespace {

struct member {
  int32_t k, team, role;
  // Left out in most cases, which makes the member a human player.
  uint16_t ctrl = CTRL_HUMAN;
};

void setteams(std::initializer_list<member> ms) {
  // Clearing comes first: it removes the nations of the previous case, and the flag and members
  // set below would otherwise be lost.
  cleargame(1);
  clearnetteams();
  gameinfo.gflags = GF_TEAMGAME;
  for (const member &m : ms) {
    kingdom[m.k].controller = m.ctrl;
    netteam[m.k] = m.team;
    netrole[m.k] = m.role;
  }
}

TEST(NetTeams, EveryTeamOneToFifteenNeedsExactlyOnePretender) {
  const int32_t P = NETROLE_PRETENDER, D = NETROLE_DISCIPLE;
  struct {
    const char *what;
    std::initializer_list<member> ms;
    // The result of netteamcheck: 1 when the teams are in order, otherwise the code of the
    // failure.
    int32_t check;
  } cases[] = {
      {"one god and its disciple", {{10, 1, P}, {11, 1, D}}, 1},
      {"nobody on a team", {{10, 0, P}, {11, 0, D}}, 1},
      {"a disciple of team 12 alone", {{10, 1, P}, {11, 12, D}}, NETTEAM_NOGOD},
      {"team 15 with two gods", {{10, 15, P}, {11, 15, P}}, NETTEAM_TOOMANY},
      {"the last failing team decides", {{10, 2, P}, {11, 2, P}, {12, 9, D}}, NETTEAM_NOGOD},
      {"a closed god counts for nothing", {{10, 3, P, 65533}, {11, 3, D}}, NETTEAM_NOGOD},
      {"a computer god counts", {{10, 3, P, CTRL_AI}, {11, 3, D}}, 1},
  };
  // In the case of two failing teams, team 2 has two gods and team 9 has none; the answer is the
  // one for team 9, so a later team replaces the result of an earlier one.
  for (const auto &c : cases) {
    setteams(c.ms);
    EXPECT_EQ(netteamcheck(), c.check) << c.what;
  }
  EXPECT_STREQ(netteamreason(NETTEAM_NOGOD), "There must be one pretender god per team.");
  EXPECT_STREQ(netteamreason(NETTEAM_TOOMANY), "There can only be one pretender god per team.");
  EXPECT_EQ(netteamreason(1), nullptr);
}

TEST(NetTeams, DisciplesFollowTheirTeamsGodOnlyInATeamGame) {
  const int32_t P = NETROLE_PRETENDER, D = NETROLE_DISCIPLE;
  setteams({{10, 4, D}, {11, 4, P}, {12, 4, D}, {20, 7, P}, {21, 7, D, CTRL_AI}, {30, 0, D}, {31, 7, D, 0}});
  cdtt();
  EXPECT_EQ(kingdom[10].teamleader, 11);
  EXPECT_EQ(kingdom[12].teamleader, 11);
  EXPECT_EQ(kingdom[11].teamleader, 11) << "the god leads itself";
  EXPECT_EQ(kingdom[21].teamleader, 20) << "a computer disciple too";
  EXPECT_EQ(kingdom[30].teamleader, 30) << "a disciple without a team";
  EXPECT_EQ(kingdom[31].teamleader, 31) << "a nation not in play";
  setteams({{10, 4, D}, {11, 4, P}});
  // setteams switches the team game on, so the flag can be dropped only after it.
  gameinfo.gflags = 0;
  cdtt();
  EXPECT_EQ(kingdom[10].teamleader, 10) << "no team game, no teams";
  setteams({{10, 4, D}});
  // The exit happens in a child process of the test, which starts from the teams set above; the
  // text is matched against its error output.
  EXPECT_EXIT(cdtt(), testing::ExitedWithCode(1), "no god for team 4");
}

}  // namespace
