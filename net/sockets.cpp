/*
 * Runs the main socket and a table of accepted connections, and passes raw bytes between them and
 * the layer above without knowing message boundaries. socket_init has to succeed first; a server
 * then calls socket_accept repeatedly, while a client calls socket_connect on the same main
 * socket. Each slot has a counter that rises when it is filled or emptied, which lets a long
 * socket_send notice that its peer has gone. Dead connections found while sending or reading are
 * closed on the spot, so the table can change under any of these calls.
 */
#include "net/sockets.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "foundation/fatal.h"
#include "foundation/strings.h"
#include "foundation/threads.h"
#include "foundation/timers.h"
#include "platform/sockets.h"

int32_t sockfd = -1;
int32_t newfd[MAXCONNS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                           -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                           -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
// Slots above this index are free, so loops stop here; free holes may lie below it.
int32_t highestconn = -1;

static plat_sockaddr peeradr[MAXCONNS];
static int32_t inited = 0, isserver = 0, portnbr = 0;
// Index MAXCONNS is the main socket.
static std::atomic<uint32_t> conngen[MAXCONNS + 1];

// Created on the first call. With a count of 1 it works as a lock, but not a recursive one: a
// thread that already holds it must not call socket_send, which waits for it again.
static SDL_sem *socksem() {
  static SDL_sem *s = createsem(1);
  return s;
}
void socklock() { waitsem(socksem()); }
void sockunlock() { postsem(socksem()); }

// A number outside the table, not just -1, reads the main socket's counter.
uint32_t socket_gen(int32_t connbr) {
  if (connbr < 0 || connbr >= MAXCONNS) return conngen[MAXCONNS].load();
  return conngen[connbr].load();
}

int32_t socket_isserver() { return isserver; }
int32_t socket_port() { return portnbr; }

// The system's reason for the last socket_init that failed.
static char initerror[200];

const char *socket_errortext() { return initerror; }

int32_t socket_init(uint16_t port, int32_t server) {
  // While initialised, a further call succeeds without looking at its port or role.
  if (inited) return 1;
  plat_clearsockerror();
  sockfd = plat_tcpsocket();
  if (sockfd < 0) {
    mystrcpy(initerror, plat_sockerrortext(), sizeof initerror);
    dbgprintf("Can't create socket\n");
    return 0;
  }
  if (server) {
    // Peers beyond the connection table wait in the backlog; one too short
    // drops their connects, which then retry only after seconds.
    int32_t r = plat_bindlisten(sockfd, port, LISTENBACKLOG);
    if (r != 0) {
      // The error is saved before the close, which could overwrite it.
      int32_t err = plat_sockerror();
      mystrcpy(initerror, plat_sockerrortext(), sizeof initerror);
      plat_closesocket(sockfd);
      sockfd = -1;
      if (r == -1)
        dbgprintf("Bind failed (%d)\n", err);
      else
        dbgprintf("Listen failed");
      return 0;
    }
    // Port 0 lets the system pick a port, so the bound one is read back for socket_port.
    int32_t p = plat_localport(sockfd);
    port = static_cast<uint16_t>(p > 0 ? p : port);
  }
  conngen[MAXCONNS]++;
  portnbr = port;
  isserver = server ? 1 : 0;
  inited = 1;
  return 1;
}

void socket_shutdown() {
  if (!inited) return;
  socket_close(-1);
  inited = 0;
  isserver = 0;
}

int32_t socket_hostname(char *buf) {
  if (plat_hostname(buf, 100) != 0) {
    dbgprintf("gethostname failed\n");
    return 0;
  }
  return 1;
}

int32_t socket_myipadr(char *buf) {
  char name[100];
  if (plat_hostname(name, sizeof name) != 0) {
    dbgprintf("gethostname failed\n");
    return 0;
  }
  if (plat_lookup(name, buf, 100) != 0) {
    dbgprintf("gethostbyname failed\n");
    return 0;
  }
  dbgprintf("Host name  : %s\n", name);
  dbgprintf("IP Address : %s\n", buf);
  return 1;
}

int32_t socket_accept(int32_t (*makeroom)()) {
  if (sockfd < 0) return -1;
  // The lowest free slot wins. With highestconn 4 and slot 2 free this gives 2; with 0 to 4 taken
  // it gives 5; with all fifty taken it gives 50, which means full.
  int32_t slot = highestconn + 1;
  for (int32_t i = 0; i <= highestconn; i++) {
    if (newfd[i] < 0) {
      slot = i;
      break;
    }
  }
  // A full table leaves the peer waiting in the listen backlog, unless a
  // connection is named to make room for it.
  if (slot >= MAXCONNS) {
    // Asking for a waiting peer first keeps makeroom from giving up a connection when nobody would
    // take its place.
    if (!makeroom || !plat_acceptready(sockfd)) return -1;
    slot = makeroom();
    if (slot < 0 || slot >= MAXCONNS || newfd[slot] < 0) return -1;
    plat_closesocket(newfd[slot]);
    newfd[slot] = -1;
    conngen[slot]++;
  }
  int32_t fd = plat_accept(sockfd, &peeradr[slot]);
  // The accept can still fail after a slot was emptied for it. If that was slot 49 and 48 is in
  // use, highestconn drops to 48.
  if (fd < 0) {
    while (highestconn >= 0 && newfd[highestconn] < 0) highestconn--;
    return -1;
  }
  newfd[slot] = fd;
  conngen[slot]++;
  if (slot > highestconn) highestconn = slot;
  return slot;
}

// With size 0 this only tests whether the name resolves, and dip may then be null.
int32_t s_namelookup(const char *name, char *dip, int32_t size) {
  quitif(!name, "s_namelookup: bad nadr");
  quitif(!dip && size >= 1, "s_namelookup: bad dip");
  char text[100];
  if (plat_lookup(name, text, sizeof text) != 0) return 0;
  dbgprintf("Host name: %s\n", name);
  if (size >= 1) {
    mystrcpy(dip, text, size);
    dbgprintf("IPadr: %s\n", dip);
  }
  return 1;
}

int32_t socket_connect(const char *dip, uint16_t port) {
  if (sockfd < 0 || !dip) return 0;
  return plat_connect(sockfd, dip, port) == 0 ? 1 : 0;
}

int32_t socket_close(int32_t connbr) {
  if (connbr == -1) {
    for (int32_t a = 0; a <= highestconn; a++) {
      if (newfd[a] < 0) continue;
      int32_t r = plat_closesocket(newfd[a]);
      newfd[a] = -1;
      conngen[a]++;
      if (r != 0) {
        dbgprintf("error: closesocket(newfd[a])\n");
        return 0;
      }
    }
    highestconn = -1;
    if (sockfd >= 0) {
      int32_t r = plat_closesocket(sockfd);
      sockfd = -1;
      conngen[MAXCONNS]++;
      if (r != 0) {
        dbgprintf("error: closesocket(sockfd)\n");
        return 0;
      }
    }
    return 1;
  }
  // Closing a free or unknown slot counts as success, so a repeated close does no harm.
  if (connbr < 0 || connbr > highestconn || newfd[connbr] < 0) return 1;
  // The slot is free whatever close says: the handle is gone either way.
  int32_t r = plat_closesocket(newfd[connbr]);
  newfd[connbr] = -1;
  conngen[connbr]++;
  while (highestconn >= 0 && newfd[highestconn] < 0) highestconn--;
  if (r != 0) {
    dbgprintf("error: closesocket(newfd[connbr])\n");
    return 0;
  }
  return 1;
}

// Errors that end a connection when sending. Others, such as a full send buffer, count as a round
// without progress.
static bool harderror(int32_t e) {
  return e == SOCKE_NETDOWN || e == SOCKE_CONNRESET || e == SOCKE_NOTCONN || e == SOCKE_NOTSOCK ||
         e == SOCKE_SHUTDOWN || e == SOCKE_INVAL;
}

// The handle of a connection that is still the one of that generation.
static int32_t sendfd(int32_t connbr, int64_t gen) {
  // The main socket is never checked against a generation; for accepted connections a negative gen
  // turns the check off.
  if (connbr < 0) return sockfd;
  if (gen >= 0 && socket_gen(connbr) != static_cast<uint32_t>(gen)) return -1;
  return newfd[connbr];
}

// Sends in chunks and frees the lock between them, so other threads get their turn during a long
// transfer. If each chunk is taken whole, 2500 bytes go as 1000, 1000 and 500; a partial send just
// moves done forward by what was taken.
int32_t socket_send(int32_t connbr, const void *buf, int32_t len, int32_t timeout, int64_t gen) {
  const uint8_t *p = static_cast<const uint8_t *>(buf);
  dbgprintf2("sending %d(len %d) to %d\n", len > 0 ? static_cast<int8_t>(p[0]) : 0, len, connbr);
  plat_clearsockerror();
  if (len < 1) return 1;
  quitif(connbr >= MAXCONNS, "socket_send: bad co");
  int32_t done = 0, idle = 0;
  for (;;) {
    socklock();
    // Looked up afresh for each chunk, because another thread may have closed the connection while
    // the lock was free.
    int32_t fd = sendfd(connbr, gen);
    if (fd < 0) {
      sockunlock();
      return 0;
    }
    int32_t want = len - done < SENDCHUNK ? len - done : SENDCHUNK;
    int32_t r = plat_send(fd, p + done, want);
    if (r < 0 && harderror(plat_sockerror())) {
      dbgprintf("send error %d\n", plat_sockerror());
      socket_close(connbr);
      sockunlock();
      return 0;
    }
    sockunlock();
    if (r > 0) dbgprintf2("  sent %d\n", r);
    if (r <= 0) {
      mysleep(100);
      idle++;
    } else {
      idle = 0;
      done += r;
    }
    // Each idle round sleeps 100 ms and progress resets the count. A timeout of 3 thus gives up on
    // the 31st idle round in a row.
    if (timeout > 0 && idle > timeout * 10) {
      socklock();
      // The lock was free during the sleep, so the close happens only if the slot still holds the
      // handle that stalled.
      if (sendfd(connbr, gen) == fd) socket_close(connbr);
      sockunlock();
      return 0;
    }
    if (done >= len) return 1;
  }
}

int32_t socket_nbrconns() {
  int32_t n = 0;
  for (int32_t i = 0; i <= highestconn; i++)
    if (newfd[i] >= 0) n++;
  return n;
}

// Makes a single receive call, so the caller must join partial messages itself.
int32_t socket_read(int32_t connbr, void *buf, int32_t maxlen) {
  dbgprintf2("sockread: maxlen %d\n", maxlen);
  plat_clearsockerror();
  int32_t fd;
  if (connbr == -1) {
    fd = sockfd;
  } else {
    quitif(connbr < 0 || connbr >= MAXCONNS, "socket_read: bad co");
    fd = newfd[connbr];
  }
  // No socket (a free slot, or a client whose socket is gone): nothing to read.
  if (fd < 0) return 0;
  int32_t r = plat_recv(fd, buf, maxlen);
  if (r > 0) dbgprintf2("  read %d\n", r);
  // On a stream socket zero bytes means the peer has finished sending, so maxlen must be at least
  // 1 for this to hold.
  if (r == 0) {
    dbgprintf("connection %d closed\n", connbr);
    socket_close(connbr);
    return -1;
  }
  if (r < 0) {
    int32_t e = plat_sockerror();
    // Unlike in harderror, a socket that is not connected is kept open here and reads as 0, so a
    // client may poll before its connect succeeds.
    if (e == SOCKE_NETDOWN || e == SOCKE_CONNRESET || e == SOCKE_NOTSOCK || e == SOCKE_SHUTDOWN ||
        e == SOCKE_INVAL) {
      dbgprintf("  recv connbr%d buf0x%x maxlen%d len%d error%d\n", connbr,
                static_cast<uint32_t>(reinterpret_cast<uintptr_t>(buf)), maxlen, -1, e);
      if (e == SOCKE_NETDOWN) dbgprintf("Network down\n");
      if (e == SOCKE_INVAL) dbgprintf("Invalid\n");
      socket_close(connbr);
      return -1;
    }
    return 0;
  }
  dbgprintf2("  sockread: %d bytes\n", r);
  return r;
}
