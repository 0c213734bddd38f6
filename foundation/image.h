// Pictures of the data directory opened by their content, SGI first and TGA
// second, as rgbaimages (see pixels.h); and what the picture codecs share.
#pragma once
#include <cstdint>

// A new rgbaimage memblock with alpha by the alpha mode, or none for a
// picture that is unsupported, damaged or too large (logged). A missing or
// empty file is fatal. Safe on any thread: it keeps no state.
uint8_t *loadimage(const char *path, int32_t *w, int32_t *h, int32_t alphamode);
// As loadimage, but a missing or empty file is none too (logged), and the
// shared last-load size is left alone: for worker threads.
uint8_t *tryloadimage(const char *path, int32_t *w, int32_t *h, int32_t alphamode);

// The picture last read by getimgpixel, so that repeated queries into one
// file load it once.
struct imgcache_t {
  uint8_t *pix;  // none when the file could not be read
  int32_t w, h;
  char name[2500];
};
extern imgcache_t imgcache;

// 1 and the four bytes of pixel (x, y), counted from the bottom row; 0 with
// all four 0 outside the picture or for a file that is no picture.
int32_t getimgpixel(const char *path, int32_t x, int32_t y, int32_t *r, int32_t *g, int32_t *b,
                    int32_t *a);

// A decoder of file data into an rgbaimage (tga2rgba32, sgi2rgba32).
using rgbadecoder = int32_t (*)(const uint8_t *data, int32_t len, uint8_t *dst, int32_t alphamode,
                                int32_t *w, int32_t *h);
// Decodes into a new rgbaimage of the w x h its header gave; none when the
// decoder fails or the picture is too large for one memblock (logged).
uint8_t *decodenew(rgbadecoder decode, const uint8_t *data, int32_t len, int32_t *w, int32_t *h,
                   int32_t alphamode);

// Writes a whole picture file: it takes the place of the old one only when
// complete. 1, -1 when it cannot be created, -2 when it could not be written.
int32_t saveimagebytes(const char *path, const void *buf, int32_t n);
