// A client's side of the packet layer: its waits, a server that goes away,
// and a server that sends a malformed frame.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include "foundation/fatal.h"
#include "foundation/timers.h"
#include "game/settings.h"
#include "net/packets.h"
#include "net/sockets.h"
#include "tests/net/nethelp.h"

namespace {

// lfd and srv play the server by hand, while the client's packet layer runs with one sender.
class Client : public testing::Test {
 protected:
  void SetUp() override {
    dbglevel = 1;
    dbgreset();
    lfd = rawlisten(&lport);
    ASSERT_GE(lfd, 0);
    ASSERT_EQ(socket_init(0, 0), 1);
    tcp_init(1);
  }
  void TearDown() override {
    tcp_close(-1);
    tcp_deinit();
    socket_shutdown();
    if (srv >= 0) close(srv);
    close(lfd);
    // The clock, the wait hooks and textonly are globals that single tests replace.
    net_clock = timems;
    wait_hooks = {nullptr, nullptr, nullptr};
    textonly = 0;
  }
  void connectserver() {
    for (int i = 0; i < 500 && !socket_connect("127.0.0.1", static_cast<uint16_t>(lport)); i++) mysleep(5);
    srv = accept(lfd, nullptr, nullptr);
    ASSERT_GE(srv, 0);
  }
  int lfd = -1, srv = -1;
  int32_t lport = 0;
};

int32_t frames = 0;
int32_t countframe() { return ++frames; }

// The jump comes at the third reading, so it falls inside a wait that has already read its start
// time, not before it.
uint32_t jumpcalls = 0;
// The real clock, one hour ahead from its third reading on.
uint32_t jumpingclock() { return timems() + (++jumpcalls >= 3 ? 3600000u : 0u); }

}  // namespace

TEST_F(Client, ServerThatGoesAwayEndsTheWaitsAndIsLoggedOnce) {
  connectserver();
  rawsend(srv, hframe({4, 1, 2}));
  // Returns 0 once a packet is there but leaves it queued; the next waitastral delivers it, with
  // -1 as the server's number.
  EXPECT_EQ(waitastral_progress(-1, "Receiving", 0, 100), 0);
  EXPECT_EQ(waitastral(), -1);
  EXPECT_EQ(currentpacket(), bytes({4, 1, 2}));
  close(srv);
  srv = -1;
  EXPECT_EQ(waitastral(), TCP_GONE);
  mysleep(100);
  EXPECT_EQ(tcp_waitpacket(), TCP_GONE);
  EXPECT_EQ(waitastral_limit(60000), TCP_GONE);
  EXPECT_EQ(waitastral_progress(-1, "Receiving", 0, 100), TCP_GONE);
  EXPECT_EQ(tcp_serverlost(), 1);
  // Four waits reported the loss, yet it is logged a single time.
  EXPECT_EQ(countlog("connection to server was broken\n"), 1);
}

TEST_F(Client, PacketsGoToTheServer) {
  connectserver();
  tcp_newpacket();
  tcp_pb(3);
  // -1 addresses the server; tcp_sendall further down must reach it as well.
  tcp_send(-1);
  bytes got;
  ASSERT_EQ(rawframe(srv, &got), 'H');
  EXPECT_EQ(got, bytes({3}));
  tcp_newpacket();
  tcp_pb(11);
  tcp_sendall();
  ASSERT_EQ(rawframe(srv, &got), 'H');
  EXPECT_EQ(got, bytes({11}));
}

TEST_F(Client, MalformedFrameFromTheServerEndsTheClient) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The codes 3 and 4 tell a lost first packet from a client that survived the bad frame. The
  // message's 120 is the byte 'x'.
  EXPECT_EXIT(
      {
        connectserver();
        rawsend(srv, hframe({1}));
        rawsend(srv, {'x'});
        // The packet before the bad frame is still delivered.
        if (waitastral() != -1 || getbyte() != 1) exit(3);
        waitastral();
        exit(4);
      },
      testing::ExitedWithCode(1), "Bad packet from server. b=120");
}

TEST_F(Client, LimitedWaitIgnoresAJumpOfTheClock) {
  net_clock = jumpingclock;
  uint32_t start = timems();
  EXPECT_EQ(waitastral_limit(300), TCP_NONE);
  // Measured with the real clock: a wait that counted the hour as elapsed would end almost at
  // once. The 250 leaves some room below the limit of 300 ms.
  EXPECT_GE(timems() - start, 250u);
  // Makes sure the jump really happened during the wait.
  EXPECT_GE(jumpcalls, 3u);
}

TEST_F(Client, WaitsRunFramesOnlyWithAWindow) {
  wait_hooks.frame = countframe;
  frames = 0;
  // The hook is registered in both halves, so textonly alone decides whether frames run.
  textonly = 1;
  EXPECT_EQ(waitastral_limit(50), TCP_NONE);
  EXPECT_EQ(frames, 0);
  textonly = 0;
  EXPECT_EQ(waitastral_limit(50), TCP_NONE);
  EXPECT_GT(frames, 0);
}
