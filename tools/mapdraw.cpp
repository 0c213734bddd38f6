// Draws the maps that come with the program: the picture (cells of a jittered
// hexagonal grid, red borders, a white marker at every centre), then the map
// file from the picture's own analysis (FindCapitals, FindNbors) written by
// cmf, followed by the scenario lines. Everything follows from a fixed seed,
// so "mapdraw <name> <dir>" rebuilds maps/<name>.map and <name>.tga byte for
// byte.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/heap.h"
#include "foundation/strings.h"
#include "foundation/tga.h"
#include "game/provlinks.h"
#include "game/records_gameinfo.h"
#include "game/records_land.h"
#include "game/runpaths.h"
#include "worldmap/mapfile.h"
#include "worldmap/mapwrite.h"
#include "worldmap/nbors.h"
#include "worldmap/picture.h"

namespace {

// A generator of our own, so the maps never change with the game's.
struct drawrand {
  uint32_t s;
  uint32_t next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  }
  int32_t below(int32_t n) { return (int32_t)(next() % (uint32_t)n); }
};

enum : uint32_t {
  PLAIN = 0,
  SEA = TER_SEA,
  DEEP = TER_SEA | TER_DEEPSEA,
  MOUNTAIN = TER_MOUNTAIN,
  FOREST = TER_FOREST,
  SWAMP = TER_SWAMP,
  FARM = TER_FARM,
  WASTE = TER_WASTE,
  RIVERLAND = TER_FRESHWATER | TER_FARM,
};

struct cell {
  int32_t x, y;
  uint32_t terrain;
  std::string name;
  int32_t lnr;
};

struct mapplan {
  const char *name;
  uint32_t seed;
  int32_t cols, rows, spacing;
  std::string title, descr;
  std::vector<cell> cells;
  int32_t w, h;
};

void colourof(uint32_t t, uint8_t rgb[3]) {
  static const struct {
    uint32_t bit;
    uint8_t r, g, b;
  } cols[] = {{TER_DEEPSEA, 24, 44, 112}, {TER_SEA, 48, 88, 168}, {TER_MOUNTAIN, 128, 118, 104},
              {TER_FOREST, 34, 96, 44},   {TER_SWAMP, 84, 104, 72}, {TER_WASTE, 176, 160, 112},
              {TER_FRESHWATER, 96, 156, 96}, {TER_FARM, 132, 164, 72}};
  for (const auto &c : cols)
    if (t & c.bit) {
      rgb[0] = c.r, rgb[1] = c.g, rgb[2] = c.b;
      return;
    }
  rgb[0] = 104, rgb[1] = 148, rgb[2] = 64;
}

void layout(mapplan &m) {
  drawrand r{m.seed};
  const int32_t s = m.spacing, rowh = s * 866 / 1000;
  m.w = m.cols * s + s / 2;
  m.h = m.rows * rowh + rowh / 3;
  for (int32_t row = 0; row < m.rows; row++)
    for (int32_t col = 0; col < m.cols; col++) {
      cell c;
      c.x = s / 2 + col * s + (row % 2) * s / 2 + r.below(s / 4 + 1) - s / 8;
      c.y = rowh / 2 + row * rowh + r.below(s / 5 + 1) - s / 10;
      c.terrain = PLAIN;
      c.lnr = 0;
      m.cells.push_back(c);
    }
}

// The cell of each pixel: the nearest centre among the grid neighbours.
std::vector<int32_t> cellsofpixels(const mapplan &m) {
  std::vector<int32_t> owner((size_t)m.w * m.h);
  const int32_t rowh = m.spacing * 866 / 1000;
  for (int32_t y = 0; y < m.h; y++)
    for (int32_t x = 0; x < m.w; x++) {
      const int32_t row = y / rowh, col = x / m.spacing;
      int64_t best = INT64_MAX;
      int32_t bi = 0;
      for (int32_t rr = row - 2; rr <= row + 2; rr++)
        for (int32_t cc = col - 2; cc <= col + 2; cc++) {
          if (rr < 0 || rr >= m.rows || cc < 0 || cc >= m.cols) continue;
          const int32_t i = rr * m.cols + cc;
          const int64_t dx = x - m.cells[i].x, dy = y - m.cells[i].y;
          const int64_t d = dx * dx + dy * dy;
          if (d < best) best = d, bi = i;
        }
      owner[(size_t)y * m.w + x] = bi;
    }
  return owner;
}

void drawpicture(const mapplan &m, const char *path) {
  const std::vector<int32_t> owner = cellsofpixels(m);
  std::vector<uint8_t> rgb((size_t)m.w * m.h * 3);
  drawrand r{m.seed * 7 + 1};
  for (int32_t y = 0; y < m.h; y++)
    for (int32_t x = 0; x < m.w; x++) {
      const int32_t o = owner[(size_t)y * m.w + x];
      bool border = false;
      if (x + 1 < m.w && owner[(size_t)y * m.w + x + 1] != o) border = true;
      if (y + 1 < m.h && owner[(size_t)(y + 1) * m.w + x] != o) border = true;
      if (x > 0 && owner[(size_t)y * m.w + x - 1] != o) border = true;
      if (y > 0 && owner[(size_t)(y - 1) * m.w + x] != o) border = true;
      uint8_t *p = &rgb[((size_t)y * m.w + x) * 3];
      if (border) {
        p[0] = 200, p[1] = 24, p[2] = 24;
        continue;
      }
      colourof(m.cells[o].terrain, p);
      // A little grain, which never makes a pixel white or red.
      const int32_t g = r.below(13) - 6;
      for (int32_t k = 0; k < 3; k++) p[k] = (uint8_t)(p[k] + g);
    }
  for (const cell &c : m.cells) {
    uint8_t *p = &rgb[((size_t)c.y * m.w + c.x) * 3];
    p[0] = p[1] = p[2] = 255;
  }
  failif(savetga24(rgb.data(), m.w, m.h, path) != 1, "mapdraw: can't write %s", path);
}

// The small map: six by four provinces, every kind of terrain, a coast and
// a deep sea, two mountains, rivers and two forts.
mapplan smallmap() {
  mapplan m;
  m.name = "small";
  m.seed = 20240611;
  m.cols = 6, m.rows = 4, m.spacing = 110;
  m.title = "Four Shores";
  m.descr = "A small map for two to four players: farmland and forest between two mountains, "
            "a swamp in the west and a coast that falls into a deep sea in the east.";
  layout(m);
  static const uint32_t plan[4][6] = {
      {PLAIN, FOREST, FARM, MOUNTAIN, PLAIN, SEA},
      {SWAMP, PLAIN, RIVERLAND, FOREST, PLAIN, SEA},
      {PLAIN, FARM, RIVERLAND, MOUNTAIN, SEA, DEEP},
      {FOREST, PLAIN, WASTE, PLAIN, SEA, DEEP},
  };
  static const char *const names[4][6] = {
      {"Ashcombe", "Greywood", "Millbrook", "Hollow Crag", "Westerly", "Gull Water"},
      {"Reedmere", "Thornfield", "Lowford", "Briarholt", "Saltmarsh", "Shallow Bay"},
      {"Kettleby", "Oatlands", "Riverbend", "Stoneback", "Pearl Sound", "The Drowning Deep"},
      {"Elderwood", "Harrow Plain", "Dustmoor", "Capehold", "Seal Rocks", "Blackwater Trench"},
  };
  for (int32_t r = 0; r < 4; r++)
    for (int32_t c = 0; c < 6; c++) {
      m.cells[r * 6 + c].terrain = plan[r][c];
      m.cells[r * 6 + c].name = names[r][c];
    }
  return m;
}

// The mid-size map: sixteen by twelve provinces, the eastern columns sea
// with a deep trench, two lakes, and land of every kind by a fixed draw.
mapplan midsizemap() {
  mapplan m;
  m.name = "midsize";
  m.seed = 77123;
  m.cols = 16, m.rows = 12, m.spacing = 90;
  m.title = "The Broken Crown";
  m.descr = "A mid-size map for up to a dozen players. Old thrones lie scattered over the land "
            "between the western hills and the eastern ocean.";
  layout(m);
  drawrand r{m.seed};
  for (int32_t row = 0; row < m.rows; row++)
    for (int32_t col = 0; col < m.cols; col++) {
      cell &c = m.cells[row * m.cols + col];
      if (col >= m.cols - 3) {
        c.terrain = col == m.cols - 1 ? DEEP : SEA;
        continue;
      }
      const int32_t roll = r.below(100);
      c.terrain = roll < 10 ? MOUNTAIN : roll < 30 ? FOREST : roll < 38 ? SWAMP : roll < 53 ? FARM : roll < 58 ? WASTE : PLAIN;
    }
  m.cells[4 * m.cols + 5].terrain = SEA;  // two lakes
  m.cells[8 * m.cols + 9].terrain = SEA;
  // Throne sites, spread over the land.
  static const int32_t thrones[][2] = {{1, 2}, {1, 9}, {3, 6}, {5, 1}, {5, 11}, {7, 4}, {8, 12}, {10, 2}, {10, 8}, {6, 7}};
  for (const auto &t : thrones) {
    cell &c = m.cells[t[0] * m.cols + t[1]];
    if (c.terrain & TER_SEA) c.terrain = PLAIN;
    c.terrain |= TER_THRONE;
  }
  return m;
}

int32_t cellof(const mapplan &m, int32_t lnr) {
  for (size_t i = 0; i < m.cells.size(); i++)
    if (m.cells[i].lnr == lnr) return (int32_t)i;
  return -1;
}

bool onland(uint32_t t) { return !(t & TER_SEA); }

// Each mountain has one pass, towards its first lowland neighbour; rivers
// run along the fresh water.
void borders(const mapplan &m) {
  for (int32_t a = 1; a <= landcount; a++) {
    const uint32_t ta = m.cells[cellof(m, a)].terrain;
    bool pass = false;
    for (int32_t i = 0; i < MAXNBR && landgeo[a].nbr[i] >= 1; i++) {
      const int32_t b = landgeo[a].nbr[i];
      const uint32_t tb = m.cells[cellof(m, b)].terrain;
      if (!onland(ta) || !onland(tb)) continue;
      if ((ta & TER_MOUNTAIN) && !(tb & TER_MOUNTAIN) && !pass) {
        setnborspec(a, b, BORDER_PASS);
        pass = true;
      }
      if ((ta & TER_FRESHWATER) && !(tb & TER_FRESHWATER)) setnborspec(a, b, BORDER_RIVER);
    }
  }
}

// Every province reaches every other over the links.
bool connected() {
  std::vector<int32_t> seen(landcount + 1, 0), todo{1};
  seen[1] = 1;
  int32_t n = 0;
  while (!todo.empty()) {
    int32_t p = todo.back();
    todo.pop_back();
    n++;
    for (int32_t i = 0; i < MAXNBR && landgeo[p].nbr[i] >= 1; i++)
      if (!seen[landgeo[p].nbr[i]]) seen[landgeo[p].nbr[i]] = 1, todo.push_back(landgeo[p].nbr[i]);
  }
  return n == landcount;
}

// The land province nearest the picture point.
int32_t nearestland(const mapplan &m, int32_t x, int32_t y, bool sea, bool start = false) {
  int32_t best = -1;
  int64_t bd = INT64_MAX;
  for (int32_t l = 1; l <= landcount; l++) {
    const uint32_t t = m.cells[cellof(m, l)].terrain;
    // A start on a throne would hand its nation the throne's victory point.
    if (((t & TER_SEA) != 0) != sea || (start && (t & TER_THRONE))) continue;
    const int64_t dx = landgeo[l].x - x, dy = landgeo[l].y - y, d = dx * dx + dy * dy;
    if (d < bd) bd = d, best = l;
  }
  return best;
}

std::string scenario(const mapplan &m, bool small) {
  std::string s = "\n-- Start provinces and settings\n";
  char line[200];
  std::vector<int32_t> starts;
  if (small) {
    starts = {nearestland(m, 0, 0, false, true), nearestland(m, 0, m.h, false, true),
              nearestland(m, m.w * 2 / 3, 0, false, true), nearestland(m, m.w * 2 / 3, m.h, false, true),
              nearestland(m, m.w, m.h / 2, true, true)};
  } else {
    // Land starts only: with more nations than starts, the first nations in
    // number order, all land nations, take every listed start unchecked.
    for (int32_t gy = 0; gy < 4; gy++)
      for (int32_t gx = 0; gx < 4; gx++)
        starts.push_back(nearestland(m, m.w * (2 * gx + 1) / 10, m.h * (2 * gy + 1) / 8, false, true));
  }
  for (int32_t p : starts) {
    snprintf(line, sizeof line, "#start %d\n", p);
    s += line;
  }
  if (small) {
    // Four nations of each era, the last of each an underwater one.
    s += "\n-- Nations that may play this map\n";
    for (int32_t n : {5, 6, 7, 83, 33, 34, 35, 87, 60, 61, 62, 91}) {
      snprintf(line, sizeof line, "#allowedplayer %d\n", n);
      s += line;
    }
    s += "\n-- Forts of the independents\n";
    const int32_t forts[2][2] = {{nearestland(m, m.w / 3, m.h / 2, false), 3}, {nearestland(m, m.w * 3 / 5, m.h / 3, false), 1}};
    for (const auto &f : forts) {
      snprintf(line, sizeof line, "#setland %d\n#fort %d\n", f[0], f[1]);
      s += line;
    }
  }
  s += "\n--\n";
  return s;
}

int32_t drawmap(mapplan m, const char *dir) {
  mystrcpy(localmappath, dir, PATHSIZE);
  mystrcpy(mappath, dir, PATHSIZE);
  const std::string pic = std::string(m.name) + ".tga", file = std::string(dir) + "/" + m.name + ".map";
  drawpicture(m, (std::string(dir) + "/" + pic).c_str());
  if (FindCapitals("", pic.c_str()) != 1) failf("mapdraw: %s", maperror);
  failif(landcount != (int32_t)m.cells.size(), "mapdraw: %d markers found, %d drawn", landcount, (int32_t)m.cells.size());
  for (int32_t l = 1; l <= landcount; l++)
    for (cell &c : m.cells)
      if (c.x == landgeo[l].x && c.y == landgeo[l].y) c.lnr = l;
  FindNbors();
  failif(!connected(), "mapdraw: the provinces of %s are not all connected", m.name);
  memset(land, 0, sizeof land);
  for (int32_t l = 1; l <= landcount; l++) {
    const cell &c = m.cells[cellof(m, l)];
    landgeo[l].terrain = c.terrain;
    mystrcpy(land[l].name, c.name.c_str(), LANDNAMELEN);
  }
  borders(m);
  mystrcpy(maptitle, m.title.c_str(), MAPTEXTLEN);
  mystrcpy(mapdescr, m.descr.c_str(), MAPDESCRLEN);
  gameinfo.wrapmap = 0;
  for (float &f : maptextcol) f = -1;
  cmf(file.c_str(), pic.c_str());
  char *geo = (char *)myloadmalloc(file.c_str());
  std::string all(geo, (size_t)loadsize);
  myfree(geo);
  all += scenario(m, strcmp(m.name, "small") == 0);
  savefile(file.c_str(), all.data(), (int32_t)all.size());
  printf("%s: %d provinces\n", file.c_str(), landcount);
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  dbglevel = 0;
  if (argc != 3) {
    fprintf(stderr, "usage: mapdraw small|midsize <dir>\n");
    return 2;
  }
  if (strcmp(argv[1], "small") == 0) return drawmap(smallmap(), argv[2]);
  if (strcmp(argv[1], "midsize") == 0) return drawmap(midsizemap(), argv[2]);
  fprintf(stderr, "mapdraw: no map called %s\n", argv[1]);
  return 2;
}
