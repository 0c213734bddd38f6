/*
 * Keeps one decoded map picture in memory and converts between province centres and screen
 * positions. Loading finds the file, reads its size from the header, decodes it and turns the rows
 * top first. The position functions share the camera point, the zoom and the view rectangle, so
 * these must be set before asking for positions. Wraparound copies are found by shifting a centre
 * by about one zoomed picture size.
 */
#include "worldmap/bigmap.h"

#include <cstdio>
#include <cstring>

#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/heap.h"
#include "foundation/image.h"
#include "foundation/pixels.h"
#include "foundation/sgi.h"
#include "foundation/strings.h"
#include "foundation/tga.h"
#include "game/records_gameinfo.h"
#include "game/files_master.h"
#include "game/records_land.h"
#include "game/runpaths.h"
#include "worldmap/mapfile.h"
#include "worldmap/mapread.h"

bigmaprec bigmap;
float autozoom = 1.0f;
float mapcamx, mapcamy;
float mapviewx, mapviewy, mapvieww = 1024, mapviewh = 768;
int32_t mapscreenw = 1024, mapscreenh = 768;

// Clearing the pointer marks the picture as not loaded, which makes the next LoadBigMap read it
// again even under the same name.
void freemappic() {
  if (bigmap.pix) myfree(bigmap.pix);
  bigmap.pix = nullptr;
}

void setmapview(float x, float y, float w, float h) {
  mapviewx = x;
  mapviewy = y;
  mapvieww = w;
  mapviewh = h;
}

// The picture's size from its header without decoding it; 0 for no picture.
static rgbadecoder sniff(const uint8_t *data, int32_t len, int32_t *w, int32_t *h) {
  int32_t storage = 0, pos, bottomup;
  *w = *h = 0;
  int32_t r = sgiheader(data, len, w, h, &storage);
  if (r > 0) return sgi2rgba32;
  // Only the answer -1 from the SGI reader leads on to TGA; zero or another negative answer ends
  // as no picture.
  if (r == -1 && len > 20 && tgainfo(data, len, w, h, &pos, &bottomup) > 0) return tga2rgba32;
  return nullptr;
}

static int32_t failedpicture(const char *why, const char *name) {
  dbgprintf("Failed to load map image\n");
  snprintf(maperror, sizeof maperror, why, name);
  return 0;
}

int32_t LoadBigMap(const char *gname, const char *picname) {
  const bool game = gname && gname[0];
  if (game)
    dbgprintf("LoadBigMap (%s) %s (%s)\n", gname, picname, bigmap.name);
  else
    dbgprintf("LoadBigMap %s (%s)\n", picname, bigmap.name);
  // The name outlives freed pixels, so both are tested. The game is not compared: the same picture
  // name asked for by another game keeps the loaded picture.
  if (bigmap.pix && strcmp(bigmap.name, picname) == 0) return 0;
  if (!isplainfilename(picname)) return failedpicture("Map picture name '%s' is no plain file name", picname);
  char path[3 * 2500];
  path[0] = 0;
  // The game's own folder is tried first, then localmappath, then mappath. The last path is not
  // tested here; a missing file shows up when the load returns null.
  if (game) snprintf(path, sizeof path, "%s/%s/%s", savepath, gname, picname);
  if (!path[0] || !fileexists(path)) snprintf(path, sizeof path, "%s/%s", localmappath, picname);
  if (!fileexists(path)) snprintf(path, sizeof path, "%s/%s", mappath, picname);
  // The old pixels go before the new file is read, so every failure below leaves pix null and a
  // later call with the same name tries again.
  if (bigmap.pix) {
    dbgprintf("  freeing map %s\n", bigmap.name);
    freemappic();
  }
  mapzoom = autozoom;
  mystrcpy(bigmap.name, picname, sizeof bigmap.name);
  mystrcpy(bigmap.game, game ? gname : "", sizeof bigmap.game);
  bigmap.w = bigmap.h = 0;
  dbgprintf("  loading map %s\n", path);
  uint8_t *data = (uint8_t *)tryloadmalloc(path);
  if (!data) return failedpicture("Can't find map image: %s", picname);
  const int32_t len = loadsize;
  int32_t w, h;
  rgbadecoder decode = sniff(data, len, &w, &h);
  uint8_t *img = nullptr;
  // The header's size is checked before decoding, which bounds the pixel buffer: 16384 x 16384 x 4
  // bytes is 1 GiB and still fits a signed 32-bit count.
  if (decode && w > 0 && h > 0 && w <= BIGMAPMAXSIDE && h <= BIGMAPMAXSIDE)
    img = decodenew(decode, data, len, &w, &h, 0);
  myfree(data);
  if (!img) {
    if (decode && (w > BIGMAPMAXSIDE || h > BIGMAPMAXSIDE)) return failedpicture("Map image %s is too large", picname);
    return failedpicture("Map image %s cannot be decoded", picname);
  }
  flip32(img, w, h);  // decoded bottom row first; the map keeps rows from the top
  bigmap.pix = img;
  bigmap.w = w;
  bigmap.h = h;
  dbgprintf("  w%d h%d\n", w, h);
  return 1;
}

float L2Sx(int32_t lnr) {
  quitif(lnr < 0 || lnr > 1503, "L2Sx: bad lnr");
  // With the camera at 500, zoom 2 and a screen 1024 wide, a centre at 510 lands at 10 * 2 + 512 =
  // 532.
  return (landgeo[lnr].x - mapcamx) * mapzoom + mapscreenw / 2;
}

float L2Sy(int32_t lnr) {
  quitif(lnr < 0 || lnr > 1503, "L2Sy: bad lnr");
  // Screen y counts up while picture rows run down: the map stands upright.
  return mapviewy + mapviewh / 2 - (landgeo[lnr].y - mapcamy) * mapzoom;
}

// The copy of lnr's centre nearest (px, py) over shifts -k..k of the picture.
static void nearestcopy(int32_t lnr, float px, float py, int32_t k, int32_t wrap, float *bx, float *by) {
  const float x0 = L2Sx(lnr), y0 = L2Sy(lnr);
  // Copies lie one screen pixel closer than the zoomed picture size: 1000 pixels at zoom 0.5 give
  // a step of 499.
  const float sx = bigmap.w * mapzoom - 1, sy = bigmap.h * mapzoom - 1;
  // Bit 1 of wrap allows shifts along x, bit 2 along y; an axis without its bit keeps shift 0
  // only.
  const int32_t kx = wrap & 1 ? k : 0, ky = wrap & 2 ? k : 0;
  // When no copy is closer than 9999, the unshifted position set below stands.
  float best = 9999;
  *bx = x0;
  *by = y0;
  for (int32_t i = -kx; i <= kx; i++)
    for (int32_t j = -ky; j <= ky; j++) {
      const float x = x0 + i * sx, y = y0 + j * sy;
      // Distance is the sum of the x and y differences, not the straight line.
      const float d = (px > x ? px - x : x - px) + (py > y ? py - y : y - py);
      if (d < best) {
        best = d;
        *bx = x;
        *by = y;
      }
    }
}

float nearestcopyx(int32_t lnr, float px, float py) {
  float x, y;
  nearestcopy(lnr, px, py, 2, gameinfo.wrapmap, &x, &y);
  return x;
}

float nearestcopyy(int32_t lnr, float px, float py) {
  float x, y;
  nearestcopy(lnr, px, py, 2, gameinfo.wrapmap, &x, &y);
  return y;
}

int32_t landatpos(float px, float py, int32_t wrap) {
  int32_t best = 99999, found = -1;
  const float sx = bigmap.w * mapzoom - 1, sy = bigmap.h * mapzoom - 1;
  const int32_t kx = wrap & 1 ? 1 : 0, ky = wrap & 2 ? 1 : 0;
  for (int32_t l = 1; l <= landcount && l <= 1503; l++) {
    const float x0 = L2Sx(l), y0 = L2Sy(l);
    for (int32_t i = -kx; i <= kx; i++)
      for (int32_t j = -ky; j <= ky; j++) {
        const float x = x0 + i * sx, y = y0 + j * sy;
        // Distances are cut to whole units and only a smaller one wins, so 10.9 does not lose to a
        // later 10.2: the lower province number stays.
        const int32_t d = (int32_t)((px > x ? px - x : x - px) + (py > y ? py - y : y - py));
        if (d < best) {
          best = d;
          found = l;
        }
      }
  }
  return found;
}
