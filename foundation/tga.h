// TGA pictures: uncompressed and run-length true colour of 24 or 32 bits,
// decoded into rgbaimages (see pixels.h). The writers produce uncompressed
// files with a top-left origin.
#pragma once
#include <cstdint>

enum {
  TGAHEADER = 18,   // bytes of the header
  TGAMAXSIDE = 30000,
  TGA_RAW = 2,      // image type: uncompressed true colour
  TGA_RLE = 10,     // image type: run-length true colour
  TGA_ALPHA = 3200, // added to the image type for 32-bit pictures
};

// The kind (image type, plus TGA_ALPHA for 32 bits: 2, 10, 3202 or 3210), or
// -1 after a log line. pos is where the pixels start; bottomup is 1 when the
// first stored row is the bottom row.
int32_t tgainfo(const uint8_t *data, int32_t len, int32_t *w, int32_t *h, int32_t *pos,
                int32_t *bottomup);
int32_t tgafileinfo(const char *path, int32_t *w, int32_t *h);  // a missing file is fatal
// Decodes into dst (w x h x 4 bytes) as a bottom-up rgbaimage; 24-bit
// pictures get alpha by the alpha mode. The kind, or -1 for a refused or
// truncated picture.
int32_t tga2rgba32(const uint8_t *data, int32_t len, uint8_t *dst, int32_t alphamode, int32_t *w,
                   int32_t *h);
// Decodes into 5-6-5 pixels (5-5-5 with is15), first row the top; dither 0
// none, 1 ordered, 2 random; transparent pixels are black.
int32_t tga2raw16(const uint8_t *data, int32_t len, uint16_t *dst, int32_t *w, int32_t *h,
                  int32_t dither, int32_t is15);
// New memblocks, or none for a refused picture; a missing file is fatal.
uint8_t *loadtga(const char *path, int32_t *w, int32_t *h, int32_t alphamode);
uint16_t *loadtga16(const char *path, int32_t *w, int32_t *h, int32_t dither, int32_t is15);

// The first row in memory becomes the top row of the picture. 1, or -1 when
// the file cannot be written.
int32_t savetga24(const uint8_t *rgb, int32_t w, int32_t h, const char *path);
int32_t savetga32(const uint8_t *rgba, int32_t w, int32_t h, const char *path);
int32_t savetga16(const uint16_t *pix, int32_t w, int32_t h, const char *path);  // from 5-6-5
// "tru?", width and height, then every pixel, all big-endian 16-bit; is15
// turns 5-5-5 pixels into 5-6-5. 1, -2 after a short write, -1 when the file
// cannot be created.
int32_t saveraw16(const uint16_t *pix, int32_t w, int32_t h, int32_t is15, const char *path);
