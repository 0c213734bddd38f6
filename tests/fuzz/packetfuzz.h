// One input through a receive slot and the typed readers: byte 0 sets how
// many bytes each read hands over (and whether reads sometimes find
// nothing), byte 1 chooses the server's frame limit or a small one; the
// rest is the byte stream of a connection. Every complete packet goes
// through the readers of its message type. Nothing may crash, and the slot
// never holds more than the limit, nor much more than what arrived. The
// number of packets completed; -1 when a bound was broken. Shared by the
// fuzz target and the test that replays the corpus.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "foundation/heap.h"
#include "net/filebodies.h"
#include "net/frames.h"
#include "net/messages.h"
#include "net/packets.h"

struct packetfuzzinput {
  const uint8_t *data;
  size_t size, pos;
  int32_t chunk;
  bool stutter;  // every other read finds nothing
  int32_t calls;
};
inline packetfuzzinput fuzzin;

inline int32_t fuzzread(int32_t, void *buf, int32_t max) {
  packetfuzzinput &f = fuzzin;
  if (f.stutter && (++f.calls & 1)) return 0;
  if (f.pos >= f.size) return -1;
  size_t n = static_cast<size_t>(max < f.chunk ? max : f.chunk);
  if (n > f.size - f.pos) n = f.size - f.pos;
  for (size_t i = 0; i < n; i++) static_cast<uint8_t *>(buf)[i] = f.data[f.pos + i];
  f.pos += n;
  return static_cast<int32_t>(n);
}

inline void fuzzreaders() {
  int32_t type = getbyte() & 0xff;
  char text[NETMSGLEN];
  const uint8_t *b;
  int32_t i1, i2;
  uint32_t crc[NETNATIONS];
  netinfo info;
  switch (type) {
    case NM_INFO:
      // The client's screens show both texts with "%s".
      get_info(&info);
      if (strnlen(info.gname, sizeof info.gname) == sizeof info.gname ||
          strnlen(info.message, sizeof info.message) == sizeof info.message)
        abort();
      break;
    case NM_2HCRC: get_2hcrcs(crc); break;
    case NM_MODINFO: get_modinfo(); break;
    case NM_TRNREQ:
    case NM_2HUP:
      get_trnreq(text);
      tcp_checkbody(NM_2HBODY);
      break;
    case NM_2HREQ:
    case NM_2H: get_2hreq(text); break;
    case NM_GODUP:
      get_nationbyte();
      tcp_checkbody(NM_2HBODY);
      break;
    case NM_MAPPIC:
    case NM_MOD: get_bytesfield(&b); break;
    case NM_MAPPICREQ: get_mappicreq(&i1, &i2); break;
    case NM_MAPINFO: {
      uint32_t h;
      get_mapinfo(text, &i1, &h);
      if (strnlen(text, NETMAPLEN) == NETMAPLEN) abort();
      break;
    }
    case NM_PLAYAS:
    case NM_PASSINFO: {
      uint8_t flags[NETNATIONS];
      getbytes(flags, NETNATIONS);
      break;
    }
    default: {
      // The generic readers in a row.
      int32_t a[40];
      int16_t s[40];
      tcp_gsi(a, 40);
      tcp_gss(s, 40);
      getstring(text, 7);
      getdynint();
      getshorts(s, 40, -1);
      tcp_gfixed();
      tcp_gfloat();
      peekshort();
      tcp_readadvance(getint());
      getint2();
      getshort2();
      break;
    }
  }
}

inline int32_t packetfuzz(const uint8_t *data, size_t size) {
  if (size < 2) return 0;
  fuzzin = {data + 2, size - 2, 0, data[0] % 16 + 1, (data[0] & 0x80) != 0, 0};
  const int32_t limit = data[1] & 1 ? 4096 : SERVERFRAMELIMIT;
  rslot s = {};
  s.progress = -1;
  int32_t packets = 0;
  // Each poll takes a byte or finds nothing; the input bounds the loop.
  for (size_t polls = 0; polls < 4 * size + 16; polls++) {
    uint8_t *out;
    int32_t len, begun;
    int32_t r = frame_poll(&s, 0, limit, fuzzread, 0, &out, &len, &begun);
    if (s.cap > limit || static_cast<size_t>(s.cap) > SLOTFIRST + 2 * fuzzin.pos) {
      resnewpack(&s);
      if (out) myfree(out);
      return -1;
    }
    if (r == FR_DONE) {
      if (len > limit) {
        if (out) myfree(out);
        return -1;
      }
      tcp_usepacket(out, len);
      if (out) myfree(out);
      fuzzreaders();
      packets++;
    }
    if (r == FR_GONE) break;
    if (r == FR_BAD || r == FR_NOMEM || r == FR_BADBYTE) {
      // The connection would close here; what follows starts afresh.
      continue;
    }
  }
  resnewpack(&s);
  tcp_usepacket(nullptr, 0);
  return packets;
}
