// A real server process on a scenario game, its status query, and a client
// of this process talking to it.
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <sys/socket.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "foundation/fatal.h"
#include "foundation/timers.h"
#include "gamedata/nations.h"
#include "net/frames.h"
#include "net/gameserver.h"
#include "net/messages.h"
#include "net/pwchecks.h"
#include "net/sockets.h"
#include "tests/net/nethelp.h"
#include "tests/support/game/fixturegame.h"
#include "game/settings.h"
#include "tests/net/netgame.h"
#include "tests/net/netload.h"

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


TEST_F(NetGame, RequestsAreAnsweredByPasswordAndNation) {
  {
    FILE *f = fopen((sr.mods() + "/other_arms.om").c_str(), "wb");
    fputs("#modname \"x\"\n", f);
    fclose(f);
  }
  srv = startnetserver(sr);
  ASSERT_GT(srv.pid, 0) << srv.out();
  int fd = rawconnect(srv.port);
  ASSERT_GE(fd, 0);
  const uint8_t A = FIXA, B = FIXB, C = FIXC;
  struct {
    const char *what;
    bytes req;
    bytes head;  // the reply starts so
  } cases[] = {
      {"turn file, A's password", gsreq_str({NM_TRNREQ, A}, FIXAPASSWORD), {NM_TRN, 1, NM_TRNBODY}},
      {"turn file, the master password", gsreq_str({NM_TRNREQ, A}, NETMASTERPW), {NM_TRN, 1, NM_TRNBODY}},
      {"turn file, no password for A", gsreq_str({NM_TRNREQ, A}, ""), {NM_TRN, 0}},
      {"turn file, B's password is another's", gsreq_str({NM_TRNREQ, A}, "ALPHA"), {NM_TRN, 0}},
      {"turn file, B has none", gsreq_str({NM_TRNREQ, B}, ""), {NM_TRN, 1, NM_TRNBODY}},
      {"turn file, a special side", gsreq_str({NM_TRNREQ, 2}, ""), {NM_TRN, 0}},
      {"turn file, a nation not in play", gsreq_str({NM_TRNREQ, 120}, ""), {NM_TRN, 0}},
      {"orders, master password", gsreq_str({NM_2HREQ, A, 0}, NETMASTERPW), {NM_2H, A, 0, 1, NM_2HBODY}},
      {"orders that do not exist", gsreq_str({NM_2HREQ, C, 0}, ""), {NM_2H, C, 0, 0}},
      {"orders of an independent", gsreq_str({NM_2HREQ, 0, 0}, ""), {NM_2H, 0, 0, 0}},
      {"upload to a side without a password", gsreq_str({NM_2HUP, 3}, ""), {NM_2HACK, 0}},
      {"the game's mod", gsreq_str({NM_MODREQ}, "example_arms.om"), {NM_MOD}},
      {"a mod of another game", gsreq_str({NM_MODREQ}, "other_arms.om"), {NM_MOD, 0, 0, 0, 0}},
      {"map info", {NM_MAPINFOREQ}, gsreq_str({NM_MAPINFO}, "fixture.tga")},
      {"password flags", {NM_PASSINFOREQ}, {NM_PASSINFO, 0, 0, 0, 0, 0, 1, 0}},
  };
  for (const auto &c : cases) {
    bytes r = gsreq_ask(fd, c.req);
    ASSERT_GE(r.size(), c.head.size()) << c.what;
    EXPECT_EQ(bytes(r.begin(), r.begin() + static_cast<long>(c.head.size())), c.head) << c.what;
    if (c.head == bytes{NM_MOD}) {
      EXPECT_GT(r.size(), 100u) << c.what;
    }
  }
  // The map picture in chunks: the count, then the bytes from the offset.
  const std::string map = netmapbytes();
  for (int32_t offset : {0, 500000, 600000}) {
    bytes req = {NM_MAPPICREQ};
    bytes o = le32bytes(static_cast<uint32_t>(offset)), m = le32bytes(250000);
    req.insert(req.end(), o.begin(), o.end());
    req.insert(req.end(), m.begin(), m.end());
    bytes r = gsreq_ask(fd, req);
    int32_t want = std::min(250000, NETMAPBYTES - offset);
    ASSERT_EQ(r.size(), static_cast<size_t>(5 + want)) << offset;
    EXPECT_EQ(std::string(r.begin() + 5, r.end()), map.substr(static_cast<size_t>(offset), static_cast<size_t>(want)));
  }
  // Ten wrong passwords close the connection; a mod name with a directory too.
  close(fd);
  fd = rawconnect(srv.port);
  // (Empty guesses: each typed one costs a slow hash.)
  for (int32_t i = 0; i < 9; i++) EXPECT_EQ(gsreq_ask(fd, gsreq_str({NM_TRNREQ, A}, "")), (bytes{NM_TRN, 0}));
  rawsend(fd, hframe(gsreq_str({NM_TRNREQ, A}, "")));
  EXPECT_TRUE(rawpeerclosed(fd));
  close(fd);
  fd = rawconnect(srv.port);
  rawsend(fd, hframe(gsreq_str({NM_MODREQ}, "../example_arms.om")));
  EXPECT_TRUE(rawpeerclosed(fd));
  close(fd);
  // The unfinished orders of A hold the quick host; the server still answers.
  netroot qr = makenetroot("query");
  installnetmod(qr);
  EXPECT_NE(runnetquery(qr, srv.port).find("Status: Game is active"), std::string::npos);
  EXPECT_EQ(srv.out().find("Generating next turn"), std::string::npos);
  EXPECT_EQ(stopnetserver(&srv), 0) << "a stop signal ends the server normally";
  // No password stands in the clear in the game directory or the log.
  for (const std::string &d : {sr.save() + "/" + NETGAME, sr.run()}) {
    DIR *h = opendir(d.c_str());
    ASSERT_TRUE(h);
    while (dirent *e = readdir(h)) {
      std::string all = netfile(d + "/" + e->d_name);
      for (const char *pw : {FIXAPASSWORD, NETMASTERPW}) EXPECT_EQ(all.find(pw), std::string::npos) << e->d_name << " " << pw;
    }
    closedir(h);
  }
}


TEST_F(NetGame, StaysUpUnderManyQueriesAndMalformedPackets) {
  // Freed memory is given back at once, so that what the server holds shows.
  srv = startnetserver(sr, {}, {"ASAN_OPTIONS=quarantine_size_mb=0"});
  ASSERT_GT(srv.pid, 0) << srv.out();
  ASSERT_TRUE(gsload_query(srv.port));
  mysleep(300);
  const int64_t rss0 = gsload_rsskb(srv.pid);
  const int32_t fds0 = gsload_fds(srv.pid);
  uint32_t start = timems();
  std::vector<std::thread> threads;
  std::atomic<int32_t> answered{0};
  for (int32_t i = 0; i < 200; i++)
    threads.emplace_back([&, i] {
      mysleep(i);  // all at once, but not in one burst of connects
      answered += gsload_query(srv.port) ? 1 : 0;
    });
  for (std::thread &t : threads) t.join();
  const uint32_t queries = timems() - start;
  threads.clear();
  std::atomic<int32_t> through{0};
  for (int32_t g = 0; g < 10; g++) threads.emplace_back(gsload_garbage, srv.port, g, 1000, &through);
  for (std::thread &t : threads) t.join();
  EXPECT_EQ(through.load(), 10);
  const uint32_t took = timems() - start;
  printf("queries %u ms\n", queries);
  EXPECT_EQ(answered.load(), 200);
  EXPECT_TRUE(gsload_query(srv.port)) << "the server still answers";
  mysleep(500);
  const int64_t rss1 = gsload_rsskb(srv.pid);
  const int32_t fds1 = gsload_fds(srv.pid);
  EXPECT_LE(fds1, fds0 + 1) << fds0 << " -> " << fds1;
  EXPECT_LE(rss1, rss0 + 16384) << rss0 << " -> " << rss1;
  EXPECT_LT(took, 60000u);  // a hang, not a slow machine: 2 s on 8 idle cores
  printf("load: %u ms, rss %lld -> %lld kB, fds %d -> %d\n", took, static_cast<long long>(rss0),
         static_cast<long long>(rss1), fds0, fds1);
}

// The time of one status query, in ms; -1 when it was not answered.
int32_t querytime(int32_t port) {
  uint32_t t = timems();
  if (!gsload_query(port)) return -1;
  return static_cast<int32_t>(timems() - t);
}

int32_t median(std::vector<int32_t> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? -1 : v[v.size() / 2];
}

TEST_F(NetGame, SilentPeersKeepNobodyOut) {
  srv = startnetserver(sr, {}, {"ORV4_NETIDLE=4"});
  ASSERT_GT(srv.pid, 0) << srv.out();
  std::vector<int32_t> usual;
  for (int32_t i = 0; i < 7; i++) usual.push_back(querytime(srv.port));
  ASSERT_GT(*std::min_element(usual.begin(), usual.end()), -1);

  // Fifty connections that send nothing take every slot; a query gets in.
  std::vector<int> silent;
  for (int32_t i = 0; i < MAXCONNS; i++) silent.push_back(rawconnect(srv.port));
  mysleep(300);
  const int32_t q = querytime(srv.port);
  EXPECT_GE(q, 0) << "a query among fifty silent peers";
  EXPECT_LT(q, 5000);
  // Those still open are closed once their time to say something is up.
  int32_t closed = 0;
  for (int fd : silent) {
    closed += rawpeerclosed(fd, 8000);
    close(fd);
  }
  EXPECT_EQ(closed, MAXCONNS);

  printf("status query %d ms, with fifty silent peers %d ms\n", median(usual), q);
}

TEST_F(NetGame, GameOverHostsOnceAndGoesOnServing) {
  writenetgame(sr, true);
  srv = startnetserver(sr, {"--endturn", "12"});
  ASSERT_GT(srv.pid, 0) << srv.out();
  ASSERT_TRUE(waitnetout(srv, "Game over", 20000)) << srv.out();
  mysleep(3500);  // a quick host of the ended game would come within 3 seconds
  const std::string out = srv.out();
  EXPECT_EQ(out.find("Generating next turn"), out.rfind("Generating next turn")) << out;
  EXPECT_EQ(out.find("Game over"), out.rfind("Game over")) << out;
  EXPECT_TRUE(gsload_query(srv.port));
}

// Password checks wait their turn off the loop: status queries stay fast
// while ten peers guess A's password, a peer's answers keep the order of its
// requests, and the right password still opens the nation meanwhile.
TEST_F(NetGame, WrongPasswordFloodLeavesStatusQueriesFast) {
  srv = startnetserver(sr);
  ASSERT_GT(srv.pid, 0) << srv.out();
  std::vector<int32_t> usual;
  for (int32_t i = 0; i < 9; i++) usual.push_back(querytime(srv.port));
  ASSERT_GT(*std::min_element(usual.begin(), usual.end()), -1);

  const uint8_t A = FIXA;
  std::atomic<int32_t> wrong{0}, closed{0}, running{10};
  const uint32_t floodstart = timems();
  std::vector<std::thread> peers;
  for (int32_t p = 0; p < 10; p++)
    peers.emplace_back([&, p] {
      int fd = rawconnect(srv.port);
      for (int32_t i = 0; fd >= 0 && i < SRV_MAXWRONGPW - 1; i++) {
        bytes r = gsreq_ask(fd, gsreq_str({NM_TRNREQ, A}, "guess" + std::to_string(p * 100 + i)), 60000);
        wrong += r == bytes{NM_TRN, 0};
      }
      if (fd >= 0) {
        rawsend(fd, hframe(gsreq_str({NM_TRNREQ, A}, "last guess")));
        closed += rawpeerclosed(fd, 60000);
        close(fd);
      }
      running--;
    });
  mysleep(200);
  // Meanwhile a request behind a check is answered after it, and the right
  // password is heard.
  int fd = rawconnect(srv.port);
  ASSERT_GE(fd, 0);
  rawsend(fd, hframe(gsreq_str({NM_TRNREQ, A}, "not it")));
  rawsend(fd, hframe({NM_INFOREQ}));
  bytes first = gsreq_reply(fd, 60000), second = gsreq_reply(fd, 60000);
  EXPECT_EQ(first, (bytes{NM_TRN, 0}));
  ASSERT_FALSE(second.empty());
  EXPECT_EQ(second[0], NM_INFO);
  bytes right = gsreq_ask(fd, gsreq_str({NM_TRNREQ, A}, FIXAPASSWORD), 60000);
  ASSERT_GE(right.size(), 3u);
  EXPECT_EQ(bytes(right.begin(), right.begin() + 3), (bytes{NM_TRN, 1, NM_TRNBODY}));
  close(fd);
  // A peer that piles requests up behind its check without waiting is closed.
  fd = rawconnect(srv.port);
  rawsend(fd, hframe(gsreq_str({NM_TRNREQ, A}, "greedy")));
  for (int32_t i = 0; i < 20; i++) rawsend(fd, hframe({NM_INFOREQ}));
  EXPECT_TRUE(rawpeerclosed(fd, 60000));
  close(fd);

  std::vector<int32_t> during;
  while (running.load() > 0) during.push_back(querytime(srv.port));
  for (std::thread &t : peers) t.join();
  // A query may be slowed by the checks' use of the processors, not made to
  // wait behind them: on the loop it would wait for several checks, so one
  // check's share of the flood's time is the slack a loaded machine gets.
  const int32_t checks = 10 * SRV_MAXWRONGPW + 3;
  const int32_t onecheck = static_cast<int32_t>(timems() - floodstart) / checks;
  EXPECT_EQ(wrong.load(), 10 * (SRV_MAXWRONGPW - 1));
  EXPECT_EQ(closed.load(), 10);
  ASSERT_GE(during.size(), 3u) << "the flood ended before queries could be made";
  EXPECT_GT(*std::min_element(during.begin(), during.end()), -1);
  EXPECT_LE(median(during), 2 * median(usual) + onecheck) << during.size() << " queries during the flood";
  printf("status query %d ms, during 100 wrong passwords %d ms (%zu queries, %d ms a check)\n", median(usual),
         median(during), during.size(), onecheck);
}

namespace {

// The child processes of pid, as the kernel lists them.
std::vector<pid_t> gs_children(pid_t pid) {
  const std::string s = netfile("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  std::vector<pid_t> v;
  for (const char *c = s.c_str(); *c;) {
    char *end = nullptr;
    const long n = strtol(c, &end, 10);
    if (end == c) break;
    v.push_back(static_cast<pid_t>(n));
    c = end;
  }
  return v;
}

// Whether pid runs (a zombie has ended).
bool gs_running(pid_t pid) {
  const std::string s = netfile("/proc/" + std::to_string(pid) + "/stat");
  const size_t at = s.rfind(')');
  return at != std::string::npos && at + 2 < s.size() && s[at + 2] != 'Z' && s[at + 2] != 'X';
}

bool gs_endwithin(const std::vector<pid_t> &pids, int32_t ms) {
  const uint32_t start = timems();
  for (pid_t p : pids)
    while (gs_running(p)) {
      if (static_cast<int32_t>(timems() - start) > ms) return false;
      mysleep(20);
    }
  return true;
}

// The answer to a turn file request with this password: 1 opened, 0 refused,
// -1 none.
int32_t gs_opens(int fd, uint8_t n, const std::string &pw) {
  const bytes r = gsreq_ask(fd, gsreq_str({NM_TRNREQ, n}, pw), 60000);
  return r.size() >= 2 && r[0] == NM_TRN ? r[1] : -1;
}

}  // namespace

// The checks are made by helper processes of the server, so that their
// memory is not the server's. Helpers that are gone leave the checks to
// the server's own threads, with the same answers; helpers end with their
// server however it ends.
TEST_F(NetGame, PasswordChecksOutliveTheirHelpers) {
  srv = startnetserver(sr);
  ASSERT_GT(srv.pid, 0) << srv.out();
  const std::vector<pid_t> helpers = gs_children(srv.pid);
  ASSERT_EQ(helpers.size(), static_cast<size_t>(PWWORKERS));
  const struct {
    const char *pw;
    int32_t opens;
  } tries[] = {{FIXAPASSWORD, 1}, {"not it", 0}, {NETMASTERPW, 1}, {"", 0}, {"not it either", 0}};
  int fd = rawconnect(srv.port);
  ASSERT_GE(fd, 0);
  for (const auto &t : tries) EXPECT_EQ(gs_opens(fd, FIXA, t.pw), t.opens) << t.pw << " with helpers";
  close(fd);

  for (pid_t h : helpers) kill(h, SIGKILL);
  ASSERT_TRUE(gs_endwithin(helpers, 5000));
  // More peers than workers at once, so that every worker meets its helper gone.
  std::atomic<int32_t> right{0};
  std::vector<std::thread> peers;
  for (int32_t p = 0; p < 2 * PWWORKERS; p++)
    peers.emplace_back([&] {
      int pfd = rawconnect(srv.port);
      int32_t ok = pfd >= 0;
      for (const auto &t : tries) ok = ok && gs_opens(pfd, FIXA, t.pw) == t.opens;
      if (pfd >= 0) close(pfd);
      right += ok;
    });
  for (std::thread &t : peers) t.join();
  EXPECT_EQ(right.load(), 2 * PWWORKERS) << srv.out();
  EXPECT_TRUE(gsload_query(srv.port));
  stopnetserver(&srv);

  for (int sig : {SIGTERM, SIGKILL}) {
    remove((sr.run() + "/server.out").c_str());  // a restart waits for its own first line
    srv = startnetserver(sr);
    ASSERT_GT(srv.pid, 0) << srv.out();
    const std::vector<pid_t> kids = gs_children(srv.pid);
    ASSERT_EQ(kids.size(), static_cast<size_t>(PWWORKERS)) << srv.out();
    kill(srv.pid, sig);
    int status = 0;
    waitpid(srv.pid, &status, 0);
    srv.pid = -1;
    EXPECT_TRUE(gs_endwithin(kids, 5000)) << "helpers left running after signal " << sig;
  }
}

namespace {

// An upload of nation n's orders with its password and the body.
bytes gs_upload(uint8_t n, const std::string &pw, const std::string &body) {
  bytes b = gsreq_str({NM_2HUP, n}, pw);
  b.push_back(NM_2HBODY);
  bytes len = le32bytes(static_cast<uint32_t>(body.size()));
  b.insert(b.end(), len.begin(), len.end());
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

std::string gs_ordersof(const netroot &r, int32_t k) {
  return netfile(r.save() + "/" + NETGAME + "/" + nationdata[k].stem + ".2h");
}

// Sends what the socket takes; a peer the server closed refuses the rest.
void gs_sendall(int fd, const bytes &b) {
  size_t at = 0;
  while (at < b.size()) {
    ssize_t n = send(fd, b.data() + at, b.size() - at, MSG_NOSIGNAL);
    if (n <= 0) return;
    at += static_cast<size_t>(n);
  }
}

}  // namespace

// Peers that ask for the game information every second hold every slot:
// fifty of them, or two hundred, of whom most wait in the listen backlog at
// any time. A fresh status query is still answered within a
// few seconds, the whole time they run; the busy peers are answered in
// turn, and a player's client gets its turn file and its upload through.
TEST_F(NetGame, BusyPeersKeepNobodyOut) {
  srv = startnetserver(sr);
  ASSERT_GT(srv.pid, 0) << srv.out();
  const std::string orders = gs_ordersof(sr, FIXA);
  ASSERT_GT(orders.size(), 100u);
  const struct {
    int32_t peers, busyms;
  } rows[] = {{MAXCONNS, 27000}, {4 * MAXCONNS, 10000}};
  for (const auto &row : rows) {
    std::atomic<bool> stop{false};
    std::atomic<int32_t> asked{0}, answered{0}, unheard{0};
    std::vector<std::thread> busy;
    for (int32_t p = 0; p < row.peers; p++)
      busy.emplace_back([&, p] {
        mysleep(p * 10 * MAXCONNS / row.peers);
        int fd = -1, heard = 0;
        while (!stop.load()) {
          // A peer closed to make room comes back at once.
          if (fd < 0) fd = rawconnect(srv.port);
          if (fd < 0) {
            mysleep(50);
            continue;
          }
          asked++;
          bytes r = gsreq_ask(fd, {NM_INFOREQ}, 3000);
          if (!r.empty() && r[0] == NM_INFO) {
            answered++;
            heard++;
          } else {
            close(fd);
            fd = -1;
          }
          mysleep(1000);
        }
        if (fd >= 0) close(fd);
        unheard += heard == 0;
      });
    mysleep(3000);
    std::vector<int32_t> times;
    int32_t sessions = 0, served = 0;
    const uint32_t start = timems();
    while (timems() - start < static_cast<uint32_t>(row.busyms)) {
      times.push_back(querytime(srv.port));
      // A player's client: its turn file, then its orders sent back.
      sessions++;
      int fd = -1;
      for (int32_t i = 0; i < 100 && fd < 0; i++)
        if ((fd = rawconnect(srv.port)) < 0) mysleep(20);
      if (fd >= 0) {
        const bytes trn = gsreq_ask(fd, gsreq_str({NM_TRNREQ, FIXA}, FIXAPASSWORD));
        const bytes ack = gsreq_ask(fd, gs_upload(FIXA, FIXAPASSWORD, orders));
        served += trn.size() > 100 && trn[0] == NM_TRN && trn[1] == 1 && ack == bytes{NM_2HACK, 1};
        close(fd);
      }
      mysleep(1000);
    }
    const int32_t busyms = static_cast<int32_t>(timems() - start) + 3000;
    stop = true;
    for (std::thread &t : busy) t.join();
    const std::string who = std::to_string(row.peers) + " busy peers";
    printf("status queries among %d busy peers: median %d ms, longest %d ms; %d of %d busy requests answered; "
           "%d of %d players' sessions\n",
           row.peers, median(times), *std::max_element(times.begin(), times.end()), answered.load(), asked.load(),
           served, sessions);
    // Queries came one after another, none of them held up for long.
    EXPECT_GE(times.size(), 3u) << who;
    for (int32_t t : times) {
      EXPECT_GE(t, 0) << "a status query among " << who;
      EXPECT_LT(t, 5000) << who;
    }
    // Not a wait for the slots to turn over at a slow pace either.
    EXPECT_LT(median(times), 1000) << who;
    EXPECT_EQ(served, sessions) << "players' sessions among " << who;
    // Each is answered once in three of its seconds or more often, all of them in turn.
    EXPECT_GT(answered.load(), row.peers * busyms / 3000) << asked.load() << " asked by " << who;
    EXPECT_EQ(unheard.load(), 0) << who;
    EXPECT_EQ(gs_ordersof(sr, FIXA), orders);
  }
}

// A peer in the first slot that sends its requests back to back, reading
// every reply, is served in turn with the others: a status query beside it
// is answered as quickly as without it.
TEST_F(NetGame, APeerSendingWithoutPauseIsServedInTurn) {
  srv = startnetserver(sr);
  ASSERT_GT(srv.pid, 0) << srv.out();
  std::vector<int32_t> usual;
  for (int32_t i = 0; i < 5; i++) usual.push_back(querytime(srv.port));
  mysleep(300);  // the queries' slots closed: the peer takes the first
  const int fd = rawconnect(srv.port);
  ASSERT_GE(fd, 0);
  std::atomic<bool> stop{false};
  std::atomic<int32_t> replies{0};
  // Forty requests outstanding at all times, each reply answered by the
  // next request: the server never waits for this peer.
  std::thread peer([&] {
    const bytes f = hframe({NM_INFOREQ});
    for (int32_t i = 0; i < 40; i++) gs_sendall(fd, f);
    while (!stop.load())
      if (!gsreq_reply(fd, 1000).empty()) {
        replies++;
        gs_sendall(fd, f);
      }
  });
  mysleep(1000);
  std::vector<int32_t> during;
  for (int32_t i = 0; i < 10; i++) during.push_back(querytime(srv.port));
  stop = true;
  peer.join();
  close(fd);
  printf("status query %d ms, beside a peer sending without pause %d ms, longest %d ms (%d replies to it)\n",
         median(usual), median(during), *std::max_element(during.begin(), during.end()), replies.load());
  EXPECT_GT(replies.load(), 100);
  for (int32_t t : during) EXPECT_GE(t, 0);
  EXPECT_LT(median(during), 1000);
}

// Frames begun and never finished hold little of the server: longer than
// their message may be they are refused at once, and all together they stay
// within a budget. A real upload is taken meanwhile and hosted.
TEST_F(NetGame, UnfinishedFramesHoldLittleAndUploadsAreChecked) {
  writenetgame(sr, true);
  const std::string finished = gs_ordersof(sr, FIXA), other = gs_ordersof(sr, FIXB);
  ASSERT_GT(finished.size(), 100u);
  remove((sr.save() + "/" + NETGAME + "/" + nationdata[FIXA].stem + ".2h").c_str());
  srv = startnetserver(sr, {}, {"ASAN_OPTIONS=quarantine_size_mb=0"});
  ASSERT_GT(srv.pid, 0) << srv.out();
  ASSERT_TRUE(gsload_query(srv.port));
  mysleep(300);
  const int64_t rss0 = gsload_rsskb(srv.pid);

  // Eight peers, each 60 MB into an orders upload that never ends.
  std::vector<int> peers;
  std::vector<std::thread> senders;
  const int32_t sixty = 60 << 20;
  for (int32_t p = 0; p < 8; p++) {
    int fd = rawconnect(srv.port);
    ASSERT_GE(fd, 0);
    peers.push_back(fd);
  }
  for (int32_t p = 0; p < 8; p++)
    senders.emplace_back([&, p] {
      // Half announce 60 MB, half the longest upload and send 60 MB into it.
      const uint32_t announced = p % 2 ? static_cast<uint32_t>(sixty) + 100 : static_cast<uint32_t>(SERVERFRAMELIMIT);
      bytes head = {'f', 'H'};
      bytes len = le32bytes(announced);
      head.insert(head.end(), len.begin(), len.end());
      head.push_back(NM_2HUP);
      gs_sendall(peers[static_cast<size_t>(p)], head);
      bytes chunk(1 << 20, 7);
      for (int32_t i = 0; i < 60; i++) gs_sendall(peers[static_cast<size_t>(p)], chunk);
    });
  int64_t most = rss0;
  for (int32_t t = 0; t < 40; t++) {
    most = std::max(most, gsload_rsskb(srv.pid));
    mysleep(100);
  }
  EXPECT_TRUE(gsload_query(srv.port)) << "the server answers meanwhile";
  for (std::thread &t : senders) t.join();
  for (int32_t t = 0; t < 20; t++) {
    most = std::max(most, gsload_rsskb(srv.pid));
    mysleep(100);
  }
  printf("resident memory %lld kB, with eight unfinished frames at most %lld kB\n", static_cast<long long>(rss0),
         static_cast<long long>(most));
  EXPECT_LE(most - rss0, 64 << 10) << rss0 << " -> " << most;
#if !defined(__SANITIZE_ADDRESS__)
  EXPECT_LE(most, 150 << 10);
#endif
  for (int fd : peers) close(fd);

  // An upload that is no orders file, or another nation's, is refused; the
  // real one is taken, and with every nation done the turn is hosted.
  int fd = rawconnect(srv.port);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(gsreq_ask(fd, gs_upload(FIXA, FIXAPASSWORD, std::string(1000, 'x'))), (bytes{NM_2HACK, 0}));
  EXPECT_EQ(gsreq_ask(fd, gs_upload(FIXA, FIXAPASSWORD, other)), (bytes{NM_2HACK, 0}));
  EXPECT_EQ(gs_ordersof(sr, FIXA), "") << "no file where none was";
  EXPECT_EQ(gsreq_ask(fd, gs_upload(FIXA, FIXAPASSWORD, finished)), (bytes{NM_2HACK, 1}));
  EXPECT_EQ(gs_ordersof(sr, FIXA), finished);
  close(fd);
  EXPECT_TRUE(waitnetout(srv, "Generating next turn", 30000)) << srv.out();
}

// A refused upload keeps the orders file before it, byte for byte.
TEST_F(NetGame, UploadThatIsNoOrdersFileKeepsTheLastOne) {
  srv = startnetserver(sr);
  ASSERT_GT(srv.pid, 0) << srv.out();
  const std::string before = gs_ordersof(sr, FIXA);
  ASSERT_GT(before.size(), 100u);
  int fd = rawconnect(srv.port);
  ASSERT_GE(fd, 0);
  std::string damaged = before;
  damaged[damaged.size() / 2] ^= 0x55;
  for (const std::string &body : {std::string(5000, 'x'), damaged, before.substr(0, before.size() / 2)}) {
    EXPECT_EQ(gsreq_ask(fd, gs_upload(FIXA, FIXAPASSWORD, body)), (bytes{NM_2HACK, 0}));
    EXPECT_EQ(gs_ordersof(sr, FIXA), before);
  }
  EXPECT_EQ(gsreq_ask(fd, gs_upload(FIXA, FIXAPASSWORD, before)), (bytes{NM_2HACK, 1}));
  EXPECT_EQ(gs_ordersof(sr, FIXA), before);
  close(fd);
}

// A game name longer than a game's is refused, not cut into another game.
TEST_F(NetGame, OverLongGameNameIsRefused) {
  const std::string name = NETGAME + std::string(3000 - strlen(NETGAME), 'x');
  std::string err;
  EXPECT_EQ(runnetprogram(sr, {"--textonly", "--tcpserver", "--port", std::to_string(freeport()), name}, &err), 1);
  EXPECT_NE(err.find("The game name is too long"), std::string::npos) << err;
  DIR *d = opendir(sr.save().c_str());
  ASSERT_TRUE(d);
  while (dirent *e = readdir(d)) EXPECT_EQ(std::string(e->d_name).find("xxxx"), std::string::npos) << e->d_name;
  closedir(d);
}
