// The map under construction that every phase of the random map generator
// reads and writes, and the small operations the phases share on it.
//
// Pure white (255, 255, 255) is reserved for the capital markers that map
// readers find the provinces by: every write but markcapitals turns it into
// (254, 254, 254).
#pragma once
#include <algorithm>
#include <cstdint>

extern int32_t mapw, maph;  // working size in pixels, always even
extern float *heights;      // mapw x maph heights, row by row; none outside a run
extern int16_t *ownermap;   // province number per pixel, 0 none
extern uint8_t *mapimage;   // the picture, RGBA, row by row from the top
extern float sealevel, deeplevel, mountlevel;  // water below, deep water below, mountain above
extern float realseapart, realdeeppart, realmountpart;  // measured fractions at the levels
extern float capdist;       // province spacing in pixels; follows the working size
extern int32_t wrapew, wrapns;  // the map wraps east-west / north-south
extern int32_t impassable;  // 1: mountains only on borders, impassable but at passes
extern int32_t rmgcavepart; // percent of land provinces that become caves
extern float seasize;       // sea province spacing relative to land
extern int32_t mountborderstarget;  // border mountains to raise
extern int32_t lightground;  // 1 when the ground is light and names are written black

// Border mountains between two provinces, filled by the planting phase.
enum { MOUNTBORDERMAX = 500 };
extern int32_t mountborders[MOUNTBORDERMAX][2];
extern int32_t highmountborder;  // -1 none

inline float getheight(int32_t x, int32_t y);   // limited into the map
inline int32_t getowner(int32_t x, int32_t y);  // 0 outside the map
// Wraps each coordinate by one period on a wrapping axis, then limits both
// into the map.
inline void wrapclamp(int32_t *x, int32_t *y);
// Colours are limited to 0..255 and pure white becomes (254, 254, 254);
// nothing happens outside the map.
inline void putpixel(int32_t x, int32_t y, int32_t r, int32_t g, int32_t b, int32_t a);
// Mixes the colour in at weight 0..255, keeping the pixel's alpha.
inline void blendpixel(int32_t x, int32_t y, int32_t r, int32_t g, int32_t b, int32_t weight);
void doublemap();  // every array, centre and capdist at twice the size
void halvemap();   // the picture averaged over 2 x 2 blocks, the rest top-left
void wrapheightsew();  // blends the left third from the mirrored right edge
void wrapheightsns();  // the same for the top third
float waterpart(float level);  // fraction of sampled pixels lower than the level
void markcapitals();  // the pure white centre pixels

// Releases every working array.
void freeworkmap();
// A new zeroed array of n elements of the given size; the heap stops the
// program when the memory is refused.
void *workalloc(int64_t n, int32_t size);

// The pixel operations sit in the inner loops of every phase, so they are
// defined here where every phase can inline them.

inline float getheight(int32_t x, int32_t y) {
  x = std::clamp(x, 0, mapw - 1);
  y = std::clamp(y, 0, maph - 1);
  return heights[(int64_t)y * mapw + x];
}

inline int32_t getowner(int32_t x, int32_t y) {
  if (x < 0 || y < 0 || x >= mapw || y >= maph || !ownermap) return 0;
  return ownermap[(int64_t)y * mapw + x];
}

inline void wrapclamp(int32_t *x, int32_t *y) {
  if (wrapew) {
    if (*x < 0) *x += mapw;
    else if (*x >= mapw) *x -= mapw;
  }
  if (wrapns) {
    if (*y < 0) *y += maph;
    else if (*y >= maph) *y -= maph;
  }
  *x = std::clamp(*x, 0, mapw - 1);
  *y = std::clamp(*y, 0, maph - 1);
}

// Pure white is the capital marker: a computed colour never becomes one.
inline void notwhite(int32_t *r, int32_t *g, int32_t *b) {
  if (*r == 255 && *g == 255 && *b == 255) *r = *g = *b = 254;
}

inline void putpixel(int32_t x, int32_t y, int32_t r, int32_t g, int32_t b, int32_t a) {
  if (!mapimage || x < 0 || y < 0 || x >= mapw || y >= maph) return;
  r = std::clamp(r, 0, 255);
  g = std::clamp(g, 0, 255);
  b = std::clamp(b, 0, 255);
  notwhite(&r, &g, &b);
  uint8_t *p = mapimage + ((int64_t)y * mapw + x) * 4;
  p[0] = (uint8_t)r;
  p[1] = (uint8_t)g;
  p[2] = (uint8_t)b;
  p[3] = (uint8_t)a;
}

inline void blendpixel(int32_t x, int32_t y, int32_t r, int32_t g, int32_t b, int32_t weight) {
  if (!mapimage || x < 0 || y < 0 || x >= mapw || y >= maph) return;
  const uint8_t *p = mapimage + ((int64_t)y * mapw + x) * 4;
  const int32_t w = std::clamp(weight, 0, 255);
  putpixel(x, y, (p[0] * (255 - w) + r * w) / 255, (p[1] * (255 - w) + g * w) / 255,
           (p[2] * (255 - w) + b * w) / 255, p[3]);
}
