/*
 * Reads TGA images of 24 or 32 bits per pixel, plain or run-length packed, and writes plain ones,
 * besides a simple raw 16-bit format. Reading starts with tgainfo, which checks the header and
 * reports size, pixel offset, row order and a kind; tgapixels then walks the stored pixels and
 * hands each to a lambda that converts it. Saving mirrors this: savetga lays out the file and a
 * lambda fills in each pixel. The functions that load from a path free the file's bytes before
 * returning.
 */
#include "foundation/tga.h"

#include <cstring>

#include "foundation/binio.h"
#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/heap.h"
#include "foundation/image.h"
#include "foundation/pixels.h"

// A kind is the file's image type, with TGA_ALPHA added for 32 bits. The comparison tells the two
// depths apart, and the remainder in isrle gives the type back.
static int32_t bytesperpixel(int32_t kind) { return kind > TGA_ALPHA ? 4 : 3; }
static bool isrle(int32_t kind) { return kind % TGA_ALPHA == TGA_RLE; }

// Returns the kind, or -1 with the reason logged. Width and height may already be set when a later
// check fails, so callers must go by the result. Pixels start after the header and an optional
// text whose length is in byte 0; bit 32 of byte 17 means that the top row comes first.
int32_t tgainfo(const uint8_t *data, int32_t len, int32_t *w, int32_t *h, int32_t *pos,
                int32_t *bottomup) {
  if (len < TGAHEADER) {
    dbgprintf("tgainfo: file too short\n");
    return -1;
  }
  if (data[1] == 1) {
    dbgprintf("tgainfo: col info not supported\n");
    return -1;
  }
  if (data[1] != 0) {
    dbgprintf("tgainfo: no tga\n");
    return -1;
  }
  int32_t type = data[2];
  if (type != TGA_RAW && type != TGA_RLE) {
    dbgprintf("tgainfo: unsup tga type\n");
    return -1;
  }
  *w = le16(data + 12);
  *h = le16(data + 14);
  if (*w > TGAMAXSIDE || *h > TGAMAXSIDE) {
    dbgprintf("tgainfo: bad size w%d h%d\n", *w, *h);
    return -1;
  }
  int32_t bits = data[16];
  if (bits != 24 && bits != 32) {
    dbgprintf("tgainfo: not 24/32-bit\n");
    return -1;
  }
  *pos = TGAHEADER + data[0];
  *bottomup = (data[17] & 32) ? 0 : 1;
  int32_t kind = type + (bits == 32 ? TGA_ALPHA : 0);
  // A header may claim far more pixels than its file holds; such a file is
  // refused before anyone allocates its picture. A run-length packet carries
  // at most 128 pixels.
  int64_t n = (int64_t)*w * *h, bpp = bytesperpixel(kind);
  // For 1000 pixels of 24 bits, plain data needs 3000 bytes. Packed data needs at least 1127 / 128
  // = 8 packets of 4 bytes, so 32.
  int64_t least = isrle(kind) ? (n + 127) / 128 * (1 + bpp) : n * bpp;
  if (n > 0 && (int64_t)len - *pos < least) {
    dbgprintf("tgainfo: pixel data too short\n");
    return -1;
  }
  return kind;
}

int32_t tgafileinfo(const char *path, int32_t *w, int32_t *h) {
  uint8_t *data = (uint8_t *)myloadmalloc(path);
  int32_t pos, bottomup;
  // loadsize is set by the load just before, so it has to be read before another file is loaded.
  int32_t kind = tgainfo(data, loadsize, w, h, &pos, &bottomup);
  myfree(data);
  return kind;
}

// Hands the stored pixels (B, G, R and for 32 bits A) to put in file order,
// never reading past the data and stopping at the last pixel; false when the
// data ends before it.
template <class Put>
static bool tgapixels(const uint8_t *data, int32_t len, int32_t pos, int32_t kind, size_t n, Put put) {
  // Offsets are 64-bit, so that p + bpp cannot overflow near the end of a large file.
  const int64_t bpp = bytesperpixel(kind);
  const bool rle = isrle(kind);
  int64_t p = pos;
  size_t i = 0;
  while (i < n) {
    if (!rle) {
      if (p + bpp > len) return false;
      put(i++, data + p);
      p += bpp;
      continue;
    }
    if (p >= len) return false;
    int32_t head = data[p++];
    // The low seven bits hold the count less one. A head of 130 repeats the next pixel 3 times,
    // while a head of 2 is followed by 3 separate pixels.
    int32_t count = (head & 127) + 1;
    if (head >= 128) {
      if (p + bpp > len) return false;
      // The test on i cuts off a packet that runs past the last pixel. Packets may cross row ends,
      // since i counts through the whole picture.
      for (int32_t k = 0; k < count && i < n; k++) put(i++, data + p);
      p += bpp;
    } else {
      for (int32_t k = 0; k < count && i < n; k++) {
        if (p + bpp > len) return false;
        put(i++, data + p);
        p += bpp;
      }
    }
  }
  return true;
}

// dst must hold 4 bytes for each pixel, so the caller has to learn the size from tgainfo
// beforehand.
int32_t tga2rgba32(const uint8_t *data, int32_t len, uint8_t *dst, int32_t alphamode, int32_t *w,
                   int32_t *h) {
  int32_t pos = 0, bottomup = 1;
  *w = *h = 0;
  int32_t kind = tgainfo(data, len, w, h, &pos, &bottomup);
  dbgprintf2("tga2rgba32 alphamode %d tgatype %d (%dx%d) tgalen%d\n", alphamode, kind, *w, *h, len);
  if (kind < 0) return -1;
  size_t n = (size_t)*w * (size_t)*h;
  // Cleared first, so that data ending early leaves zeros in the rest and not old memory.
  if (n > 0) memset(dst, 0, n * 4);
  const bool alpha = bytesperpixel(kind) == 4;
  bool whole = tgapixels(data, len, pos, kind, n, [&](size_t i, const uint8_t *s) {
    uint8_t *d = dst + i * 4;
    d[0] = s[2];
    d[1] = s[1];
    d[2] = s[0];
    d[3] = alpha ? s[3] : 255;
  });
  if (!whole) {
    dbgprintf("tga2rgba32: pixel data ends early\n");
    return -1;
  }
  // 24-bit files go to setalpha in every mode but 0 and 6. 32-bit files keep their own alpha, and
  // for them only mode 5 does anything.
  if (!alpha && alphamode != 0 && alphamode != 6)
    setalpha(dst, *w, *h, alphamode);
  else if (alphamode == 5)
    greyscale(dst, *w, *h);
  // The result has the bottom row first, so only files stored from the top are turned over.
  // tga2raw16 does the opposite.
  if (!bottomup) flip32(dst, *w, *h);
  return kind;
}

int32_t tga2raw16(const uint8_t *data, int32_t len, uint16_t *dst, int32_t *w, int32_t *h,
                  int32_t dither, int32_t is15) {
  int32_t pos = 0, bottomup = 1;
  *w = *h = 0;
  int32_t kind = tgainfo(data, len, w, h, &pos, &bottomup);
  if (kind < 0) {
    dbgprintf("tga2raw16: unsupported tga type (%d)\n", kind);
    return -1;
  }
  const int32_t width = *w, height = *h;
  size_t n = (size_t)width * (size_t)height;
  if (n > 0) memset(dst, 0, n * 2);
  const bool alpha = bytesperpixel(kind) == 4;
  bool whole = tgapixels(data, len, pos, kind, n, [&](size_t i, const uint8_t *s) {
    int32_t x = (int32_t)(i % width), y = (int32_t)(i / width);
    if (bottomup) y = height - 1 - y;  // the first row of the result is the top
    // A fully transparent pixel becomes 0; other alpha values are ignored. The dither gets the
    // position in the result, not the one in the file.
    uint16_t v = (alpha && s[3] == 0) ? 0 : pack16(x, y, s[2], s[1], s[0], dither, is15);
    dst[(size_t)y * width + x] = v;
  });
  if (!whole) {
    dbgprintf("tga2raw16: pixel data ends early\n");
    return -1;
  }
  return kind;
}

uint8_t *loadtga(const char *path, int32_t *w, int32_t *h, int32_t alphamode) {
  uint8_t *data = (uint8_t *)myloadmalloc(path);
  int32_t len = loadsize, pos, bottomup;
  *w = *h = 0;
  uint8_t *img = nullptr;
  // tgainfo runs here to give decodenew the size, and the decoder repeats it for itself. A null
  // result means failure, whatever w and h hold.
  if (tgainfo(data, len, w, h, &pos, &bottomup) >= 0) img = decodenew(tga2rgba32, data, len, w, h, alphamode);
  myfree(data);
  return img;
}

uint16_t *loadtga16(const char *path, int32_t *w, int32_t *h, int32_t dither, int32_t is15) {
  uint8_t *data = (uint8_t *)myloadmalloc(path);
  int32_t len = loadsize, pos, bottomup;
  *w = *h = 0;
  uint16_t *img = nullptr;
  if (len >= 20 && tgainfo(data, len, w, h, &pos, &bottomup) >= 0) {
    // Leaves room for one extra pixel per row: 100 x 50 gives 101 * 50 * 2 = 10100 bytes. It is
    // computed in 64 bits so that the limit below is tested on the true size.
    int64_t bytes = ((int64_t)*w + 1) * *h * 2;
    if (bytes <= INT32_MAX) {
      img = (uint16_t *)mymalloc((int32_t)bytes);
      memset(img, 0, (size_t)bytes);
      if (tga2raw16(data, len, img, w, h, dither, is15) < 0) {
        myfree(img);
        img = nullptr;
      }
    }
  }
  myfree(data);
  return img;
}

// Writes an uncompressed true-colour file with a top-left origin; fill(i, out)
// stores pixel i as B, G, R (and A).
template <class Fill>
static int32_t savetga(int32_t w, int32_t h, int32_t bits, const char *path, Fill fill) {
  // The header holds each side in 16 bits.
  if (w < 0 || h < 0 || w > 65535 || h > 65535) return -1;
  const int32_t bpp = bits / 8;
  int64_t n = (int64_t)w * h;
  // Tested in 64 bits before the cast, because the block and the save call take 32-bit sizes.
  if (TGAHEADER + n * bpp > INT32_MAX) return -1;
  int32_t bytes = (int32_t)(TGAHEADER + n * bpp);
  uint8_t *f = (uint8_t *)mymalloc(bytes);
  memset(f, 0, TGAHEADER);
  f[2] = TGA_RAW;
  setle16(f + 12, (uint16_t)w);
  setle16(f + 14, (uint16_t)h);
  f[16] = (uint8_t)bits;
  f[17] = bits == 32 ? 40 : 32;  // top-left origin, and 8 alpha bits
  for (int64_t i = 0; i < n; i++) fill(i, f + TGAHEADER + i * bpp);
  // Any result other than 1 is turned into -1.
  int32_t r = saveimagebytes(path, f, bytes) == 1 ? 1 : -1;
  myfree(f);
  return r;
}

int32_t savetga24(const uint8_t *rgb, int32_t w, int32_t h, const char *path) {
  dbgprintf("Saving tga image w%d h%d\n", w, h);
  return savetga(w, h, 24, path, [&](int64_t i, uint8_t *o) {
    const uint8_t *s = rgb + i * 3;
    o[0] = s[2], o[1] = s[1], o[2] = s[0];
  });
}

int32_t savetga32(const uint8_t *rgba, int32_t w, int32_t h, const char *path) {
  dbgprintf("Saving tga32 image w%d h%d\n", w, h);
  return savetga(w, h, 32, path, [&](int64_t i, uint8_t *o) {
    const uint8_t *s = rgba + i * 4;
    o[0] = s[2], o[1] = s[1], o[2] = s[0], o[3] = s[3];
  });
}

// Widens 5-6-5 pixels by shifting, with the low bits left at 0, so full white is saved as 248,
// 252, 248.
int32_t savetga16(const uint16_t *pix, int32_t w, int32_t h, const char *path) {
  dbgprintf("Saving tga image w%d h%d\n", w, h);
  return savetga(w, h, 24, path, [&](int64_t i, uint8_t *o) {
    uint16_t v = pix[i];
    o[0] = (uint8_t)((v & 31) << 3);
    o[1] = (uint8_t)(((v >> 5) & 63) << 2);
    o[2] = (uint8_t)((v >> 11) << 3);
  });
}

// The file has an 8-byte header of four characters, width and height, followed by the pixels, with
// the numbers stored high byte first.
int32_t saveraw16(const uint16_t *pix, int32_t w, int32_t h, int32_t is15, const char *path) {
  if (w < 0 || h < 0 || w > 65535 || h > 65535) return -1;
  int64_t n = 8 + (int64_t)w * h * 2;
  if (n > INT32_MAX) return -1;
  uint8_t *f = (uint8_t *)mymalloc((int32_t)n);
  memcpy(f, "tru?", 4);
  setbe16(f + 4, (uint16_t)w);
  setbe16(f + 6, (uint16_t)h);
  for (int64_t i = 8; i < n; i += 2, pix++) {
    uint16_t v = *pix;
    // Moves 5-5-5 pixels to 5-6-5, leaving the lowest green bit 0: 0x7FFF becomes 0xFFDF.
    if (is15) v = (uint16_t)(((v >> 10) & 31) << 11 | ((v >> 5) & 31) << 6 | (v & 31));
    setbe16(f + i, v);
  }
  int32_t r = saveimagebytes(path, f, (int32_t)n);
  myfree(f);
  // The result of saveimagebytes is passed on as it is, unlike in savetga.
  return r;
}
