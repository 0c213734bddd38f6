/*
 * Works on pictures held in plain buffers, mostly RGBA with four bytes a pixel and rows packed
 * without padding, and converts them to and from 24-bit and 16-bit pixels. Callers own the buffers
 * and must size them for the given width and height; only blitsmooth32 allocates, and it frees its
 * block before returning. Empty sizes come out of npix as 0 pixels, so loops over them do nothing.
 * The blits share putpixel for copying or blending, and blitsmooth32 builds on blitscaled32 and
 * halve32. Many checks go through quitif, which ends the program rather than returning an error.
 */
#include "foundation/pixels.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "foundation/fatal.h"
#include "foundation/heap.h"
#include "foundation/random.h"

// Pixel counts and byte offsets are computed in size_t: a picture of the
// largest accepted size has more bytes than a 32-bit integer holds.
static size_t npix(int32_t w, int32_t h) {
  if (w <= 0 || h <= 0) return 0;
  return (size_t)w * (size_t)h;
}

static size_t at(int32_t x, int32_t y, int32_t w) { return ((size_t)y * (size_t)w + (size_t)x) * 4; }

// The second form is what pure magenta becomes in 5-6-5 and back: 255 >> 3 is 31, and 31 << 3 is
// 248.
static bool ismagenta(const uint8_t *p) {
  return (p[0] == 255 && p[1] == 0 && p[2] == 255) || (p[0] == 248 && p[1] == 0 && p[2] == 248);
}

// Writes alpha from the colours and ignores the alpha that was there; modes not listed make the
// picture opaque. Mode 2 takes the brightness, so (30, 60, 90) gets 60, and mode 3 its inverse,
// 195. Mode 7 makes each pixel with the colour of the first one transparent.
void setalpha(uint8_t *img, int32_t w, int32_t h, int32_t alphamode) {
  size_t n = npix(w, h);
  if (n == 0) return;
  const uint8_t key[3] = {img[0], img[1], img[2]};
  for (size_t i = 0; i < n; i++) {
    uint8_t *p = img + i * 4;
    int32_t r = p[0], g = p[1], b = p[2], a = 255;
    switch (alphamode) {
      case 1:
        a = (r == 255 && g == 255 && b == 255) ? 0 : 255;
        break;
      case 2:
        a = (r + g + b) / 3;
        break;
      case 3:
        a = 255 - (r + g + b) / 3;
        break;
      case 4:
      case 5:
        // Magenta turns into a half-transparent black shadow. It is tested before the near-black
        // case, which would otherwise make the new black fully transparent if the two ran in
        // sequence.
        if (ismagenta(p)) {
          p[0] = p[1] = p[2] = 0;
          a = 128;
        } else if (r <= 1 && g <= 1 && b <= 1) {
          a = 0;
        }
        break;
      case 7:
        a = (r == key[0] && g == key[1] && b == key[2]) ? 0 : 255;
        break;
      default:
        break;
    }
    p[3] = (uint8_t)a;
  }
  // Runs after the loop, since the magenta test needs the original colours. Black stays 0 in
  // greyscale, so the shadows survive.
  if (alphamode == 5) greyscale(img, w, h);
}

void greyscale(uint8_t *img, int32_t w, int32_t h) {
  size_t n = npix(w, h);
  for (size_t i = 0; i < n; i++) {
    uint8_t *p = img + i * 4;
    // The weights add up to 100. The 1 added to green makes up for truncation: white gives 25550 /
    // 100 = 255, and black 50 / 100 = 0.
    int32_t v = (35 * p[0] + 50 * (p[1] + 1) + 15 * p[2]) / 100;
    p[0] = p[1] = p[2] = (uint8_t)std::min(v, 255);
  }
}

// Swaps rows from both ends toward the middle, so no second buffer is needed; the middle row of an
// odd height stays. bpp is in bytes.
static void fliprows(void *pix, int32_t w, int32_t h, int32_t bpp) {
  if (npix(w, h) == 0) return;
  size_t row = (size_t)w * (size_t)bpp;
  uint8_t *p = (uint8_t *)pix;
  for (int32_t lo = 0, hi = h - 1; lo < hi; lo++, hi--)
    std::swap_ranges(p + (size_t)lo * row, p + (size_t)lo * row + row, p + (size_t)hi * row);
}

void flip16(void *pix, int32_t w, int32_t h) { fliprows(pix, w, h, 2); }
void flip24(void *pix, int32_t w, int32_t h) { fliprows(pix, w, h, 3); }
void flip32(void *pix, int32_t w, int32_t h) { fliprows(pix, w, h, 4); }

// Writes each pixel as a 2 x 2 block, so dst needs 2w x 2h pixels, apart from src. With smooth,
// each pixel then becomes the average of itself and its neighbours at x + 1 and y + 1; at the
// edges fewer take part.
void zoomup32c(const uint8_t *src, int32_t w, int32_t h, uint8_t *dst, int32_t smooth) {
  quitif(!src || !dst, "zoomup32c");
  if (npix(w, h) == 0) return;
  int32_t dw = 2 * w, dh = 2 * h;
  for (int32_t y = 0; y < h; y++)
    for (int32_t x = 0; x < w; x++) {
      const uint8_t *s = src + at(x, y, w);
      // Bit 0 of k picks the column of the block and bit 1 the row.
      for (int32_t k = 0; k < 4; k++) memcpy(dst + at(2 * x + (k & 1), 2 * y + (k >> 1), dw), s, 4);
    }
  if (!smooth) return;
  // Row order, alpha last: the neighbours to the right and above are read
  // before they are smoothed, and the pixel's own alpha decides for its colours.
  for (int32_t y = 0; y < dh; y++)
    for (int32_t x = 0; x < dw; x++) {
      const uint8_t *q[4];
      int32_t nq = 0;
      q[nq++] = dst + at(x, y, dw);
      if (x + 1 < dw) q[nq++] = dst + at(x + 1, y, dw);
      if (x + 1 < dw && y + 1 < dh) q[nq++] = dst + at(x + 1, y + 1, dw);
      if (y + 1 < dh) q[nq++] = dst + at(x, y + 1, dw);
      uint8_t *p = dst + at(x, y, dw);
      for (int32_t c = 0; c < 4; c++) {
        int32_t sum = 0, count = 0;
        for (int32_t i = 0; i < nq; i++)
          if (c == 3 || q[i][3] > 0) {
            sum += q[i][c];
            count++;
          }
        if (count > 0) p[c] = (uint8_t)(sum / count);
      }
    }
}

// Each 2 x 2 block becomes one pixel; an odd last column or row is dropped. Halving in place works
// because the write position never gets ahead into blocks still to be read.
void halve32(const uint8_t *src, int32_t w, int32_t h, uint8_t *dst) {
  int32_t hw = w / 2, hh = h / 2;
  for (int32_t y = 0; y < hh; y++)
    for (int32_t x = 0; x < hw; x++) {
      // The block is read whole before the result is written: dst may be src.
      uint8_t blk[4][4];
      for (int32_t k = 0; k < 4; k++) memcpy(blk[k], src + at(2 * x + (k & 1), 2 * y + (k >> 1), w), 4);
      uint8_t out[4];
      for (int32_t c = 0; c < 3; c++) {
        int32_t sum = 0, count = 0;
        for (int32_t k = 0; k < 4; k++)
          if (blk[k][3] > 0) {
            sum += blk[k][c];
            count++;
          }
        // Half the count is added to round: visible values 10 and 13 give (23 + 1) / 2 = 12. A
        // block with nothing visible gets a neutral 128 under alpha 0.
        out[c] = (uint8_t)(count ? (sum + (count + 1) / 2) / count : 128);
      }
      out[3] = (uint8_t)((blk[0][3] + blk[1][3] + blk[2][3] + blk[3][3] + 2) / 4);
      memcpy(dst + at(x, y, hw), out, 4);
    }
}

void halveimg(uint8_t *img, int32_t w, int32_t h) { halve32(img, w, h, img); }

// Shifts the columns by n, toward higher x when n is positive, and fills the freed ones with
// transparent black. A shift of w or more clears the picture.
void XSI32(uint8_t *img, int32_t w, int32_t h, int32_t n) {
  if (npix(w, h) == 0) return;
  // Taken in 64 bits, because the most negative n has no positive 32-bit counterpart.
  int64_t m = n < 0 ? -(int64_t)n : n;
  size_t row = (size_t)w * 4;
  for (int32_t y = 0; y < h; y++) {
    uint8_t *p = img + (size_t)y * row;
    if (m >= w) {
      memset(p, 0, row);
    } else if (n > 0) {
      // Source and target overlap, which memcpy does not allow. The move must come before the
      // memset, which overwrites pixels still needed by it.
      memmove(p + m * 4, p, (size_t)(w - m) * 4);
      memset(p, 0, (size_t)m * 4);
    } else if (n < 0) {
      memmove(p, p + m * 4, (size_t)(w - m) * 4);
      memset(p + (size_t)(w - m) * 4, 0, (size_t)m * 4);
    }
  }
}

// As XSI32, but for rows: a positive n moves them to higher row numbers. Rows are contiguous, so
// one move does the whole picture.
void YSI32(uint8_t *img, int32_t w, int32_t h, int32_t n) {
  if (npix(w, h) == 0) return;
  int64_t m = n < 0 ? -(int64_t)n : n;
  size_t row = (size_t)w * 4;
  if (m >= h) {
    memset(img, 0, row * (size_t)h);
  } else if (n > 0) {
    memmove(img + m * row, img, (size_t)(h - m) * row);
    memset(img, 0, (size_t)m * row);
  } else if (n < 0) {
    memmove(img, img + m * row, (size_t)(h - m) * row);
    memset(img + (size_t)(h - m) * row, 0, (size_t)m * row);
  }
}

// Crops in place to the first nw columns and nh rows, closing the rows up; the memory block keeps
// its size.
void SI32(uint8_t *img, int32_t w, int32_t h, int32_t nw, int32_t nh) {
  // A side larger than the old one would read rows that are not there, even
  // when the area is smaller.
  quitif((int64_t)nw * nh > (int64_t)w * h || nw > w || nh > h || nw < 0 || nh < 0,
         "SI32: new img larger");
  // Rows must go in rising order: each lands at or before its old place and ends before the next
  // source row. Cropping from 4 to 2 columns moves row 1 from pixel 4 to pixel 2.
  for (int32_t y = 0; y < nh; y++) memmove(img + at(0, y, nw), img + at(0, y, w), (size_t)nw * 4);
}

// An empty picture gives 255, so hastransparency reports none for it.
int32_t minalpha(const uint8_t *img, int32_t w, int32_t h) {
  size_t n = npix(w, h);
  int32_t m = 255;
  for (size_t i = 0; i < n; i++) m = std::min<int32_t>(m, img[i * 4 + 3]);
  return m;
}

int32_t hastransparency(const uint8_t *img, int32_t w, int32_t h) { return minalpha(img, w, h) < 255; }

// Colours are averaged over the pixels with alpha above 0, but alpha over all pixels. One red
// pixel of alpha 255 beside a clear one gives full red with alpha 127.
void AvgCol32(const uint8_t *img, int32_t w, int32_t h, int32_t *r, int32_t *g, int32_t *b,
              int32_t *a) {
  quitif(!img, "AvgCol32: bad img");
  size_t n = npix(w, h);
  int64_t sum[4] = {0, 0, 0, 0}, visible = 0;
  for (size_t i = 0; i < n; i++) {
    const uint8_t *p = img + i * 4;
    sum[3] += p[3];
    if (p[3] == 0) continue;
    visible++;
    for (int32_t c = 0; c < 3; c++) sum[c] += p[c];
  }
  // At least 1, so that an empty or fully transparent picture gives zeros instead of a division by
  // zero.
  visible = std::max<int64_t>(visible, 1);
  int64_t all = std::max<int64_t>((int64_t)n, 1);
  *r = (int32_t)(sum[0] / visible);
  *g = (int32_t)(sum[1] / visible);
  *b = (int32_t)(sum[2] / visible);
  *a = (int32_t)(sum[3] / all);
}

// The bounds are inclusive. They start inverted and close in on the pixels that in accepts; with
// no match they stay at x0 = w - 1, x1 = 0 and likewise for y.
template <class Pred>
static void bbox(int32_t w, int32_t h, int32_t *x0, int32_t *x1, int32_t *y0, int32_t *y1, Pred in) {
  *x0 = w - 1;
  *x1 = 0;
  *y0 = h - 1;
  *y1 = 0;
  for (int32_t y = 0; y < h; y++)
    for (int32_t x = 0; x < w; x++)
      if (in(x, y)) {
        *x0 = std::min(*x0, x);
        *x1 = std::max(*x1, x);
        *y0 = std::min(*y0, y);
        *y1 = std::max(*y1, y);
      }
}

// The box of the pixels that differ from the grey (level, level, level) in at least one channel.
void bboxcol24(const uint8_t *rgb, int32_t level, int32_t w, int32_t h, int32_t *x0, int32_t *x1,
               int32_t *y0, int32_t *y1) {
  bbox(w, h, x0, x1, y0, y1, [&](int32_t x, int32_t y) {
    const uint8_t *p = rgb + ((size_t)y * w + x) * 3;
    return !(p[0] == level && p[1] == level && p[2] == level);
  });
}

void bboxalpha(const uint8_t *img, int32_t w, int32_t h, int32_t *x0, int32_t *x1, int32_t *y0,
               int32_t *y1) {
  bbox(w, h, x0, x1, y0, y1, [&](int32_t x, int32_t y) { return img[at(x, y, w) + 3] > 0; });
}

// Scales each channel by its factor over 255: a factor of 255 changes nothing, and 128 turns 200
// into 100. Larger factors brighten up to the clamp. Fully transparent pixels keep their colours.
void filtrgba(uint8_t *img, int32_t w, int32_t h, int32_t r, int32_t g, int32_t b) {
  quitif(!img, "filtrgba: bad img");
  size_t n = npix(w, h);
  const int32_t f[3] = {r, g, b};
  for (size_t i = 0; i < n; i++) {
    uint8_t *p = img + i * 4;
    if (p[3] == 0) continue;
    for (int32_t c = 0; c < 3; c++) p[c] = (uint8_t)std::clamp(p[c] * f[c] / 255, 0, 255);
  }
}

// Lays the picture over a solid colour and makes it opaque. A channel of 200 with alpha 128 over
// 100 gives (200 * 128 + 100 * 127) / 255 = 150.
void blendrgba(uint8_t *img, int32_t w, int32_t h, int32_t r, int32_t g, int32_t b) {
  quitif(!img, "blendrgba: bad img");
  size_t n = npix(w, h);
  const int32_t col[3] = {r, g, b};
  for (size_t i = 0; i < n; i++) {
    uint8_t *p = img + i * 4;
    int32_t a = p[3];
    if (a == 255) continue;
    for (int32_t c = 0; c < 3; c++) p[c] = (uint8_t)std::clamp((p[c] * a + col[c] * (255 - a)) / 255, 0, 255);
    p[3] = 255;
  }
}

// Pixels with all three channels equal to key become transparent; a key outside 0..255, such as
// -1, matches none and leaves the picture opaque.
void rgb2rgba(const uint8_t *src, uint8_t *dst, int32_t w, int32_t h, int32_t key) {
  quitif(!src, "rgb2rgba: bad src");
  quitif(!dst, "rgb2rgba: bad dst");
  size_t n = npix(w, h);
  for (size_t i = 0; i < n; i++) {
    const uint8_t *s = src + i * 3;
    uint8_t *d = dst + i * 4;
    d[0] = s[0];
    d[1] = s[1];
    d[2] = s[2];
    d[3] = (s[0] == key && s[1] == key && s[2] == key) ? 0 : 255;
  }
}

void rgba2rgb(const uint8_t *src, uint8_t *dst, int32_t w, int32_t h) {
  quitif(!src, "rgba2rgb: bad src");
  quitif(!dst, "rgba2rgb: bad dst");
  size_t n = npix(w, h);
  for (size_t i = 0; i < n; i++) memcpy(dst + i * 3, src + i * 4, 3);
}

// The value 0 stands for transparent. Very dark colours that pack to 0 therefore read back as
// transparent in r2rgba, and pure magenta packs to SHADOW565.
void rgba2r(const uint8_t *src, uint16_t *dst, int32_t w, int32_t h) {
  quitif(!src, "rgba2r: bad src");
  quitif(!dst, "rgba2r: bad dst");
  size_t n = npix(w, h);
  for (size_t i = 0; i < n; i++) {
    const uint8_t *p = src + i * 4;
    dst[i] = p[3] == 0 ? 0 : pack16(0, 0, p[0], p[1], p[2], 0, 0);
  }
}

enum : uint16_t { SHADOW565 = 0xf81f };  // (248, 0, 248) in 5-6-5

void r2rgba(const uint16_t *src, uint8_t *dst, int32_t w, int32_t h) {
  quitif(!src, "r2rgba: bad src");
  quitif(!dst, "r2rgba: bad dst");
  size_t n = npix(w, h);
  for (size_t i = 0; i < n; i++) {
    uint16_t v = src[i];
    uint8_t *d = dst + i * 4;
    // The two reserved values: SHADOW565 becomes black with alpha 128, and 0 fully transparent
    // black.
    if (v == SHADOW565 || v == 0) {
      d[0] = d[1] = d[2] = 0;
      d[3] = v ? 128 : 0;
      continue;
    }
    // The bits lost in packing stay 0, so white comes back as (248, 252, 248).
    d[0] = (uint8_t)((v >> 11) << 3);
    d[1] = (uint8_t)(((v >> 5) & 63) << 2);
    d[2] = (uint8_t)((v & 31) << 3);
    d[3] = 255;
  }
}

// Packs to 5-6-5, or to 5-5-5 with the top bit clear when is15 is set: (100, 150, 200) gives 12,
// 37 and 25, which is 0x64b9. x and y matter only for dither 1.
uint16_t pack16(int32_t x, int32_t y, int32_t r, int32_t g, int32_t b, int32_t dither,
                int32_t is15) {
  // A checkerboard that lifts every second pixel by half a step: 4 where three bits are dropped, 2
  // for the green of 5-6-5, which drops two.
  if (dither == 1 && ((x + y) & 1)) {
    r += 4;
    g += is15 ? 4 : 2;
    b += 4;
  } else if (dither == 2) {
    r += crandom(8);
    g += crandom(is15 ? 8 : 4);
    b += crandom(8);
  }
  // Dithering can pass 255, and the extra bit would spill into the next field: blue 254 + 4 = 258
  // gives 32, which is the lowest bit of green.
  r = std::clamp(r, 0, 255);
  g = std::clamp(g, 0, 255);
  b = std::clamp(b, 0, 255);
  if (is15) return (uint16_t)(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
  return (uint16_t)(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// Counts the pixels from x on that equal it in channel c alone, x itself included, so a valid x
// gives at least 1.
int32_t samerun(const uint8_t *row, int32_t x, int32_t w, int32_t c) {
  if (x < 0 || x >= w) return 0;
  int32_t n = 1;
  while (x + n < w && row[(size_t)(x + n) * 4 + c] == row[(size_t)x * 4 + c]) n++;
  return n;
}

int32_t samerow(const uint8_t *row1, const uint8_t *row2, int32_t w, int32_t c) {
  for (int32_t x = 0; x < w; x++)
    if (row1[(size_t)x * 4 + c] != row2[(size_t)x * 4 + c]) return 0;
  return 1;
}

// Without blend all four bytes are copied, alpha too. With it the source is laid over the target
// by its own alpha, the target's alpha plays no part, and a touched target pixel ends up opaque.
static void putpixel(const uint8_t *s, uint8_t *d, int32_t blend) {
  if (!blend) {
    memcpy(d, s, 4);
    return;
  }
  int32_t p = s[3];
  if (p == 0) return;
  for (int32_t c = 0; c < 3; c++) d[c] = (uint8_t)((d[c] * (255 - p) + s[c] * p) / 255);
  d[3] = 255;
}

// Clips against both pictures: the loops stay inside dst, and positions without a source pixel
// leave dst as it was. With dx = -3 the first column written is 0 and reads source column sx + 3.
void blit32(const uint8_t *src, int32_t sw, int32_t sh, int32_t sx, int32_t sy, int32_t w,
            int32_t h, uint8_t *dst, int32_t dw, int32_t dh, int32_t dx, int32_t dy,
            int32_t blend) {
  // The counter is 64 bits wide so that dy + h cannot overflow.
  for (int64_t r = std::max(dy, 0); r < (int64_t)dy + h && r < dh; r++) {
    int64_t srow = sy + (r - dy);
    if (srow < 0 || srow >= sh) continue;
    for (int64_t c = std::max(dx, 0); c < (int64_t)dx + w && c < dw; c++) {
      int64_t scol = sx + (c - dx);
      if (scol < 0 || scol >= sw) continue;
      putpixel(src + at((int32_t)scol, (int32_t)srow, sw), dst + at((int32_t)c, (int32_t)r, dw), blend);
    }
  }
}

// The source coordinate of a destination offset, truncated toward zero; -1
// when it lies outside 0..size-1 (checked before the conversion, which could
// not hold it otherwise).
static int32_t scaledindex(int64_t off, int32_t dsize, int32_t ssize, int32_t sstart, int32_t slimit) {
  // Stretching 2 pixels over 4 gives 0, 0.5, 1 and 1.5, so the indices are 0, 0, 1, 1. dsize is
  // above 0 here, as the callers' loops do not run otherwise.
  double v = (double)off / dsize * ssize + sstart;
  if (!(v > -1.0 && v < slimit)) return -1;
  return (int32_t)v;
}

// Takes the nearest source pixel without averaging and clips as blit32 does; the position inside
// the full target size is scaled, so clipping does not shift the picture.
void blitscaled32(const uint8_t *src, int32_t sw, int32_t sh, int32_t sx, int32_t sy,
                  int32_t swid, int32_t shei, uint8_t *dst, int32_t dw, int32_t dh, int32_t dx,
                  int32_t dy, int32_t dwid, int32_t dhei, int32_t blend) {
  for (int64_t r = std::max(dy, 0); r < (int64_t)dy + dhei && r < dh; r++) {
    int32_t srow = scaledindex(r - dy, dhei, shei, sy, sh);
    if (srow < 0) continue;
    for (int64_t c = std::max(dx, 0); c < (int64_t)dx + dwid && c < dw; c++) {
      int32_t scol = scaledindex(c - dx, dwid, swid, sx, sw);
      if (scol < 0) continue;
      putpixel(src + at(scol, srow, sw), dst + at((int32_t)c, (int32_t)r, dw), blend);
    }
  }
}

// Smooths by oversampling: the source is scaled to k times the target size, halved until k is used
// up, and then drawn. With k = 4 a width of 10 goes 40, 20, 10.
void blitsmooth32(const uint8_t *src, int32_t sw, int32_t sh, int32_t sx, int32_t sy,
                  int32_t swid, int32_t shei, uint8_t *dst, int32_t dw, int32_t dh, int32_t dx,
                  int32_t dy, int32_t dwid, int32_t dhei, int32_t blend, int32_t k) {
  if (k < 2) {
    blitscaled32(src, sw, sh, sx, sy, swid, shei, dst, dw, dh, dx, dy, dwid, dhei, blend);
    return;
  }
  if (dwid <= 0 || dhei <= 0) return;
  int64_t tw = (int64_t)dwid * k, th = (int64_t)dhei * k;
  quitif(tw * th * 4 > INT32_MAX, "blitsmooth32: picture too large");
  uint8_t *tmp = (uint8_t *)mymalloc((int32_t)(tw * th * 4));
  // Positions outside the source are skipped by the blit, so they must already be transparent.
  memset(tmp, 0, (size_t)(tw * th * 4));
  int32_t w = (int32_t)tw, h = (int32_t)th;
  // Copied without blend, so that the source alpha reaches the halving and the final blit.
  blitscaled32(src, sw, sh, sx, sy, swid, shei, tmp, w, h, 0, 0, w, h, 0);
  while (k > 1) {
    halve32(tmp, w, h, tmp);
    w /= 2;
    h /= 2;
    k /= 2;
  }
  // Scales once more because k need not be a power of two: with k = 3 a width of 10 goes from 30
  // to 15, and this call brings it to 10.
  blitscaled32(tmp, w, h, 0, 0, w, h, dst, dw, dh, dx, dy, dwid, dhei, blend);
  myfree(tmp);
}

// The pattern starts at pixel (0, 0) of dst, and tiles at the far edges are cut.
void TileImage32(uint8_t *dst, int32_t dw, int32_t dh, const uint8_t *tile, int32_t tw,
                 int32_t th) {
  quitif(!dst, "TileImage32: bad img");
  quitif(!tile, "TileImage32: bad tileimg");
  if (tw <= 0 || th <= 0) return;
  for (int32_t y = 0; y < dh; y++)
    for (int32_t x = 0; x < dw; x++) memcpy(dst + at(x, y, dw), tile + at(x % tw, y % th, tw), 4);
}

// Zooms up by the whole ratio d / s, or down by s / d.
static int32_t vzindex(int32_t i, int32_t s, int32_t d) {
  if (s <= 0) return -1;
  // From 5 to 10 the ratio is 2 and index 7 reads 3; from 10 to 5 index 3 reads 6. The ratio is
  // truncated, so going from 3 to 7 index 6 would read 3, past the end, and vz32 stops the
  // program.
  return d >= s ? i / (d / s) : i * (s / d);
}

void vz32(const uint8_t *src, int32_t sw, int32_t sh, uint8_t *dst, int32_t dw, int32_t dh) {
  for (int32_t y = 0; y < dh; y++) {
    int32_t syi = vzindex(y, sh, dh);
    quitif(syi < 0 || syi >= sh, "vz32-h");
    for (int32_t x = 0; x < dw; x++) {
      int32_t sxi = vzindex(x, sw, dw);
      quitif(sxi < 0 || sxi >= sw, "vz32-w");
      memcpy(dst + at(x, y, dw), src + at(sxi, syi, sw), 4);
    }
  }
}

// The limit is what a 32-bit size can hold: 23170 x 23170 still fits, while 23171 x 23171 gives
// -1. A zero side gives 0, which is not an error.
int32_t rgbabytes(int32_t w, int32_t h) {
  if (w < 0 || h < 0) return -1;
  int64_t n = (int64_t)w * h * 4;
  return n > INT32_MAX ? -1 : (int32_t)n;
}
