#include "foundation/sgi.h"

#include <cstring>

#include "foundation/binio.h"
#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/heap.h"
#include "foundation/image.h"
#include "foundation/pixels.h"

int32_t sgiheader(const uint8_t *data, int32_t len, int32_t *w, int32_t *h, int32_t *storage) {
  *w = *h = *storage = 0;
  if (len < SGIHEADER) {
    dbgprintf("Too small for sgi pic\n");
    return -1;
  }
  int32_t magic = be16(data);
  if (magic != SGIMAGIC) {
    dbgprintf("Not a sgi pic, %d\n", magic);
    return -1;
  }
  int32_t bpc = data[3], dim = be16(data + 4), ch = be16(data + 10);
  *storage = data[2];
  *w = be16(data + 6);
  *h = be16(data + 8);
  if (*storage != SGI_VERBATIM && *storage != SGI_RLE) {
    dbgprintf("sgi: unknown compression %d\n", *storage);
    return -2;
  }
  if (bpc != 1) {
    dbgprintf("sgi: bad bpc %d\n", bpc);
    return -2;
  }
  if (dim != 3) {
    dbgprintf("sgi: bad dim %d\n", dim);
    return -2;
  }
  if (*w == 0 || *h == 0) {
    dbgprintf("sgi: empty pic\n");
    return -2;
  }
  if (ch != 3 && ch != 4) {
    dbgprintf("sgi: channels %d\n", ch);
    return -2;
  }
  // Refused before anyone allocates the picture: the planes, or the table of
  // row starts, must lie inside the file.
  int64_t need = *storage == SGI_VERBATIM ? (int64_t)ch * *w * *h : (int64_t)ch * *h * 4;
  if (need > (int64_t)len - SGIHEADER) {
    dbgprintf("sgi: data too short\n");
    return -2;
  }
  return ch;
}

// Decodes one run-length row of one channel into every fourth byte of out;
// the text of the fault, or none.
static const char *sgirow(const uint8_t *data, int32_t len, int64_t p, uint8_t *out, int32_t w) {
  int32_t x = 0;
  for (;;) {
    if (p >= len) return "SGI: bad data";
    int32_t n = data[p++];
    if (n == 0) return nullptr;
    if (n < 128) {
      if (x + n > w) return "SGI: bad run";
      if (p >= len) return "SGI: bad data";
      for (int32_t k = 0; k < n; k++) out[(size_t)(x + k) * 4] = data[p];
      p++;
    } else {
      n -= 128;
      if (x + n > w || p + n > len) return "SGI: bad data";
      for (int32_t k = 0; k < n; k++) out[(size_t)(x + k) * 4] = data[p + k];
      p += n;
    }
    x += n;
  }
}

int32_t sgi2rgba32(const uint8_t *data, int32_t len, uint8_t *dst, int32_t alphamode, int32_t *w,
                   int32_t *h) {
  int32_t storage;
  int32_t ch = sgiheader(data, len, w, h, &storage);
  if (ch < 0) return ch;
  dbgprintf2("SGI %dx%dx%d compr%d\n", *w, *h, ch, storage);
  const size_t n = (size_t)*w * (size_t)*h;
  if (n > 0) memset(dst, 0, n * 4);
  if (storage == SGI_VERBATIM) {
    for (int32_t c = 0; c < ch; c++) {
      const uint8_t *plane = data + SGIHEADER + (size_t)c * n;
      for (size_t i = 0; i < n; i++) dst[i * 4 + c] = plane[i];
    }
  } else {
    // Damaged run-length data makes the picture unreadable; it does not stop
    // the program, since pictures come from users and mods.
    for (int32_t c = 0; c < ch; c++)
      for (int32_t y = 0; y < *h; y++) {
        int32_t start = (int32_t)be32(data + SGIHEADER + ((size_t)c * *h + y) * 4);
        const char *fault = start < 0 || start >= len ? "SGI: bad offs"
                                                      : sgirow(data, len, start, dst + (size_t)y * *w * 4 + c, *w);
        if (fault) {
          dbgprintf("%s\n", fault);
          return -2;
        }
      }
  }
  if (ch == 3)
    setalpha(dst, *w, *h, alphamode);
  else if (alphamode == 5)
    greyscale(dst, *w, *h);
  return ch;
}

static void sgiheaderout(uint8_t *f, int32_t w, int32_t h, int32_t storage) {
  memset(f, 0, SGIHEADER);
  setbe16(f, SGIMAGIC);
  f[2] = (uint8_t)storage;
  f[3] = 1;
  setbe16(f + 4, 3);
  setbe16(f + 6, (uint16_t)w);
  setbe16(f + 8, (uint16_t)h);
  setbe16(f + 10, 4);
  setbe32(f + 12, 0);
  setbe32(f + 16, 255);
}

// Encodes channel c of one row at p: runs of 3 or more equal bytes as a count
// and the byte, the bytes before the next such run as 128 + count and the
// bytes, each packet at most 127 long, and a closing zero. The new position.
static int64_t sgiencode(const uint8_t *row, int32_t w, int32_t c, uint8_t *f, int64_t p) {
  int32_t x = 0;
  while (x < w) {
    int32_t run = samerun(row, x, w, c);
    if (run >= 3) {
      int32_t n = run < 127 ? run : 127;
      f[p++] = (uint8_t)n;
      f[p++] = row[(size_t)x * 4 + c];
      x += n;
      continue;
    }
    int32_t n = 0;
    while (x + n < w && n < 127 && (n == 0 || samerun(row, x + n, w, c) < 3)) n++;
    f[p++] = (uint8_t)(128 + n);
    for (int32_t k = 0; k < n; k++) f[p++] = row[(size_t)(x + k) * 4 + c];
    x += n;
  }
  f[p++] = 0;
  return p;
}

int32_t savesgi32(const uint8_t *img, int32_t w, int32_t h, const char *path, int32_t storage) {
  dbgprintf("Saving sgi32 image w%d h%d\n", w, h);
  quitif(storage != SGI_VERBATIM && storage != SGI_RLE, "unsupported compression type");
  // The header holds each side in 16 bits.
  if (w < 0 || h < 0 || w > 65535 || h > 65535) return -1;
  const size_t rowbytes = (size_t)w * 4;
  // Run-length data takes at most two bytes a pixel and the closing zero.
  int64_t most = SGIHEADER + (storage == SGI_VERBATIM ? (int64_t)w * h * 4
                                                      : (int64_t)h * 32 + (int64_t)h * 4 * (2 * (int64_t)w + 1));
  if (most > INT32_MAX) return -1;
  uint8_t *f = (uint8_t *)mymalloc((int32_t)most);
  sgiheaderout(f, w, h, storage);
  int64_t p = SGIHEADER;
  if (storage == SGI_VERBATIM) {
    for (int32_t c = 0; c < 4; c++)
      for (int32_t y = 0; y < h; y++)
        for (int32_t x = 0; x < w; x++) f[p++] = img[(size_t)y * rowbytes + (size_t)x * 4 + c];
  } else {
    uint8_t *starts = f + SGIHEADER, *lengths = f + SGIHEADER + (size_t)h * 16;
    p = SGIHEADER + (int64_t)h * 32;
    for (int32_t c = 0; c < 4; c++)
      for (int32_t y = 0; y < h; y++) {
        const uint8_t *row = img + (size_t)y * rowbytes;
        size_t e = ((size_t)c * h + y) * 4;
        if (y > 0 && samerow(row, row - rowbytes, w, c)) {
          memcpy(starts + e, starts + e - 4, 4);
          memcpy(lengths + e, lengths + e - 4, 4);
          continue;
        }
        int64_t start = p;
        p = sgiencode(row, w, c, f, p);
        setbe32(starts + e, (uint32_t)start);
        setbe32(lengths + e, (uint32_t)(p - start));
      }
  }
  int32_t r = saveimagebytes(path, f, (int32_t)p) == 1 ? 1 : -1;
  myfree(f);
  return r;
}

uint8_t *sgiinfo(const char *path, int32_t *w, int32_t *h, int32_t alphamode) {
  uint8_t *data = (uint8_t *)myloadmalloc(path);
  int32_t len = loadsize, storage;
  int32_t r = sgiheader(data, len, w, h, &storage);
  dbgprintf2("sgiinfo %d w%d h%d\n", r, *w, *h);
  uint8_t *img = r < 0 ? nullptr : decodenew(sgi2rgba32, data, len, w, h, alphamode);
  myfree(data);
  return img;
}
