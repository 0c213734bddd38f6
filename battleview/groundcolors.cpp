/*
 * Turns height, slope and noise into cell colours, and keeps what is laid over them: hill shadows
 * and short-lived tints. terraincolor picks a colour and reports the shade beside it; recolourall
 * multiplies the two and stores the result through setcellcolor. Shadows are worked out by the
 * first shadeat after shadevalid drops to 0. Tints are stacked by setcolorundo and taken back by
 * restorecolors. Colours live in the heightfield's vertex block, so writes to them do nothing
 * until allochf has made one.
 */
#include "battleview/groundcolors.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "battleview/massobjects.h"
#include "foundation/fatal.h"
#include "foundation/heap.h"
#include "foundation/random.h"

int8_t shademap[HFMAX * HFMAX];
int32_t shadevalid = 0;
float lightsign = -1.0f;
colorundorec colorundo[MAXCOLORUNDO];
int32_t lastcolorundo = -1;
int32_t mbfound = -1;

static bool infield(int32_t x, int32_t y) { return x >= 0 && y >= 0 && x < hfw && y < hfh; }

// The inner max keeps the upper bound at 0 or more, since std::clamp needs its bounds in order
// even for an empty field.
static void clampcell(int32_t *x, int32_t *y) {
  *x = std::clamp(*x, 0, std::max(hfw - 1, 0));
  *y = std::clamp(*y, 0, std::max(hfh - 1, 0));
}

// At the field's edge the rectangle starts at -1, so the hook must cope with cells outside the
// field.
static void markcell(int32_t x, int32_t y) {
  if (hfworld_hooks.markpatches) hfworld_hooks.markpatches(x - 1, y - 1, 3, 3);
}

struct rgb {
  int32_t r, g, b;
};
static const rgb SNOW = {222, 222, 222}, GRASS = {45, 80, 15}, EARTH = {151, 125, 110},
                 DRYEARTH = {153, 101, 81}, DRYGRASS = {178, 134, 96}, SEASAND = {204, 191, 167},
                 SEAROCK = {68, 62, 53}, CAVEFLOOR = {131, 125, 110}, MARK4 = {72, 67, 102},
                 MARK40 = {90, 70, 60}, LITTER = {72, 60, 27}, FORESTEARTH = {118, 96, 78},
                 MUD = {66, 70, 38}, SWAMPEARTH = {104, 96, 72};

int32_t groundfxdraws;

// The whole map coloured for a shown battle draws from the effects'
// generator: a hidden battle colours none of it, so the runtime generator,
// which turn keys and event values come from, must not move for it.
static float groundrand() { return groundfxdraws ? fxrandf() : crandf(); }

void terraincolor(int32_t kind, int32_t snowline, int32_t x, int32_t y, int32_t *r, int32_t *g, int32_t *b,
                  float *shade) {
  clampcell(&x, &y);
  float H = hfcell(x, y), S = hfslope(x, y);
  float P = static_cast<float>(snowline);
  // Height over snowline, less twice the slope, plus a little noise: with a snowline of 10, a
  // height of 12 and a slope of 0.05, A is about 1.2 - 0.1 = 1.1, which is snow. A snowline of 0
  // drops the height term, so no snow appears. This draw and the one for B are made for each kind,
  // used or not.
  float A = (P != 0 ? H / P : 0.0f) - 2 * S + (groundrand() - 0.5f) * 0.1f;
  float D = std::max(0.5f * P - H, 0.0f);
  // Cells below half the snowline gain a little, so low ground keeps its grass on steeper slopes
  // than high ground.
  float B = 1.25f - 2 * S + 0.02f * D + (groundrand() - 0.5f) * 0.1f;
  rgb c;
  if (kind == TC_WASTE) {
    c = A >= 1 ? SNOW : B >= 1 && groundrand() < 0.8f ? DRYGRASS : DRYEARTH;
  } else if (kind == TC_SEA) {
    c = S >= 0.5f ? SEAROCK : SEASAND;
    if (groundrand() < 0.15f) {
      c.r = static_cast<int32_t>(static_cast<float>(c.r) + (groundrand() - 0.5f) * 40.0f);
      c.g = static_cast<int32_t>(static_cast<float>(c.g) + (groundrand() - 0.5f) * 40.0f);
      c.b = static_cast<int32_t>(static_cast<float>(c.b) + (groundrand() - 0.5f) * 40.0f);
    }
  } else if (kind == TC_MARK4) {
    c = MARK4;
  } else if (kind == TC_CAVE) {
    c = CAVEFLOOR;
  } else if (kind == TC_MARK40) {
    c = MARK40;
  } else if (kind == TC_FOREST) {
    c = A >= 1 ? SNOW : B >= 1 ? LITTER : FORESTEARTH;
  } else if (kind == TC_SWAMP) {
    c = A >= 1 ? SNOW : B >= 1 ? MUD : SWAMPEARTH;
  } else {
    c = A >= 1 ? SNOW : B >= 1 ? GRASS : EARTH;
  }
  *r = c.r, *g = c.g, *b = c.b;
  *shade = 0;
  int32_t s = shadeat(x, y);
  if (s > 0) *shade = 0.005f * static_cast<float>(s);
}

static uint8_t colorbyte(int32_t v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

void setcellcolor(int32_t x, int32_t y, int32_t r, int32_t g, int32_t b) {
  if (!infield(x, y) || !hfcolors) return;
  uint8_t *c = hfcolors + 4 * (y * hfw + x);
  // The ground is always drawn lit, which doubles what is stored.
  c[0] = colorbyte(r / 2), c[1] = colorbyte(g / 2), c[2] = colorbyte(b / 2), c[3] = 255;
  markcell(x, y);
}

static uint8_t unitbyte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f); }

void setcolorf(int32_t x, int32_t y, float r, float g, float b) {
  if (!infield(x, y) || !hfcolors) return;
  uint8_t *c = hfcolors + 4 * (y * hfw + x);
  c[0] = unitbyte(r), c[1] = unitbyte(g), c[2] = unitbyte(b), c[3] = 255;
  markcell(x, y);
}

// Leaves r, g and b untouched outside the field or without colours, so the caller must set them
// first.
void getcolorf(int32_t x, int32_t y, float *r, float *g, float *b) {
  if (!infield(x, y) || !hfcolors) return;
  const uint8_t *c = hfcolors + 4 * (y * hfw + x);
  *r = c[0] / 255.0f, *g = c[1] / 255.0f, *b = c[2] / 255.0f;
}

void setcolorundo(int32_t x, int32_t y, float r, float g, float b) {
  // A tint that could not be put back is never made.
  if (!infield(x, y) || !hfcolors || lastcolorundo + 1 >= MAXCOLORUNDO) return;
  const uint8_t *c = hfcolors + 4 * (y * hfw + x);
  // The stored bytes are kept rather than floats, because unitbyte cuts off fractions and a round
  // trip could lose a step.
  colorundo[++lastcolorundo] = {static_cast<int16_t>(x), static_cast<int16_t>(y), c[0], c[1], c[2]};
  setcolorf(x, y, r, g, b);
}

// Runs from newest to oldest, so a cell tinted twice ends with the colour it had before the first
// tint. The bounds are tested again because the field may have changed size since.
void restorecolors() {
  for (int32_t i = lastcolorundo; i >= 0; i--) {
    const colorundorec &u = colorundo[i];
    if (!infield(u.x, u.y) || !hfcolors) continue;
    uint8_t *c = hfcolors + 4 * (u.y * hfw + u.x);
    c[0] = u.r, c[1] = u.g, c[2] = u.b;
    markcell(u.x, u.y);
  }
  lastcolorundo = -1;
}

void clearcolorundo() { lastcolorundo = -1; }

// A caster sends a ray along its column that sinks 0.5 per cell. From a height of 2.25 over ground
// at 0 the ray stands at 1.75, 1.25, 0.75 and 0.25, which gives four cells of 100, then at -0.25,
// which still gives 50; at -0.75 it stops. The stopping cell becomes the next caster.
void calcshadows() {
  dbgprintf("Calculating world shadows\n");
  for (int32_t x = 0; x < hfw; x++) memset(shademap + (x << 10), 0, static_cast<size_t>(hfh));
  int32_t dir = lightsign >= 0 ? -1 : 1;
  int32_t start = dir < 0 ? hfh - 1 : 0;
  for (int32_t x = 0; x < hfw; x++) {
    const float *col = hfield + (x << 10);
    int8_t *shade = shademap + (x << 10);
    int32_t s = start;
    while (s >= 0 && s < hfh) {
      float r = col[s];
      int32_t c = s + dir;
      bool stopped = false;
      for (; c >= 0 && c < hfh; c += dir) {
        r -= 0.5f;
        if (r >= col[c]) shade[c] = 100;
        else if (r + 0.2f >= col[c]) shade[c] = 75;
        else if (r + 0.4f >= col[c]) shade[c] = 50;
        else {
          stopped = true;
          break;
        }
      }
      s = stopped ? c : s + dir;
    }
  }
  shadevalid = 1;
}

int32_t shadeat(int32_t x, int32_t y) {
  if (!shadevalid) calcshadows();
  if (hfw < 1 || hfh < 1) return 0;
  clampcell(&x, &y);
  return shademap[(x << 10) + y];
}

// Call it once the shadows are valid: calcshadows clears the used cells and would wipe an earlier
// value.
void setshade(int32_t x, int32_t y, int32_t value) {
  if (infield(x, y)) shademap[(x << 10) + y] = static_cast<int8_t>(value);
}

// Flat ground gives 0.5; a cell 2 above its y - 1 neighbour and level with the other gives 0.5 -
// 0.46 = 0.04. Cells near the border return 1.
float cellshade(int32_t x, int32_t y) {
  if (x < 2 || y < 2 || x >= hfw - 1 || y >= hfh - 1) return 1.0f;
  float h = hfat(x, y);
  return std::clamp(0.5f - 0.1f * (h - hfat(x - 1, y)) - 0.23f * (h - hfat(x, y - 1)), 0.0f, 1.0f);
}

int32_t findmassobj(float x, float h, float y) {
  mbfound = -1;
  int32_t cx = static_cast<int32_t>(x), cy = static_cast<int32_t>(y);
  // The sign is tested on the floats, because -0.5 would be cut to cell 0.
  if (x < 0 || y < 0 || cx >= HFMAX || cy >= HFMAX) return -1;
  int32_t b = mbat(cx, cy);
  if (b < 1 || b > lastmassbox) return -1;
  float g = hfheight(static_cast<float>(cx), static_cast<float>(cy));
  if (h < g - 3 || h > g + 10) return -1;
  float dx = x - static_cast<float>(cx), dy = y - static_cast<float>(cy);
  const massboxrec &m = massbox[b];
  for (int32_t i = m.first; i < m.first + m.count && i <= lastmassobj; i++) {
    if (i < 0) continue;
    const massobjrec &o = massobj[i];
    if (std::fabs(o.x - dx) >= 0.6f || std::fabs(o.z - dy) >= 0.6f) continue;
    float d = h - hfheight(static_cast<float>(cx) + o.x, static_cast<float>(cy) + o.z);
    if (d > -0.6f && d < 2.0f) {
      mbfound = b;
      return i;
    }
  }
  return -1;
}

// What one probe adds: trees and the like shade more than grass.
static float probecover(float x, float h, float y) {
  if (findmassobj(x, h, y) < 0) return 0;
  int16_t bulk = mbbulk(mbfound);
  return bulk >= 2 ? 0.25f : bulk == 1 ? 0.05f : 0.0f;
}

// Probes 0.3 to either side, then again 1.2 farther towards the light and 1.2 higher. Hits worth
// 0.05, 0.25 and 0.25 add up to 0.55, which is cut to 0.5.
float treecover(float x, float y) {
  float c = 0;
  float h = hfheight(x, y) + 0.1f;
  for (int32_t k = 0; k < 2; k++) {
    c += probecover(x - 0.3f, h, y);
    if (c >= 0.5f) break;
    c += probecover(x + 0.3f, h, y);
    if (c >= 0.5f) break;
    y += lightsign >= 0 ? 1.2f : -1.2f;
    h += 1.2f;
  }
  return std::min(c, 0.5f);
}

// The field keeps its size: pixels beyond it are ignored, and cells beyond the picture turn blue.
int32_t loadterrcol(const char *path) {
  int32_t w = 0, h = 0;
  uint8_t *buf = hfloadtga(path, 4410000, "loadterrcol: out of mem", &w, &h);
  if (!buf) return 0;
  dbgprintf("Creating Terrain %d %d\n", w, h);
  for (int32_t y = 0; y < hfh; y++)
    for (int32_t x = 0; x < hfw; x++) {
      if (x >= w || y >= h) {
        setcellcolor(x, y, 0, 0, 255);
        continue;
      }
      const uint8_t *p = buf + 4 * (y * w + x);
      setcellcolor(x, y, p[0], p[1], p[2]);
    }
  myfree(buf);
  return 1;
}

void recolourall(int32_t snowline) {
  for (int32_t y = 0; y < hfh; y++)
    for (int32_t x = 0; x < hfw; x++) {
      int32_t r, g, b;
      float shade;
      terraincolor(TC_LAND, snowline, x, y, &r, &g, &b, &shade);
      // Full shade leaves k = 0.5: grass of 45, 80, 15 becomes 22, 40, 7 and is stored as 11, 20,
      // 3.
      float k = 1 - shade;
      setcellcolor(x, y, static_cast<int32_t>(k * r), static_cast<int32_t>(k * g), static_cast<int32_t>(k * b));
    }
}
