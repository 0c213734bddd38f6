#include "battle/battlemap.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <list>
#include <vector>

#include "battleview/groundcolors.h"
#include "battleview/massobjects.h"
#include "battleview/massterrain.h"
#include "foundation/fatal.h"
#include "foundation/heap.h"
#include "foundation/paths.h"
#include "foundation/random.h"
#include "foundation/strings.h"
#include "game/enchantments.h"
#include "game/records_ench.h"
#include "game/records_land.h"
#include "game/rules_alliance.h"
#include "game/rules_forts.h"
#include "game/rules_orvane.h"
#include "game/rules_predicates.h"
#include "game/settings.h"
#include "gamedata/forts.h"
#include "mapgen/heightboard.h"

bgoriginrec bgorigin = {0, 0};
uint16_t bgflags[HFMAX * HFMAX];
towerrec towers[MAXTOWERS];
int32_t lasttower = -1;
uint16_t cavebattle = 0;
char battlemapname[BMNAMELEN];
float bgscale = 1.0f;
int32_t bgtexchoice = -1;
float bgminh = 0, bgmaxh = 0;
bgatmosrec bgatmos;
int32_t bgviewdist = 450;
int32_t bgskyoverride = 0;
void (*uwgrums_hook)(float ox, float oy, int32_t w, int32_t h) = nullptr;

enum { BATTLEMAPSIZE = 512 };

static bool validlnr(int32_t lnr) { return lnr >= 0 && lnr < MAXLANDS; }

// Whether the map being made may be drawn: a field fought hidden without a
// window needs its heights, plants and obstacles, not the vertex, normal and
// colour arrays of the view, nor its height range.
static bool mapviewed = true;

static int32_t originx() { return static_cast<int32_t>(bgorigin.x); }
static int32_t originy() { return static_cast<int32_t>(bgorigin.y); }

void markbgmap(int32_t x, int32_t y, uint16_t bits) {
  if (x < 0 || y < 0 || x >= HFMAX || y >= HFMAX) return;
  bgflagat(x, y) |= bits;
}

// The obstacles that walls set on the grid table outside the field, in
// order, while a field to be kept is made.
namespace {
struct obstaclewrite {
  int16_t x, y;
  int8_t value;
};
std::vector<obstaclewrite> *offfield = nullptr;
}  // namespace

// The obstacle of the grid square under a map cell, where the cell lies over
// the grid table.
static void cellobstacle(int32_t x, int32_t y, int8_t value) {
  int32_t gx = x - originx(), gy = y - originy();
  if (gx < 0 || gy < 0 || gx >= BGMAXW || gy >= BGMAXH) return;
  bgobst[gx][gy] = value;
  if (offfield && (gx >= bg.w || gy >= bg.h))
    offfield->push_back({static_cast<int16_t>(gx), static_cast<int16_t>(gy), value});
}

static void placebgorigin() {
  bgorigin.x = static_cast<float>(hfw / 2 - bg.w / 2 - 4);
  bgorigin.y = static_cast<float>(hfh - hfh / 4);
  bgscale = 1.0f;
  lightsign = 1.0f;
}

void setbgorigin() {
  placebgorigin();
  for (int32_t x = 0; x < hfw; x++) memset(&bgflagat(x, 0), 0, static_cast<size_t>(hfh) * sizeof(uint16_t));
}

static float defaultamplitude(int32_t lnr) {
  if (!validlnr(lnr)) return 0.08f;
  uint32_t t = landgeo[lnr].terrain;
  if (t & TER_MOUNTAIN) return 0.25f;
  if (t & TER_SWAMP) return 0.04f;
  return 0.08f;
}

float mapamplitude(const char *name, int32_t lnr) {
  if (!strcmp(name, "empty") || !strcmp(name, "randomvoid")) return 0.0f;
  if (!strcmp(name, "randominferno") || !strcmp(name, "randomcocytos")) return 0.4f;
  if (!strcmp(name, "randomarena")) return 0.1f;
  return defaultamplitude(lnr);
}

namespace {

// What a hidden field is made from: equal keys make the same field.
struct fieldkey {
  char name[BMNAMELEN];
  int32_t lnr, hfseed, cold, death, w, h, treebase;
  uint32_t terrain, fort;
  bool billboards;
  bool operator==(const fieldkey &o) const {
    return !strcmp(name, o.name) && lnr == o.lnr && hfseed == o.hfseed && cold == o.cold && death == o.death &&
           w == o.w && h == o.h && treebase == o.treebase && terrain == o.terrain && fort == o.fort &&
           billboards == o.billboards;
  }
};

// A hidden battle's field as the map left it, kept so that a province fought
// again in the turn gets it without the plants' random walks. The heights
// (a megabyte) are kept only for a field used a third time: until then the
// generator's state at the accepted attempt makes them again in one attempt.
struct keptfield {
  fieldkey key;
  randstate accepted;
  std::vector<uint8_t> cells, flags;  // mbgrid and bgflags, packed
  std::vector<massobjrec> objs;
  std::vector<massboxrec> boxes;
  std::vector<int8_t> obst;    // the grid's obstacles, w x h
  std::vector<obstaclewrite> offobst;
  std::vector<float> heights;  // column by column, or none
  int32_t uses = 1;
  uint64_t lastuse = 0;
  size_t bytes() const {
    return sizeof *this + cells.size() + flags.size() + objs.size() * sizeof(massobjrec) +
           boxes.size() * sizeof(massboxrec) + obst.size() + offobst.size() * sizeof(obstaclewrite) +
           heights.size() * sizeof(float);
  }
};

// A turn's kept fields stay below this; the least recently used go first.
// Measured on the host benchmark's full-size turns: their distinct fields
// (90 at 75000 units, 128 at 150000) take about 32 and 41 MiB with the heights
// of those used three times, so that a turn keeps every field it makes.
constexpr size_t KEPTFIELDBYTES = size_t{48} << 20;
std::list<keptfield> keptfields;
size_t keptbytes;
uint64_t keptclock;

// Room for need more bytes, sparing one field; false when there is none.
bool makeroom(size_t need, const keptfield *spare) {
  if (need > KEPTFIELDBYTES) return false;
  while (keptbytes + need > KEPTFIELDBYTES) {
    auto old = keptfields.end();
    for (auto i = keptfields.begin(); i != keptfields.end(); ++i)
      if (&*i != spare && (old == keptfields.end() || i->lastuse < old->lastuse)) old = i;
    if (old == keptfields.end()) return false;
    keptbytes -= old->bytes();
    keptfields.erase(old);
  }
  return true;
}

// A cell table packed to bytes: a value of 1..254 is itself, a larger one
// 255 and two bytes, and a run of zeros 0 and two bytes of its length.
enum : uint8_t { ZERORUN = 0, WIDEVALUE = 255 };

// Packs the table into o, which has room for three bytes a cell and eight
// more; gives the end.
uint8_t *packinto(const uint16_t *t, size_t n, uint8_t *o) {
  size_t i = 0;
  while (i < n) {
#if defined(__SSE2__)
    // A run of small values eight cells at a time: stored as bytes at once,
    // the bytes past the run written over after.
    if (i + 8 <= n) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(t + i));
      const __m128i small = _mm_andnot_si128(_mm_cmpeq_epi16(v, _mm_setzero_si128()),
                                             _mm_cmpeq_epi16(_mm_subs_epu16(v, _mm_set1_epi16(WIDEVALUE - 1)),
                                                             _mm_setzero_si128()));
      const uint32_t m = static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(small, small))) & 0xff;
      const int32_t run = std::countr_one(m);
      if (run > 0) {
        _mm_storel_epi64(reinterpret_cast<__m128i *>(o), _mm_packus_epi16(v, v));
        o += run;
        i += static_cast<size_t>(run);
        continue;
      }
      // Most zero runs lie between plants and end within these eight cells:
      // their end is read from the same load.
      const uint32_t zeros = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi16(v, _mm_setzero_si128())));
      if (zeros & 1 && zeros != 0xffff) {
        const uint32_t part = static_cast<uint32_t>(std::countr_one(zeros) / 2);
        *o++ = ZERORUN;
        *o++ = static_cast<uint8_t>(part);
        *o++ = 0;
        i += part;
        continue;
      }
    }
#endif
    const uint16_t v = t[i];
    if (v) {
      if (v < WIDEVALUE) {
        *o++ = static_cast<uint8_t>(v);
      } else {
        *o++ = WIDEVALUE;
        *o++ = static_cast<uint8_t>(v & 0xff);
        *o++ = static_cast<uint8_t>(v >> 8);
      }
      i++;
      continue;
    }
    // Most of a table is empty: its zeros are skipped many cells at a time.
    size_t end = i + 1;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const auto at = [&](size_t k) { return _mm_loadu_si128(reinterpret_cast<const __m128i *>(t + k)); };
    while (end + 32 <= n) {
      const __m128i any = _mm_or_si128(_mm_or_si128(at(end), at(end + 8)), _mm_or_si128(at(end + 16), at(end + 24)));
      if (_mm_movemask_epi8(_mm_cmpeq_epi16(any, zero)) != 0xffff) break;
      end += 32;
    }
    while (end + 8 <= n) {
      const uint32_t zeros = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi16(at(end), zero)));
      if (zeros != 0xffff) {
        end += static_cast<size_t>(std::countr_one(zeros) / 2);
        break;
      }
      end += 8;
    }
#else
    while (end + 16 <= n) {
      uint64_t w[4];
      memcpy(w, t + end, sizeof w);
      if (w[0] | w[1] | w[2] | w[3]) break;
      end += 16;
    }
    while (end + 4 <= n) {
      uint64_t w;
      memcpy(&w, t + end, sizeof w);
      if (w) break;
      end += 4;
    }
#endif
    while (end < n && t[end] == 0) end++;
    for (size_t run = end - i; run > 0;) {
      size_t part = std::min<size_t>(run, 0xffff);
      *o++ = ZERORUN;
      *o++ = static_cast<uint8_t>(part & 0xff);
      *o++ = static_cast<uint8_t>(part >> 8);
      run -= part;
    }
    i = end;
  }
  return o;
}

// Packed once into a buffer of the worst case's size (three bytes a cell),
// then copied out at its own size: a field kept takes no more memory than it
// needs.
void packcells(const uint16_t *t, size_t n, std::vector<uint8_t> &out) {
  static std::unique_ptr<uint8_t[]> scratch;  // not cleared: only its written pages are touched
  static size_t room = 0;
  if (room < 3 * n + 8) scratch.reset(new uint8_t[room = 3 * n + 8]);
  out.assign(scratch.get(), packinto(t, n, scratch.get()));
}

void unpackcells(const std::vector<uint8_t> &in, uint16_t *t) {
  size_t i = 0;
  for (size_t k = 0; k < in.size();) {
    const uint8_t b = in[k++];
    if (b == ZERORUN || b == WIDEVALUE) {
      const uint16_t v = static_cast<uint16_t>(in[k] | in[k + 1] << 8);
      k += 2;
      if (b == WIDEVALUE) {
        t[i++] = v;
      } else {
        memset(t + i, 0, v * sizeof *t);
        i += v;
      }
    } else {
      t[i++] = b;
    }
  }
}

keptfield *findkept(const fieldkey &k) {
  for (keptfield &f : keptfields)
    if (f.key == k) {
      f.lastuse = ++keptclock;
      return &f;
    }
  return nullptr;
}

void keepfield(const fieldkey &k, const randstate &accepted, std::vector<obstaclewrite> &&offobst) {
  keptfield f;
  f.offobst = std::move(offobst);
  f.key = k;
  f.accepted = accepted;
  packcells(mbgrid, HFMAX * HFMAX, f.cells);
  packcells(bgflags, HFMAX * HFMAX, f.flags);
  if (lastmassobj >= 0) f.objs.assign(massobj, massobj + lastmassobj + 1);
  if (lastmassbox >= 0) f.boxes.assign(massbox, massbox + lastmassbox + 1);
  for (int32_t x = 0; x < k.w; x++) f.obst.insert(f.obst.end(), bgobst[x], bgobst[x] + k.h);
  f.lastuse = ++keptclock;
  const size_t need = f.bytes();
  if (!makeroom(need, nullptr)) return;
  keptbytes += need;
  keptfields.push_back(std::move(f));
}

// A field used often keeps its heights too, when there is room for them.
void keepheights(keptfield &f) {
  const size_t cells = static_cast<size_t>(BATTLEMAPSIZE) * BATTLEMAPSIZE;
  if (++f.uses < 3 || !f.heights.empty() || !makeroom(cells * sizeof(float), &f)) return;
  f.heights.resize(cells);
  for (int32_t x = 0; x < BATTLEMAPSIZE; x++)
    std::copy(&hfat(x, 0), &hfat(x, 0) + BATTLEMAPSIZE, f.heights.begin() + static_cast<ptrdiff_t>(x) * BATTLEMAPSIZE);
  keptbytes += cells * sizeof(float);
}

// Everything the plants and walls wrote, as they wrote it.
void restorefield(const keptfield &f) {
  unpackcells(f.cells, mbgrid);
  unpackcells(f.flags, bgflags);
  std::copy(f.objs.begin(), f.objs.end(), massobj);
  lastmassobj = static_cast<int32_t>(f.objs.size()) - 1;
  std::copy(f.boxes.begin(), f.boxes.end(), massbox);
  lastmassbox = static_cast<int32_t>(f.boxes.size()) - 1;
  for (int32_t x = 0; x < f.key.w; x++)
    std::copy(f.obst.begin() + static_cast<ptrdiff_t>(x) * f.key.h,
              f.obst.begin() + static_cast<ptrdiff_t>(x + 1) * f.key.h, bgobst[x]);
  for (const obstaclewrite &o : f.offobst) bgobst[o.x][o.y] = o.value;
}

// The heights; a kept field gives them, or the state of its accepted
// attempt to make them again; accepted receives the state of the one taken.
// flagsclear: the caller has just cleared the whole flag table; boxes: the
// plants' boxes and table are cleared here (a caller that makes or restores
// the plants next sets them all itself).
void battleheights(int32_t lnr, float amplitude, float **out, const keptfield *kept, randstate *accepted,
                   bool flagsclear, bool boxes) {
  const randstate *again = kept ? &kept->accepted : nullptr;
  if (boxes) ResetMassBoxes();
  if (amplitude < 0) amplitude = defaultamplitude(lnr);
  dbgprintf("Random battle map %d  %dx%d\n", lnr, BATTLEMAPSIZE, BATTLEMAPSIZE);
  FHfM();
  hfw = hfh = BATTLEMAPSIZE;
  if (flagsclear) placebgorigin();
  else setbgorigin();
  if (out) *out = static_cast<float *>(mymalloc(0x400000));
  int32_t ox = originx(), oy = originy();
  if (kept && !kept->heights.empty() && !out) {
    // As the board the attempt would have left, freed.
    freerandboard();
    randboard.width = randboard.height = BATTLEMAPSIZE;
    randboard.outside = 50.0f;
    for (int32_t x = 0; x < BATTLEMAPSIZE; x++)
      std::copy(kept->heights.begin() + static_cast<ptrdiff_t>(x) * BATTLEMAPSIZE,
                kept->heights.begin() + static_cast<ptrdiff_t>(x + 1) * BATTLEMAPSIZE, &hfat(x, 0));
    if (accepted) *accepted = kept->accepted;
    return;  // kept fields are hidden ones: no view arrays
  }
  if (again) setrand(*again);
  for (int32_t k = 0;; k++) {
    const randstate start = nowrand();
    InitRandboard(BATTLEMAPSIZE, BATTLEMAPSIZE, 50.0f, 0.2f * amplitude);
    fractalboard(amplitude, nullptr);
    if (out) memcpy(*out, randboard.cells, sizeof(float) * BATTLEMAPSIZE * BATTLEMAPSIZE);
    int32_t c = 0;
    smoothboard(ox - 1, oy - 1, bg.w + 3, bg.h + 3, 0.1f, 2.0f, &c);
    // Each attempt accepts a little more roughness, so the search ends.
    bool ok = again || c <= bg.w * bg.h * 0.4 + 10.0 * k + 200.0 * amplitude;
    dbgprintf("Changes = %d, ok %d\n", c, ok ? 1 : 0);
    if (ok) {
      if (accepted) *accepted = start;
      break;
    }
  }
  // The board is exactly the field's size: every cell is on it.
  // By bands of rows that stay in the cache while every column takes its
  // part: a column at a time would fetch each row's line sixteen times.
  const float *cells = randboard.cells;
  constexpr int32_t BAND = 16;
  static_assert(BATTLEMAPSIZE % BAND == 0, "whole bands");
#if defined(__SSE2__)
  // Blocks of four by four, turned in registers.
  for (int32_t y0 = 0; y0 < BATTLEMAPSIZE; y0 += BAND)
    for (int32_t x = 0; x < BATTLEMAPSIZE; x += 4)
      for (int32_t y = y0; y < y0 + BAND; y += 4) {
        const float *c = cells + y * BATTLEMAPSIZE + x;
        __m128 r0 = _mm_loadu_ps(c), r1 = _mm_loadu_ps(c + BATTLEMAPSIZE);
        __m128 r2 = _mm_loadu_ps(c + 2 * BATTLEMAPSIZE), r3 = _mm_loadu_ps(c + 3 * BATTLEMAPSIZE);
        _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
        _mm_storeu_ps(&hfat(x, y), r0);
        _mm_storeu_ps(&hfat(x + 1, y), r1);
        _mm_storeu_ps(&hfat(x + 2, y), r2);
        _mm_storeu_ps(&hfat(x + 3, y), r3);
      }
#else
  for (int32_t y0 = 0; y0 < BATTLEMAPSIZE; y0 += BAND)
    for (int32_t x = 0; x < BATTLEMAPSIZE; x++)
      for (int32_t y = y0; y < y0 + BAND; y++) hfat(x, y) = cells[y * BATTLEMAPSIZE + x];
#endif
  freerandboard();
  if (!mapviewed) {
    FHfM();
    return;
  }
  allochf();
  updatehfarrays();
  hfminmax(&bgminh, &bgmaxh);
  bgmaxh += 10.0f;
}

}  // namespace

void forgetbattlefields() {
  keptfields.clear();
  keptbytes = 0;
}

void randbattlemap(int32_t lnr, int32_t, float amplitude, float **out) {
  battleheights(lnr, amplitude, out, nullptr, nullptr, false, true);
}

void lbm(const char *name, int32_t, int32_t plants, int32_t colorize) {
  int32_t r1 = random(4096);
  int32_t r2 = random(4096);
  int32_t seed0 = r1 + r2 * 4096;
  quitif(!validlnr(batland), "lbm: bad bl");
  seedrandom(static_cast<uint32_t>(landgeo[batland].hfseed));
  lastmassobj = -1;
  memset(bgflags, 0, sizeof bgflags);
  bgtexchoice = -1;
  strippath(name, battlemapname, BMNAMELEN);
  dbgprintf("Loading battle map %s (%s) lnr %d, hfseed %d\n", name, battlemapname, batland,
            landgeo[batland].hfseed);
  uint32_t terrain = landgeo[batland].terrain;
  cavebattle = terrain & TER_CAVE ? 1 : 0;
  mapviewed = colorize || !textonly;
  // A field that nobody sees and that has plants is worth keeping: the
  // plants are most of its making.
  const bool keep = !mapviewed && plants && bg.w > 0 && bg.h > 0 && bg.w <= BGMAXW && bg.h <= BGMAXH;
  fieldkey key{};
  keptfield *kept = nullptr;
  if (keep) {
    mystrcpy(key.name, battlemapname, BMNAMELEN);
    key.lnr = batland;
    key.hfseed = landgeo[batland].hfseed;
    key.cold = getlandscale(batland, SC_COLD);
    key.death = getlandscale(batland, SC_DEATH);
    key.w = bg.w;
    key.h = bg.h;
    key.treebase = treemodel;
    key.terrain = terrain;
    key.fort = strcmp(battlemapname, "randomcastle") ? 0 : fortflags(batland);
    key.billboards = massobj_billboard != nullptr;
    kept = findkept(key);
  }
  randstate accepted{};
  battleheights(batland, mapamplitude(battlemapname, batland), nullptr, kept, &accepted, true, !plants);
  if (kept) keepheights(*kept);
  const bool viewed = mapviewed;
  mapviewed = true;
  if (kept) {
    restorefield(*kept);
  } else {
    std::vector<obstaclewrite> walls;
    if (keep) offfield = &walls;
    if (plants) {
      quitif(!validlnr(batland), "LBM: plant, bad batland");
      randterrain(bgorigin.x, bgorigin.y, bg.w, bg.h, getlandscale(batland, SC_COLD),
                  getlandscale(batland, SC_DEATH), terrain);
    }
    if (!strcmp(battlemapname, "randomcastle")) CreateCastleWalls(batland);
    else if (!strcmp(battlemapname, "randominferno")) infernofires();
    else if (!strcmp(battlemapname, "randomarena")) arenawalls();
    offfield = nullptr;
    if (keep) keepfield(key, accepted, std::move(walls));
  }
  if (colorize) {
    quitif(!validlnr(batland), "LBM: colorize, bad batland");
    groundfxdraws = 1;
    colorizeland();
    groundfxdraws = 0;
  } else if (viewed) {
    quitif(!hfcolors, "LBM: color array not inititated");
    memset(hfcolors, 0, static_cast<size_t>(hfw) * hfh * 4);
  }
  if (viewed) {
    OptimizeWorld();
    updatehfarrays();
    hfminmax(&bgminh, &bgmaxh);
    bgmaxh += 10.0f;
  }
  dbgprintf("  w%d d%d minh%f maxh%f\n", hfw, hfh, static_cast<double>(bgminh), static_cast<double>(bgmaxh));
  seedrandom(static_cast<uint32_t>(seed0));
}

// The castle's pieces by the fort's flag word.
struct castlelook {
  int32_t base, varieties, tower;  // tower 0: none
  int32_t spacing;                 // 0: no wall towers
};

static castlelook lookof(uint32_t f) {
  castlelook l = {161, 2, 165, 0};
  if (f & FORT_TOWERS5) l.spacing = 5;
  else if (f & FORT_TOWERS10) l.spacing = 10;
  else if (f & (FORT_TOWERS15 | 0x2)) l.spacing = 15;
  if (f & FORT_STONE) l = {167, 2, 171, l.spacing};
  if (f & FORT_KELP) l = {213, 5, 0, l.spacing};
  if (!l.tower) l.spacing = 0;
  return l;
}

static void towersite(int32_t x, int32_t y, int32_t kind) {
  markbgmap(x, y, BGF_TOWER);
  setmbsquare(x, y, kind);
}

void CreateCastleWalls(int32_t lnr) {
  dbgprintf("CreateCastleWalls\n");
  if (lnr < 0) return;
  castlelook l = lookof(fortflags(lnr));
  int32_t ox = originx(), oy = originy();
  int32_t cx = bg.w / 2 + ox, cy = bg.h / 2 + oy - 55, my = bg.h / 2 + oy;
  int32_t ex = cx + 109, sy = cy + 109;
  for (int32_t x = cx; x <= ex; x++)
    for (int32_t y = cy; y <= sy; y++) {
      setmbsquare(x, y, 0);
      cellobstacle(x, y, 0);
    }
  for (int32_t row = cy; row <= sy; row++) {
    int32_t d = std::abs(row - my);
    if (d >= 2) {  // the three middle rows are the gate
      setmbsquare(cx, row, l.base + random(l.varieties));
      for (int32_t x = cx - 1; x <= cx + 1; x++) cellobstacle(x, row, 1);
      if (l.spacing && (d - 2) % l.spacing == 0) towersite(cx, row, l.tower);
    }
    setmbsquare(ex, row, l.base + random(l.varieties));
    cellobstacle(ex, row, 1);
    if (l.spacing && (ex + row) % l.spacing == 0) towersite(ex, row, l.tower);
  }
  for (int32_t col = cx; col <= ex; col++) {
    setmbsquare(col, cy, l.base + l.varieties + random(l.varieties));
    cellobstacle(col, cy, 1);
    if (l.spacing && (col + cy) % l.spacing == 0) towersite(col, cy, l.tower + 1);
    setmbsquare(col, sy, l.base + l.varieties + random(l.varieties));
    cellobstacle(col, sy, 1);
    if (l.spacing && (col + sy) % l.spacing == 0) towersite(col, sy, l.tower + 1);
  }
  if ((fortflags(lnr) & FORT_GATETOWERS) && l.spacing) {
    for (int32_t row : {my + 2, my - 2}) {
      towersite(cx + 4, row, l.tower + 1);
      for (int32_t x = cx + 3; x <= cx + 5; x++) cellobstacle(x, row, 1);
    }
  }
  for (int32_t x = cx; x <= ex; x++)
    for (int32_t y = cy; y <= sy; y++) markbgmap(x, y, BGF_WALLED);
}

void arenawalls() {
  int32_t ox = originx(), oy = originy();
  int32_t w = bg.w, h = bg.h;
  for (int32_t gx = 0; gx < w; gx++)
    for (int32_t gy = 0; gy < h; gy++) setmbsquare(gx + ox, gy + oy, 0);
  for (int32_t gy = 0; gy < h; gy++)
    for (int32_t gx : {0, w - 1}) {
      setmbsquare(gx + ox, gy + oy, 161 + random(2));
      cellobstacle(gx + ox, gy + oy, 1);
    }
  for (int32_t gx = 0; gx < w; gx++)
    for (int32_t gy : {0, h - 1}) {
      setmbsquare(gx + ox, gy + oy, 163 + random(2));
      cellobstacle(gx + ox, gy + oy, 1);
    }
  for (int32_t gx = 0; gx < w; gx++)
    for (int32_t gy = 0; gy < h; gy++) markbgmap(gx + ox, gy + oy, BGF_WALLED);
}

void infernofires() {
  int32_t ox = originx(), oy = originy();
  for (int32_t x = ox - 25; x < ox + bg.w + 25; x++)
    for (int32_t y = oy - 25; y < oy + bg.h + 24; y++)
      if (random(100) < 2) markbgmap(x, y, random(100) >= 25 ? 0x480 : 0x280);
}

int32_t addbgobject(int32_t x, int32_t y, int32_t weapon, int32_t shots) {
  if (lasttower + 1 >= MAXTOWERS) return -1;
  towerrec &t = towers[++lasttower];
  t.x = static_cast<uint16_t>(std::max(x, 0));
  t.y = static_cast<uint16_t>(std::max(y, 0));
  t.weapon = static_cast<uint16_t>(weapon);
  t.shots = static_cast<uint16_t>(shots);
  return lasttower;
}

void addtower(int32_t x, int32_t y, int32_t player, int32_t k) {
  if (natattr(player, 194) > 0) {
    addbgobject(x, y, natattr(player, 193), natattr(player, 194));
    if (natattr(player, 196) > 0) addbgobject(x, y, natattr(player, 195), natattr(player, 196));
    return;
  }
  addbgobject(x, y, 23, 4 * k);  // a plain tower: the short bow
}

void addtowers(int32_t player) {
  int32_t ox = originx(), oy = originy();
  for (int32_t y = 0; y < bg.h; y++)
    for (int32_t x = 0; x < bg.w; x++) {
      int32_t mx = x + ox, my = y + oy;
      if (mx < 0 || my < 0 || mx >= HFMAX || my >= HFMAX) continue;
      if (bgflagat(mx, my) & BGF_TOWER) addtower(x, y, player, 2);
    }
  dbgprintf("created %d towers\n", lasttower + 1);
}

void addfirewalls(int32_t player) {
  dbgprintf("create fire walls\n");
  if (findench(73, batland, player) < 0) return;
  int32_t x = bg.w / 2 + originx() - 2;
  for (int32_t y = 0; y < bg.h; y++) markbgmap(x, y + originy(), BGF_FIREWALL);
}

static bool owncolor(const uint16_t *c) { return c[0] != 65535; }

void colorizebg(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  quitif(!validlnr(batland), "CB: bad batland");
  const landgeorec &g = landgeo[batland];
  int32_t cold = getlandscale(batland, SC_COLD), death = getlandscale(batland, SC_DEATH);
  int32_t snowline = 53 - 14 * cold;
  x0 = std::max(x0, 0), y0 = std::max(y0, 0);
  x1 = std::min(x1, hfw - 1), y1 = std::min(y1, hfh - 1);
  for (int32_t x = x0; x <= x1; x++)
    for (int32_t y = y0; y <= y1; y++) {
      uint16_t f = bgflagat(x, y);
      int32_t kind = cavebattle                              ? TC_CAVE
                     : g.terrain & TER_SEA                   ? TC_SEA
                     : f & BGF_MARK4                         ? TC_MARK4
                     : f & BGF_WALLED                        ? TC_MARK40
                     : (g.terrain & TER_WASTE) || death >= 2 ? TC_WASTE
                     : g.terrain & TER_SWAMP                 ? TC_SWAMP
                     : g.terrain & TER_FOREST                ? TC_FOREST
                                                             : TC_LAND;
      int32_t c[3];
      float shade;
      terraincolor(kind, snowline, x, y, &c[0], &c[1], &c[2], &shade);
      bool rocky = hfslope(x, y) >= 0.4f;
      const uint16_t *own = rocky ? g.rockcol : g.groundcol;
      if (owncolor(own))
        for (int32_t i = 0; i < 3; i++) c[i] = own[i];
      if (f & BGF_SHADED) shade = std::max(shade, 0.5f);
      if (f & BGF_SCORCHED) shade = std::max(shade, 0.9f);
      if (shade == 0) shade = treecover(static_cast<float>(x), static_cast<float>(y));
      float k = 1 - shade;
      setcellcolor(x, y, static_cast<int32_t>(k * c[0]), static_cast<int32_t>(k * c[1]),
                   static_cast<int32_t>(k * c[2]));
    }
}

void colorizeland() {
  dbgprintf("Colorizing land %d geo %d\n", batland, validlnr(batland) ? landgeo[batland].terrain : 0);
  calcshadows();
  colorizebg(0, 0, hfw - 1, hfh - 1);
  dbgprintf("  done\n");
}

void uwgrums(float ox, float oy, int32_t w, int32_t h) {
  if (uwgrums_hook) uwgrums_hook(ox, oy, w, h);
}

static void setfog(float start, float end, float r, float g, float b) {
  bgatmos.fogstart = start;
  bgatmos.fogend = end;
  bgatmos.fogcol[0] = r, bgatmos.fogcol[1] = g, bgatmos.fogcol[2] = b;
}

static void setsky(const char *name) { snprintf(bgatmos.sky, sizeof bgatmos.sky, "%s", name); }

static bool provench(int32_t kind, int32_t lnr) { return findench(kind, lnr, -1) >= 0; }
static bool globalench(int32_t kind) { return findench(kind, -1, -1) >= 0; }

void udb(int32_t lnr) {
  quitif(!validlnr(lnr), "udb: bad lnr");
  const landgeorec &g = landgeo[lnr];
  bgatmos.fogon = 1;
  bgatmos.light = 1.0f;
  bgatmos.fogdensity = 1.0f;
  float end = std::max(static_cast<float>(bgviewdist - 180), 280.0f);
  float start = std::max(end / 4, 10.0f);
  setfog(start, end, 0, 0, 0);
  setsky("");
  const char *name = land[lnr].name;
  bool plane = lnr == 0 && (!strcmp(name, "The Void") || !strcmp(name, "Inferno") || !strcmp(name, "Cocytos"));
  if (plane) {
    // Each plane has a look of its own and no sky.
    if (!strcmp(name, "The Void")) {
      setfog(2, 150, 0, 0, 0);
      return;
    }
    if (!strcmp(name, "Inferno")) setfog(2, 120, 0.6f, 0.15f, 0.05f);
    else setfog(2, 120, 0.7f, 0.8f, 0.9f);
  } else if (g.terrain & TER_WASTE) {
    setfog(start, end, 0.74f, 0.53f, 0.37f);
    setsky("dustsky1.tga");
  } else {
    setfog(start, end, 0.55f, 0.64f, 0.69f);
    setsky("skybox1.tga");
    if (owncolor(g.fogcol)) setfog(start, end, g.fogcol[0] / 255.0f, g.fogcol[1] / 255.0f, g.fogcol[2] / 255.0f);
  }
  float base[3] = {bgatmos.fogcol[0], bgatmos.fogcol[1], bgatmos.fogcol[2]};
  bool sea = g.terrain & TER_SEA;
  int32_t dark = landdarkness(lnr);
  int32_t e32 = findench(32, -1, -1);
  if (provench(58, lnr)) {
    setfog(10, 50, 1.0f, 0.75f, 0.75f), setsky("");
  } else if (provench(21, lnr)) {
    setfog(10, 50, 1.0f, 1.0f, 0.9f), setsky("");
    bgatmos.light = 0;
  } else if (sea && dark == 2) {
    setfog(2, 40, 0, 0, 0), setsky("");
  } else if (sea && dark == 1) {
    setfog(2, 60, 0.02f, 0.02f, 0.2f), setsky("");
    if (owncolor(g.fogcol)) setfog(2, 60, base[0], base[1], base[2]);
  } else if (sea) {
    setfog(2, 130, 0.37f, 0.66f, 0.67f), setsky("");
    if (owncolor(g.fogcol)) setfog(2, 130, base[0], base[1], base[2]);
  } else if (dark == 2) {
    setfog(2, 40, 0, 0, 0), setsky("");
  } else if (dark == 1) {
    setfog(2, 60, 0, 0, 0), setsky("");
  } else if ((e32 >= 0 && friendlyorv(ench[e32].eowner, lnr) > 0) || bgskyoverride == 1) {
    setfog(2, 100, 0, 0, 0), setsky("darksky.tga");
  } else if (globalench(42) || bgskyoverride == 2) {
    setfog(start, end, 0.05f, 0.01f, 0.02f), setsky("purpsky.tga");
  } else if (globalench(10) || bgskyoverride == 3) {
    setfog(2, 50, 0.35f, 0.49f, 0.22f), setsky("poisonsky1.tga");
  } else if (cavebattle) {
    setfog(5, 50, 0, 0, 0), setsky("");
  } else if (isfog(lnr)) {
    setfog(2, 50, 0.7f, 0.7f, 0.7f), setsky("");
  } else if (provench(68, lnr)) {
    setfog(25, 75, 0.6f, 0.2f, 0.2f), setsky("");
  } else if (provench(86, lnr)) {
    setfog(10, 50, 0.6f, 0.3f, 0.2f), setsky("");
  } else if (issnow(lnr)) {
    setfog(0, 80, 0.8f, 0.8f, 0.8f), setsky("");
  } else if (israin(lnr)) {
    setfog(0, 100, base[0], base[1], base[2]), setsky("");
  }
  if (!plane && g.skybox[0]) setsky(g.skybox);
}

void hftoboard() {
  if (hfw < 1 || hfh < 1) return;
  InitRandboard(hfw, hfh, -1.0f, 0);
  for (int32_t x = 0; x < hfw; x++)
    for (int32_t y = 0; y < hfh; y++) PutLevel(x, y, hfat(x, y));
}

void boardtohf() {
  if (!randboard.cells) return;
  hfw = std::min(randboard.width, static_cast<int32_t>(HFMAX));
  hfh = std::min(randboard.height, static_cast<int32_t>(HFMAX));
  for (int32_t x = 0; x < hfw; x++)
    for (int32_t y = 0; y < hfh; y++) hfat(x, y) = GetLevel(x, y);
}
