/*
 * Builds small working maps by setting the generator's globals directly, so that a test can call
 * one generation step without running the steps before it. rmgmap starts afresh with size, levels,
 * height and owner arrays and cleared province records; the other helpers then fill in details.
 * Those that write rectangles or the picture index by mapw and maph, so rmgmap comes first and
 * rectangles must lie inside the map.
 */
#include "tests/mapgen/rmgfixture.h"

#include <cstdio>
#include <cstring>

#include "foundation/fatal.h"
#include "foundation/sprfiles.h"
#include "game/records_land.h"
#include "game/settings.h"
#include "mapgen/workmap.h"
#include "tests/support/display/programrun.h"

// The generator draws its decorations from the shipped sheet.
static const bool shippedsheets = (initsprites(ORV4_DATADIR), true);

void rmgmap(int32_t w, int32_t h, float height) {
  resetsettings();
  freeworkmap();
  mapw = w;
  maph = h;
  wrapew = wrapns = 0;
  impassable = 1;
  heights = (float *)workalloc((int64_t)w * h, sizeof(float));
  for (int64_t i = 0; i < (int64_t)w * h; i++) heights[i] = height;
  ownermap = (int16_t *)workalloc((int64_t)w * h, sizeof(int16_t));
  sealevel = 100.0f;
  deeplevel = 50.0f;
  mountlevel = 300.0f;
  realseapart = 0.0f;
  capdist = 10.0f;
  seasize = 4.0f;
  rmgcavepart = 0;
  // Highest index in use in mountborders, so -1 stands for no border mountains at all.
  highmountborder = -1;
  lightground = 0;
  memset(landgeo, 0, sizeof landgeo);
  landcount = 0;
}

void rmgprov(int32_t l, int32_t x, int32_t y, uint32_t terrain) {
  landgeo[l].x = (int16_t)x;
  landgeo[l].y = (int16_t)y;
  landgeo[l].terrain = terrain;
  if (l > landcount) landcount = l;
}

void rmgowners(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t owner) {
  for (int32_t y = y0; y <= y1; y++)
    for (int32_t x = x0; x <= x1; x++) ownermap[(int64_t)y * mapw + x] = (int16_t)owner;
}

void rmgheights(int32_t x0, int32_t y0, int32_t x1, int32_t y1, float height) {
  for (int32_t y = y0; y <= y1; y++)
    for (int32_t x = x0; x <= x1; x++) heights[(int64_t)y * mapw + x] = height;
}

void rmgpicture(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  // Allocated at the first call for a map; later calls repaint the same picture in place.
  if (!mapimage) mapimage = (uint8_t *)workalloc((int64_t)mapw * maph, 4);
  for (int64_t i = 0; i < (int64_t)mapw * maph; i++) {
    uint8_t *p = mapimage + i * 4;
    p[0] = r, p[1] = g, p[2] = b, p[3] = a;
  }
}

const uint8_t *rmgpixel(int32_t x, int32_t y) { return mapimage + ((int64_t)y * mapw + x) * 4; }

std::string rmglogtext() { return slurpfile("log.txt"); }
