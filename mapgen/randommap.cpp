/*
 * Generates a complete random map: heights first, then water and mountain levels, capitals,
 * territories, rivers, colours and decorations, and last the picture file. The steps work on
 * shared work map state such as heights, mapimage, mapw and maph, and each builds on what earlier
 * ones left there, so their order matters. The size changes on the way, since doublemap and
 * halvemap switch between resolutions. At the end heights and mapimage are freed, while the land
 * records and mountborders remain for the map file.
 */
#include "mapgen/randommap.h"

#include <cstdio>
#include <cstring>

#include "foundation/fatal.h"
#include "foundation/heap.h"
#include "foundation/paths.h"
#include "foundation/pixels.h"
#include "foundation/sgi.h"
#include "game/records_gameinfo.h"
#include "game/records_land.h"
#include "mapgen/capitals.h"
#include "mapgen/colouring.h"
#include "mapgen/heightboard.h"
#include "mapgen/plantforests.h"
#include "mapgen/rivers.h"
#include "mapgen/rmglog.h"
#include "mapgen/rmgnbors.h"
#include "mapgen/territories.h"
#include "mapgen/workmap.h"
#include "worldmap/bigmap.h"

namespace {

enum { RMGAAMAXPIX = 25000000 };  // antialiasing quadruples the work: refused from this size on

// Measures the water fraction at a level; a level that leaves less water
// than the deep part becomes the deep level.
float rmgwaterat(float level, float deeppart) {
  const float f = waterpart(level);
  // As the level rises, the last one still short of deeppart stays: with deeppart 0.2 and
  // fractions 0.15, 0.19 and 0.24 at levels 80, 81 and 82, deeplevel ends at 81.
  if (deeppart > f) {
    deeplevel = level;
    realdeeppart = f;
  }
  return f;
}

// Raises the level by 1 until enough of the map is under water. sealevel is the last level
// measured, not the one already stepped to; with seapart 0 nothing is measured in the loop and it
// becomes -1.
void rmgwaterlevels(float seapart, int32_t showprogress) {
  const float deeppart = 0.4f * seapart;
  deeplevel = 0.0f;
  realdeeppart = 0.0f;
  float level = 0.0f, f = 0.0f, last = -1.0f;
  // A part above the whole map's water would be sought for ever.
  while (f < seapart && f < 1.0f) {
    killfilecheck();
    if (showprogress) rmgprogress((int32_t)level, "Filling up with water");
    f = rmgwaterat(level, deeppart);
    last = level;
    level += 1.0f;
  }
  sealevel = last;
  realseapart = rmgwaterat(sealevel, deeppart);
}

// Lowers the level from 450 in steps of 2.5 until the part above it reaches target. The second
// condition ends the search when nothing lies below the level any more.
void rmgmountlevel(float target, int32_t showprogress) {
  float level = 450.0f;
  while (1.0f - waterpart(level) < target && waterpart(level) > 0.0f) {
    killfilecheck();
    if (showprogress) rmgprogress((int32_t)((450.0f - level) * 0.5f), "Putting down some mountains");
    level -= 2.5f;
  }
  mountlevel = level;
  realmountpart = 1.0f - waterpart(level);
}

void rmgwritepicture(const char *dir, const char *name) {
  if (heights) myfree(heights);
  heights = nullptr;
  if (mkdirs(dir) < 0) failf("Failed to create %s", dir);
  char path[5100];
  snprintf(path, sizeof path, "%s/%s.rgb", dir, name);
  // The picture is kept with its top row first; the file's rows run upwards.
  flip32(mapimage, mapw, maph);
  if (savesgi32(mapimage, mapw, maph, path, SGI_RLE) != 1) failf("Failed to create %s", path);
  myfree(mapimage);
  mapimage = nullptr;
  char pic[600];
  snprintf(pic, sizeof pic, "%s.rgb", name);
  // A loaded big map picture of the same name is dropped, since its file has just been replaced.
  if (strcmp(bigmap.name, pic) == 0) {
    freemappic();
    bigmap.name[0] = 0;
  }
}

}  // namespace

void CreateRandomMap(const char *name, const char *dir, int32_t w, int32_t h, int32_t provinces, float rough,
                     float seapart, float mountpart, int32_t showprogress, int32_t antialias, int32_t riverpart, int32_t ew,
                     int32_t ns, int32_t hills, int32_t caves, float sea) {
  dbgprintf("CreateRandomMap, %d*%d (%d prov), hills %d, caves %d\n", w, h, provinces, hills, caves);
  quitif(!name || !name[0], "CRM: bad name");
  quitif(!dir, "CRM: bad dir");
  rmgcavepart = caves;
  seasize = sea;
  // One negative side replaces both; a zero is kept and stops at the size check below.
  if (w < 0 || h < 0) w = 1600, h = 1200;
  // Even sides can be halved without a remainder: 801 becomes 800.
  w &= ~1;
  h &= ~1;
  quitif(w < 50 || h < 50, "maparea too small");
  if ((int64_t)w * h >= RMGAAMAXPIX) antialias = 0;
  if (showprogress) rmgprogress(0, "Generating height data");
  // With 100 provinces and mountpart 0.25 this gives 12 border mountains for plantforests to aim
  // at.
  mountborderstarget = (int32_t)((float)provinces * mountpart * 0.5f);
  freeworkmap();
  mapw = w;
  maph = h;
  // Reduced to 0 or 1 because wrapmap is put together from them as bits at the end.
  wrapew = ew ? 1 : 0;
  wrapns = ns ? 1 : 0;
  lightground = 0;
  highmountborder = -1;
  // Doubling comes before the heights are allocated, so they are made at the working size.
  if (antialias) doublemap();
  heights = (float *)workalloc((int64_t)mapw * maph, sizeof(float));

  CRH(mapw, maph, heights, 150.0f, rough, hills, showprogress ? heightprogress : heightkillcheck);
  if (wrapew) wrapheightsew();
  if (wrapns) wrapheightsns();
  rmglog(" Filling up with water\n");
  rmgwaterlevels(seapart, showprogress);
  dbgprintf("   Sea level %f (part %f, real %f) deep %f (part %f, real %f)\n", (double)sealevel, (double)seapart,
            (double)realseapart, (double)deeplevel, (double)(0.4f * seapart), (double)realdeeppart);
  rmglog(" Putting down some mountains\n");
  // mountpart is a share of the land: with seapart 0.4 and mountpart 0.2 the target is 0.12 of the
  // whole map.
  rmgmountlevel((1.0f - seapart) * mountpart, showprogress);
  dbgprintf("   Mount level %f (part %f, realpart %f)\n", (double)mountlevel, (double)((1.0f - seapart) * mountpart),
            (double)realmountpart);
  rmglog(" Placing capitals\n");
  placecapitals(37, showprogress, provinces);
  sortprovs();
  // The territories are divided at half the size; the heights come back whole.
  float *kept = (float *)workalloc((int64_t)mapw * maph, sizeof(float));
  memcpy(kept, heights, (size_t)mapw * maph * sizeof(float));
  halvemap();
  rmglog(" Dividing the world\n");
  dividemap(showprogress, 1);
  rmglog(" Center capitals\n");
  centercapitals(showprogress);
  rmglog(" Dividing the world again\n");
  dividemap(showprogress, 0);
  // The size must be back to that of kept before kept replaces the heights.
  doublemap();
  myfree(heights);
  heights = kept;
  rmglog(" Extra sea water\n");
  extraseawater(showprogress);
  rmglog(" Prettifying borders\n");
  prettifyborders(3, showprogress);
  mapimage = (uint8_t *)workalloc((int64_t)mapw * maph, 4);
  rmglog(" Calculating sizes\n");
  calcsizes(showprogress);
  rmglog(" Finding neighbors\n");
  rmgnbors(showprogress);
  rmglog(" Rivers\n");
  rivers(riverpart, showprogress);
  riverborders(showprogress);
  rmglog(" Chop Sea Borders\n");
  chopseaborders(showprogress);
  rmglog(" Putting in some color\n");
  colourmap(showprogress);
  dirtify(showprogress);
  rmglog(" Planting trees and grass\n");
  plantforests(showprogress);
  rmglog(" Drawing borders\n");
  drawborders(showprogress);
  rmglog(" Drawing stuff\n");
  sortmapsprites(showprogress);
  flip32(mapimage, mapw, maph);  // the decorations are drawn with rows upwards
  drawsprites(showprogress);
  rmglog(" Illuminating Map Edges\n");
  lightedges(25, showprogress, !wrapew, !wrapns);
  if (antialias) halvemap();
  // Undoes the flip made before drawsprites, as rmgwritepicture expects the top row first.
  flip32(mapimage, mapw, maph);
  markcapitals();
  if (showprogress) rmgprogress(0, "Please wait");

  rmgwritepicture(dir, name);
  gameinfo.wrapmap = (uint8_t)(wrapew + 2 * wrapns);
}
