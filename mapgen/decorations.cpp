/*
 * Collects the decorations of the map in one fixed table and paints the soft ground colour under
 * them. scattersprites and paintfarm pick points, test them against land and province, append a
 * record and blend its blob into the picture at once, while the records themselves wait in
 * mapsprites to be drawn later. A removed record keeps its slot with picture -1, so indexes stay
 * valid. Nearly every step draws random numbers, so adding, dropping or moving a draw changes
 * everything placed after it.
 */
#include "mapgen/decorations.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/random.h"
#include "game/records_land.h"
#include "game/settings.h"
#include "mapgen/mapfilewrite.h"
#include "mapgen/workmap.h"

mapsprite mapsprites[MAPSPRITEMAX];
int32_t highmapsprite = -1;

// Only the top index is reset; old records stay in the table until they are overwritten.
void clearmapsprites() { highmapsprite = -1; }

int32_t addmapsprite(int32_t x, int32_t y, int32_t picture, int32_t size, int32_t kind) {
  if (highmapsprite + 1 >= MAPSPRITEMAX) return -1;
  mapsprite &s = mapsprites[++highmapsprite];
  s.x = x;
  s.y = y;
  s.picture = (int16_t)picture;
  s.size = (int16_t)std::clamp(size, -32768, 32767);
  s.kind = (uint8_t)kind;
  return highmapsprite;
}

static int32_t decoland(int32_t x, int32_t y) { return getheight(x, y) >= sealevel; }

void paintblob(float x, float y, float radius, int32_t r, int32_t g, int32_t b, int32_t strength) {
  // Without a picture no random numbers are drawn either.
  if (!mapimage) return;
  // The blend of blendpixel, with the row looked up once: blobs under every
  // tree make this the painting's inner loop.
  const float r2 = radius * radius, sea = sealevel;
  for (int32_t py = (int32_t)(y - radius); (float)py <= y + radius; py++) {
    const float dy = (float)py - y, dyy = dy * dy;
    const float *hrow = heights + (int64_t)std::clamp(py, 0, maph - 1) * mapw;
    int32_t wy = py, wx0 = 0;
    wrapclamp(&wx0, &wy);
    uint8_t *irow = mapimage + (int64_t)wy * mapw * 4;
    for (int32_t px = (int32_t)(x - radius); (float)px <= x + radius; px++) {
      const float dx = (float)px - x, d2 = dx * dx + dyy;
      // This also drops every pixel of a zero radius, before the division by radius below.
      if (d2 >= r2 || hrow[std::clamp(px, 0, mapw - 1)] < sea) continue;
      int32_t wx = px;
      if (wrapew) wx = wx < 0 ? wx + mapw : wx >= mapw ? wx - mapw : wx;
      wx = std::clamp(wx, 0, mapw - 1);
      // The share falls evenly from the centre to the rim, with a little noise: halfway out, a
      // draw of 0.5 and strength 125 give weight 62. Near the rim the noise can push it below 0,
      // hence the clamp.
      const float shade = (crandf() - 0.5f) * 0.1f + (radius - sqrtf(d2)) / radius;
      const int32_t w = std::clamp((int32_t)(shade * (float)strength), 0, 255);
      uint8_t *p = irow + (int64_t)wx * 4;
      int32_t c[3] = {std::clamp((p[0] * (255 - w) + r * w) / 255, 0, 255),
                      std::clamp((p[1] * (255 - w) + g * w) / 255, 0, 255),
                      std::clamp((p[2] * (255 - w) + b * w) / 255, 0, 255)};
      notwhite(&c[0], &c[1], &c[2]);
      p[0] = (uint8_t)c[0], p[1] = (uint8_t)c[1], p[2] = (uint8_t)c[2];
    }
  }
}

int32_t offprovince(int32_t x, int32_t y, int32_t p, int32_t tolerance) {
  x = std::clamp(x, 0, mapw - 1);
  y = std::clamp(y, 0, maph - 1);
  if (getowner(x, y) == p || tolerance >= 10000) return 0;
  // Half of the outside points are refused here, which also saves the search of the whole square
  // below.
  if (random(100) < 50) return 1;
  int32_t best = -1;
  for (int32_t dy = -tolerance; dy <= tolerance; dy++)
    for (int32_t dx = -tolerance; dx <= tolerance; dx++) {
      if (getowner(x + dx, y + dy) != p) continue;
      const int32_t d = abs(dx) + abs(dy);
      if (best < 0 || d < best) best = d;
    }
  // A corner of the square is up to twice the tolerance away in steps, so the distance is tested
  // again. With a tolerance of 0 nothing is found and this returns before the division.
  if (best < 0 || best > tolerance) return 1;
  // At distance 4 and tolerance 10 the chance is 4 * 50 / 10 = 20 percent; with the half refused
  // above, 60 percent in all.
  return random(100) < best * 50 / tolerance;
}

void clearsprites(int32_t x, int32_t y, int32_t r) {
  // The newest record is left out, because it is the one the space is cleared for. Call this right
  // after adding it.
  for (int32_t i = 0; i < highmapsprite; i++) {
    const int64_t dx = mapsprites[i].x - x, dy = mapsprites[i].y - y;
    if (dy * dy + dx * dx < (int64_t)r * r) mapsprites[i].picture = -1;
  }
}

// A wrapping axis takes the value back by one period; the others keep it.
static int32_t decowrap(int32_t v, int32_t size, int32_t wraps) {
  if (!wraps) return v;
  return v < 0 ? v + size : v >= size ? v - size : v;
}

// The picture of a code, its record size, and its blob: colour, strength,
// radius; strength 0 for none; clears, the distance of removed trees, or 0.
struct decoshape {
  int32_t picture, recsize, r, g, b, strength;
  float radius;
  int32_t clears;
};

// Turns a code into a picture, a record size and a blob. A negative code stands for a set to draw
// from, any other is the picture itself. The order of the draws matters: picture first, then
// record size, then radius.
static decoshape decochoose(int32_t code, int32_t size) {
  const float s = (float)size;
  decoshape d{code, size, 0, 0, 0, 0, 0.0f, 0};
  auto blob = [&](int32_t r, int32_t g, int32_t b, int32_t strength) { d.r = r, d.g = g, d.b = b, d.strength = strength; };
  switch (code) {
    case -1:
      d.picture = 24 + random(6);
      // Only the picture shrinks; the blob radius still follows the full size.
      d.recsize = (int32_t)(s * 0.75f);
      blob(70, 89, 34, 50);
      d.radius = ((crandf() - 0.5f) * 1.2f + 1.0f) * s * 1.5f;
      return d;
    case -2:
      d.picture = random(100) < 33 ? 39 : 35 + random(2);
      blob(70, 89, 34, 50);
      d.radius = ((crandf() - 0.5f) * 1.2f + 1.0f) * s * 1.5f;
      return d;
    case -3:
      d.picture = 30 + random(5);
      blob(70, 89, 34, 50);
      d.radius = ((crandf() - 0.5f) * 1.2f + 1.0f) * s * 1.5f;
      return d;
    case -6:
      // The second test sees only the remaining 20 percent, so the three outcomes have chances of
      // 80, 7 and 13 percent.
      if (random(100) < 80) {
        d.picture = 52;
      } else if (random(100) < 35) {
        d.picture = 53 + random(3);
        d.recsize = (int32_t)(((crandf() - 0.5f) * 0.2f + 0.5f) * s);
      } else {
        d.picture = 56 + random(2);
        d.recsize = (int32_t)(((crandf() - 0.5f) * 0.15f + 0.3f) * s);
      }
      blob(121, 120, 94, 50);
      d.radius = ((crandf() - 0.5f) * 0.5f + 1.0f) * s * 2.0f;
      return d;
    case -7: d.picture = random(100) < 75 ? 59 : 60; return d;
    case -8: d.picture = random(100) < 75 ? 61 : 62 + random(2); return d;
    default: break;
  }
  if (code < 0) return d;
  // Drawn before the code is looked at, so codes that get no blob use up this draw too.
  const float plain = ((crandf() - 0.5f) * 0.5f + 1.0f);
  if (code <= 21) {
    blob(103, 81, 74, 125);
  } else if (code == 37) {
    blob(103, 125, 51, 75);
  } else if (code == 38 || code == 40) {
    blob(103, 81, 74, 125);
    d.clears = (int32_t)(s * 0.4f);
  } else if (code == 41) {
    blob(255, 255, 255, 125);
    d.clears = (int32_t)(s * 0.4f);
  } else if (code >= 42 && code <= 49) {
    blob(50, 100, 150, 50);
    d.clears = (int32_t)(s * 0.4f);
    d.radius = plain * s * 0.5f;
    return d;
  } else {
    return d;  // no blob: the radius draw is not made
  }
  d.radius = plain * s;
  return d;
}

// Each of the count tries gets one point and is dropped if that fails, so fewer pictures may
// result. Kind 1 skips the land and province tests.
void scattersprites(int32_t count, int32_t p, int32_t cx, int32_t cy, int32_t spread, int32_t code, int32_t size,
                    int32_t tolerance, int32_t kind) {
  if (rmnospr || count < 1) return;
  for (int32_t k = 0; k < count; k++) {
    int32_t x = random(spread) + cx - spread / 2;
    int32_t y = random(spread) + cy - spread / 2;
    x = decowrap(x, mapw, wrapew);
    y = decowrap(y, maph, wrapns);
    // Must come before addmapsprite, whose -1 for a full table would be used as an index below.
    if (highmapsprite + 1 >= MAPSPRITEMAX) continue;
    if (kind == 0 && !(decoland(x - 2, y) && decoland(x, y) && decoland(x + 2, y) && !offprovince(x, y, p, tolerance)))
      continue;
    const int32_t i = addmapsprite(x, y, code, size, kind);
    const decoshape d = decochoose(code, size);
    mapsprites[i].picture = (int16_t)d.picture;
    mapsprites[i].size = (int16_t)std::clamp(d.recsize, -32768, 32767);
    if (d.strength > 0) paintblob((float)x, (float)y, d.radius, d.r, d.g, d.b, d.strength);
    // Relies on the record just added being the last one, which clearsprites spares.
    if (d.clears) clearsprites(x, y, d.clears);
  }
}

void paintfarm(int32_t p, int32_t cx, int32_t cy, int32_t extent, int32_t fields, int32_t code, int32_t fieldsize,
               int32_t tolerance) {
  if (rmnospr) return;
  // With fields = 4 this is a grid of 5 columns and 3 rows.
  const int32_t columns = fields + 1, rows = std::max(fields - 1, 1);
  int32_t x = 0, y = 0;
  // The first point that passes ends the search; after 10000 failures the last one drawn is used.
  for (int32_t tries = 0; tries < 10000; tries++) {
    x = random(extent) + cx - extent / 2;
    y = random(extent) + cy - extent / 2;
    wrapclamp(&x, &y);
    if (decoland(x - 2, y) && decoland(x, y) && decoland(x + 2, y) && !offprovince(x, y, p, tolerance)) break;
  }
  // Half the width of fields steps of 0.3 * fs, so the grid lies around the point: 4 fields of
  // size 20 start 12 pixels before it.
  const float fs = (float)fieldsize, t = (float)fields * fs * 0.15f;
  int32_t x0 = (int32_t)((float)x - t);
  y = (int32_t)((float)y - t);
  wrapclamp(&x0, &y);
  x = x0;
  for (int32_t k = 0; k < columns * rows; k++) {
    if (highmapsprite + 1 >= MAPSPRITEMAX) continue;
    x = (int32_t)((float)x + fs * 0.3f);
    // The step comes before the record, so the last of each group already opens the next row: with
    // 3 columns and size 20 the places are x0 + 6, x0 + 12, then x0 one row down.
    if (k % columns == columns - 1) {
      x = x0;
      y = (int32_t)((float)y + crandf() * fs * 0.1f + fs * 0.3f);
    }
    wrapclamp(&x, &y);
    // The shift goes into the record only; x and y stay on the grid, so the irregularities do not
    // add up.
    const int32_t rx = (int32_t)((crandf() - 0.5f) * fs * 0.15f + (float)x);
    const int32_t ry = (int32_t)((crandf() - 0.5f) * fs * 0.15f + (float)y);
    const int32_t rs = (int32_t)(((crandf() - 0.5f) * 0.25f + 1.0f) * fs);
    addmapsprite(rx, ry, code, rs, 0);
    if (code == 37) paintblob((float)x, (float)y, ((crandf() - 0.5f) * 0.5f + 1.0f) * fs, 103, 125, 51, 75);
  }
}

int32_t ismountain(int32_t x, int32_t y) { return getheight(x, y) >= mountlevel; }

int32_t nearmountborder(int32_t x, int32_t y, int32_t d) {
  if (x < 0 || y < 0 || x >= mapw || y >= maph) return 0;
  const int32_t p = getowner(x, y);
  // The range test must stay ahead of the lookup, as p is an index into landgeo.
  if (p < 1 || p > MAXLNR || !(landgeo[p].terrain & TER_MOUNTAIN)) return 0;
  // A distance of 1 makes h zero; the four half points are then the pixel itself and drop out as
  // its own province.
  if (d < 2) d = 1;
  const int32_t h = d / 2;
  const int32_t at[8][2] = {{x + d, y}, {x - d, y}, {x, y + d}, {x, y - d},
                            {x + h, y}, {x - h, y}, {x, y + h}, {x, y - h}};
  for (const auto &a : at) {
    const int32_t q = getowner(a[0], a[1]);
    if (q == p || q < 1 || q > MAXLNR) continue;
    if ((landgeo[q].terrain & TER_MOUNTAIN) && ismountborder(p, q)) return 1;
  }
  return 0;
}
