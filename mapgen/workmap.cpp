/*
 * Stores the map under construction as three planes, heights, owners and picture, that share mapw
 * and maph and index a pixel as y * mapw + x. Resizing builds each new plane from the old one
 * while mapw and maph still hold the old size, then scales the centres and the spacing, and sets
 * the new size last. A plane that is null is skipped by the resizing, while the height functions
 * read heights without asking.
 */
#include "mapgen/workmap.h"

#include <algorithm>
#include <cstring>

#include "foundation/fatal.h"
#include "foundation/heap.h"
#include "game/records_land.h"

int32_t mapw, maph;
float *heights;
int16_t *ownermap;
uint8_t *mapimage;
float sealevel, deeplevel, mountlevel;
float realseapart, realdeeppart, realmountpart;
float capdist;
int32_t wrapew, wrapns;
int32_t impassable = 1;
int32_t rmgcavepart;
float seasize = 4.0f;
int32_t mountborderstarget;
int32_t lightground;
int32_t mountborders[MOUNTBORDERMAX][2];
int32_t highmountborder = -1;

void *workalloc(int64_t n, int32_t size) {
  const int64_t bytes = n * size;
  // The limit keeps the 64-bit product inside the int32_t that mymalloc is given below.
  quitif(bytes < 0 || bytes > 0x7fff0000LL, "workalloc: map too large");
  void *p = mymalloc((int32_t)bytes);
  memset(p, 0, (size_t)bytes);
  return p;
}

// Nulling the pointers makes a second call harmless and lets the null checks elsewhere see that
// the planes are gone.
void freeworkmap() {
  if (heights) myfree(heights);
  if (ownermap) myfree(ownermap);
  if (mapimage) myfree(mapimage);
  heights = nullptr;
  ownermap = nullptr;
  mapimage = nullptr;
}

// Multiplies before dividing, so halving 101 gives 50. Entry 0 is left alone because provinces
// count from 1.
static void scalecentres(int32_t num, int32_t den) {
  for (int32_t l = 1; l <= landcount && l <= MAXLNR; l++) {
    landgeo[l].x = (int16_t)(landgeo[l].x * num / den);
    landgeo[l].y = (int16_t)(landgeo[l].y * num / den);
  }
}

// A plane of the work map at nw x nh, each point taken from the old plane at
// src(x, y).
template <class T, class Src>
static void pickplane(T *&plane, int32_t nw, int32_t nh, Src src) {
  if (!plane) return;
  T *d = (T *)workalloc((int64_t)nw * nh, sizeof(T));
  for (int32_t y = 0; y < nh; y++)
    for (int32_t x = 0; x < nw; x++) d[(int64_t)y * nw + x] = plane[src(x, y)];
  myfree(plane);
  plane = d;
}

// Each old pixel becomes a 2 x 2 block: new (5, 3) reads old (2, 1).
void doublemap() {
  const int32_t nw = mapw * 2, nh = maph * 2;
  const int64_t n = (int64_t)nw * nh;
  // Captures mapw by reference, so mapw may change only after the last plane is copied.
  auto src = [&](int32_t X, int32_t Y) { return (int64_t)(Y / 2) * mapw + X / 2; };
  pickplane(heights, nw, nh, src);
  pickplane(ownermap, nw, nh, src);
  if (mapimage) {
    uint8_t *d = (uint8_t *)workalloc(n, 4);
    for (int32_t Y = 0; Y < nh; Y++)
      for (int32_t X = 0; X < nw; X++) memcpy(d + ((int64_t)Y * nw + X) * 4, mapimage + src(X, Y) * 4, 4);
    myfree(mapimage);
    mapimage = d;
  }
  scalecentres(2, 1);
  capdist *= 2.0f;
  mapw = nw;
  maph = nh;
}

void halvemap() {
  const int32_t nw = mapw / 2, nh = maph / 2;
  const int64_t n = (int64_t)nw * nh;
  auto src = [&](int32_t x, int32_t y) { return (int64_t)(2 * y) * mapw + 2 * x; };
  if (mapimage) {
    uint8_t *d = (uint8_t *)workalloc(n, 4);
    for (int32_t y = 0; y < nh; y++)
      for (int32_t x = 0; x < nw; x++) {
        // a is the block's upper row and c its lower one; the even working size keeps both inside
        // the plane.
        const uint8_t *a = mapimage + src(x, y) * 4, *c = a + (int64_t)mapw * 4;
        int32_t v[4];
        // The added 2 rounds to nearest: 10, 10, 11, 11 sum to 42 and give 11.
        for (int32_t k = 0; k < 4; k++) v[k] = (a[k] + a[4 + k] + c[k] + c[4 + k] + 2) / 4;
        // The average of a near-white block must not pass for a marker.
        notwhite(&v[0], &v[1], &v[2]);
        uint8_t *o = d + ((int64_t)y * nw + x) * 4;
        for (int32_t k = 0; k < 4; k++) o[k] = (uint8_t)v[k];
      }
    myfree(mapimage);
    mapimage = d;
  }
  pickplane(ownermap, nw, nh, src);
  pickplane(heights, nw, nh, src);
  scalecentres(1, 2);
  capdist *= 0.5f;
  mapw = nw;
  maph = nh;
}

void wrapheightsew() {
  // Only the first third is written and its mirror lies in the last third, so no blended column is
  // read again. At width 300, column 25 takes a quarter of itself and three quarters of column
  // 274; column 0 equals column 299.
  const int32_t n = mapw / 3;
  for (int32_t i = 0; i < n; i++) {
    const float t = (float)i / (float)n;
    for (int32_t y = 0; y < maph; y++) {
      float *row = heights + (int64_t)y * mapw;
      row[i] = t * row[i] + (1.0f - t) * row[mapw - 1 - i];
    }
  }
}

void wrapheightsns() {
  const int32_t n = maph / 3;
  for (int32_t j = 0; j < n; j++) {
    const float t = (float)j / (float)n;
    float *row = heights + (int64_t)j * mapw, *mirror = heights + (int64_t)(maph - 1 - j) * mapw;
    for (int32_t x = 0; x < mapw; x++) row[x] = (1.0f - t) * mirror[x] + t * row[x];
  }
}

float waterpart(float level) {
  int64_t below = 0, all = 0;
  // Samples one pixel in eight, and a height equal to the level does not count as below it.
  for (int32_t y = 0; y < maph; y += 4)
    for (int32_t x = 0; x < mapw; x += 2) {
      all++;
      if (heights[(int64_t)y * mapw + x] < level) below++;
    }
  return all > 0 ? (float)((double)below / (double)all) : 0.0f;
}

void markcapitals() {
  if (!mapimage) return;
  for (int32_t l = 1; l <= landcount && l <= MAXLNR; l++) {
    const int32_t x = landgeo[l].x, y = landgeo[l].y;
    if (x < 0 || y < 0 || x >= mapw || y >= maph) continue;
    // Writes the bytes directly, since putpixel would turn the marker into 254.
    memset(mapimage + ((int64_t)y * mapw + x) * 4, 255, 4);
  }
}
