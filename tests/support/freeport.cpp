#include "tests/support/freeport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A socket bound on the address to a port the system picks, listening when
// asked, and that port; -1 on failure.
int boundsocket(uint32_t address, bool listening, int32_t *port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(address);
  socklen_t len = sizeof a;
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || (listening && listen(fd, 5) != 0) ||
      getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len) != 0) {
    if (fd >= 0) close(fd);
    return -1;
  }
  *port = ntohs(a.sin_port);
  return fd;
}

}  // namespace

int32_t freeport() {
  int32_t p = 0;
  const int fd = boundsocket(INADDR_ANY, false, &p);
  if (fd < 0) return 0;
  close(fd);
  return p;
}

int rawlisten(int32_t *port) { return boundsocket(INADDR_LOOPBACK, true, port); }
