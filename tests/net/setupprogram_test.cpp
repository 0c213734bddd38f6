// The program as a server of a game that does not exist yet: its status
// line, its answers to queries and god uploads, the nation options, the
// gods it finds again after a restart, and its bearing under load.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "foundation/timers.h"
#include "game/settings.h"
#include "gamedata/nations.h"
#include "net/messages.h"
#include "tests/net/netgame.h"
#include "tests/net/netload.h"
#include "tests/net/nethelp.h"
#include "tests/net/setupgame.h"

namespace {

// These tests start the real program as a child process and judge it by its printed status line,
// its replies on the port and the files it saves. The directory belongs to the fixture and not to
// one start, so a second start in the same test finds what the first one saved. TearDown stops a
// server that a failed test left running.
class SetupProgram : public testing::Test {
 protected:
  void SetUp() override {
    resetsettings();
    textonly = 1;
    sr = makenetroot("server");
  }
  void TearDown() override { stopnetserver(&srv); }
  void start(const std::vector<std::string> &extra = {}, const std::vector<std::string> &env = {}) {
    remove((sr.run() + "/server.out").c_str());  // a restart waits for its own first line
    std::vector<std::string> w{"--era", "2"};
    w.insert(w.end(), extra.begin(), extra.end());
    srv = startnetserver(sr, w, env, NEWGAME, "Setup port");
    ASSERT_GT(srv.pid, 0) << srv.out();
  }
  // Builds the whole line, newline included, so that it can be compared with the complete output.
  // The start text is empty when clients may not start the game.
  std::string line(int32_t open, int32_t players, int32_t ais, const char *start = " (clients may start)") {
    return "Setup port " + std::to_string(srv.port) + start + ", open: " + std::to_string(open) + ", players " +
           std::to_string(players) + ", ais " + std::to_string(ais) + "\n";
  }
  // start removes the old output, so this counts what the present server has printed.
  int32_t count(const std::string &text) {
    const std::string out = srv.out();
    int32_t n = 0;
    for (size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + 1)) n++;
    return n;
  }
  std::string godfile(int32_t n) { return sr.save() + "/" + NEWGAME + "/" + nationdata[n].stem + ".2h"; }
  netroot sr;
  netserver srv;
};

TEST_F(SetupProgram, StatusLineQueryAndUploads) {
  const std::string goda = makesavedgod(sr.root + "/gods", MIDA, "alpha", 0);
  const std::string godb = makesavedgod(sr.root + "/gods", MIDB, "beta", 0);
  ASSERT_FALSE(goda.empty());
  start();
  const int32_t open = middlenations();
  EXPECT_EQ(srv.out(), line(open, 0, 0)) << "the line is printed once while nothing changes";
  netroot qr = makenetroot("query");
  const std::string q = runnetquery(qr, srv.port);
  EXPECT_NE(q.find("Gamename: newgame\nStatus: Game is being setup\n"), std::string::npos) << q;

  int fd = rawconnect(srv.port);
  ASSERT_GE(fd, 0);
  rawsend(fd, hframe(godupload(MIDA, goda)));
  rawsend(fd, hframe(godupload(MIDB, godb)));
  // The question follows the uploads on the same connection, so its answer already shows both
  // gods.
  setupinfo in = askinfo(fd);
  ASSERT_TRUE(in.ok);
  EXPECT_EQ(in.status, 1);
  EXPECT_EQ(in.era, 2);
  EXPECT_EQ(in.msleft, -1);
  EXPECT_EQ(in.turn, -1);
  EXPECT_EQ(in.canstart, 1);
  EXPECT_EQ(in.controller[MIDA], CTRL_HUMAN);
  EXPECT_EQ(in.controller[MIDB], CTRL_HUMAN);
  // Two of the open nations became players, hence open - 2.
  ASSERT_TRUE(waitnetout(srv, line(open - 2, 2, 0), 5000)) << srv.out();
  EXPECT_EQ(netfile(godfile(MIDA)), goda) << "the god is stored as the nation's orders file";

  // Uploads the setup refuses close the connection and change nothing.
  const std::string damaged = goda.substr(0, goda.size() - 3) + "xyz";
  // Two kinds of refusal. A wrong nation, a wrong body type or a length that does not fit (65535
  // announced, two bytes sent) closes the connection. A well-formed frame whose god is of another
  // nation or damaged leaves it open and is dropped. The damaged god keeps its length and differs
  // in the last three bytes.
  struct {
    const char *what;
    bytes frame;
    bool closes;
  } cases[] = {
      {"an independent", hframe(godupload(0, goda)), true},
      {"a special side", hframe(godupload(3, goda)), true},
      {"a nation of the early era", hframe(godupload(5, goda)), true},
      {"a nation above 199", hframe(godupload(210, goda)), true},
      {"no orders body", hframe({NM_GODUP, MIDC, NM_TRNBODY, 0, 0, 0, 0}), true},
      {"a body longer than its frame", hframe({NM_GODUP, MIDC, NM_2HBODY, 0xff, 0xff, 0, 0, 1, 2}), true},
      {"a god of another nation", hframe(godupload(MIDC, goda)), false},
      {"a damaged god over a good one", hframe(godupload(MIDA, damaged)), false},
  };
  for (const auto &c : cases) {
    // A new connection for each case, so that a closed one does not disturb the next case or the
    // first client on fd.
    int f = rawconnect(srv.port);
    ASSERT_GE(f, 0);
    rawsend(f, c.frame);
    if (c.closes) {
      EXPECT_TRUE(rawpeerclosed(f)) << c.what;
    } else {
      setupinfo after = askinfo(f);
      EXPECT_TRUE(after.ok) << c.what;
      EXPECT_EQ(after.controller[MIDC], 0) << c.what;
    }
    close(f);
  }
  EXPECT_EQ(netfile(godfile(MIDA)), goda) << "a refused god leaves the one before it";
  EXPECT_TRUE(netfile(godfile(MIDC)).empty());
  in = askinfo(fd);
  EXPECT_EQ(in.controller[MIDA], CTRL_HUMAN);
  EXPECT_EQ(in.controller[5], 0);
  // A special side need not be 0, so the check is just that the upload did not make it human.
  EXPECT_NE(in.controller[3], CTRL_HUMAN);
  // One line from the start and one after the two good gods: the refused uploads printed nothing
  // new.
  EXPECT_EQ(count(", players"), 2) << srv.out();

  // A start request cuts the wait to 15 seconds.
  rawsend(fd, hframe({NM_START}));
  // Only the first digit is compared, because the countdown may already have gone from 15 to 14
  // when the line is printed.
  EXPECT_TRUE(waitnetout(srv, "Setup port " + std::to_string(srv.port) + ", 1", 5000)) << srv.out();
  EXPECT_EQ(gsreq_ask(fd, {NM_BYE}), bytes{NM_BYEACK});
  EXPECT_TRUE(rawpeerclosed(fd)) << "the goodbye closes the connection";
  close(fd);
  EXPECT_EQ(stopnetserver(&srv), 0);
}

// The first server refuses the start request and stores one god. The second starts in the same
// directory with other options, and its first reply must show both the options and the stored god.
TEST_F(SetupProgram, OptionsAndGodsFoundAgainAfterARestart) {
  const std::string goda = makesavedgod(sr.root + "/gods", MIDA, "alpha", 0);
  start({"--noclientstart"});
  const int32_t open = middlenations();
  int fd = rawconnect(srv.port);
  rawsend(fd, hframe(godupload(MIDA, goda)));
  rawsend(fd, hframe({NM_START}));
  setupinfo in = askinfo(fd);
  EXPECT_EQ(in.canstart, 0);
  EXPECT_EQ(in.msleft, -1) << "a start request is dropped when clients may not start";
  close(fd);
  ASSERT_TRUE(waitnetout(srv, line(open - 1, 1, 0, ""), 5000)) << srv.out();
  EXPECT_EQ(stopnetserver(&srv), 0);

  start({"--closed", std::to_string(MIDB), "--masterai", std::to_string(MIDC), "--team", std::to_string(MIDD),
         "3", "2", "--uploadtime", "2"});
  fd = rawconnect(srv.port);
  in = askinfo(fd);
  close(fd);
  EXPECT_EQ(in.controller[MIDA], CTRL_HUMAN) << "the god uploaded before is found again";
  // This is the value of a nation closed by the host.
  EXPECT_EQ(in.controller[MIDB], 65533);
  EXPECT_EQ(in.controller[MIDC], CTRL_AI);
  EXPECT_EQ(in.team[MIDD], 3);
  // The option gives role 2, and the reply counts roles from 0.
  EXPECT_EQ(in.role[MIDD], 1);
  EXPECT_TRUE(in.gflags & 0x80) << "a team option makes a team game";
  // The option is in minutes: 2 gives 120000 ms, less what has passed since the start.
  EXPECT_GT(in.msleft, 60000);
  EXPECT_LE(in.msleft, 120000);
  // The player, the closed nation and the AI are no longer open, which makes three. MIDD got a
  // team but still has no ruler, so it counts as open.
  EXPECT_NE(srv.out().find("Setup port " + std::to_string(srv.port) + ", 2 minutes (clients may start), open: " +
                           std::to_string(open - 3) + ", players 1, ais 1\n"),
            std::string::npos)
      << srv.out();
}

TEST_F(SetupProgram, StaysUpUnderManyQueriesAndMalformedPackets) {
  // The address sanitizer holds freed memory back for a while, which would look like growth in the
  // measurement below.
  start({}, {"ASAN_OPTIONS=quarantine_size_mb=0"});
  // One query goes ahead of the measurement, so that memory taken for the first answer is part of
  // the starting value.
  ASSERT_TRUE(gsload_query(srv.port));
  mysleep(300);
  const int64_t rss0 = gsload_rsskb(srv.pid);
  const int32_t fds0 = gsload_fds(srv.pid);
  std::vector<std::thread> threads;
  std::atomic<int32_t> answered{0}, through{0};
  for (int32_t i = 0; i < 100; i++)
    threads.emplace_back([&, i] {
      // The queries start one millisecond apart, so they overlap the garbage senders and each
      // other.
      mysleep(i);
      answered += gsload_query(srv.port) ? 1 : 0;
    });
  for (int32_t g = 0; g < 5; g++) threads.emplace_back(gsload_garbage, srv.port, g, 1000, &through);
  for (std::thread &t : threads) t.join();
  EXPECT_EQ(answered.load(), 100);
  EXPECT_EQ(through.load(), 5);
  EXPECT_TRUE(gsload_query(srv.port)) << "the setup server still answers";
  mysleep(500);
  const int64_t rss1 = gsload_rsskb(srv.pid);
  // One descriptor more is tolerated. Memory may grow by 16384 kB, which is 16 MB.
  EXPECT_LE(gsload_fds(srv.pid), fds0 + 1);
  EXPECT_LE(rss1, rss0 + 16384) << rss0 << " -> " << rss1;
  // One status line in the whole run, as a change in the nations would have printed another.
  EXPECT_EQ(count(", players 0"), 1) << "garbage changed no nation: " << srv.out();
}

}  // namespace
