// The socket wrapper on loopback: the connection table, chunked sends and
// the read results.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

#include "foundation/fatal.h"
#include "foundation/timers.h"
#include "net/sockets.h"
#include "tests/net/nethelp.h"

namespace {

// Each test gets a fresh server on a port that the system picks, which is what asking for port 0
// means. Raw sockets play the peers, and the wrapper refers to connections by their slot in its
// table. dbgreset empties the log that some tests count lines in.
class Sockets : public testing::Test {
 protected:
  void SetUp() override {
    dbglevel = 1;
    dbgreset();
    ASSERT_EQ(socket_init(0, 1), 1);
    port = socket_port();
  }
  void TearDown() override { socket_shutdown(); }
  int32_t port = 0;
};

// socket_accept does not wait, so it is polled until a slot number comes or the time is up, and
// then -1 is returned.
int32_t acceptsock(int32_t ms = 5000) {
  uint32_t start = timems();
  for (;;) {
    int32_t n = socket_accept();
    if (n >= 0 || static_cast<int32_t>(timems() - start) > ms) return n;
    mysleep(2);
  }
}

}  // namespace

TEST_F(Sockets, SecondInitChangesNothing) {
  // The second call asks for another port and for a client, yet returns 1 and leaves the
  // descriptor, port and role as they were.
  int32_t fd = sockfd;
  EXPECT_EQ(socket_init(1234, 0), 1);
  EXPECT_EQ(sockfd, fd);
  EXPECT_EQ(socket_port(), port);
  EXPECT_EQ(socket_isserver(), 1);
}

TEST_F(Sockets, FiftyFirstConnectionWaitsInTheBacklog) {
  std::vector<int> peers;
  // The system completes a connection before the server accepts it, so even the last peer connects
  // although the table has no slot for it.
  for (int i = 0; i < MAXCONNS + 1; i++) peers.push_back(rawconnect(port));
  for (int i = 0; i < MAXCONNS; i++) ASSERT_EQ(acceptsock(), i);
  EXPECT_EQ(socket_accept(), -1);
  EXPECT_EQ(socket_nbrconns(), MAXCONNS);
  // Slot 7 is now the single free one, so the waiting connection has to land there.
  EXPECT_EQ(socket_close(7), 1);
  EXPECT_EQ(acceptsock(), 7);
  // Slot 7 now holds the one that waited: the last peer.
  uint8_t b = 'q';
  ASSERT_EQ(send(peers.back(), &b, 1, 0), 1);
  uint8_t got = 0;
  int32_t r = 0;
  for (int i = 0; i < 500 && r == 0; i++) {
    r = socket_read(7, &got, 1);
    if (r == 0) mysleep(5);
  }
  EXPECT_EQ(r, 1);
  EXPECT_EQ(got, 'q');
  for (int fd : peers) close(fd);
}

TEST_F(Sockets, FreedSlotIsReusedAndHighestFollows) {
  int a = rawconnect(port), b = rawconnect(port), c = rawconnect(port);
  ASSERT_EQ(acceptsock(), 0);
  ASSERT_EQ(acceptsock(), 1);
  ASSERT_EQ(acceptsock(), 2);
  uint32_t gen1 = socket_gen(1);
  socket_close(1);
  EXPECT_EQ(highestconn, 2);
  // The generation changes when a slot is closed, which tells an old connection from a new one
  // under the same number.
  EXPECT_NE(socket_gen(1), gen1);
  int d = rawconnect(port);
  EXPECT_EQ(acceptsock(), 1);
  // Slots 0, 1 and 2 are in use again. Closing 2 lowers the highest to 1, and closing 1 lowers it
  // to 0.
  socket_close(2);
  EXPECT_EQ(highestconn, 1);
  socket_close(1);
  EXPECT_EQ(highestconn, 0);
  EXPECT_EQ(socket_close(33), 1);  // a free slot: nothing to do
  for (int fd : {a, b, c, d}) close(fd);
}

TEST_F(Sockets, SendGoesOutInChunksOfAThousand) {
  int peer = rawconnect(port);
  int32_t n = acceptsock();
  ASSERT_GE(n, 0);
  // The higher level is needed for the log line of each chunk; 8000 bytes make eight of them.
  dbglevel = 2;
  std::vector<uint8_t> data(8000, 3);
  EXPECT_EQ(socket_send(n, data.data(), 8000, 60), 1);
  dbglevel = 1;
  EXPECT_EQ(countlog("  sent 1000\n"), 8);
  std::vector<uint8_t> got(8000);
  size_t have = 0;
  // The stream may arrive in pieces of another size than was sent, so read on until the 8000 bytes
  // are there.
  while (have < got.size()) {
    ssize_t r = recv(peer, got.data() + have, got.size() - have, 0);
    ASSERT_GT(r, 0);
    have += static_cast<size_t>(r);
  }
  EXPECT_EQ(got, data);
  EXPECT_EQ(socket_send(n, data.data(), 0, 60), 1);
  close(peer);
}

TEST_F(Sockets, SendToAStalledPeerGivesUpAndCloses) {
  int peer = rawconnect(port, 4096);
  int32_t n = acceptsock();
  ASSERT_GE(n, 0);
  // 16 MB are more than the buffers on both sides take, and the peer does not read, so the send
  // gets stuck.
  std::vector<uint8_t> data(16 << 20, 1);
  uint32_t start = timems();
  EXPECT_EQ(socket_send(n, data.data(), static_cast<int32_t>(data.size()), 1), 0);
  EXPECT_GE(timems() - start, 1000u);  // ten idle retries of 100 ms at least
  // A negative descriptor marks the slot as closed.
  EXPECT_LT(newfd[n], 0);
  close(peer);
}

// 0 means nothing to read, also for a free slot, and -1 means the connection has ended. By the
// time -1 is returned the slot is already freed.
TEST_F(Sockets, ReadsTellNothingYetFromClosed) {
  int peer = rawconnect(port);
  int32_t n = acceptsock();
  ASSERT_GE(n, 0);
  uint8_t b;
  EXPECT_EQ(socket_read(n, &b, 1), 0);
  EXPECT_EQ(socket_read(20, &b, 1), 0);  // a free slot
  close(peer);
  int32_t r = 0;
  for (int i = 0; i < 500 && r == 0; i++) {
    r = socket_read(n, &b, 1);
    if (r == 0) mysleep(5);
  }
  EXPECT_EQ(r, -1);
  EXPECT_LT(newfd[n], 0);
  EXPECT_EQ(countlog("connection 0 closed\n"), 1);
}

// A client's socket before its connect has completed reads as "nothing yet".
TEST(SocketsClient, ReadBeforeConnectGivesNothing) {
  int32_t lport;
  int lfd = rawlisten(&lport);
  ASSERT_EQ(socket_init(0, 0), 1);
  uint8_t b;
  EXPECT_EQ(socket_read(-1, &b, 1), 0);
  int32_t ok = 0;
  // The connect finishes in the background: the call gives 0 until then and 1 from then on, so
  // repeating it does no harm.
  for (int i = 0; i < 500 && !ok; i++) {
    ok = socket_connect("127.0.0.1", static_cast<uint16_t>(lport));
    if (!ok) mysleep(5);
  }
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(socket_connect("127.0.0.1", static_cast<uint16_t>(lport)), 1);  // already connected
  EXPECT_EQ(socket_read(-1, &b, 1), 0);
  EXPECT_EQ(socket_connect("not an address", 80), 0);
  socket_shutdown();
  close(lfd);
}

TEST(SocketsClient, NameLookupOfTheLoopbackName) {
  char ip[100] = "";
  EXPECT_EQ(s_namelookup("localhost", ip, sizeof ip), 1);
  EXPECT_STREQ(ip, "127.0.0.1");
  // The ending .invalid is reserved and has no addresses, so the lookup fails on a properly
  // working network too.
  EXPECT_EQ(s_namelookup("no-such-host.invalid", ip, sizeof ip), 0);
}
