#include "net/frames.h"

#include <zlib.h>

#include <atomic>
#include <cstring>

#include "foundation/binio.h"
#include "foundation/fatal.h"
#include "foundation/heap.h"
#include "net/messages.h"

namespace {

enum { GODLIMIT = 1 << 20, REQUESTLIMIT = SLOTFIRST };

std::atomic<int64_t> serverheld{0};

}  // namespace

int32_t serverframelimit(int32_t type) {
  if (type == NM_2HUP) return SERVERFRAMELIMIT;
  if (type == NM_GODUP) return GODLIMIT;
  return REQUESTLIMIT;
}

int64_t serverframesheld() { return serverheld.load(); }

void resnewpack(rslot *s) {
  serverheld -= s->counted;
  s->counted = 0;
  if (s->payload) myfree(s->payload);
  s->payload = nullptr;
  s->cap = 0;
  s->len = 0;
  s->progress = -1;
  s->mark = 0;
}

// Grows the payload buffer to hold at least need bytes, at most the
// announced length; false when memory runs out.
static bool growpayload(rslot *s, int32_t connbr, int32_t need) {
  if (s->cap >= need) return true;
  int64_t cap = s->cap < SLOTFIRST ? static_cast<int64_t>(SLOTFIRST) : static_cast<int64_t>(s->cap) * 2;
  if (cap < need) cap = need;
  if (cap > s->len) cap = s->len;
  // A server's peers share one budget for the frames they have begun. While
  // the bytes move to the larger buffer both are held, and both count.
  if (connbr >= 0 && serverheld.fetch_add(cap) + cap > SERVERFRAMEBUDGET) {
    serverheld -= cap;
    dbgprintf("*** Warning: the frames begun by peers would hold more than %d bytes; connection %d closed\n",
              SERVERFRAMEBUDGET, connbr);
    return false;
  }
  uint8_t *p = static_cast<uint8_t *>(rawalloc(static_cast<int32_t>(cap)));
  if (!p) {
    if (connbr >= 0) serverheld -= cap;  // the old buffer's count goes with the slot's reset
    return false;
  }
  int32_t got = s->progress - 5;
  if (s->payload) {
    if (got > 0) memcpy(p, s->payload, static_cast<size_t>(got));
    myfree(s->payload);
  }
  if (connbr >= 0) {
    serverheld -= s->counted;
    s->counted = static_cast<int32_t>(cap);
  }
  s->payload = p;
  s->cap = static_cast<int32_t>(cap);
  return true;
}

// zlib never packs more than about 1032 bytes into one.
static bool inflatable(int32_t packed, uint32_t u) {
  return static_cast<int64_t>(u) <= static_cast<int64_t>(packed) * 1032 + 1024;
}

// The complete payload of a zlib frame becomes the inflated one.
static int32_t unpack(rslot *s, int32_t connbr, int32_t limit) {
  if (s->len < 5) {
    dbgprintf("*** warning: zdecomp failed\n");
    return FR_DROPPED;
  }
  uint32_t u = le32(s->payload);
  if (s->len >= 6)
    dbgprintf3("unzlib decomplen = %d, complen %d, first bytes %d %d\n", static_cast<int32_t>(u), s->len - 4,
               s->payload[4], s->payload[5]);
  if (u > static_cast<uint32_t>(limit)) {
    dbgprintf("tcp_getpacket: bad packet2 %d (%d)\n", connbr, static_cast<int32_t>(u));
    return FR_BAD;
  }
  if (u < 1 || !inflatable(s->len - 4, u)) {
    dbgprintf("*** warning: zdecomp failed\n");
    return FR_DROPPED;
  }
  uint8_t *dst = static_cast<uint8_t *>(rawalloc(static_cast<int32_t>(u)));
  if (!dst) {
    dbgprintf("*** warning: zdecomp failed\n");
    return FR_DROPPED;
  }
  uLongf dlen = u;
  int zr = uncompress(dst, &dlen, s->payload + 4, static_cast<uLong>(s->len - 4));
  // A stream that inflates to another length than it claims is not trusted.
  if (zr != Z_OK || dlen != u) {
    myfree(dst);
    dbgprintf("*** warning: zdecomp failed\n");
    return FR_DROPPED;
  }
  myfree(s->payload);
  s->payload = dst;
  s->cap = s->len = static_cast<int32_t>(u);
  if (connbr >= 0 && s->len > serverframelimit(dst[0])) {
    dbgprintf("tcp_getpacket: packet of type %d too long for it %d (%d)\n", dst[0], connbr, s->len);
    return FR_BAD;
  }
  return FR_DONE;
}

static int32_t finish(rslot *s, int32_t r, uint8_t **out, int32_t *outlen) {
  if (r == FR_DONE) {
    *out = s->payload;
    *outlen = s->len;
    s->payload = nullptr;
  }
  resnewpack(s);
  return r;
}

int32_t frame_poll(rslot *s, int32_t connbr, int32_t limit, slotreader rd, uint32_t now, uint8_t **out,
                   int32_t *outlen, int32_t *begun) {
  *out = nullptr;
  *outlen = 0;
  *begun = 0;
  if (s->progress < 0) {
    uint8_t b;
    int32_t r = rd(connbr, &b, 1);
    if (r == 0) return FR_NONE;
    if (r < 0) return finish(s, FR_GONE, out, outlen);
    s->lastbyte = now;
    if (b == 'e') return FR_NONE;
    if (b != 'f') {
      resnewpack(s);
      s->header[0] = b;
      return FR_BADBYTE;
    }
    *begun = 1;
    s->progress = 0;
  }
  if (s->progress == 0) {
    int32_t r = rd(connbr, s->header, 1);
    if (r == 0) return FR_NONE;
    if (r < 0) return finish(s, FR_GONE, out, outlen);
    s->lastbyte = now;
    if (s->header[0] == 'H' || s->header[0] == 'J') {
      s->mark = s->header[0] == 'J' ? 2 : 0;
      s->progress = 1;
    } else if (s->header[0] == 'I') {
      dbgprintf("got an old unsupported lzh packet\n");
      return finish(s, FR_BAD, out, outlen);
    } else {
      dbgprintf("tcp_getpacket: bad packet1 %d\n", connbr);
      return finish(s, FR_BAD, out, outlen);
    }
  }
  if (s->progress < 5) {
    int32_t r = rd(connbr, s->header + s->progress, 5 - s->progress);
    if (r < 0) {
      dbgprintf("tcp_getpacket: read packlen failed %d\n", connbr);
      return finish(s, FR_GONE, out, outlen);
    }
    if (r == 0) return FR_NONE;
    s->lastbyte = now;
    s->progress += r;
    if (s->progress < 5) return FR_NONE;
    uint32_t len = le32(s->header + 1);
    if (len > static_cast<uint32_t>(limit)) {
      dbgprintf("tcp_getpacket: bad packet2 %d (%d)\n", connbr, static_cast<int32_t>(len));
      return finish(s, FR_BAD, out, outlen);
    }
    s->len = static_cast<int32_t>(len);
    if (len == 0) return finish(s, FR_DONE, out, outlen);
  }
  // A few reads while bytes keep coming, so a large frame does not wait a
  // poll per chunk, and the other connections still get their turn.
  for (int32_t reads = 0; reads < 16; reads++) {
    int32_t got = s->progress - 5;
    if (got >= s->cap && !growpayload(s, connbr, got + 1)) return finish(s, FR_NOMEM, out, outlen);
    int32_t r = rd(connbr, s->payload + got, s->cap - got);
    if (r < 0) return finish(s, FR_GONE, out, outlen);
    if (r == 0) return FR_NONE;
    s->lastbyte = now;
    s->progress += r;
    // A server knows from the first bytes what the frame may need: the
    // message type of a plain frame, the inflated length of a zlib frame.
    if (connbr >= 0 && got == 0 && s->mark == 0 && s->len > serverframelimit(s->payload[0])) {
      dbgprintf("tcp_getpacket: packet of type %d too long for it %d (%d)\n", s->payload[0], connbr, s->len);
      return finish(s, FR_BAD, out, outlen);
    }
    if (connbr >= 0 && s->mark == 2 && got < 4 && s->progress - 5 >= 4 && le32(s->payload) > static_cast<uint32_t>(limit)) {
      dbgprintf("tcp_getpacket: bad packet2 %d (%d)\n", connbr, static_cast<int32_t>(le32(s->payload)));
      return finish(s, FR_BAD, out, outlen);
    }
    if (s->progress - 5 >= s->len) return finish(s, s->mark == 2 ? unpack(s, connbr, limit) : FR_DONE, out, outlen);
  }
  return FR_NONE;
}
