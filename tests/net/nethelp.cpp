/*
 * Plays the far end of a loopback connection for the packet layer. Raw sockets send frames put
 * together byte by byte and take apart the frames that come back, while the waiting helpers call
 * the layer itself until something arrives or time runs out. A frame is 'f', a kind byte, a
 * little-endian length of four bytes and the body. The fixture starts the sockets before the
 * packet layer and ends them in the opposite order.
 */
#include "tests/net/nethelp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "foundation/binio.h"
#include "foundation/fatal.h"
#include "foundation/timers.h"
#include "net/packets.h"
#include "net/sockets.h"

int rawconnect(int32_t port, int32_t rcvbuf) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  // Set before connect, since the buffer size bears on the window that the handshake offers.
  if (rcvbuf > 0) setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &rcvbuf, sizeof rcvbuf);
  sockaddr_in a;
  memset(&a, 0, sizeof a);
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

void rawsend(int fd, const bytes &b) {
  size_t done = 0;
  while (done < b.size()) {
    // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed peer into
    // an error return instead of a SIGPIPE that would end the test process.
    ssize_t r = send(fd, b.data() + done, b.size() - done, MSG_NOSIGNAL);
    if (r <= 0) return;
    done += static_cast<size_t>(r);
  }
}

// Reads exactly n bytes within the time; false otherwise.
static bool readn(int fd, uint8_t *dst, size_t n, int32_t ms) {
  uint32_t start = timems();
  size_t got = 0;
  while (got < n) {
    // The time covers the whole read, not each piece; the unsigned difference stays right when the
    // millisecond counter wraps.
    int32_t left = ms - static_cast<int32_t>(timems() - start);
    if (left <= 0) return false;
    pollfd p = {fd, POLLIN, 0};
    if (poll(&p, 1, left) <= 0) return false;
    ssize_t r = recv(fd, dst + got, n - got, 0);
    if (r <= 0) return false;
    got += static_cast<size_t>(r);
  }
  return true;
}

bool rawpeerclosed(int fd, int32_t ms) {
  uint32_t start = timems();
  uint8_t buf[4096];
  for (;;) {
    int32_t left = ms - static_cast<int32_t>(timems() - start);
    if (left <= 0) return false;
    pollfd p = {fd, POLLIN, 0};
    if (poll(&p, 1, left) <= 0) return false;
    ssize_t r = recv(fd, buf, sizeof buf, 0);
    // An orderly end and a reset both count as closed.
    if (r <= 0) return true;
  }
}

// Returns -1 for an unknown lead byte or a stream that does not inflate. Each of the three reads
// gets the full ms, and a peer that closes also gives 0.
int32_t rawframe(int fd, bytes *payload, int32_t ms) {
  payload->clear();
  uint8_t b;
  if (!readn(fd, &b, 1, ms)) return 0;
  if (b == 'e') return 'e';
  if (b != 'f') return -1;
  uint8_t head[5];
  if (!readn(fd, head, 5, ms)) return 0;
  bytes body(le32(head + 1));
  if (!body.empty() && !readn(fd, body.data(), body.size(), ms)) return 0;
  if (head[0] == 'J') {
    uLongf u = le32(body.data());
    payload->resize(u);
    if (uncompress(payload->data(), &u, body.data() + 4, body.size() - 4) != Z_OK) return -1;
  } else {
    *payload = body;
  }
  return head[0];
}

bytes le32bytes(uint32_t v) {
  bytes b(4);
  setle32(b.data(), v);
  return b;
}

bytes hframe(const bytes &payload) {
  bytes f = {'f', 'H'};
  bytes n = le32bytes(static_cast<uint32_t>(payload.size()));
  f.insert(f.end(), n.begin(), n.end());
  f.insert(f.end(), payload.begin(), payload.end());
  return f;
}

bytes jframe(uint32_t u, const bytes &zdata) {
  bytes f = {'f', 'J'};
  // The length includes the four bytes of u: a stream of 16 bytes gives 20.
  bytes n = le32bytes(static_cast<uint32_t>(zdata.size() + 4));
  bytes ub = le32bytes(u);
  f.insert(f.end(), n.begin(), n.end());
  f.insert(f.end(), ub.begin(), ub.end());
  f.insert(f.end(), zdata.begin(), zdata.end());
  return f;
}

bytes zpack(const bytes &plain) {
  uLongf n = compressBound(plain.size());
  bytes z(n);
  compress(z.data(), &n, plain.data(), plain.size());
  z.resize(n);
  return z;
}

int32_t acceptwait(int32_t ms) {
  uint32_t start = timems();
  for (;;) {
    int32_t n = tcp_accept();
    if (n >= 0 || static_cast<int32_t>(timems() - start) > ms) return n;
    mysleep(2);
  }
}

int32_t nextwait(int32_t ms) {
  uint32_t start = timems();
  for (;;) {
    int32_t src = tcp_nextpacket();
    if (src != TCP_NONE || static_cast<int32_t>(timems() - start) > ms) return src;
    mysleep(2);
  }
}

bytes currentpacket() {
  const uint8_t *p = tcp_readptr();
  return p ? bytes(p, p + tcp_readleft()) : bytes();
}

bool connclosed(int32_t connbr, int32_t ms) {
  uint32_t start = timems();
  while (newfd[connbr] >= 0) {
    if (static_cast<int32_t>(timems() - start) > ms) return false;
    mysleep(5);
  }
  return true;
}

std::string readlog() {
  std::ifstream f("log.txt", std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

int32_t countlog(const std::string &text) {
  std::string log = readlog();
  int32_t n = 0;
  // The search resumes one character on, so overlapping hits count: "aa" is found twice in "aaa".
  for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) n++;
  return n;
}

void NetServer::SetUp() {
  dbglevel = 1;
  dbgreset();
  ASSERT_EQ(socket_init(0, 1), 1);
  port = socket_port();
  ASSERT_GT(port, 0);
  tcp_init(MAXSENDERS);
}

void NetServer::TearDown() {
  tcp_close(-1);
  tcp_deinit();
  socket_shutdown();
  // Put back here so that a test's own stall limit or clock does not reach the next test.
  net_stallms = 60000;
  net_clock = timems;
}
