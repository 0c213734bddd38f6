// Operations on pictures in memory. An rgbaimage is width x height pixels of
// 4 bytes R, G, B, A, row after row, the bottom row first: pixel (x, y) is at
// byte (y * width + x) * 4. RGB pictures have 3 bytes per pixel in the same
// order; 16-bit pictures hold 5-6-5 (R in the top bits) or 5-5-5 pixels.
#pragma once
#include <cstdint>

// The alpha mode tells setalpha how alpha follows from colour, for pictures
// without alpha of their own: 1 pure white transparent; 2 alpha is the
// brightness; 3 alpha is 255 minus the brightness; 4 magenta becomes a
// half-transparent black shadow and near black is transparent; 5 as 4, then
// grey; 7 the colour of the first pixel is transparent; 0, 6 and any other
// value opaque.
void setalpha(uint8_t *img, int32_t w, int32_t h, int32_t alphamode);
void greyscale(uint8_t *img, int32_t w, int32_t h);
// Reverse the order of the rows in place; 2, 3 and 4 bytes per pixel.
void flip16(void *pix, int32_t w, int32_t h);
void flip24(void *pix, int32_t w, int32_t h);
void flip32(void *pix, int32_t w, int32_t h);

// dst (2w x 2h) gets every pixel as a 2 x 2 block, optionally smoothed.
void zoomup32c(const uint8_t *src, int32_t w, int32_t h, uint8_t *dst, int32_t smooth);
// dst (w/2 x h/2) gets one pixel per 2 x 2 block; dst may be src.
void halve32(const uint8_t *src, int32_t w, int32_t h, uint8_t *dst);
void halveimg(uint8_t *img, int32_t w, int32_t h);
// Shift by n columns (XSI32) or rows (YSI32); what comes in is transparent black.
void XSI32(uint8_t *img, int32_t w, int32_t h, int32_t n);
void YSI32(uint8_t *img, int32_t w, int32_t h, int32_t n);
// Crops in place to nw x nh from the bottom-left corner.
void SI32(uint8_t *img, int32_t w, int32_t h, int32_t nw, int32_t nh);

int32_t minalpha(const uint8_t *img, int32_t w, int32_t h);  // 255 for an empty picture
int32_t hastransparency(const uint8_t *img, int32_t w, int32_t h);
// Colour averaged over the visible pixels, alpha over all of them.
void AvgCol32(const uint8_t *img, int32_t w, int32_t h, int32_t *r, int32_t *g, int32_t *b,
              int32_t *a);
// Bounding box of the pixels that differ from the grey level (bboxcol24) or
// that are visible (bboxalpha); x0 > x1 when there is none.
void bboxcol24(const uint8_t *rgb, int32_t level, int32_t w, int32_t h, int32_t *x0, int32_t *x1,
               int32_t *y0, int32_t *y1);
void bboxalpha(const uint8_t *img, int32_t w, int32_t h, int32_t *x0, int32_t *x1, int32_t *y0,
               int32_t *y1);
// Tints the visible pixels: each channel times r, g, b / 255.
void filtrgba(uint8_t *img, int32_t w, int32_t h, int32_t r, int32_t g, int32_t b);
// Mixes the not fully opaque pixels with the colour by their alpha; all become opaque.
void blendrgba(uint8_t *img, int32_t w, int32_t h, int32_t r, int32_t g, int32_t b);

// RGB to RGBA: pixels whose three channels all equal the key level are transparent.
void rgb2rgba(const uint8_t *src, uint8_t *dst, int32_t w, int32_t h, int32_t key);
void rgba2rgb(const uint8_t *src, uint8_t *dst, int32_t w, int32_t h);
// RGBA to 5-6-5, 0 for transparent pixels.
void rgba2r(const uint8_t *src, uint16_t *dst, int32_t w, int32_t h);
// 5-6-5 to RGBA: the magenta (248, 0, 248) is a half-transparent black shadow,
// black is transparent.
void r2rgba(const uint16_t *src, uint8_t *dst, int32_t w, int32_t h);
// One 16-bit pixel; dither 0 none, 1 ordered, 2 random; is15 packs 5-5-5.
uint16_t pack16(int32_t x, int32_t y, int32_t r, int32_t g, int32_t b, int32_t dither,
                int32_t is15);

// Length of the run of equal bytes of channel c starting at column x of a row.
int32_t samerun(const uint8_t *row, int32_t x, int32_t w, int32_t c);
// 1 when channel c of the two rows is equal.
int32_t samerow(const uint8_t *row1, const uint8_t *row2, int32_t w, int32_t c);

// Copies the w x h rectangle at (sx, sy) of src to (dx, dy) of dst, clipped to
// both; blend skips transparent pixels and mixes the others by their alpha.
void blit32(const uint8_t *src, int32_t sw, int32_t sh, int32_t sx, int32_t sy, int32_t w,
            int32_t h, uint8_t *dst, int32_t dw, int32_t dh, int32_t dx, int32_t dy,
            int32_t blend);
// Copies the source rectangle scaled to the destination rectangle, nearest pixel.
void blitscaled32(const uint8_t *src, int32_t sw, int32_t sh, int32_t sx, int32_t sy,
                  int32_t swid, int32_t shei, uint8_t *dst, int32_t dw, int32_t dh, int32_t dx,
                  int32_t dy, int32_t dwid, int32_t dhei, int32_t blend);
// As blitscaled32, supersampled k times (k a power of two) and halved back.
void blitsmooth32(const uint8_t *src, int32_t sw, int32_t sh, int32_t sx, int32_t sy,
                  int32_t swid, int32_t shei, uint8_t *dst, int32_t dw, int32_t dh, int32_t dx,
                  int32_t dy, int32_t dwid, int32_t dhei, int32_t blend, int32_t k);
// Fills dst with copies of the tile from (0, 0) on, cut at the edges.
void TileImage32(uint8_t *dst, int32_t dw, int32_t dh, const uint8_t *tile, int32_t tw,
                 int32_t th);
// Nearest-pixel resize of src (sw x sh) into dst (dw x dh) by the integer
// ratio of the sizes.
void vz32(const uint8_t *src, int32_t sw, int32_t sh, uint8_t *dst, int32_t dw, int32_t dh);

// Bytes of a w x h rgbaimage; -1 when no memblock can hold it (or a side is negative).
int32_t rgbabytes(int32_t w, int32_t h);
