// The build buffer of the packet to send and the readers of the current
// packet. Both belong to the main thread alone.
#include <cmath>
#include <cstring>

#include "foundation/binio.h"
#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/heap.h"
#include "net/packetcurrent.h"
#include "net/packets.h"

static uint8_t *sbuf = nullptr;  // build buffer
static int32_t ssize = 0, spos = 0;
static uint8_t *cur = nullptr;   // current packet
static int32_t curlen = 0, curpos = 0;

void freebuildbuffer() {
  if (sbuf) myfree(sbuf);
  sbuf = nullptr;
  ssize = spos = 0;
}

void tcp_newpacket() {
  quitif(!tcp_layerinited(), "tcp not inited");
  if (!sbuf) {
    sbuf = static_cast<uint8_t *>(mymalloc(BUILDSIZE));
    ssize = BUILDSIZE;
  }
  spos = 0;
}

void tcp_setbufsize(int32_t n) {
  if (n <= ssize) return;
  uint8_t *p = static_cast<uint8_t *>(mymalloc(n));
  if (sbuf) {
    memcpy(p, sbuf, static_cast<size_t>(spos));
    myfree(sbuf);
  }
  sbuf = p;
  ssize = n;
}

// Room for n more bytes, or the end of the program: a packet too large for
// its buffer is a fault of the writer.
static void room(int32_t n, const char *what) {
  if (sbuf && n >= 0 && n <= ssize - spos) return;
  dbgprintf("%d %d\n", spos, ssize);
  quit(what);
}

// Appenders of whole files make their own room: their size is known only here.
static void roomfor(int64_t n) {
  if (n > INT32_MAX - 16 - spos) quit("tcp_pb: too large packet");
  if (spos + n > ssize) tcp_setbufsize(static_cast<int32_t>(spos + n));
}

void tcp_pb(int32_t b) {
  room(1, "tcp_pb: too large packet");
  sbuf[spos++] = static_cast<uint8_t>(b);
}

void tcp_pbytes(const void *bytes, int32_t n) {
  if (n <= 0) return;
  room(n, "tcp_pb: too large packet");
  memcpy(sbuf + spos, bytes, static_cast<size_t>(n));
  spos += n;
}

void tcp_pi(int32_t v) {
  room(4, "tcp_pi: too large packet");
  setle32(sbuf + spos, static_cast<uint32_t>(v));
  spos += 4;
}

void tcp_ps(int32_t v) {
  room(2, "tcp_ps: too large packet");
  setle16(sbuf + spos, static_cast<uint16_t>(v));
  spos += 2;
}

void tcp_pfilebytes(const char *path) {
  int64_t size = filesize(path);
  quitif(!fileexists(path), "tcp_pfilebytes: no file");
  if (size < 1) return;
  roomfor(size);
  spos += loadfile(path, sbuf + spos, static_cast<int32_t>(size));
}

void tcp_pshorts(const int16_t *a, int32_t n, int16_t stop) {
  for (int32_t i = 0; i < n; i++) {
    tcp_ps(a[i]);
    if (a[i] == stop) break;
  }
}

void tcp_pfixed(float v) {
  double x = std::trunc(static_cast<double>(v) * 256.0);
  // Out of range values would be undefined as ints; they saturate.
  if (!(x >= INT32_MIN)) x = INT32_MIN;
  if (x > INT32_MAX) x = INT32_MAX;
  tcp_pi(static_cast<int32_t>(x));
}

void tcp_pfloat(float v) {
  uint32_t bits;
  memcpy(&bits, &v, 4);
  tcp_pi(static_cast<int32_t>(bits));
}

void tcp_pstr(const char *text) {
  int32_t n = static_cast<int32_t>(strlen(text)) + 1;
  room(n, "tcp_pb: too large packet");
  memcpy(sbuf + spos, text, static_cast<size_t>(n));
  spos += n;
}

void tcp_pdynint(int32_t v) {
  if (v >= -126 && v <= 127) {
    tcp_pb(v);
  } else if (v >= -32768 && v <= 32767) {
    tcp_pb(VINT16);
    tcp_ps(v);
  } else {
    tcp_pb(VINT32);
    tcp_pi(v);
  }
}

void tcp_pfilepart(const char *path, int64_t offset, int32_t n) {
  if (n < 0) n = 0;
  roomfor(static_cast<int64_t>(n) + 4);
  int32_t at = spos;
  spos += 4;
  int32_t got = n > 0 ? loadfileat(path, offset, n, sbuf + spos) : 0;
  if (got < 0) got = 0;
  setle32(sbuf + at, static_cast<uint32_t>(got));
  spos += got;
}

void putfile2(const char *path) {
  dbgprintf("putfile2: %s\n", path);
  quitif(!fileexists(path), "putfile2: no file");
  int64_t size = filesize(path);
  roomfor(size + 4);
  int32_t at = spos;
  spos += 4;
  int32_t got = size > 0 ? loadfile(path, sbuf + spos, static_cast<int32_t>(size)) : 0;
  setle32(sbuf + at, static_cast<uint32_t>(got));
  spos += got;
}

template <typename T>
static void putsparse(const T *a, int32_t n) {
  for (int32_t i = 0; i < n; i++) {
    if (!a[i]) continue;
    tcp_pdynint(i);
    if (sizeof(T) == 4)
      tcp_pi(a[i]);
    else
      tcp_ps(a[i]);
  }
  tcp_pdynint(-1);
}

void tcp_psi(const int32_t *a, int32_t n) { putsparse(a, n); }
void tcp_pss(const int16_t *a, int32_t n) { putsparse(a, n); }

uint8_t *tcp_sendptr() { return sbuf + spos; }

void tcp_sendadvance(int32_t n) {
  if (n < 0 || n > ssize - spos) {
    dbgprintf("*** warning: tcp_sendadvance\n");
    n = n < 0 ? 0 : ssize - spos;
  }
  spos += n;
}

int32_t tcp_sendroom() { return ssize - spos; }
void tcp_sendreset() { spos = 0; }
const uint8_t *tcp_packetbytes() { return sbuf; }
int32_t tcp_packetlen() { return spos; }

// The current packet.

void setcurrentpacket(uint8_t *payload, int32_t len) {
  if (cur) myfree(cur);
  cur = payload;
  curlen = payload ? len : 0;
  curpos = 0;
}

void tcp_usepacket(const void *bytes, int32_t n) {
  uint8_t *p = nullptr;
  if (n > 0) {
    p = static_cast<uint8_t *>(mymalloc(n));
    memcpy(p, bytes, static_cast<size_t>(n));
  }
  setcurrentpacket(p, n);
}

int32_t tcp_readleft() { return curlen - curpos; }
const uint8_t *tcp_readptr() { return cur ? cur + curpos : nullptr; }

int32_t tcp_readadvance(int32_t n) {
  if (n < 0) n = 0;
  if (n > curlen - curpos) n = curlen - curpos;
  curpos += n;
  return n;
}

int32_t getbyte() {
  if (curpos >= curlen) {
    dbgprintf("*** Warning: getbyte past end\n");
    return 0;
  }
  return static_cast<int8_t>(cur[curpos++]);
}

void getbytes(void *dst, int32_t n) {
  if (n <= 0) return;
  uint8_t *d = static_cast<uint8_t *>(dst);
  int32_t have = curlen - curpos < n ? curlen - curpos : n;
  if (have > 0) memcpy(d, cur + curpos, static_cast<size_t>(have));
  curpos += have;
  if (have < n) {
    // One line for the whole shortfall: a long field would fill the log.
    dbgprintf("*** Warning: getbyte past end\n");
    memset(d + have, 0, static_cast<size_t>(n - have));
  }
}

// A little-endian number of n bytes, or the fallback with the reader's
// warning when fewer remain (the position then stays).
static int32_t readnumber(int32_t n, int32_t fallback, const char *warning) {
  if (curlen - curpos < n) {
    dbgprintf("%s", warning);
    return fallback;
  }
  int32_t v = n == 4 ? static_cast<int32_t>(le32(cur + curpos)) : static_cast<int16_t>(le16(cur + curpos));
  curpos += n;
  return v;
}

int32_t getint() { return readnumber(4, 0, "*** Warning: getint past end\n"); }
int32_t getint2() { return readnumber(4, -1, "*** Warning: getint2 past end\n"); }
int32_t getshort() { return readnumber(2, 0, "*** Warning: getshort past end\n"); }
int32_t getshort2() { return readnumber(2, -1, "*** Warning: getshort2 past end\n"); }

void getshorts(int16_t *dst, int32_t n, int16_t stop) {
  for (int32_t i = 0; i < n; i++) {
    dst[i] = static_cast<int16_t>(getshort());
    if (dst[i] == stop) break;
  }
}

int32_t peekshort() {
  if (curlen - curpos < 2) return 0;
  return static_cast<int16_t>(le16(cur + curpos));
}

double tcp_gfixed() { return getint() / 256.0; }

float tcp_gfloat() {
  uint32_t bits = static_cast<uint32_t>(getint());
  float v;
  memcpy(&v, &bits, 4);
  return v;
}

void getstring(char *dst, int32_t size) {
  int32_t i = 0;
  for (;;) {
    int32_t c = getbyte();
    if (c == 0) break;
    if (i < size - 1) dst[i++] = static_cast<char>(c);
  }
  if (size > 0) dst[i] = 0;
}

int32_t getfile(const char *path) {
  int32_t n = getint();
  if (n < 0) return 0;
  // Never more than the packet holds: a false count would make a file of zeros.
  if (n > curlen - curpos) {
    dbgprintf("*** Warning: getfile past end\n");
    curpos = curlen;
    return 0;
  }
  savefile(path, cur ? cur + curpos : nullptr, n);
  curpos += n;
  return 1;
}

int32_t getdynint() {
  if (curpos >= curlen) {
    dbgprintf("*** Warning: getdynint past end\n");
    return 0;
  }
  int32_t b = static_cast<int8_t>(cur[curpos++]);
  if (b == static_cast<int8_t>(VINT32)) return getint();
  if (b == static_cast<int8_t>(VINT16)) return getshort();
  return b;
}

// A sparse array: index, value, ... until index -1. Indices out of range
// are logged and skipped without their value, so the next byte is taken as
// the next index; the end of the packet ends the array.
template <typename T>
static void getsparse(T *a, int32_t n, const char *name) {
  for (int32_t i = 0; i < n; i++) a[i] = 0;
  while (curpos < curlen) {
    int32_t idx = getdynint();
    if (idx == -1) return;
    if (idx < -1 || idx >= n) {
      dbgprintf("%s, bad %d/%d", name, idx, n);
      continue;
    }
    a[idx] = static_cast<T>(sizeof(T) == 4 ? getint() : getshort());
  }
}

void tcp_gsi(int32_t *a, int32_t n) { getsparse(a, n, "tcp_gsi"); }
void tcp_gss(int16_t *a, int32_t n) { getsparse(a, n, "tcp_gss"); }

// Requests that carry a password are never written to the log.
static bool holdspassword(int32_t type) { return type == 7 || type == 9 || type == 23; }

void tcp_dumppacket() {
  dbgprintf("----------------------\n");
  dbgprintf("Packet Len: %d\n", curlen);
  dbgprintf("Packet Offset: %d\n\n", curpos);
  if (curlen > 0 && !holdspassword(cur[0])) {
    for (int32_t i = 0; i < curlen; i += 4) {
      int32_t b[4] = {0, 0, 0, 0};
      for (int32_t k = 0; k < 4 && i + k < curlen; k++) b[k] = cur[i + k];
      dbgprintf("%2x %2x %2x %2x\n", b[0], b[1], b[2], b[3]);
    }
  }
  dbgprintf("----------------------\n");
}
