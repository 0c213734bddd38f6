// The send queue with its sender threads, the receive slots and queue with
// the receiver thread, and the connections as the packet layer sees them.
#include <malloc.h>
#include <zlib.h>

#include <atomic>
#include <cstdio>
#include <cstring>

#include "foundation/binio.h"
#include "foundation/fatal.h"
#include "foundation/heap.h"
#include "foundation/strings.h"
#include "foundation/threads.h"
#include "foundation/timers.h"
#include "net/frames.h"
#include "net/packetcurrent.h"
#include "net/packets.h"
#include "net/sockets.h"

int32_t net_stallms = 60000;
int32_t net_idlems = 20000;
int32_t (*net_connowed)(int32_t conn) = nullptr;
uint32_t (*net_clock)() = timems;

namespace {

struct sendentry {
  int32_t len;    // payload length
  int32_t dest;   // connection number, -1 the server
  int32_t flag;   // 0, or KEEPALIVE
  uint8_t *buf;   // FRAMEHEAD bytes of room, then the payload
  uint32_t gen;   // generation of the destination when queued
  bool packed;    // the payload is in its zlib form
};

struct recentry {
  int32_t len;
  int32_t src;
  uint8_t *payload;
  uint32_t gen;  // generation of the source when the frame was complete
};

sendentry sendque[SENDQUEUE];
int32_t lastsend = -1;
recentry recque[RECQUEUE];
int32_t lastrec = -1;
rslot slots[SERVERSLOT + 1];
// The destination each sender is sending to; -1 is the server, so idle is apart.
enum { IDLESENDER = -1000 };
int32_t senderdest[MAXSENDERS];
int32_t nsenders = 0;      // started in this process
int32_t nextsender = 0;    // number the next starting sender takes
std::atomic<int32_t> inited{0};
bool recrunning = false;   // guarded by the receive-queue lock
std::atomic<int32_t> serverlost{0};
// A client that meets a malformed frame from its server ends, but on the
// main thread: the receiver leaves the reason here.
char clientfatal[200];
std::atomic<int32_t> clientfatalset{0};

SDL_sem *worksem = nullptr, *sendsem = nullptr, *recsem = nullptr;

void lock(SDL_sem *s) { waitsem(s); }
void unlock(SDL_sem *s) { postsem(s); }

int32_t slotof(int32_t connbr) { return connbr < 0 ? SERVERSLOT : connbr; }

void resetslot(int32_t slot) {
  quitif(slot < 0 || slot > SERVERSLOT, "resnewpack");
  resnewpack(&slots[slot]);
}

// Per accepted connection: the clock of its accept or of its last whole
// frame, whether it has sent one, the clock of its accept, and the clock of
// the last reply that left for it (written by the senders).
uint32_t connsince[MAXCONNS];
bool connspoke[MAXCONNS];
uint32_t connaccepted[MAXCONNS];
std::atomic<uint32_t> connreplied[MAXCONNS];
// Those being served when a newcomer waits: a reply queued or leaving, a
// request not yet handled, or whatever the server says it still owes.
bool connserved[MAXCONNS];

// With every slot taken, a newcomer waits in the listen backlog behind all
// who came before it, so the slots must turn over at the pace they come.
// A peer that had its answers and has been quiet a moment makes room, the
// one quiet the longest: a client in the middle of its requests has been
// quiet the shortest. One that never spoke gets a few seconds to speak.
// When nobody is quiet, the one connected longest makes room once it had
// its few seconds: no peer holds a slot against a newcomer for long.
enum { QUIETMS = 200, EVICTIDLEMS = 2000, EVICTAGEMS = 3000 };

int32_t roomfornewcomer() {
  int32_t best = -1;
  uint32_t now = net_clock();
  int32_t longest = -1;
  for (int32_t n = 0; n <= highestconn; n++) {
    if (newfd[n] < 0 || connserved[n] || slots[n].progress >= 0) continue;
    const uint32_t replied = connreplied[n].load();
    const uint32_t last = static_cast<int32_t>(replied - connsince[n]) > 0 ? replied : connsince[n];
    const int32_t quiet = static_cast<int32_t>(now - last);
    if (quiet >= (connspoke[n] ? QUIETMS : EVICTIDLEMS) && quiet > longest) {
      best = n;
      longest = quiet;
    }
  }
  if (best >= 0) {
    dbgprintf("connection %d quiet for %d ms makes room for a new one\n", best, longest);
    return best;
  }
  int32_t oldest = EVICTAGEMS;
  for (int32_t n = 0; n <= highestconn; n++) {
    if (newfd[n] < 0) continue;
    int32_t age = static_cast<int32_t>(now - connaccepted[n]);
    if (age >= oldest) {
      best = n;
      oldest = age;
    }
  }
  if (best >= 0) dbgprintf("connection %d, connected for %d ms, makes room for a new one\n", best, oldest);
  return best;
}

void removesend(int32_t i) {
  for (int32_t k = i; k < lastsend; k++) sendque[k] = sendque[k + 1];
  lastsend--;
}

// Connection numbers that some other sender is sending to now.
bool busydest(int32_t dest, int32_t self) {
  for (int32_t t = 0; t < nsenders; t++)
    if (t != self && senderdest[t] == dest) return true;
  return false;
}

// The entry's buffer becomes a "J" payload when zlib saves at least 4 bytes.
void pack(sendentry *e) {
  if (e->flag == KEEPALIVE || e->len <= 11) return;
  int32_t cap = e->len + 1000;
  uint8_t *z = static_cast<uint8_t *>(rawalloc(FRAMEHEAD + cap));
  quitif(!z, "tcp pd: out of mem");
  uLongf zlen = static_cast<uLongf>(cap - 4);
  int r = compress(z + FRAMEHEAD + 4, &zlen, e->buf + FRAMEHEAD, static_cast<uLong>(e->len));
  if (r != Z_OK || static_cast<int64_t>(zlen) + 4 > e->len) {
    dbgprintf3("Not packed %d -> %d\n", e->len, r == Z_OK ? static_cast<int32_t>(zlen) : -1);
    myfree(z);
    return;
  }
  dbgprintf3("Packed packet %d -> %d\n", e->len, static_cast<int32_t>(zlen));
  setle32(z + FRAMEHEAD, static_cast<uint32_t>(e->len));
  myfree(e->buf);
  e->buf = z;
  e->len = static_cast<int32_t>(zlen) + 4;
  e->packed = true;
}

int sendthread(void *) {
  lock(sendsem);
  int32_t self = nextsender++;
  senderdest[self] = IDLESENDER;
  unlock(sendsem);
  dbgprintf("sendthread %d started\n", self);
  for (;;) {
    waitsem(worksem);
    lock(sendsem);
    if (lastsend < 0) {
      unlock(sendsem);
      continue;
    }
    int32_t pick = -1;
    for (int32_t i = 0; i <= lastsend; i++) {
      if (!busydest(sendque[i].dest, self)) {
        pick = i;
        break;
      }
    }
    if (pick < 0) {
      // Every entry waits for another sender: look again a little later.
      unlock(sendsem);
      mysleep(20);
      postsem(worksem);
      continue;
    }
    sendentry e = sendque[pick];
    removesend(pick);
    if (e.dest < -1) {
      unlock(sendsem);
      dbgprintf("*** st: bad dest\n");
      myfree(e.buf);
      continue;
    }
    senderdest[self] = e.dest;
    unlock(sendsem);
    pack(&e);
    e.buf[0] = e.flag == KEEPALIVE ? 'e' : 'f';
    e.buf[1] = e.packed ? 'J' : 'H';
    setle32(e.buf + 2, static_cast<uint32_t>(e.len));
    int32_t timeout = net_stallms / 1000 > 0 ? net_stallms / 1000 : 1;
    int64_t gen = e.dest >= 0 ? static_cast<int64_t>(e.gen) : -1;
    if (!socket_send(e.dest, e.buf, e.flag == KEEPALIVE ? 1 : e.len + FRAMEHEAD, timeout, gen))
      dbgprintf("tcp: timeout when sending to %d\n", e.dest);
    myfree(e.buf);
    lock(sendsem);
    senderdest[self] = IDLESENDER;
    if (e.dest >= 0 && e.dest < MAXCONNS && socket_gen(e.dest) == e.gen) connreplied[e.dest] = net_clock();
    unlock(sendsem);
  }
  return 0;
}

int32_t sockreader(int32_t connbr, void *buf, int32_t max) { return socket_read(connbr, buf, max); }

void setclientfatal(const char *text) {
  if (clientfatalset.load()) return;
  mystrcpy(clientfatal, text, sizeof clientfatal);
  clientfatalset = 1;
}

void lostserver() {
  if (serverlost.exchange(1)) return;
  dbgprintf("connection to server was broken\n");
}

// A frame begun and left unfinished would hold its slot for ever.
bool stalled(const rslot *s) {
  return s->progress >= 0 && net_clock() - s->lastbyte > static_cast<uint32_t>(net_stallms);
}

uint8_t *pending = nullptr;
int32_t pendinglen = 0;
uint32_t pendinggen = 0;

int32_t pollserver() {
  rslot *s = &slots[SERVERSLOT];
  bool idle = s->progress < 0;
  uint8_t *out;
  int32_t len, begun;
  int32_t r = frame_poll(s, -1, CLIENTFRAMELIMIT, sockreader, net_clock(), &out, &len, &begun);
  if (r == FR_DONE) {
    pending = out;
    pendinglen = len;
    pendinggen = socket_gen(-1);
    return -1;
  }
  if (r == FR_NONE) {
    if (stalled(s)) {
      dbgprintf("server stopped in the middle of a frame\n");
      resetslot(SERVERSLOT);
      socket_close(-1);
      lostserver();
    }
    return TCP_NONE;
  }
  if (r == FR_GONE) {
    lostserver();
    return TCP_NONE;
  }
  if (r == FR_BADBYTE) {
    char text[60];
    snprintf(text, sizeof text, "Bad packet from server. b=%d", static_cast<int8_t>(s->header[0]));
    setclientfatal(text);
  } else {
    setclientfatal(idle && begun ? "Bad packet from server, g=-1" : "got bad packet from server (cop)");
  }
  socket_close(-1);
  return TCP_NONE;
}

bool recbusy = false;  // the last poll dropped a payload (receiver thread only)
int32_t pollfrom = 0;  // the connection the next poll looks at first (under socklock)

int32_t pollconn(int32_t n) {
  rslot *s = &slots[n];
  uint8_t *out;
  int32_t len, begun;
  int32_t r = frame_poll(s, n, SERVERFRAMELIMIT, sockreader, net_clock(), &out, &len, &begun);
  switch (r) {
    case FR_DONE:
      pending = out;
      pendinglen = len;
      pendinggen = socket_gen(n);
      connsince[n] = net_clock();
      connspoke[n] = true;
      return n;
    case FR_NONE:
      // A peer that connects and sends no whole frame holds a slot others need.
      // (A clock set back since counts as no time gone.)
      if (!connspoke[n] && static_cast<int32_t>(net_clock() - connsince[n]) > net_idlems) {
        dbgprintf("connection %d sent nothing whole in %d ms, closing it\n", n, net_idlems);
        resetslot(n);
        socket_close(n);
      } else if (stalled(s)) {
        dbgprintf("connection %d stopped in the middle of a frame, closing it\n", n);
        resetslot(n);
        socket_close(n);
      }
      return TCP_NONE;
    case FR_BADBYTE:
      dbgprintf("Got bad package from con %d. Shutting it down now.\n", n);
      socket_close(n);
      return TCP_NONE;
    case FR_BAD:
    case FR_NOMEM:
      if (r == FR_NOMEM) dbgprintf("*** Warning: no memory for a packet of connection %d\n", n);
      socket_close(n);
      return TCP_NONE;
    case FR_DROPPED:
      recbusy = true;
      return TCP_NONE;
    default:  // gone (closed by the read)
      return TCP_NONE;
  }
}

int rec_thread(void *) {
  dbgprintf("recthread started\n");
  for (;;) {
    lock(recsem);
    if (!inited.load()) {
      recrunning = false;
      unlock(recsem);
      break;
    }
    int32_t waiting = lastrec + 1;
    unlock(recsem);
    if (waiting >= RECQUEUE) {
      mysleep(5);
      continue;
    }
    int32_t src = tcp_anypacket2();
    if (src == TCP_NONE) {
      // A peer that sends frames to be dropped is polled again at once, so
      // that its noise does not hold up the others' packets.
      if (recbusy) {
        recbusy = false;
        continue;
      }
      mysleep(5);
      continue;
    }
    lock(recsem);
    quitif(lastrec + 1 >= RECQUEUE, "rt");
    lastrec++;
    recque[lastrec] = {pendinglen, src, pending, pendinggen};
    pending = nullptr;
    pendinglen = 0;
    unlock(recsem);
  }
  dbgprintf("recthread exiting\n");
  return 0;
}

void purgesend(int32_t dest) {
  lock(sendsem);
  for (int32_t i = lastsend; i >= 0; i--) {
    if (dest == -1 || sendque[i].dest == dest) {
      myfree(sendque[i].buf);
      removesend(i);
    }
  }
  unlock(sendsem);
}

// With stalesonly, the packets of the source's present peer stay.
void purgerec(int32_t src, bool stalesonly = false) {
  lock(recsem);
  int32_t k = 0;
  for (int32_t i = 0; i <= lastrec; i++) {
    if ((src == -1 || recque[i].src == src) && !(stalesonly && recque[i].gen == socket_gen(recque[i].src))) {
      if (recque[i].payload) myfree(recque[i].payload);
    } else {
      recque[k++] = recque[i];
    }
  }
  lastrec = k - 1;
  unlock(recsem);
}

}  // namespace

int32_t tcp_layerinited() { return inited.load(); }
int32_t tcp_nbrsenders() { return nsenders; }
int32_t tcp_serverlost() { return serverlost.load(); }

void tcp_init(int32_t n) {
  dbgprintf("tcp_init\n");
  // Frame buffers of a megabyte or more go back to the system when freed:
  // with glibc's moving threshold a peer's closed frame stayed resident.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  if (!worksem) worksem = createsem(0);
  if (!sendsem) sendsem = createsem(1);
  if (!recsem) recsem = createsem(1);
  socklock();
  for (int32_t i = 0; i <= SERVERSLOT; i++) resetslot(i);
  sockunlock();
  serverlost = 0;
  clientfatalset = 0;
  if (nsenders == 0) {
    if (n < 1) n = 1;
    if (n > MAXSENDERS) n = MAXSENDERS;
    for (int32_t t = 0; t < n; t++) senderdest[t] = IDLESENDER;
    nsenders = n;
    for (int32_t t = 0; t < n; t++) createthread(sendthread, nullptr);
  }
  lock(recsem);
  inited = 1;
  bool start = !recrunning;
  recrunning = true;
  unlock(recsem);
  if (start) createthread(rec_thread, nullptr);
}

void tcp_deinit() {
  dbgprintf("tcp_deinit\n");
  if (!recsem) return;
  socklock();
  inited = 0;
  for (int32_t i = 0; i <= SERVERSLOT; i++) resetslot(i);
  sockunlock();
  purgerec(-1);
  setcurrentpacket(nullptr, 0);
  freebuildbuffer();
}

// Which connections are being served: looked at before the accept, each
// lock on its own.
void markserved() {
  for (int32_t n = 0; n < MAXCONNS; n++) connserved[n] = net_connowed && net_connowed(n);
  if (sendsem) {
    lock(sendsem);
    for (int32_t i = 0; i <= lastsend; i++)
      if (sendque[i].dest >= 0 && sendque[i].dest < MAXCONNS) connserved[sendque[i].dest] = true;
    for (int32_t t = 0; t < nsenders; t++)
      if (senderdest[t] >= 0 && senderdest[t] < MAXCONNS) connserved[senderdest[t]] = true;
    unlock(sendsem);
  }
  if (recsem) {
    lock(recsem);
    for (int32_t i = 0; i <= lastrec; i++)
      if (recque[i].src >= 0 && recque[i].src < MAXCONNS && recque[i].gen == socket_gen(recque[i].src))
        connserved[recque[i].src] = true;
    unlock(recsem);
  }
}

int32_t tcp_accept() {
  markserved();
  socklock();
  int32_t n = socket_accept(roomfornewcomer);
  if (n >= 0) {
    resetslot(n);
    connsince[n] = connaccepted[n] = net_clock();
    connreplied[n] = connsince[n];
    connspoke[n] = false;
  }
  sockunlock();
  // Whatever is still queued under this number was the previous peer's;
  // the new peer may have sent its first frame at once, and the receiver
  // may have queued it already.
  if (n >= 0 && sendsem) {
    purgesend(n);
    purgerec(n, true);
  }
  return n;
}

void tcp_close(int32_t n) {
  if (n < -1 || n >= MAXCONNS) return;
  socklock();
  if (n == -1) {
    for (int32_t i = 0; i <= SERVERSLOT; i++) resetslot(i);
  } else {
    resetslot(n);
  }
  socket_close(n);
  sockunlock();
  if (!sendsem) return;
  // Nothing meant for this peer may reach the next one in its slot.
  purgesend(n);
  purgerec(n);
}

int32_t tcp_anypacket2() {
  socklock();
  int32_t r = TCP_NONE;
  if (!inited.load()) {
    r = TCP_NONE;
  } else if (socket_isserver()) {
    // Each poll starts after the connection served last, so that a peer
    // that keeps sending does not keep the others waiting.
    const int32_t count = highestconn + 1;
    for (int32_t i = 0; i < count && r == TCP_NONE; i++) {
      const int32_t n = (pollfrom + i) % count;
      if (newfd[n] < 0) continue;
      r = pollconn(n);
    }
    if (r >= 0) pollfrom = r + 1;
  } else {
    r = pollserver();
  }
  sockunlock();
  return r;
}

int32_t sendpacket(int32_t dest, int32_t flag) {
  int32_t len = tcp_packetlen();
  const uint8_t *p = tcp_packetbytes();
  dbgprintf3("sendpacket first:%d len:%d\n", len > 0 ? static_cast<int8_t>(p[0]) : 0, len);
  // The protocol keeps one request outstanding: a peer with this many
  // replies queued is not reading them.
  if (dest >= 0 && socket_isserver() && tcp_nbrqueued(dest) >= CONNQUEUE) {
    dbgprintf("*** Warning: connection %d does not read its replies, closing it\n", dest);
    tcp_close(dest);
    return 0;
  }
  uint8_t *buf = static_cast<uint8_t *>(rawalloc(len + FRAMEHEAD));
  quitif(!buf, "tsp: out of mem");
  if (len > 0) memcpy(buf + FRAMEHEAD, p, static_cast<size_t>(len));
  lock(sendsem);
  while (lastsend + 1 >= SENDQUEUE) {
    unlock(sendsem);
    dbgprintf("sendque full, sleeping a while\n");
    mysleep(10);
    lock(sendsem);
  }
  lastsend++;
  sendque[lastsend] = {len, dest, flag, buf, socket_gen(dest), false};
  unlock(sendsem);
  postsem(worksem);
  return 1;
}

int32_t tcp_send(int32_t dest) { return sendpacket(dest, 0); }

void tcp_sendkeepalive(int32_t dest) {
  tcp_newpacket();
  sendpacket(dest, KEEPALIVE);
}

void tcp_sendall() {
  if (!socket_isserver()) {
    sendpacket(-1, 0);
    return;
  }
  for (int32_t n = 0; n <= highestconn; n++) sendpacket(n, 0);
}

int32_t tcp_nbrqueued(int32_t dest) {
  if (!sendsem) return 0;
  lock(sendsem);
  int32_t c = 0;
  for (int32_t i = 0; i <= lastsend; i++)
    if (sendque[i].dest == dest) c++;
  unlock(sendsem);
  return c;
}

int32_t tcp_sending(int32_t dest) {
  if (!sendsem) return 0;
  lock(sendsem);
  int32_t busy = 0;
  for (int32_t i = 0; i <= lastsend && !busy; i++) busy = sendque[i].dest == dest;
  for (int32_t t = 0; t < nsenders && !busy; t++) busy = senderdest[t] == dest;
  unlock(sendsem);
  return busy;
}

int32_t tcp_nbrwaiting() {
  if (!recsem) return 0;
  lock(recsem);
  int32_t c = lastrec + 1;
  unlock(recsem);
  return c;
}

int32_t tcp_nextpacket() {
  setcurrentpacket(nullptr, 0);
  if (!recsem) return TCP_NONE;
  lock(recsem);
  while (lastrec >= 0) {
    recentry e = recque[0];
    for (int32_t k = 0; k < lastrec; k++) recque[k] = recque[k + 1];
    lastrec--;
    // A packet of a peer whose connection closed since is dropped.
    if (e.gen != socket_gen(e.src)) {
      if (e.payload) myfree(e.payload);
      continue;
    }
    unlock(recsem);
    setcurrentpacket(e.payload, e.len);
    return e.src;
  }
  unlock(recsem);
  tcp_clientfatalcheck();
  return TCP_NONE;
}

void tcp_clientfatalcheck() {
  if (clientfatalset.load() && tcp_nbrwaiting() == 0) quit(clientfatal);
}

// The progress of the frame under way in a receive slot, 0..1.
double tcp_slotprogress(int32_t source) {
  int32_t slot = slotof(source);
  if (slot > SERVERSLOT) return 0;
  socklock();
  const rslot *s = &slots[slot];
  int32_t len = s->len > 1 ? s->len : 1;
  double r = s->progress > 0 ? static_cast<double>(s->progress) / len : 0;
  sockunlock();
  return r < 0 ? 0 : r > 1 ? 1 : r;
}
