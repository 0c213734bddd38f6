/*
 * Turns the bytes of SGI and TGA files into RGBA memblocks, answers pixel queries through a cache
 * of one file, and writes encoded pictures to disk. Both loaders read the file whole, hand it to
 * decodeimage and free the bytes again. The header is read first, since it yields the size and the
 * decoder that decodenew needs. A loaded picture belongs to the caller, who frees it with myfree;
 * the one in imgcache stays with getimgpixel, which frees it when another path is asked for.
 */
#include "foundation/image.h"

#include <cstring>

#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/heap.h"
#include "foundation/pixels.h"
#include "foundation/sgi.h"
#include "foundation/strings.h"
#include "foundation/tga.h"
#include "platform/fs.h"

imgcache_t imgcache = {nullptr, 0, 0, ""};

// w and h must hold the header's size on entry, because the block is sized from them before the
// decoder runs: 640 x 480 takes 1228800 bytes.
uint8_t *decodenew(rgbadecoder decode, const uint8_t *data, int32_t len, int32_t *w, int32_t *h,
                   int32_t alphamode) {
  // Refused here rather than stopping the program in the allocator.
  int32_t bytes = rgbabytes(*w, *h);
  if (bytes < 0) {
    dbgprintf("picture too large w%d h%d\n", *w, *h);
    return nullptr;
  }
  uint8_t *img = (uint8_t *)mymalloc(bytes);
  if (decode(data, len, img, alphamode, w, h) < 0) {
    myfree(img);
    return nullptr;
  }
  return img;
}

// The picture in data (len bytes) by its content; path names it in the log.
static uint8_t *decodeimage(const uint8_t *data, int32_t len, const char *path, int32_t *w, int32_t *h,
                            int32_t alphamode) {
  int32_t storage = 0;
  *w = *h = 0;
  int32_t r = sgiheader(data, len, w, h, &storage);
  dbgprintf2("sgi %d\n", r);
  rgbadecoder decode = r > 0 ? sgi2rgba32 : nullptr;
  // Only -1 passes the data on to the TGA check; 0 or another negative result leaves no decoder
  // and the picture is refused.
  if (r == -1) {
    int32_t kind = -1, pos, bottomup;
    if (len > 20) {
      kind = tgainfo(data, len, w, h, &pos, &bottomup);
      dbgprintf2("tga %d\n", kind);
    }
    if (kind > 0)
      decode = tga2rgba32;
    else
      dbgprintf("Unsupported image format %s", path);
  }
  return decode ? decodenew(decode, data, len, w, h, alphamode) : nullptr;
}

uint8_t *loadimage(const char *path, int32_t *w, int32_t *h, int32_t alphamode) {
  uint8_t *data = (uint8_t *)myloadmallocf("%s", path);
  // loadsize is shared by the loads, so it is read here before another load can change it.
  uint8_t *img = decodeimage(data, loadsize, path, w, h, alphamode);
  myfree(data);
  return img;
}

uint8_t *tryloadimage(const char *path, int32_t *w, int32_t *h, int32_t alphamode) {
  int32_t len = 0;
  *w = *h = 0;
  uint8_t *data = (uint8_t *)tryloadsized(path, &len);
  if (!data) {
    dbgprintf("*** Warning: cannot read picture %s\n", path);
    return nullptr;
  }
  uint8_t *img = decodeimage(data, len, path, w, h, alphamode);
  myfree(data);
  return img;
}

int32_t getimgpixel(const char *path, int32_t x, int32_t y, int32_t *r, int32_t *g, int32_t *b,
                    int32_t *a) {
  *r = *g = *b = *a = 0;
  if (!path || !path[0] || x < 0 || y < 0) return 0;
  if (strcmp(path, imgcache.name) != 0) {
    if (imgcache.pix) myfree(imgcache.pix);
    imgcache.pix = loadimage(path, &imgcache.w, &imgcache.h, 0);
    if (!imgcache.pix) imgcache.w = imgcache.h = 0;
    // Kept even when the load failed, so that a bad file is not read again.
    mystrcpy(imgcache.name, path, sizeof imgcache.name);
  }
  if (!imgcache.pix || x >= imgcache.w || y >= imgcache.h) return 0;
  // Four bytes a pixel: in a picture 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
  const uint8_t *p = imgcache.pix + ((size_t)y * imgcache.w + x) * 4;
  *r = p[0];
  *g = p[1];
  *b = p[2];
  *a = p[3];
  return 1;
}

int32_t saveimagebytes(const char *path, const void *buf, int32_t n) {
  plat_wfile f;
  if (plat_wopen(&f, path) != 0) return -1;
  if (plat_wwrite(&f, buf, n) < n) {
    plat_wabort(&f);
    return -2;
  }
  return plat_wcommit(&f) == 0 ? 1 : -2;
}
