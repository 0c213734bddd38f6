/*
 * Decides where border mountains run and decorates the provinces with rocks, caves, farms, trees
 * and grass. The border pass sets mountain flags and fills mountborders, and the later passes read
 * both, so it has to come first. Sizes and distances scale with capdist, so the decorations grow
 * with the spacing of the capitals. Sprites are only collected here; CreateRandomMap sorts and
 * draws them afterwards.
 */
#include "mapgen/plantforests.h"

#include <algorithm>

#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/provlinks.h"
#include "game/records_land.h"
#include "game/rules_predicates.h"
#include "game/settings.h"
#include "host/events.h"
#include "mapgen/decorations.h"
#include "mapgen/rmglog.h"
#include "mapgen/workmap.h"
#include "worldmap/nbors.h"

int32_t treestyle;

namespace {

uint32_t pfter(int32_t l) { return landgeo[l].terrain; }
int32_t pfsea(int32_t l) { return (pfter(l) & TER_SEA) != 0; }
int32_t pfcave(int32_t l) { return (pfter(l) & TER_CAVE) != 0; }

// Once the last slot is used, further pairs are dropped without a message.
void pfaddmountborder(int32_t a, int32_t b) {
  if (highmountborder >= MOUNTBORDERMAX - 1) return;
  highmountborder++;
  mountborders[highmountborder][0] = a;
  mountborders[highmountborder][1] = b;
}

// Each try draws a province and one of its neighbours and may make a mountain border of them. The
// limit of 1000 tries ends the search on maps with too few suitable pairs, so fewer than
// mountborderstarget may be placed.
void pfbordermountains() {
  int32_t placed = 0;
  const int32_t n = landcount;
  for (int32_t tries = 0; tries < 1000 && placed < mountborderstarget && n >= 1; tries++) {
    const int32_t l = 1 + random(n);
    const int32_t nb = randnbor(l);
    // The tests in their order: each draw is made only when the earlier ones passed.
    int32_t ok = nb >= 1 && !pfsea(l) && !pfsea(nb) && !pfcave(l) && !pfcave(nb);
    // nb can be below 1 when ok is 0, so the coast is looked up only after the first test.
    const int32_t lc = ok ? iscoastal(l) : 0, nc = ok ? iscoastal(nb) : 0;
    if (ok && lc && random(100) < 75) ok = 0;
    if (ok && nc && random(100) < 75) ok = 0;
    // A pair with one coastal side gets this far in 25 of 100 cases; with two it is refused
    // outright.
    if (ok && lc && nc) ok = 0;
    dbgprintf("mount %d l=%d n=%d ok=%d\n", placed, l, nb, ok);
    if (!ok) continue;
    landgeo[l].terrain |= TER_MOUNTAIN;
    landgeo[nb].terrain |= TER_MOUNTAIN;
    // The pass keeps this pair linked in the map file; trywritemapfile leaves out listed pairs
    // that have none.
    if (random(100) < 20) {
      dbgprintf("mountpass %d - %d\n", nb, l);
      setnborspec(nb, l, BORDER_PASS);
    }
    pfaddmountborder(l, nb);
    // Tries to lengthen the ridge with a province that borders both l and nb, so that the two
    // stretches meet. The extra pair does not count as placed: a target of 20 can list up to 40
    // pairs.
    if (random(100) < 80) {
      for (int32_t k = 0; k < 10; k++) {
        const int32_t m = randnbor(l);
        if (m < 1 || pfsea(m) || !isnbor(l, m) || !isnbor(nb, m) || (iscoastal(m) && iscoastal(l))) continue;
        landgeo[m].terrain |= TER_MOUNTAIN;
        if (highmountborder < MOUNTBORDERMAX - 1) {
          pfaddmountborder(l, m);
          break;
        }
      }
    }
    placed++;
    dbgprintf("border mountain %d %d\n", l, nb);
  }
}

// All sizes, spreads and positions handed on are rounded toward zero.
int32_t pfi(float v) { return (int32_t)v; }

// With R 20 the sprite gets size 35. A crandf value of 0 makes the blob 18 and 0.5 makes it 24.
void pfrock(int32_t x, int32_t y, float R) {
  if (rmnospr) return;
  addmapsprite(x, y, random(6), pfi(1.75f * R), 0);
  paintblob((float)x + 0.5f * R, (float)y, 1.2f * R * (1.0f + (crandf() - 0.5f) * 0.5f), 103, 81, 74, 55);
}

// The height tests of the rock pass probe positions rounded toward zero and
// limited into the map.
int32_t pfland(float x, float y) { return getheight((int32_t)x, (int32_t)y) >= sealevel; }
int32_t pfhigh(float x, float y) { return ismountain((int32_t)x, (int32_t)y); }

// Every cell of a cave or mountain province may get a rock, with a chance that falls as R grows: R
// 20 gives 3 in 1000 for caves and 550 in 10000 along mountain borders. The lower limit of 1 keeps
// rocks possible on maps with wide spacing. R must not be 0.
void pfrocks(int32_t showprogress, float R) {
  const float cavechance = std::max(60.0f / R, 1.0f), mountchance = std::max(350.0f / R, 1.0f);
  const float borderchance = std::max(220000.0f / (R * R), 1.0f);
  for (int32_t y = 0; y < maph; y++) {
    killfilecheck();
    if (showprogress) rmgprogress(100 * y / maph, "Sprinkling rocks");
    const int64_t row = (int64_t)y * mapw;
    for (int32_t x = 0; x < mapw; x++) {
      const int32_t p = ownermap[row + x];
      if (p < 1 || p > MAXLNR) continue;
      const uint32_t t = landgeo[p].terrain;
      if (!(t & (TER_CAVE | TER_MOUNTAIN))) continue;
      const float fx = (float)x, fy = (float)y;
      int32_t rock = 0;
      if (t & TER_CAVE) {
        if ((float)random(1000) >= cavechance) continue;
        // All nine probes around the spot must be at or above sea level, which keeps rocks back
        // from the shore.
        rock = pfland(fx, fy) && pfland(fx - 0.8f * R, fy) && pfland(fx + 0.8f * R, fy) && pfland(fx - 0.4f * R, fy) &&
               pfland(fx + 0.4f * R, fy) && pfland(fx - 0.2f * R, fy - 0.2f * R) &&
               pfland(fx + 0.2f * R, fy - 0.2f * R) && pfland(fx - 0.2f * R, fy + 0.2f * R) &&
               pfland(fx + 0.2f * R, fy + 0.2f * R);
      } else if (!impassable) {
        // Leaves the surroundings of the province centre free. The factor applies to the squared
        // radius, so R 20 clears about 17.9 cells, not 16.
        const float dx = fx - (float)landgeo[p].x, dy = fy - (float)landgeo[p].y;
        if (dx * dx + dy * dy <= 0.8f * R * R) continue;
        if ((float)random(1000) >= mountchance) continue;
        rock = pfhigh(fx, fy) && pfhigh(fx + 0.5f * R, fy) && pfhigh(fx - 0.5f * R, fy) && pfhigh(fx, fy + 0.5f * R) &&
               pfhigh(fx, fy - 0.5f * R) && pfhigh(fx, fy - 0.25f * R) && pfhigh(fx - R, fy) && pfhigh(fx + R, fy);
      } else {
        if ((float)random(10000) >= borderchance) continue;
        // Here closeness to a listed border decides, not height. The reach varies from rock to
        // rock: with R 20, a crandf value of 0 gives 2 cells and 0.5 gives 3.
        rock = nearmountborder(x, y, pfi((crandf() + 1.0f) * 0.5f * R * 0.22f));
      }
      if (rock) pfrock(x, y, R);
    }
  }
}

void pfcaves(int32_t showprogress, float R) {
  const int32_t n = landcount;
  for (int32_t l = 1; l <= n; l++) {
    if (!pfcave(l)) continue;
    killfilecheck();
    if (showprogress) rmgprogress(100 * l / n, "Digging caves");
    scattersprites(1, l, landgeo[l].x, pfi((float)landgeo[l].y - 0.9f * R), 0, 17, pfi(1.8f * R), 0, 1);
    dbgprintf("  drawing cave on %d\n", l);
  }
}

void pffarms(int32_t showprogress, float R, float d) {
  const int32_t n = landcount;
  for (int32_t l = 1; l <= n; l++) {
    if (!(pfter(l) & TER_FARM)) continue;
    if (showprogress) rmgprogress(100 * l / n, "Planting farms");
    const int32_t x = landgeo[l].x, y = landgeo[l].y;
    // The start value is drawn once, giving 3 to 6 fields, while the second draw is made anew for
    // each field.
    for (int32_t k = 3 + random(4); k > 0; k--) paintfarm(l, x, y, pfi(d), 3 + random(4), 37, pfi(0.3f * R), 0);
    if (pfter(l) & TER_LARGE) {
      scattersprites(1, l, x, pfi((float)y - 0.5f * R), 0, 58, pfi(R), 0, 0);
      scattersprites(random(2), l, x, y, pfi(1.5f * d), 38, pfi(0.5f * R), pfi(0.25f * d), 0);
    } else {
      scattersprites(random(3), l, x, y, pfi(1.5f * d), 40, pfi(R), pfi(0.25f * d), 0);
      scattersprites(2 + random(5), l, x, y, pfi(1.5f * d), 38, pfi(0.5f * R), pfi(0.25f * d), 0);
    }
  }
}

void pftrees(int32_t showprogress, float R, float d) {
  const int32_t n = landcount;
  const int32_t forest = treestyle ? -3 : -1;
  for (int32_t l = 1; l <= n; l++) {
    killfilecheck();
    if (showprogress) rmgprogress(100 * l / n, "Planting trees");
    const uint32_t t = pfter(l);
    const int32_t x = landgeo[l].x, y = landgeo[l].y;
    if (t & TER_FOREST) scattersprites(160 + random(160), l, x, y, pfi(3 * d), forest, pfi(0.5f * R), pfi(0.3f * d), 0);
    if (t & TER_SWAMP) scattersprites(300 + random(200), l, x, y, pfi(3 * d), -6, pfi(0.4f * R), pfi(0.75f * d), 0);
    if (t & TER_WASTE) scattersprites(1, l, x, y, pfi(1.25f * d), -2, pfi(0.85f * R), 0, 0);
    // The lowest set flag of the nine wins and selects 41 to 49, so a province gets at most one
    // such sprite.
    for (int32_t k = 0; k < 9; k++)
      if (t & ((uint32_t)TER_KNOWNSITE << k)) {
        scattersprites(1, l, x, y, pfi(1.25f * d), 41 + k, pfi(0.85f * R), 0, 0);
        break;
      }
    if (t & TER_WASTE) continue;
    if (random(100) < 50) scattersprites(random(4), l, x, y, pfi(3 * d), 38, pfi(0.5f * R), 0, 0);
    else scattersprites(treestyle ? random(6) : random(4), l, x, y, pfi(3 * d), forest, pfi(0.5f * R), 0, 0);
  }
}

void pfgrass(int32_t showprogress, float R, float d) {
  const int32_t n = landcount;
  const uint32_t bare = TER_SEA | TER_MOUNTAIN | TER_SWAMP | TER_WASTE | TER_FARM | TER_CAVE;
  const int32_t g = pfi(0.2f * R);
  for (int32_t l = 1; l <= n; l++) {
    if (pfter(l) & bare) continue;
    killfilecheck();
    if (showprogress) rmgprogress(100 * l / n, "Planting grass");
    const int32_t x = landgeo[l].x, y = landgeo[l].y;
    scattersprites(random(3), l, x, y, pfi(3 * d), -7, g, 0, 0);
    scattersprites(1 + random(5), l, x, y, pfi(3 * d), -8, g, 0, 0);
    for (int32_t k = 0; k < 4; k++) {
      // Four spots around the centre, spread twice as wide in x as in y: with d 40, a crandf value
      // of 0 moves y by -20 and x by -40. About one spot in four stays empty.
      const int32_t ty = pfi((float)y + (crandf() - 0.5f) * d);
      const int32_t tx = pfi((float)x + (crandf() - 0.5f) * 2.0f * d);
      if (random(100) < 50) scattersprites(10 + random(15), l, tx, ty, pfi(0.6f * R), -7, g, 0, 0);
      else if (random(100) < 50) scattersprites(10 + random(30), l, tx, ty, pfi(R), -8, g, 0, 0);
    }
  }
}

}  // namespace

void plantforests(int32_t showprogress) {
  clearmapsprites();
  highmountborder = -1;
  treestyle = random(2);
  // R has a floor of 4 because pfrocks divides by it; d stays as measured.
  const float R = std::max(capdist, 4.0f), d = capdist;
  if (impassable) pfbordermountains();
  pfrocks(showprogress, R);
  pfcaves(showprogress, R);
  pffarms(showprogress, R, d);
  pftrees(showprogress, R, d);
  pfgrass(showprogress, R, d);
}
