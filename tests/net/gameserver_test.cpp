// A real server process on a scenario game, its status query, and a client
// of this process talking to it.
#include <gtest/gtest.h>

#include <string>

#include "foundation/fatal.h"
#include "game/settings.h"
#include "tests/net/netgame.h"

namespace {

class NetGame : public testing::Test {
 protected:
  void SetUp() override {
    resetsettings();
    textonly = 1;
    sr = makenetroot("server");
    writenetgame(sr);
  }
  void TearDown() override { stopnetserver(&srv); }
  netroot sr;
  netserver srv;
};

TEST_F(NetGame, QueryPrintsTheGameStatus) {
  srv = startnetserver(sr);
  ASSERT_GT(srv.pid, 0) << srv.out();
  netroot qr = makenetroot("query");
  installnetmod(qr);
  std::string out = runnetquery(qr, srv.port);
  EXPECT_EQ(out, "Connecting to Server (127.0.0.1:" + std::to_string(srv.port) +
                     ")\nWaiting for game info\nGamename: netgame\nStatus: Game is active\nTurn: 12\n"
                     "Time left: 0 ms\n"
                     "player 5: Aurelon, Circle of the Four (played, but not finished)\n"
                     "player 6: Morvath, Dusk Empire (played)\n"
                     "player 7: Ulgrath, Barbarian Kings (AI controlled)\n")
      << srv.out();
}

}  // namespace
