/*
 * Computes, appends and verifies a two-byte checksum. All of it rests on crcsum, where the sum so
 * far helps to pick the next table entry, so the order of the bytes counts; calccrc cuts the sum
 * to 16 bits, addcrc stores them and checkcrc compares them.
 */
#include "game/files_crc.h"

#include <cstring>

#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/heap.h"
#include "foundation/random.h"

uint16_t calccrc(const void *buf, int32_t len, int32_t withtrailer) {
  quitif(!buf, "calccrc: bad ptr");
  return static_cast<uint16_t>(crcsum(0, buf, withtrailer ? len - 2 : len));
}

uint32_t crcsum(uint32_t s, const void *buf, int32_t len) {
  const uint8_t *p = static_cast<const uint8_t *>(buf);
  // Byte 200 with a sum of 100 gives 300 & 255, entry 44.
  for (int32_t i = 0; i < len; i++) s += randtab[(p[i] + s) & 255];
  return s;
}

uint16_t addcrc(const char *path) {
  uint8_t *old = static_cast<uint8_t *>(myloadmalloc(path));
  int32_t n = loadsize;
  uint8_t *all = static_cast<uint8_t *>(mymalloc(n + 2));
  memcpy(all, old, n);
  myfree(old);
  uint16_t crc = calccrc(all, n, 0);
  all[n] = static_cast<uint8_t>(crc);
  all[n + 1] = static_cast<uint8_t>(crc >> 8);
  savefile(path, all, n + 2);
  myfree(all);
  dbgprintf2("addcrc: done\n");
  return crc;
}

int32_t checkcrc(const char *path) {
  dbgprintf2("checkcrc: %s\n", path);
  quitif(randtab[0] == 0, "cc corrupt randtab");
  uint8_t *p = static_cast<uint8_t *>(tryloadmalloc(path));
  if (!p) {
    dbgprintf2("checkcrc: no file\n");
    return 0;
  }
  int32_t n = loadsize;
  int32_t ok = 0;
  if (n >= 2) {
    uint16_t crc = calccrc(p, n, 1);
    // Low byte first, as addcrc stores it: the last bytes 0x34 0x12 read as 0x1234.
    uint16_t stored = static_cast<uint16_t>(p[n - 1] * 256 + p[n - 2]);
    dbgprintf2("checkcrc done. len %d crc %d readcrc %d\n", n, crc, stored);
    ok = crc == stored;
  }
  myfree(p);
  return ok;
}
