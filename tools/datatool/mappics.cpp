// The shipped maps' pictures, painted from the art package's terrain into
// data/maps/. The maps' own pictures (maps/*.tga, flat colours) stay the
// maps' analysis: this keeps their red border pixels and white centre
// markers where they are and never makes another pixel red or white, so
// that a painted picture yields the same provinces and neighbours. Each
// province is painted by its terrain from the map file on a grid of hexes
// at half the art's size: ground, then trees, hills, reeds, mountains and
// farms over it, a beach and shallows along the coasts, and water along the
// borders the map names rivers.
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/tga.h"
#include "game/provlinks.h"
#include "game/records_land.h"
#include "tools/datatool/datatool.h"

namespace {

enum kind { PLAIN, FARM, FOREST, MOUNTAIN, SWAMP, WASTE, SEA, DEEP, KINDS };

struct tileset {
  std::vector<dtpic> ground, over;  // ground tiles of 72 x 72; pictures put over them
};

// A picture of the package, or an empty one after the reader's message.
bool art(const char *rel, std::vector<dtpic> &into) {
  dtpic p(1, 1);
  if (!dt_readpng(dt_art(std::string("images/terrain/") + rel), p)) return false;
  into.push_back(std::move(p));
  return true;
}

bool loadtiles(tileset (&t)[KINDS]) {
  static const struct {
    kind k;
    bool over;
    const char *files;
  } lists[] = {
      {PLAIN, false, "grass/green.png grass/green2.png grass/green3.png grass/green4.png grass/green5.png"},
      {PLAIN, true, "embellishments/flowers-mixed.png embellishments/flowers-mixed2.png embellishments/stones-small.png "
                    "embellishments/flowers-mixed3.png embellishments/stones-small2.png"},
      {FARM, false, "grass/semi-dry.png grass/semi-dry2.png grass/semi-dry3.png grass/semi-dry4.png"},
      {FARM, true, "village/human.png village/human2.png village/human3.png embellishments/farm-veg-spring.png "
                   "embellishments/farm-veg-spring2.png embellishments/farm-veg-spring3.png"},
      {FOREST, false, "grass/leaf-litter.png grass/leaf-litter2.png grass/leaf-litter3.png"},
      {FOREST, true, "forest/mixed-summer.png forest/pine.png forest/deciduous-summer.png forest/pine2.png forest/mixed-summer2.png"},
      {MOUNTAIN, false, "hills/dry.png hills/dry2.png hills/dry3.png"},
      {MOUNTAIN, true, "mountains/basic.png mountains/basic2.png mountains/basic3.png mountains/snow.png"},
      {SWAMP, false, "swamp/water.png swamp/water2.png swamp/water3.png"},
      {SWAMP, true, "swamp/reed.png swamp/reed2.png swamp/reed3.png swamp/reed4.png"},
      {WASTE, false, "sand/desert.png sand/desert2.png sand/desert3.png sand/desert4.png"},
      {WASTE, true, "embellishments/desert-plant.png embellishments/desert-plant2.png embellishments/rocks.png "
                   "embellishments/desert-plant3.png embellishments/rocks2.png"},
      {SEA, false, "water/coast-tile.png"},
      {DEEP, false, "water/ocean-tile.png"},
  };
  for (const auto &l : lists) {
    std::istringstream in(l.files);
    std::string f;
    while (in >> f)
      if (!art(f.c_str(), l.over ? t[l.k].over : t[l.k].ground)) return false;
  }
  return true;
}

kind kindof(uint32_t t) {
  if (t & TER_DEEPSEA) return DEEP;
  if (t & TER_SEA) return SEA;
  if (t & TER_MOUNTAIN) return MOUNTAIN;
  if (t & TER_FOREST) return FOREST;
  if (t & TER_SWAMP) return SWAMP;
  if (t & TER_WASTE) return WASTE;
  if (t & TER_FARM) return FARM;
  return PLAIN;
}

// A fixed mix of the numbers: the variant of a hex, never a game draw.
uint32_t mix(int32_t a, int32_t b, uint32_t salt) {
  uint32_t h = (uint32_t)a * 73856093u ^ (uint32_t)b * 19349663u ^ salt * 83492791u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  return h ^ h >> 15;
}

// The picture's own test of a border pixel, the same arithmetic as the
// game's analysis.
bool reddish(const uint8_t *p) {
  const float avg = (p[0] + p[1] + p[2]) * 0.33333334f;
  return p[0] > 1.2f * avg && p[1] < 0.9f * avg && p[2] < 0.9f * avg;
}
bool white(const uint8_t *p) { return p[0] == 255 && p[1] == 255 && p[2] == 255; }

// Moves a painted pixel towards its grey until the analysis would take it
// for neither a border nor a marker.
void makesafe(uint8_t *p) {
  for (int32_t step = 0; reddish(p) && step < 16; step++) {
    const int32_t avg = (p[0] + p[1] + p[2]) / 3;
    for (int32_t k = 0; k < 3; k++) p[k] = (uint8_t)((p[k] * 3 + avg) / 4);
  }
  if (reddish(p)) p[0] = p[1] = p[2] = (uint8_t)((p[0] + p[1] + p[2]) / 3);
  if (white(p)) p[0] = p[1] = p[2] = 250;
}

// The colour of a picture at (x, y) of its own pixels, averaged over two by
// two (the half size), with its alpha.
void sample(const dtpic &t, int32_t x, int32_t y, int32_t out[4]) {
  out[0] = out[1] = out[2] = out[3] = 0;
  for (int32_t dy = 0; dy < 2; dy++)
    for (int32_t dx = 0; dx < 2; dx++) {
      const int32_t sx = x + dx, sy = y + dy;
      if (sx < 0 || sy < 0 || sx >= t.w || sy >= t.h) continue;
      const uint8_t *p = &t.rgba[((size_t)sy * t.w + sx) * 4];
      for (int32_t k = 0; k < 3; k++) out[k] += p[k] * p[3];
      out[3] += p[3];
    }
  if (out[3] > 0)
    for (int32_t k = 0; k < 3; k++) out[k] /= out[3];
  out[3] /= 4;
}

// The mean colour of a ground tile's visible pixels: the fill of the bits of
// the hex grid that a tile's outline leaves open.
void meancolour(const dtpic &t, int32_t out[3]) {
  int64_t s[3] = {0, 0, 0}, n = 0;
  for (size_t i = 0; i < t.rgba.size(); i += 4)
    if (t.rgba[i + 3] > 200) {
      for (int32_t k = 0; k < 3; k++) s[k] += t.rgba[i + k];
      n++;
    }
  for (int32_t k = 0; k < 3; k++) out[k] = n ? (int32_t)(s[k] / n) : 128;
}

// The hex lattice of the art at twice the picture's scale: columns 54
// apart, every odd one half a hex lower.
enum { HEX = 72, COLSTEP = 54 };
void hexcentre(int32_t c, int32_t r, int32_t *x, int32_t *y) {
  *x = HEX / 2 + COLSTEP * c;
  *y = HEX / 2 + HEX * r + (c & 1) * HEX / 2;
}
void hexat(int32_t wx, int32_t wy, int32_t *c, int32_t *r) {
  const int32_t c0 = (wx - HEX / 2) / COLSTEP;
  int64_t best = INT64_MAX;
  for (int32_t cc = c0 - 1; cc <= c0 + 2; cc++) {
    const int32_t r0 = (wy - HEX / 2 - (cc & 1) * HEX / 2) / HEX;
    for (int32_t rr = r0 - 1; rr <= r0 + 2; rr++) {
      int32_t hx, hy;
      hexcentre(cc, rr, &hx, &hy);
      const int64_t d = (int64_t)(wx - hx) * (wx - hx) + (int64_t)(wy - hy) * (wy - hy);
      if (d < best) best = d, *c = cc, *r = rr;
    }
  }
}

struct mapfacts {
  std::string image;
  std::vector<uint32_t> terrain;  // by province number
  std::vector<std::pair<int32_t, int32_t>> rivers;
};

bool readmap(const std::string &path, mapfacts &m) {
  std::ifstream in(path);
  if (!in) {
    fprintf(stderr, "datatool: cannot read %s\n", path.c_str());
    return false;
  }
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream ls(line);
    std::string key;
    ls >> key;
    if (key == "#imagefile") ls >> m.image;
    if (key == "#terrain") {
      long p = 0, t = 0;
      if (!(ls >> p >> t) || p < 1 || p > 5000) continue;
      if ((size_t)p >= m.terrain.size()) m.terrain.resize(p + 1, 0);
      m.terrain[p] = (uint32_t)t;
    }
    if (key == "#neighbourspec") {
      int32_t a = 0, b = 0, k = 0;
      if ((ls >> a >> b >> k) && (k & BORDER_RIVER)) m.rivers.push_back({a, b});
    }
  }
  return !m.image.empty();
}

struct painter {
  int32_t w = 0, h = 0;
  std::vector<uint8_t> src, out;  // top row first, 4 bytes a pixel
  std::vector<int32_t> owner;     // province of each pixel, 0 none
  std::vector<kind> kindofland;   // by province
  const uint8_t *at(const std::vector<uint8_t> &v, int32_t x, int32_t y) const { return &v[((size_t)y * w + x) * 4]; }
  bool keep(int32_t x, int32_t y) const { return reddish(at(src, x, y)) || white(at(src, x, y)); }
  kind kindat(int32_t x, int32_t y) const { return kindofland[owner[(size_t)y * w + x]]; }
};

bool loadsource(const std::string &path, painter &p) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int32_t w = 0, h = 0, pos = 0, up = 0;
  if (bytes.empty() || tgainfo(bytes.data(), (int32_t)bytes.size(), &w, &h, &pos, &up) < 0 || w < 1 || h < 1 ||
      w > 8192 || h > 8192) {
    fprintf(stderr, "datatool: cannot read the map picture %s\n", path.c_str());
    return false;
  }
  std::vector<uint8_t> img((size_t)w * h * 4);
  if (tga2rgba32(bytes.data(), (int32_t)bytes.size(), img.data(), 0, &w, &h) < 0) {
    fprintf(stderr, "datatool: cannot read the map picture %s\n", path.c_str());
    return false;
  }
  p.w = w, p.h = h;
  p.src.resize(img.size());
  for (int32_t y = 0; y < h; y++) memcpy(&p.src[(size_t)y * w * 4], &img[(size_t)(h - 1 - y) * w * 4], (size_t)w * 4);
  return true;
}

// The provinces, numbered by their markers row by row as the analysis does,
// spread over the picture without crossing a border.
void findowners(painter &p, const mapfacts &m) {
  p.owner.assign((size_t)p.w * p.h, 0);
  std::deque<int32_t> todo;
  int32_t n = 0;
  for (int32_t y = 0; y < p.h; y++)
    for (int32_t x = 0; x < p.w; x++)
      if (white(p.at(p.src, x, y))) {
        p.owner[(size_t)y * p.w + x] = ++n;
        todo.push_back(y * p.w + x);
      }
  p.kindofland.assign(n + 1, PLAIN);
  for (int32_t l = 1; l <= n; l++) p.kindofland[l] = kindof((size_t)l < m.terrain.size() ? m.terrain[l] : 0);
  // Border pixels take an owner too, last, from the land beside them.
  for (int32_t pass = 0; pass < 2; pass++) {
    while (!todo.empty()) {
      const int32_t i = todo.front();
      todo.pop_front();
      const int32_t x = i % p.w, y = i / p.w;
      const int32_t nx[4] = {x + 1, x - 1, x, x}, ny[4] = {y, y, y + 1, y - 1};
      for (int32_t k = 0; k < 4; k++) {
        if (nx[k] < 0 || ny[k] < 0 || nx[k] >= p.w || ny[k] >= p.h) continue;
        const int32_t j = ny[k] * p.w + nx[k];
        if (p.owner[j] || (pass == 0 && reddish(p.at(p.src, nx[k], ny[k])))) continue;
        p.owner[j] = p.owner[i];
        todo.push_back(j);
      }
    }
    for (int32_t i = 0; i < p.w * p.h; i++)
      if (p.owner[i]) todo.push_back(i);
  }
}

void paintground(painter &p, const tileset (&t)[KINDS]) {
  int32_t mean[KINDS][3];
  for (int32_t k = 0; k < KINDS; k++) meancolour(t[k].ground[0], mean[k]);
  for (int32_t y = 0; y < p.h; y++)
    for (int32_t x = 0; x < p.w; x++) {
      int32_t c = 0, r = 0, hx, hy;
      hexat(2 * x, 2 * y, &c, &r);
      hexcentre(c, r, &hx, &hy);
      const kind k = p.kindat(x, y);
      const std::vector<dtpic> &g = t[k].ground;
      const dtpic &tile = g[mix(c, r, 1) % g.size()];
      int32_t s[4];
      sample(tile, 2 * x - hx + HEX / 2, 2 * y - hy + HEX / 2, s);
      uint8_t *o = &p.out[((size_t)y * p.w + x) * 4];
      for (int32_t i = 0; i < 3; i++) o[i] = (uint8_t)((s[i] * s[3] + mean[k][i] * (255 - s[3])) / 255);
      o[3] = 255;
    }
}

// A picture over the ground, centred on (cx, cy) of the map picture at half
// its size, only on the pixels of province lnr.
void paintover(painter &p, const dtpic &pic, int32_t cx, int32_t cy, int32_t lnr) {
  const int32_t pw = pic.w / 2, ph = pic.h / 2, x0 = cx - pw / 2, y0 = cy - ph / 2;
  for (int32_t y = 0; y < ph; y++)
    for (int32_t x = 0; x < pw; x++) {
      const int32_t mx = x0 + x, my = y0 + y;
      if (mx < 0 || my < 0 || mx >= p.w || my >= p.h || p.owner[(size_t)my * p.w + mx] != lnr) continue;
      int32_t s[4];
      sample(pic, 2 * x, 2 * y, s);
      if (s[3] == 0) continue;
      uint8_t *o = &p.out[((size_t)my * p.w + mx) * 4];
      for (int32_t i = 0; i < 3; i++) o[i] = (uint8_t)((s[i] * s[3] + o[i] * (255 - s[3])) / 255);
    }
}

// Trees in every hex of a forest, farms and fields in every hex of farmland,
// mountains, reeds and desert plants in every other hex, flowers and stones
// in every fourth hex of a plain; in rows from the top, so that the lower overlap
// the upper.
void paintoverlays(painter &p, const tileset (&t)[KINDS]) {
  const int32_t cols = p.w * 2 / COLSTEP + 2, rows = p.h * 2 / HEX + 2;
  for (int32_t r = -1; r < rows; r++)
    for (int32_t half = 0; half < 2; half++)
      for (int32_t c = half; c < cols; c += 2) {
        int32_t hx, hy;
        hexcentre(c, r, &hx, &hy);
        const int32_t x = hx / 2, y = hy / 2;
        if (x < 0 || y < 0 || x >= p.w || y >= p.h) continue;
        const int32_t lnr = p.owner[(size_t)y * p.w + x];
        const kind k = p.kindofland[lnr];
        const std::vector<dtpic> &o = t[k].over;
        if (o.empty()) continue;
        const uint32_t roll = mix(c, r, 2);
        const uint32_t every = k == FOREST ? 1 : k == PLAIN ? 4 : k == FARM ? 1 : 2;
        if (roll % 16 >= 16 / every) continue;
        paintover(p, o[(roll >> 8) % o.size()], x, y, lnr);
      }
}

// Distances in pixels (up to reach) from the pixels for which from is true,
// over the four neighbours.
std::vector<int32_t> distances(const painter &p, bool (*from)(kind), int32_t reach) {
  std::vector<int32_t> d((size_t)p.w * p.h, reach + 1);
  std::deque<int32_t> todo;
  for (int32_t i = 0; i < p.w * p.h; i++)
    if (from(p.kindofland[p.owner[i]])) d[i] = 0, todo.push_back(i);
  while (!todo.empty()) {
    const int32_t i = todo.front();
    todo.pop_front();
    if (d[i] >= reach) continue;
    const int32_t x = i % p.w, y = i / p.w;
    const int32_t nx[4] = {x + 1, x - 1, x, x}, ny[4] = {y, y, y + 1, y - 1};
    for (int32_t k = 0; k < 4; k++) {
      if (nx[k] < 0 || ny[k] < 0 || nx[k] >= p.w || ny[k] >= p.h) continue;
      const int32_t j = ny[k] * p.w + nx[k];
      if (d[j] > d[i] + 1) d[j] = d[i] + 1, todo.push_back(j);
    }
  }
  return d;
}

bool issea(kind k) { return k == SEA || k == DEEP; }
bool island(kind k) { return !issea(k); }

void blend(uint8_t *o, const int32_t c[3], int32_t a) {
  for (int32_t i = 0; i < 3; i++) o[i] = (uint8_t)((c[i] * a + o[i] * (255 - a)) / 255);
}

// Sand along the land's shores, light shallows along the sea's.
void paintcoasts(painter &p) {
  const std::vector<int32_t> tosea = distances(p, issea, 6), toland = distances(p, island, 14);
  static const int32_t sand[3] = {214, 196, 140}, shallow[3] = {96, 160, 176};
  for (int32_t i = 0; i < p.w * p.h; i++) {
    uint8_t *o = &p.out[(size_t)i * 4];
    const kind k = p.kindofland[p.owner[i]];
    if (island(k) && tosea[i] <= 6) blend(o, sand, 230 - tosea[i] * 30);
    if (issea(k) && toland[i] <= 14) blend(o, shallow, 150 - toland[i] * 10);
  }
}

// Water on both sides of every river border, three pixels wide.
void paintrivers(painter &p, const mapfacts &m) {
  std::vector<uint8_t> river((size_t)p.w * p.h, 0);
  for (int32_t y = 1; y + 1 < p.h; y++)
    for (int32_t x = 1; x + 1 < p.w; x++) {
      if (!reddish(p.at(p.src, x, y))) continue;
      int32_t seen[9], n = 0;
      for (int32_t dy = -2; dy <= 2; dy += 2)
        for (int32_t dx = -2; dx <= 2; dx += 2) {
          const int32_t sx = x + dx, sy = y + dy;
          if (sx < 0 || sy < 0 || sx >= p.w || sy >= p.h) continue;
          seen[n++] = p.owner[(size_t)sy * p.w + sx];
        }
      for (const auto &rv : m.rivers) {
        bool a = false, b = false;
        for (int32_t i = 0; i < n; i++) a |= seen[i] == rv.first, b |= seen[i] == rv.second;
        if (a && b) river[(size_t)y * p.w + x] = 1;
      }
    }
  static const int32_t water[3] = {58, 110, 178}, bank[3] = {70, 92, 60};
  for (int32_t y = 0; y < p.h; y++)
    for (int32_t x = 0; x < p.w; x++) {
      int32_t best = 99;
      for (int32_t dy = -4; dy <= 4; dy++)
        for (int32_t dx = -4; dx <= 4; dx++) {
          const int32_t sx = x + dx, sy = y + dy;
          if (sx < 0 || sy < 0 || sx >= p.w || sy >= p.h || !river[(size_t)sy * p.w + sx]) continue;
          const int32_t d = dx * dx + dy * dy;
          if (d < best) best = d;
        }
      uint8_t *o = &p.out[((size_t)y * p.w + x) * 4];
      if (best <= 5) blend(o, water, 235);
      else if (best <= 16) blend(o, bank, 120);
    }
}

bool paintmap(const std::string &dir, const char *name) {
  const std::string srcdir = ORV4_MAPSRC;
  mapfacts m;
  if (!readmap(srcdir + "/" + name + ".map", m)) return false;
  painter p;
  if (!loadsource(srcdir + "/" + m.image, p)) return false;
  static tileset tiles[KINDS];
  static bool loaded = false;
  if (!loaded && !loadtiles(tiles)) return false;
  loaded = true;
  findowners(p, m);
  p.out.assign(p.src.size(), 0);
  paintground(p, tiles);
  paintoverlays(p, tiles);
  paintcoasts(p);
  paintrivers(p, m);
  std::vector<uint8_t> rgb((size_t)p.w * p.h * 3);
  for (int32_t y = 0; y < p.h; y++)
    for (int32_t x = 0; x < p.w; x++) {
      uint8_t *o = &p.out[((size_t)y * p.w + x) * 4];
      if (p.keep(x, y)) memcpy(o, p.at(p.src, x, y), 3);
      else makesafe(o);
      memcpy(&rgb[((size_t)y * p.w + x) * 3], o, 3);
    }
  const std::string path = dir + "/maps/" + m.image, tmp = path + ".tmp";
  if (savetga24(rgb.data(), p.w, p.h, tmp.c_str()) != 1 || rename(tmp.c_str(), path.c_str()) != 0) {
    fprintf(stderr, "datatool: cannot write %s\n", path.c_str());
    remove(tmp.c_str());
    return false;
  }
  return true;
}

}  // namespace

bool dt_mappics(const std::string &dir) {
  mkdir((dir + "/maps").c_str(), 0755);
  return paintmap(dir, "small") && paintmap(dir, "midsize");
}
