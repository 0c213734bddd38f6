// Frames built by hand on raw loopback sockets against a server's packet
// layer, and what the layer sends back.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <random>
#include <thread>

#include "foundation/binio.h"
#include "foundation/heap.h"
#include "foundation/timers.h"
#include "net/frames.h"
#include "net/messages.h"
#include "net/packets.h"
#include "net/sockets.h"
#include "tests/net/nethelp.h"

namespace {

struct packcase {
  const char *name;
  bytes payload;
  int32_t kind;
  int32_t wirelen;  // payload length in the frame header
};

bytes randombytes(size_t n, uint32_t seed) {
  std::mt19937 g(seed);
  bytes b(n);
  for (auto &x : b) x = static_cast<uint8_t>(g());
  return b;
}

// The frame exactly as it arrives, header included.
bytes rawframebytes(int fd, size_t n) {
  bytes b(n);
  size_t got = 0;
  while (got < n) {
    ssize_t r = recv(fd, b.data() + got, n - got, 0);
    if (r <= 0) break;
    got += static_cast<size_t>(r);
  }
  b.resize(got);
  return b;
}

}  // namespace

// What the senders put on the wire: zlib only where it saves 4 bytes.
TEST_F(NetServer, SendersPackOnlyWhereItPays) {
  const packcase cases[] = {
      {"20 equal bytes", bytes(20, 'x'), 'J', 15},
      {"14 equal bytes", bytes(14, 'x'), 'H', 14},
      {"11 equal bytes", bytes(11, 'x'), 'H', 11},
      {"1000 random bytes", randombytes(1000, 7), 'H', 1000},
  };
  int fd = rawconnect(port);
  int32_t c = acceptwait();
  ASSERT_GE(c, 0);
  for (const packcase &k : cases) {
    tcp_newpacket();
    tcp_pbytes(k.payload.data(), static_cast<int32_t>(k.payload.size()));
    tcp_send(c);
    bytes head = rawframebytes(fd, 6);
    ASSERT_EQ(head.size(), 6u) << k.name;
    EXPECT_EQ(head[0], 'f') << k.name;
    EXPECT_EQ(head[1], k.kind) << k.name;
    EXPECT_EQ(static_cast<int32_t>(head[2] | head[3] << 8), k.wirelen) << k.name;
    bytes body = rawframebytes(fd, static_cast<size_t>(k.wirelen));
    if (k.kind == 'J') {
      EXPECT_EQ(body[0], 20);  // the inflated length first
      EXPECT_EQ(body[1] | body[2] | body[3], 0);
    } else {
      EXPECT_EQ(body, k.payload) << k.name;
    }
  }
  tcp_sendkeepalive(c);
  bytes ka;
  EXPECT_EQ(rawframe(fd, &ka), 'e');
  close(fd);
}

TEST_F(NetServer, FramesOfEveryKindArriveWhole) {
  int fd = rawconnect(port);
  ASSERT_GE(acceptwait(), 0);
  bytes plain = {3, 1, 2};
  bytes big(300000, 9);
  bytes stream = {'e'};  // a keep-alive between frames is ignored
  bytes f1 = hframe(plain), f2 = hframe({}), f3 = jframe(300000, zpack(big));
  stream.insert(stream.end(), f1.begin(), f1.end());
  stream.insert(stream.end(), f2.begin(), f2.end());
  stream.insert(stream.end(), f3.begin(), f3.end());
  rawsend(fd, stream);
  ASSERT_EQ(nextwait(), 0);
  EXPECT_EQ(currentpacket(), plain);
  ASSERT_EQ(nextwait(), 0);
  EXPECT_EQ(tcp_readleft(), 0);
  EXPECT_EQ(getbyte(), 0);
  EXPECT_EQ(countlog("*** Warning: getbyte past end\n"), 1);
  ASSERT_EQ(nextwait(), 0);
  EXPECT_EQ(currentpacket(), big);
  close(fd);
}

// One connection's bad frames close that connection only, or drop the one
// payload; the other connection goes on as before.
struct badcase {
  const char *name;
  bytes frame;
  bool closes;
};

TEST_F(NetServer, BadFramesCloseOnlyTheirConnection) {
  bytes bomb(4 << 20, 0);  // inflates to 4 MiB but claims 1000
  const badcase cases[] = {
      {"bad frame byte", {'x'}, true},
      {"bad kind", {'f', 'Q', 1, 0, 0, 0, 1}, true},
      {"old kind I", {'f', 'I', 1, 0, 0, 0, 1}, true},
      {"length one above the limit", hframe({}), true},
      {"zlib length above the limit", jframe(SERVERFRAMELIMIT + 1, zpack(bytes(100, 1))), true},
      {"payload that does not inflate", jframe(50, bytes(30, 0x55)), false},
      {"inflate bomb", jframe(1000, zpack(bomb)), false},
      {"inflates short of its length", jframe(50, zpack(bytes(40, 2))), false},
      {"zlib payload without its length", {'f', 'J', 2, 0, 0, 0, 1, 2}, false},
      {"a request longer than a request needs", hframe(bytes(SLOTFIRST + 1, NM_INFOREQ)), true},
      {"a god upload longer than a god needs", hframe(bytes((1 << 20) + 1, NM_GODUP)), true},
      {"zlib frame of a request longer than it needs", jframe(SLOTFIRST + 1, zpack(bytes(SLOTFIRST + 1, NM_INFOREQ))),
       true},
  };
  int good = rawconnect(port);
  int32_t gc = acceptwait();
  ASSERT_EQ(gc, 0);
  for (const badcase &k : cases) {
    int fd = rawconnect(port);
    int32_t c = acceptwait();
    ASSERT_GE(c, 1) << k.name;
    bytes frame = k.frame;
    if (std::string(k.name) == "length one above the limit") setle32(frame.data() + 2, SERVERFRAMELIMIT + 1);
    rawsend(fd, frame);
    rawsend(fd, hframe({7, 7}));
    if (k.closes) {
      EXPECT_TRUE(connclosed(c)) << k.name;
      EXPECT_TRUE(rawpeerclosed(fd)) << k.name;
    } else {
      // The bad payload is dropped, the frame after it arrives.
      ASSERT_EQ(nextwait(), c) << k.name;
      EXPECT_EQ(currentpacket(), bytes({7, 7})) << k.name;
      EXPECT_GE(newfd[c], 0) << k.name;
    }
    rawsend(good, hframe({1, static_cast<uint8_t>(c)}));
    ASSERT_EQ(nextwait(), gc) << k.name;
    EXPECT_EQ(currentpacket(), bytes({1, static_cast<uint8_t>(c)})) << k.name;
    close(fd);
    tcp_close(c);
  }
  close(good);
}

// A peer that announces the limit and sends little holds little: the
// payload buffer grows with what arrives.
TEST_F(NetServer, AnnouncedLengthIsNotAllocatedAtOnce) {
  int fd = rawconnect(port);
  int32_t c = acceptwait();
  ASSERT_GE(c, 0);
  int32_t before = memused.load();
  bytes f = hframe({});
  setle32(f.data() + 2, SERVERFRAMELIMIT);
  // The longest frame is an orders upload's.
  f.push_back(NM_2HUP);
  f.insert(f.end(), 999, 5);
  rawsend(fd, f);
  mysleep(200);
  EXPECT_GE(newfd[c], 0);  // the limit itself is accepted
  EXPECT_LT(memused.load() - before, 1 << 20);
  // The rest arrives and makes the whole packet.
  bytes rest(SERVERFRAMELIMIT - 1000, 6);
  rawsend(fd, rest);
  ASSERT_EQ(nextwait(20000), c);
  EXPECT_EQ(tcp_readleft(), SERVERFRAMELIMIT);
  EXPECT_EQ(tcp_readptr()[0], NM_2HUP);
  EXPECT_EQ(tcp_readptr()[999], 5);
  EXPECT_EQ(tcp_readptr()[1000], 6);
  close(fd);
}

// The frames peers have begun share one budget: the peer whose frame would
// go beyond it is closed, the others and a new request go on.
TEST_F(NetServer, BegunFramesOfAllPeersShareOneBudget) {
  const int32_t peers = 4, each = SERVERFRAMELIMIT - (1 << 20);
  std::vector<int> fds;
  std::vector<int32_t> conns;
  for (int32_t i = 0; i < peers; i++) {
    fds.push_back(rawconnect(port));
    conns.push_back(acceptwait());
    ASSERT_GE(conns.back(), 0);
  }
  bytes part(each, 5);
  part[0] = NM_2HUP;
  for (int32_t i = 0; i < peers; i++) {
    bytes f = hframe({});
    setle32(f.data() + 2, SERVERFRAMELIMIT);
    rawsend(fds[i], f);
    // A closed peer's socket may refuse the rest.
    size_t at = 0;
    while (at < part.size()) {
      ssize_t n = send(fds[i], part.data() + at, part.size() - at, MSG_NOSIGNAL);
      if (n <= 0) break;
      at += static_cast<size_t>(n);
    }
  }
  int32_t open = 0;
  for (int32_t t = 0; t < 400; t++) {
    open = 0;
    for (int32_t c : conns) open += newfd[c] >= 0;
    if (open <= 2 && serverframesheld() >= each) break;
    mysleep(25);
  }
  EXPECT_LE(open, 2);
  EXPECT_GE(open, 1);
  EXPECT_LE(serverframesheld(), SERVERFRAMEBUDGET);
  int fresh = rawconnect(port);
  int32_t fc = acceptwait();
  ASSERT_GE(fc, 0);
  rawsend(fresh, hframe({NM_INFOREQ}));
  ASSERT_EQ(nextwait(), fc);
  EXPECT_EQ(currentpacket(), bytes({NM_INFOREQ}));
  for (int fd : fds) close(fd);
  close(fresh);
}

TEST_F(NetServer, FrameLeftUnfinishedClosesAfterTheBudget) {
  net_stallms = 300;
  int fd = rawconnect(port);
  int32_t c = acceptwait();
  ASSERT_GE(c, 0);
  rawsend(fd, {'f', 'H', 10, 0});
  EXPECT_TRUE(connclosed(c));
  EXPECT_TRUE(rawpeerclosed(fd));
  // Between frames a peer may stay silent as long as it likes.
  int fd2 = rawconnect(port);
  int32_t c2 = acceptwait();
  rawsend(fd2, hframe({1}));
  ASSERT_EQ(nextwait(), c2);
  mysleep(600);
  EXPECT_GE(newfd[c2], 0);
  close(fd);
  close(fd2);
}

// Packets queued for a peer and packets it sent never reach the next peer
// that gets its connection number.
TEST_F(NetServer, ClosingPurgesWhatBelongsToTheOldPeer) {
  int a = rawconnect(port, 4096);
  int32_t ca = acceptwait();
  ASSERT_EQ(ca, 0);
  rawsend(a, hframe({42}));
  for (int i = 0; i < 200 && tcp_nbrwaiting() == 0; i++) mysleep(5);
  ASSERT_EQ(tcp_nbrwaiting(), 1);
  // A is not reading: what is queued for it piles up.
  bytes junk = randombytes(1 << 20, 3);
  for (int i = 0; i < 8; i++) {
    tcp_newpacket();
    tcp_pbytes(junk.data(), static_cast<int32_t>(junk.size()));
    tcp_send(ca);
  }
  tcp_close(ca);
  EXPECT_EQ(tcp_nbrqueued(ca), 0);
  int b = rawconnect(port);
  ASSERT_EQ(acceptwait(), 0);
  EXPECT_EQ(tcp_nextpacket(), TCP_NONE);
  tcp_newpacket();
  tcp_pb(99);
  tcp_send(0);
  bytes got;
  ASSERT_EQ(rawframe(b, &got), 'H');
  EXPECT_EQ(got, bytes({99}));
  close(a);
  close(b);
}

// A peer that asks and never reads the replies is closed once too many are
// queued for it; the main thread does not wait for it.
TEST_F(NetServer, PeerThatDoesNotReadIsClosed) {
  int fd = rawconnect(port, 4096);
  int32_t c = acceptwait();
  ASSERT_GE(c, 0);
  bytes junk = randombytes(16 << 20, 5);
  int32_t dropped = 0;
  for (int i = 0; i < CONNQUEUE + 10 && !dropped; i++) {
    tcp_newpacket();
    tcp_setbufsize(static_cast<int32_t>(junk.size()) + 10);
    tcp_pbytes(junk.data(), i == 0 ? static_cast<int32_t>(junk.size()) : 100);
    if (!tcp_send(c)) dropped = 1;
    if (i == 0) mysleep(100);  // a sender is now stuck on the first one
  }
  EXPECT_EQ(dropped, 1);
  EXPECT_LT(newfd[c], 0);
  EXPECT_EQ(tcp_nbrqueued(c), 0);
  close(fd);
}

TEST_F(NetServer, FullReceiveQueueStopsTheReceiver) {
  int fd = rawconnect(port);
  int32_t c = acceptwait();
  bytes stream;
  for (int i = 0; i < RECQUEUE + 4; i++) {
    bytes f = hframe({static_cast<uint8_t>(i)});
    stream.insert(stream.end(), f.begin(), f.end());
  }
  rawsend(fd, stream);
  for (int i = 0; i < 1000 && tcp_nbrwaiting() < RECQUEUE; i++) mysleep(5);
  mysleep(100);
  EXPECT_EQ(tcp_nbrwaiting(), RECQUEUE);
  for (int i = 0; i < RECQUEUE + 4; i++) {
    ASSERT_EQ(nextwait(), c);
    EXPECT_EQ(getbyte(), i);
  }
  close(fd);
}

// Packets to one destination leave in the order they were queued, with two
// senders and with eight; each count in a process of its own, since the
// senders of the first tcp_init stay for the process.
class SenderOrder : public testing::TestWithParam<int32_t> {};

static int32_t orderrun(int32_t nsenders) {
  if (socket_init(0, 1) != 1) return 1;
  tcp_init(nsenders);
  if (tcp_nbrsenders() != nsenders) return 2;
  // Below the bound of packets queued for one connection.
  enum { PEERS = 6, EACH = CONNQUEUE - 4 };
  int fds[PEERS];
  int32_t conn[PEERS];
  for (int p = 0; p < PEERS; p++) {
    fds[p] = rawconnect(socket_port());
    conn[p] = acceptwait();
    if (conn[p] < 0) return 3;
  }
  bytes body = randombytes(3000, 11);
  for (int i = 0; i < EACH; i++) {
    for (int p = 0; p < PEERS; p++) {
      tcp_newpacket();
      tcp_pi(i);
      tcp_pbytes(body.data(), (i * 37) % 3000);
      tcp_send(conn[p]);
    }
  }
  for (int p = 0; p < PEERS; p++) {
    for (int i = 0; i < EACH; i++) {
      bytes got;
      int32_t k = rawframe(fds[p], &got, 10000);
      if (k < 0x48 || got.size() < 4) {
        fprintf(stderr, "peer %d packet %d kind %d size %zu\n", p, i, k, got.size());
        return 4;
      }
      if (static_cast<int32_t>(le32(got.data())) != i) return 5;
    }
  }
  return 0;
}

TEST_P(SenderOrder, OrderPerDestinationIsKept) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(exit(orderrun(GetParam())), testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Senders, SenderOrder, testing::Values(2, 8));

// The 5001st packet waits until a sender has taken an entry.
TEST_F(NetServer, FullSendQueueMakesTheNextPacketWait) {
  int32_t lport;
  int lfd = rawlisten(&lport);
  ASSERT_GE(lfd, 0);
  // A client connection whose server does not read: its single destination
  // holds every entry.
  tcp_close(-1);
  tcp_deinit();
  socket_shutdown();
  ASSERT_EQ(socket_init(0, 0), 1);
  tcp_init(1);
  for (int i = 0; i < 500 && !socket_connect("127.0.0.1", static_cast<uint16_t>(lport)); i++) mysleep(5);
  int srv = accept(lfd, nullptr, nullptr);
  ASSERT_GE(srv, 0);
  bytes junk = randombytes(16 << 20, 9);
  tcp_newpacket();
  tcp_setbufsize(static_cast<int32_t>(junk.size()) + 10);
  tcp_pbytes(junk.data(), static_cast<int32_t>(junk.size()));
  tcp_send(-1);
  for (int i = 0; i < 200 && tcp_nbrqueued(-1) > 0; i++) mysleep(5);
  ASSERT_EQ(tcp_nbrqueued(-1), 0);  // taken and stuck in sending
  for (int i = 0; i < SENDQUEUE; i++) {
    tcp_newpacket();
    tcp_pb(1);
    tcp_send(-1);
  }
  EXPECT_EQ(tcp_nbrqueued(-1), SENDQUEUE);
  std::atomic<int> done{0};
  std::thread extra([&] {
    tcp_newpacket();
    tcp_pb(2);
    tcp_send(-1);
    done = 1;
  });
  mysleep(300);
  EXPECT_EQ(done.load(), 0);
  EXPECT_GE(countlog("sendque full, sleeping a while\n"), 1);
  // The server reads again: the stuck packet goes, a sender takes the next.
  std::thread drain([&] {
    uint8_t buf[65536];
    while (recv(srv, buf, sizeof buf, 0) > 0) {
    }
  });
  extra.join();
  EXPECT_EQ(done.load(), 1);
  tcp_close(-1);
  close(srv);
  drain.join();
  close(lfd);
}
