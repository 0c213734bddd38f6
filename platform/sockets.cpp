/*
 * Opens, connects and serves IPv4 stream sockets and translates system errors for the layer above.
 * A server goes through plat_tcpsocket, plat_bindlisten and plat_accept, a client through
 * plat_tcpsocket and repeated plat_connect calls. Failed system calls on a socket end in fail(),
 * which keeps errno both raw and mapped in thread-local values, so threads do not see each other's
 * errors.
 */
#include "platform/sockets.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

static thread_local int32_t lasterror = 0;

static int32_t mapped(int e) {
  switch (e) {
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
    // An interrupted call is reported like one that would block: the caller tries again later.
    case EINTR:
      return SOCKE_WOULDBLOCK;
    case EINPROGRESS: return SOCKE_INPROGRESS;
    case EALREADY: return SOCKE_ALREADY;
    case EBADF:
    case ENOTSOCK: return SOCKE_NOTSOCK;
    case EADDRINUSE: return SOCKE_ADDRINUSE;
    case ENETDOWN:
    case ENETUNREACH: return SOCKE_NETDOWN;
    case ECONNRESET:
    case EPIPE:
    case ECONNABORTED:
    case ETIMEDOUT: return SOCKE_CONNRESET;
    case EISCONN: return SOCKE_ISCONN;
    case ENOTCONN: return SOCKE_NOTCONN;
    case ESHUTDOWN: return SOCKE_SHUTDOWN;
    case EINVAL: return SOCKE_INVAL;
    case ECONNREFUSED: return SOCKE_CONNREFUSED;
    // An errno without a case passes through unchanged, so callers can also meet plain system
    // numbers.
    default: return e;
  }
}

static thread_local int lasterrno = 0;

static int32_t fail() {
  lasterrno = errno;
  lasterror = mapped(errno);
  return -1;
}

int32_t plat_sockerror() { return lasterror; }
void plat_clearsockerror() { lasterror = lasterrno = 0; }
const char *plat_sockerrortext() { return strerror(lasterrno); }

int32_t plat_tcpsocket() {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return fail();
  return fd;
}

int32_t plat_setnonblocking(int32_t fd) {
  int flags = fcntl(fd, F_GETFL, 0);
  if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) return fail();
  return 0;
}

int32_t plat_bindlisten(int32_t fd, uint16_t port, int32_t backlog) {
  // A restarted server takes its port again at once.
  int yes = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in a;
  memset(&a, 0, sizeof a);
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_ANY);
  a.sin_port = htons(port);
  if (bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) return fail();
  if (listen(fd, backlog) != 0) {
    // Records the error as usual, but its -1 is dropped for -2, which tells this apart from a
    // failed bind.
    fail();
    return -2;
  }
  return 0;
}

int32_t plat_localport(int32_t fd) {
  sockaddr_in a;
  socklen_t len = sizeof a;
  if (getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len) != 0) return fail();
  // After binding to port 0 this tells which port the system chose.
  return ntohs(a.sin_port);
}

int32_t plat_acceptready(int32_t fd) {
  // A timeout of 0 makes poll look and return at once.
  pollfd p = {fd, POLLIN, 0};
  return poll(&p, 1, 0) == 1 && (p.revents & POLLIN) ? 1 : 0;
}

int32_t plat_accept(int32_t fd, plat_sockaddr *peer) {
  sockaddr_in a;
  socklen_t len = sizeof a;
  // On Linux the new socket does not inherit the listener's non-blocking mode, so it is asked for
  // here.
  int s = accept4(fd, reinterpret_cast<sockaddr *>(&a), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (s < 0) return fail();
  if (peer) {
    peer->ip = ntohl(a.sin_addr.s_addr);
    peer->port = ntohs(a.sin_port);
  }
  return s;
}

int32_t plat_connect(int32_t fd, const char *dottedip, uint16_t port) {
  sockaddr_in a;
  memset(&a, 0, sizeof a);
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  if (inet_pton(AF_INET, dottedip, &a.sin_addr) != 1) {
    lasterror = SOCKE_INVAL;
    return -1;
  }
  // On a non-blocking socket the first call usually fails with EINPROGRESS and a repeat with
  // EALREADY while the attempt is pending. Once it is through, a repeat may give EISCONN, which
  // counts as success.
  if (connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 || errno == EISCONN) return 0;
  return fail();
}

int32_t plat_send(int32_t fd, const void *buf, int32_t n) {
  // With MSG_NOSIGNAL a closed connection gives EPIPE, seen by callers as SOCKE_CONNRESET. The
  // count may be below n; the caller sends the rest.
  ssize_t r = send(fd, buf, static_cast<size_t>(n), MSG_NOSIGNAL);
  if (r < 0) return fail();
  return static_cast<int32_t>(r);
}

int32_t plat_recv(int32_t fd, void *buf, int32_t n) {
  ssize_t r = recv(fd, buf, static_cast<size_t>(n), 0);
  if (r < 0) return fail();
  return static_cast<int32_t>(r);
}

int32_t plat_closesocket(int32_t fd) { return close(fd) == 0 ? 0 : fail(); }

int32_t plat_hostname(char *buf, int32_t size) {
  if (size < 1 || gethostname(buf, static_cast<size_t>(size)) != 0) return fail();
  // gethostname need not terminate a name it had to cut.
  buf[size - 1] = 0;
  return 0;
}

int32_t plat_lookup(const char *name, char *dotted, int32_t size) {
  addrinfo hints;
  memset(&hints, 0, sizeof hints);
  // Restricting the answer to IPv4 is what makes the cast to sockaddr_in below valid.
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo *res = nullptr;
  if (getaddrinfo(name, nullptr, &hints, &res) != 0 || !res) return -1;
  char text[INET_ADDRSTRLEN] = "";
  const sockaddr_in *a = reinterpret_cast<const sockaddr_in *>(res->ai_addr);
  inet_ntop(AF_INET, &a->sin_addr, text, sizeof text);
  freeaddrinfo(res);
  if (size > 0) snprintf(dotted, static_cast<size_t>(size), "%s", text);
  return 0;
}
