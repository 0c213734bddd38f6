// A real server process on a scenario game, its status query, and a client
// of this process talking to it.
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "foundation/fatal.h"
#include "foundation/timers.h"
#include "net/messages.h"
#include "tests/net/nethelp.h"
#include "tests/support/game/fixturegame.h"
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

namespace {

bytes gsreq_str(bytes b, const std::string &s) {
  b.insert(b.end(), s.begin(), s.end());
  b.push_back(0);
  return b;
}

// The next reply that is not a keep-alive; empty when none came.
bytes gsreq_reply(int fd, int32_t ms = 5000) {
  bytes p;
  for (int32_t i = 0; i < 5; i++) {
    int32_t k = rawframe(fd, &p, ms);
    if (k == 'e') continue;
    if (k != 'H' && k != 'J') p.clear();
    return p;
  }
  return bytes();
}

bytes gsreq_ask(int fd, const bytes &req, int32_t ms = 5000) {
  rawsend(fd, hframe(req));
  return gsreq_reply(fd, ms);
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

namespace {

// Resident memory in kB and open descriptors of a process.
int64_t gsload_rsskb(pid_t pid) {
  std::string s = netfile("/proc/" + std::to_string(pid) + "/status");
  size_t at = s.find("VmRSS:");
  return at == std::string::npos ? -1 : atoll(s.c_str() + at + 6);
}

int32_t gsload_fds(pid_t pid) {
  DIR *d = opendir(("/proc/" + std::to_string(pid) + "/fd").c_str());
  if (!d) return -1;
  int32_t n = 0;
  while (readdir(d)) n++;
  closedir(d);
  return n - 2;
}

// One query client: game information, then goodbye; true when both answered.
bool gsload_queryonce(int32_t port) {
  int fd = -1;
  for (int32_t i = 0; i < 200 && fd < 0; i++) {
    fd = rawconnect(port);
    if (fd < 0) mysleep(20);
  }
  if (fd < 0) return false;
  bytes info = gsreq_ask(fd, {NM_INFOREQ}, 5000);
  bytes bye = gsreq_ask(fd, {NM_BYE}, 5000);
  close(fd);
  return !info.empty() && info[0] == NM_INFO && bye == bytes{NM_BYEACK};
}

// A query client that, like a person, tries again when it hears nothing.
bool gsload_query(int32_t port) {
  for (int32_t tries = 0; tries < 3; tries++)
    if (gsload_queryonce(port)) return true;
  return false;
}

// Garbage of every sort on a few connections: unknown types, requests cut
// short, frames of bad kinds and lengths, zlib frames that claim too much.
void gsload_garbage(int32_t port, int32_t seed, int32_t count, std::atomic<int32_t> *done) {
  uint32_t x = static_cast<uint32_t>(seed) * 2654435761u + 1;
  auto next = [&x] { return x = x * 1664525u + 1013904223u; };
  int fd = -1;
  for (int32_t i = 0; i < count; i++) {
    if (fd < 0) fd = rawconnect(port);
    if (fd < 0) {
      mysleep(5);
      continue;
    }
    bytes f;
    uint32_t kind = next() % 100;
    if (kind < 70) {
      // A zlib frame whose stream is noise: the layer drops it and keeps the connection.
      bytes noise(16);
      for (uint8_t &b : noise) b = static_cast<uint8_t>(next());
      f = jframe(100, noise);
    } else if (kind < 90) {
      f = hframe({static_cast<uint8_t>(25 + next() % 200), static_cast<uint8_t>(next())});
    } else if (kind < 97) {
      f = hframe({static_cast<uint8_t>(1 + next() % 24)});  // a request without its fields
    } else if (kind < 99) {
      f = {'f', 'H', 0xff, 0xff, 0xff, 0x7f};  // far beyond what a server takes
    } else {
      f = {'f', 'Q', 1, 0, 0, 0, 9};
    }
    if (send(fd, f.data(), f.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(f.size())) {
      close(fd);
      fd = -1;
      continue;
    }
    uint8_t sink[65536];
    while (recv(fd, sink, sizeof sink, MSG_DONTWAIT) > 0) {
    }
    // Frames that end a connection get a fresh one; the rest share it.
    if (kind >= 97) {
      close(fd);
      fd = -1;
    }
  }
  // The connection's packets are taken in order: the answer to a last
  // request shows that the server went through the garbage before it.
  for (int32_t tries = 0; tries < 2; tries++) {
    if (fd < 0) fd = rawconnect(port);
    bytes info = gsreq_ask(fd, {NM_INFOREQ}, 20000);
    if (!info.empty() && info[0] == NM_INFO) {
      (*done)++;
      break;
    }
    // Closed meanwhile (too many wrong passwords among the cut requests).
    close(fd);
    fd = -1;
  }
  if (fd >= 0) close(fd);
}

}  // namespace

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
  EXPECT_LT(took, 30000u);
  printf("load: %u ms, rss %lld -> %lld kB, fds %d -> %d\n", took, static_cast<long long>(rss0),
         static_cast<long long>(rss1), fds0, fds1);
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
