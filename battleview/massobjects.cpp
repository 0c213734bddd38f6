/*
 * Builds the numbered boxes of plants, rocks, fences and other small objects that cells refer to
 * through mbgrid. fillbattlefield empties both pools, opens the boxes in order and lets fillbox
 * stock them. A box owns a run of the object pool, given by first and count, so it must be filled
 * completely before the next one is opened. The placers share one random generator, and the order
 * of their draws decides what a battlefield looks like.
 */
#include "battleview/massobjects.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/records_land.h"

massobjrec massobj[MAXMASSOBJ];
int32_t lastmassobj = -1;
massboxrec massbox[MAXMASSBOX];
int32_t lastmassbox = -1;
uint16_t mbgrid[HFMAX * HFMAX];
// Model bases must be in place before fillbattlefield runs, because objects store the finished
// model number.
int32_t treemodel = 0;
int32_t sheetmodel[NTREESHEET];
void (*massobj_billboard)(int32_t model, float *l, float *r) = nullptr;

// Appends to the pool and returns the new index, or -1 when the pool is full; single objects are
// not given back.
int32_t newmassobj() {
  if (lastmassobj + 1 >= MAXMASSOBJ) return -1;
  lastmassobj++;
  massobj[lastmassobj] = massobjrec{};
  return lastmassobj;
}

int32_t newmassbox() {
  if (lastmassbox + 1 >= MAXMASSBOX) return -1;
  lastmassbox++;
  massbox[lastmassbox] = massboxrec{};
  return lastmassbox;
}

// Clears the grid and forgets the boxes but leaves lastmassobj alone; fillbattlefield is what
// rewinds the objects.
void ResetMassBoxes() {
  dbgprintf("ResetMassBoxes\n");
  memset(mbgrid, 0, sizeof mbgrid);
  massbox[0].first = massbox[0].count = massbox[0].bulk = massbox[0].burnclass = 0;
  lastmassbox = -1;
}

void setmbsquare(int32_t x, int32_t y, int32_t box) {
  if (x < 0 || y < 0 || x >= hfw || y >= hfh) return;
  mbat(x, y) = static_cast<uint16_t>(box);
}

int16_t mbbulk(int32_t box) {
  if (box < 1 || box > lastmassbox) return 0;
  return massbox[box].bulk;
}

// Picks a model offset k from terrain and cold, then may replace it or drop it. Returns -1 for no
// plant. The number of draws differs between branches, and deep sea makes none before the final
// randomf.
int32_t pickplant(int32_t cold, int32_t death, uint32_t terrain) {
  int32_t k;
  if (terrain & TER_SEA) {
    k = terrain & TER_DEEPSEA ? -1 : 25 + random(6);
  } else if (terrain & TER_SWAMP) {
    k = cold > 0 ? random(2) + 2 : random(2) + 8;
  } else if (cold <= -2) {
    k = random(2) + 8;
  } else if (cold == -1) {
    k = random(2) == 0 ? random(2) + 8 : random(2) + 23;
  } else if (cold == 0) {
    k = random(2) == 0 ? random(2) : random(2) + 10;
  } else if (cold == 1) {
    int32_t r = random(3);
    k = r == 0 ? random(2) : r == 1 ? random(2) + 10 : random(2) + 2;
  } else if (cold == 2) {
    k = random(2) == 0 ? random(2) : random(2) + 2;
  } else {
    k = random(4) < 3 ? random(2) : random(2) + 2;
  }
  // Chance of replacement: cold 2 with death 1 gives 0.1 + 0.15 = 0.25, while cold 1 with death 3
  // would reach 1.0 and is held at 0.97.
  float p = 0.05f * static_cast<float>(std::abs(cold));
  if (death == 1) p += 0.15f;
  if (death == 2) p += 0.6f;
  if (death == 3) p += 0.95f;
  if (p > 0.97f) p = 0.97f;
  if (randomf() < p) {
    if (k == 10 || k == 11 || k == 23 || k == 24) k = random(2) + 12;
    else if (k == 8 || k == 9) k = random(2) + 15;
    else if (k == 2 || k == 3) k = random(2) + 6;
    else k = -1;
  }
  return k < 0 ? -1 : treemodel + k;
}

// Adjacent swaps until a pass swaps nothing: stable, and the boxes are small.
template <class Less>
static void bubblesort(massobjrec *o, int32_t n, Less less) {
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (int32_t i = 0; i + 1 < n; i++)
      if (less(o[i + 1], o[i])) {
        std::swap(o[i], o[i + 1]);
        swapped = true;
      }
  }
}

// Only the drawing reads the order: by model, then stably by depth.
static void sortbox(int32_t box) {
  // Whole records are swapped, so an object's index may change whenever something is added to its
  // box.
  massobjrec *o = massobj + massbox[box].first;
  int32_t n = massbox[box].count;
  bubblesort(o, n, [](const massobjrec &a, const massobjrec &b) { return a.model < b.model; });
  bubblesort(o, n, [](const massobjrec &a, const massobjrec &b) { return a.z < b.z; });
}

// Sets the count instead of adding to it. A box stocked by several placer calls needs the sum
// written back afterwards, as fillbox does through m.count.
static void endplacer(int32_t box, int32_t placed, int16_t bulk, int16_t burn) {
  massbox[box].count = static_cast<int16_t>(placed);
  massbox[box].bulk = bulk;
  massbox[box].burnclass = burn;
  sortbox(box);
}

// Returns how many plants were placed, which may be fewer than n, since pickplant can decline and
// the pool can run out.
int32_t plantbox(int32_t box, int32_t n, int32_t cold, int32_t death, uint32_t terrain) {
  int32_t placed = 0;
  for (int32_t i = 0; i < n; i++) {
    int32_t model = pickplant(cold, death, terrain);
    if (model < 0) continue;
    // Drawn before the pool is asked, so a full pool still uses up these two draws but skips those
    // for rotation and size.
    float r1 = randomf(), r2 = randomf();
    int32_t o = newmassobj();
    if (o < 0) continue;
    massobj[o].x = (r1 - 0.5f) * 0.8f;
    massobj[o].z = (r2 - 0.5f) * 0.8f;
    massobj[o].rot = randomf() * 360.0f;
    massobj[o].bright = 1.0f;
    // A draw of 0.5 gives a size of 1.25 at sea and 1.0 on land.
    massobj[o].size = terrain & TER_SEA ? 2.0f * randomf() + 0.25f : (randomf() - 0.5f) * 0.5f + 1.0f;
    massobj[o].model = static_cast<uint16_t>(model);
    placed++;
  }
  endplacer(box, placed, 2, 2);
  return placed;
}

// scatterbox and rockbox differ in the spread and the size of their objects.
static int32_t spreadbox(int32_t box, int32_t model, int32_t n, float spread, bool rock) {
  int32_t placed = 0;
  for (int32_t i = 0; i < n; i++) {
    float r1 = randomf(), r2 = randomf();
    int32_t o = newmassobj();
    if (o < 0) continue;
    massobj[o].x = (r1 - 0.5f) * spread;
    massobj[o].z = (r2 - 0.5f) * spread;
    massobj[o].rot = randomf() * 360.0f;
    massobj[o].bright = 1.0f;
    // A draw of 0.5 gives a rock of size 1.3 and any other object one of 1.5.
    massobj[o].size = rock ? 2.0f * randomf() + 0.3f : (randomf() + 0.5f) * 1.5f;
    massobj[o].model = static_cast<uint16_t>(model);
    placed++;
  }
  endplacer(box, placed, 1, rock ? 0 : 1);
  return placed;
}

int32_t scatterbox(int32_t box, int32_t model, int32_t n) { return spreadbox(box, model, n, 1.0f, false); }
int32_t rockbox(int32_t box, int32_t model, int32_t n) { return spreadbox(box, model, n, 0.9f, true); }

// Adds one object at a given spot and raises the count, unlike the scattering placers. The box
// must be the newest one, because the object lands at the end of the pool and has to join the
// box's run. Bulk and burn class are set even when the pool is full.
int32_t putmassobj(int32_t box, int32_t model, float x, float z) {
  int32_t o = newmassobj();
  if (o >= 0) {
    massobj[o].x = x;
    massobj[o].z = z;
    massobj[o].bright = 1.0f;
    massobj[o].size = (randomf() - 0.5f) * 0.1f + 1.0f;
    massobj[o].model = static_cast<uint16_t>(model);
    massbox[box].count++;
  }
  massbox[box].bulk = 3;
  massbox[box].burnclass = 2;
  sortbox(box);
  return o >= 0 ? 1 : 0;
}

// Works out the two ends of the object's billboard on the ground, turned by rot and scaled by
// size. With rot 0, size 2 and a left edge of -0.5 the left end is -1, 0. Without a billboard hook
// both ends fall on the centre.
void PMP(int32_t obj) {
  quitif(obj < 0 || obj >= MAXMASSOBJ, "PMP: bad obj");
  massobjrec &o = massobj[obj];
  float l = 0, r = 0;
  if (massobj_billboard) massobj_billboard(o.model, &l, &r);
  float a = o.rot * 3.14f / 180.0f;
  o.ext[0] = std::cos(a) * l * o.size;
  o.ext[1] = std::sin(a) * l * o.size;
  o.ext[2] = std::cos(a) * r * o.size;
  o.ext[3] = std::sin(a) * r * o.size;
}

static int32_t sheet(int32_t e) { return sheetmodel[e]; }
static int32_t tree(int32_t k) { return treemodel + k; }

static void palisades(int32_t box, bool across) {
  for (int32_t i = 0; i < 5; i++) {
    float r1 = randomf(), r2 = randomf();
    // Steps run -0.5, -0.3, -0.1, 0.1, 0.3, so the next cell's first post at its own -0.5
    // continues the row at the same spacing.
    float step = 0.2f * static_cast<float>(i) - 0.5f;
    if (across) putmassobj(box, sheet(21), (r1 - 0.5f) * 0.01f + step, (r2 - 0.5f) * 0.07f);
    else putmassobj(box, sheet(21), (r1 - 0.5f) * 0.07f, (r2 - 0.5f) * 0.01f + step);
  }
}

static void seagrasses(int32_t box, bool across) {
  for (int32_t i = 0; i < 10; i++) {
    float r1 = randomf(), r2 = randomf();
    int32_t kind = 29 + random(6);
    // Ten steps from -0.5 to 0.4, again leaving the far edge to the neighbouring cell.
    float step = 0.1f * static_cast<float>(i) - 0.5f;
    if (across) putmassobj(box, sheet(kind), (r1 - 0.5f) * 0.05f + step, (r2 - 0.5f) * 0.3f);
    else putmassobj(box, sheet(kind), (r1 - 0.5f) * 0.3f, (r2 - 0.5f) * 0.05f + step);
  }
}

// Returns the sum of both calls, since the second rockbox overwrites the count of the first. The
// second kind is drawn even when n is 0.
static int32_t bigrocks(int32_t box) {
  int32_t c = rockbox(box, sheet(12 + random(3)), 1);
  int32_t n = random(2);  // the count comes before the second kind
  return c + rockbox(box, sheet(12 + random(3)), n);
}

// Call it after the placers, because they write bulk and burnclass themselves and would undo these
// values.
static void classes(int32_t box, int16_t draw, int16_t bulk, int16_t burn) {
  massbox[box].drawclass = draw;
  massbox[box].bulk = bulk;
  massbox[box].burnclass = burn;
}

// Two scatterbox calls of one box: each count is drawn right before its call.
static int32_t scatter2(int32_t box, int32_t e1, int32_t n1, int32_t r1, int32_t e2, int32_t n2, int32_t r2) {
  int32_t c = scatterbox(box, sheet(e1), random(r1) + n1);
  return c + scatterbox(box, sheet(e2), random(r2) + n2);
}

// Expects b to be the box just opened, with first already set. The number alone selects the
// contents, except where cold, death or waste terrain changes them.
static void fillbox(int32_t b, int32_t cold, int32_t death, uint32_t terrain) {
  massboxrec &m = massbox[b];
  if (b <= 10) {
    plantbox(b, 1, cold, death, terrain);
    classes(b, 2, 2, 2);
  } else if (b <= 70) {
    static const int16_t entry[6] = {3, 0, 4, 8, 9, 10};
    static const int16_t range[6] = {6, 10, 12, 12, 12, 12};
    static const int16_t least[6] = {3, 5, 3, 3, 3, 3};
    // Box 34 gives g = (34 - 11) / 10 = 2, hence sheet 4 and random(12) + 3 objects.
    int32_t g = (b - 11) / 10;
    scatterbox(b, sheet(entry[g]), random(range[g]) + least[g]);
    classes(b, 1, 1, 1);
  } else if (b <= 80) {
    int32_t c = scatterbox(b, sheet(2), random(12) + 3);
    // The inner draws are made only when the chance succeeds, so the generator's later values
    // depend on it.
    if (random(100) < 25) c += scatterbox(b, tree(22), random(3) + 1);
    if (random(100) < 20) c += scatterbox(b, cold > 0 ? tree(5) : tree(19), 1);
    m.count = static_cast<int16_t>(c);
    classes(b, 1, 1, 1);
  } else if (b <= 90) {
    int32_t c = scatterbox(b, sheet(2), random(8) + 3);
    if (cold < 0) c += scatterbox(b, sheet(5), random(4));
    else c += scatterbox(b, tree(21), random(3));
    m.count = static_cast<int16_t>(c);
    classes(b, 1, 1, 1);
  } else if (b <= 92) {
    rockbox(b, sheet(14), 1);
    classes(b, 1, 1, 0);
  } else if (b <= 98 || (b <= 100 && (terrain & TER_WASTE))) {
    m.count = static_cast<int16_t>(bigrocks(b));
    classes(b, 1, 9, 0);
  } else if (b <= 100) {
    scatterbox(b, sheet(20), 1);
    classes(b, 1, 9, 1);
  } else if (b <= 110) {
    m.count = static_cast<int16_t>(scatter2(b, 18, 3, 6, 19, 3, 6));
    classes(b, 1, 1, 1);
  } else if (b <= 130) {
    int32_t c = 0;
    // A draw of 0 places nothing for that model, so the box can end up empty with a count of 0.
    for (int32_t k = 25; k <= 28; k++) c += scatterbox(b, tree(k), random(2));
    if (random(100) < 25)
      for (int32_t k = 29; k <= 30; k++) c += scatterbox(b, tree(k), random(2));
    m.count = static_cast<int16_t>(c);
    classes(b, 2, 3, 1);
  } else if (b <= 140) {
    scatterbox(b, tree(31), random(9) + 4);
    classes(b, 1, 2, 1);
  } else if (b <= 150) {
    scatterbox(b, tree(32), random(12) + 6);
    classes(b, 1, 2, 1);
  } else if (b <= 160) {
    scatterbox(b, tree(33), random(6) + 2);
    classes(b, 1, 2, 1);
  } else if (b <= 166) {
    // Boxes 165 and 166 get a centre piece before the row. Boxes 163, 164 and 166 run along x, the
    // others along z.
    if (b >= 165) putmassobj(b, sheet(22), 0.0f, 0.0f);
    palisades(b, b == 163 || b == 164 || b == 166);
    classes(b, 2, 3, 2);
  } else if (b <= 172) {
    if (b >= 171) putmassobj(b, sheet(24), 0.0f, 0.0f);
    // Boxes 167, 168 and 171 have a piece on the low z edge, 169 and 170 one on the low x edge,
    // and 172 one on both x edges.
    if (b <= 168 || b == 171) {
      float r = randomf();
      putmassobj(b, sheet(23), (r - 0.5f) * 0.01f, -0.5f);
    } else if (b <= 170) {
      float r = randomf();
      putmassobj(b, sheet(23), -0.5f, (r - 0.5f) * 0.01f);
    } else {
      for (int32_t i = 0; i < 2; i++) {
        float r = randomf();
        putmassobj(b, sheet(23), static_cast<float>(i) - 0.5f, (r - 0.5f) * 0.01f);
      }
    }
    classes(b, 2, 3, 0);
  } else if (b <= 192) {
    if (random(100) >= 50) scatterbox(b, sheet(7), random(2) + 1);
    else scatterbox(b, sheet(6), random(4) + 1);
    classes(b, 1, 1, 1);
  } else if (b <= 202) {
    m.count = static_cast<int16_t>(scatter2(b, 25, 4, 6, 26, 4, 6));
    classes(b, 1, 1, 1);
  } else if (b <= 212) {
    m.count = static_cast<int16_t>(scatter2(b, 27, 2, 6, 28, 2, 6));
    classes(b, 1, 1, 1);
  } else if (b <= 222) {
    // Boxes 213 to 217 run along z, 218 to 222 along x.
    seagrasses(b, b >= 218);
    classes(b, 2, 3, 0);
  } else {
    // Ten stalagmites of two kinds, or ten crystals of four, one at a time.
    const bool stalagmites = b <= 232;
    int32_t c = 0;
    // The kind is drawn afresh for each object, before scatterbox makes its own draws.
    for (int32_t i = 0; i < 10; i++) c += scatterbox(b, sheet(stalagmites ? 35 + random(2) : 37 + random(4)), 1);
    m.count = static_cast<int16_t>(c);
    classes(b, 1, 1, 1);
  }
}

void fillbattlefield(int32_t cold, int32_t death, uint32_t terrain) {
  lastmassobj = -1;
  // Box 0 stays empty and counts as opened, so newmassbox hands out 1 first and a grid value of 0
  // can mean no box.
  lastmassbox = 0;
  massbox[0] = massboxrec{};
  for (int32_t n = 1; n <= LASTCATBOX; n++) {
    int32_t b = newmassbox();
    if (b < 0) continue;  // a full pool skips the box and all it holds
    // Set before filling, as sortbox starts from first while the box is being stocked.
    massbox[b].first = static_cast<int16_t>(lastmassobj + 1);
    fillbox(b, cold, death, terrain);
  }
}
