#include "battleview/massterrain.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "battle/battlemap.h"
#include "battleview/heightfield.h"
#include "battleview/massobjects.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/records_land.h"

template <typename Draw>
static int32_t boxin(Draw &g, int32_t lo, int32_t hi) {
  return lo + g(hi - lo + 1);
}

// The grid square under a map cell, or false outside the battle grid.
static bool gridsquare(int32_t x, int32_t y, int32_t *bx, int32_t *by) {
  *bx = static_cast<int32_t>(static_cast<float>(x) - bgorigin.x);
  *by = static_cast<int32_t>(static_cast<float>(y) - bgorigin.y);
  return *bx >= 0 && *by >= 0 && *bx < bg.w && *by < bg.h && *bx < BGMAXW && *by < BGMAXH;
}

void setobstacle(int32_t x, int32_t y, int32_t value) {
  int32_t bx, by;
  if (gridsquare(x, y, &bx, &by)) bgobst[bx][by] = static_cast<int8_t>(value);
}

float cellroughness(int32_t x, int32_t y) {
  float h = hfcell(x, y);
  return (std::fabs(hfcell(x + 1, y) - h) + std::fabs(hfcell(x - 1, y) - h) + std::fabs(hfcell(x, y + 1) - h) +
          std::fabs(hfcell(x, y - 1) - h)) *
         0.25f;
}

static bool incells(int32_t x, int32_t y) { return x >= 0 && y >= 0 && x < HFMAX && y < HFMAX; }

// The moves of the steps that may start at each place of a stretch of the
// generator's table, for walks away from the field's edges: a step's three
// draws depend only on its place and the mix, so its move is worked out with
// the others of the stretch in one pass, as a cell offset (x * 1024 + y).
// The steps whose first draw moves the anchor are bits of three masks, one
// for each place modulo 3, as the steps of a walk follow each other.
struct movestretch {
  enum { LEN = 192 };  // 64 steps from each place modulo 3
  int32_t from = -1, len = 0, mix = 0;
  int32_t steps[3];     // the steps from each place modulo 3
  uint64_t anchors[3];  // bit t of anchors[p]: the step at p + 3 * t
  int16_t move[LEN + 8];
  // The stretch's place of table place at, -1 when it holds no step there.
  int32_t place(int32_t at, int32_t m) const {
    const int32_t k = at - from;
    return m == mix && static_cast<uint32_t>(k) < static_cast<uint32_t>(len) ? k : -1;
  }
  void make(const randcursor::tabledraw &g) {
    from = g.p.at, mix = g.p.mix;
    // The place after the last step stays on the table too.
    len = std::min<int32_t>(LEN, randcursor::PERIOD - 3 - from);
    for (int32_t p = 0; p < 3; p++) steps[p] = (len - p + 2) / 3;
    const uint16_t *q = g.p.rot + from;
    const uint16_t m = static_cast<uint16_t>(mix & 4095);
    uint64_t first[LEN / 64] = {};  // a draw of 200 is 0 while raw * 200 is below 4096
#if defined(__SSE2__)
    if (from + LEN + 10 <= randcursor::PERIOD) {
      const __m128i vm = _mm_set1_epi16(static_cast<int16_t>(m)), v48 = _mm_set1_epi16(48);
      const __m128i off = _mm_set1_epi16(-1025);
      const auto raw = [&](int32_t i) {
        return _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(q + i)), vm);
      };
      // A step's second draw is the next place's first: the anchor bits are
      // taken from the same loads, one place on (raws below 128 keep their
      // value when packed to bytes).
      const __m128i v21b = _mm_set1_epi8(21);
      uint64_t next[LEN / 64];
      for (int32_t w = 0; w < LEN / 64; w++) {
        uint64_t bits = 0;
        for (int32_t h = 0; h < 4; h++) {
          const int32_t i = w * 64 + h * 16;
          const __m128i x0 = raw(i + 1), y0 = raw(i + 2), x1 = raw(i + 9), y1 = raw(i + 10);
          const __m128i d0 = _mm_add_epi16(_mm_slli_epi16(_mm_mulhi_epu16(x0, v48), 10), _mm_mulhi_epu16(y0, v48));
          const __m128i d1 = _mm_add_epi16(_mm_slli_epi16(_mm_mulhi_epu16(x1, v48), 10), _mm_mulhi_epu16(y1, v48));
          _mm_storeu_si128(reinterpret_cast<__m128i *>(move + i), _mm_add_epi16(d0, off));
          _mm_storeu_si128(reinterpret_cast<__m128i *>(move + i + 8), _mm_add_epi16(d1, off));
          const __m128i low = _mm_cmpgt_epi8(v21b, _mm_packs_epi16(x0, x1));
          bits |= static_cast<uint64_t>(_mm_movemask_epi8(low)) << (h * 16);
        }
        next[w] = bits;
      }
      // next's bit b is place b + 1's
      for (int32_t w = 0; w < LEN / 64; w++) first[w] = next[w] << 1 | (w ? next[w - 1] >> 63 : 0);
      first[0] |= (q[0] ^ m) <= 20;
    } else
#endif
    {
      alignas(16) uint16_t third[LEN + 2];  // a draw of 3 is raw * 3 >> 12
      for (int32_t i = 0; i < len + 2; i++) {
        const uint16_t r = q[i] ^ m;
        third[i] = static_cast<uint16_t>(r * 3 >> 12);
        if (i < len && r <= 20) first[i >> 6] |= uint64_t{1} << (i & 63);
      }
      for (int32_t i = 0; i < len; i++) move[i] = static_cast<int16_t>((third[i + 1] << 10) + third[i + 2] - 1025);
    }
    anchors[0] = anchors[1] = anchors[2] = 0;
    for (int32_t w = 0; w < LEN / 64; w++)
      for (uint64_t b = first[w]; b; b &= b - 1) {
        const int32_t k = w * 64 + std::countr_zero(b);
        anchors[k % 3] |= uint64_t{1} << (k / 3);
      }
  }
};

// The walk over the generator's table from a start on the field: every
// place then stays on it, so that a step that would leave the field stays
// where it was (as the clamp gives it). The steps take their moves from a
// stretch made ahead and only load cells until one stops the walk (near an
// edge they also ask whether the next leaves the field); the anchor's last
// move among them is found after. A step off the field and the steps where
// the table wraps go one at a time.
template <bool holes>
static void tablewalk(randcursor::tabledraw &draw, int32_t x, int32_t y, int32_t base, int32_t range, int32_t n) {
  static_assert(HFMAX == 1 << 10, "mbat's column stride");
  randcursor::tabledraw g = draw;
  const int32_t xmax = hfw - 1, ymax = hfh - 1;
  uint16_t *const grid = mbgrid;
  const auto stops = [](uint16_t c) { return holes ? c != 0 : c == 0; };
  movestretch ahead;
  int32_t anchor = (x << 10) + y, failed = 0;  // cells as x * 1024 + y
  for (int32_t i = 0; i < n; i++) {
    if (failed >= 10000) {
      // The budget is spent: every item left takes one step from the
      // anchor, which stays (a step moves it to where the step starts).
      // Once no cell a step can reach stops one, the items left only draw.
      const int32_t ax = anchor >> 10, ay = anchor & (HFMAX - 1);
      const auto open = [&] {
        for (int32_t dx = -1; dx <= 1; dx++)
          for (int32_t dy = -1; dy <= 1; dy++)
            if (stops(grid[(std::clamp(ax + dx, 0, xmax) << 10) + std::clamp(ay + dy, 0, ymax)])) return true;
        return false;
      };
      for (; i < n && open(); i++) {
        g(200);
        const int32_t nx = std::clamp(ax + g(3) - 1, 0, xmax), ny = std::clamp(ay + g(3) - 1, 0, ymax);
        uint16_t &c = grid[(nx << 10) + ny];
        if (stops(c)) c = static_cast<uint16_t>(base + g(range));
      }
      g.advance(int64_t{3} * (n - i));
      break;
    }
    int32_t pos = anchor;
    uint16_t *cell = nullptr;
    for (;;) {
      // The steps this item may fail before the budget ends it: once spent,
      // every later item has one.
      const int32_t allowed = std::max(10000 - failed, 1);
      // Steps that cannot reach an edge, each moving at most one cell a side.
      const int32_t clear = std::min({pos >> 10, pos & (HFMAX - 1), xmax - (pos >> 10), ymax - (pos & (HFMAX - 1))});
      int32_t k = ahead.place(g.p.at, g.p.mix);
      if (k < 0 && g.p.at + 4 <= randcursor::PERIOD) ahead.make(g), k = 0;
      if (k >= 0) {
        const int32_t t0 = static_cast<int32_t>(static_cast<uint32_t>(k) * 171 >> 9), p = k - 3 * t0;  // k / 3, k % 3
        int32_t run = std::min(ahead.steps[p] - t0, allowed);
        const int16_t *mv = ahead.move + k;
        const int32_t pos0 = pos;
        int32_t j = 0;
        bool edge = false;  // the next step would leave the field
        if (clear >= run) {
          for (; j < run; j++) {
            pos += mv[3 * j];
            if (stops(grid[pos])) break;
          }
        } else if (ymax < HFMAX - 1) {
          // Near an edge each step is checked: a step off the field has a
          // column or a row beyond it (a row below 0 is the column before's
          // row 1023).
          for (; j < run; j++) {
            const int32_t next = pos + mv[3 * j];
            if (static_cast<uint32_t>(next >> 10) > static_cast<uint32_t>(xmax) || (next & (HFMAX - 1)) > ymax) {
              edge = true;
              break;
            }
            pos = next;
            if (stops(grid[pos])) break;
          }
        } else {
          run = clear;
          edge = run == 0;
          for (; j < run; j++) {
            pos += mv[3 * j];
            if (stops(grid[pos])) break;
          }
        }
        const bool found = j < run && !edge;
        const int32_t taken = found ? j + 1 : j;
        // The anchor moves to the place before the last step that moves it.
        const uint64_t moved = taken ? ahead.anchors[p] >> t0 & (~uint64_t{0} >> (64 - taken)) : 0;
        if (moved) {
          const int32_t last = 63 - std::countl_zero(moved);
          anchor = pos0;
          for (int32_t t = 0; t < last; t++) anchor += mv[3 * t];
        }
        g.skip(3 * taken);
        if (found) {
          cell = grid + pos;
          failed += j;
          break;
        }
        failed += taken;
        if (!edge) {
          if (taken == allowed) break;
          continue;
        }
      }
      // One step: a step off the field stays where it was.
      const int32_t wx = pos >> 10, wy = pos & (HFMAX - 1);
      if (g(200) < 1) anchor = pos;
      const int32_t nx = wx + g(3) - 1, ny = wy + g(3) - 1;
      pos = ((static_cast<uint32_t>(nx) <= static_cast<uint32_t>(xmax) ? nx : wx) << 10) +
            (static_cast<uint32_t>(ny) <= static_cast<uint32_t>(ymax) ? ny : wy);
      if (stops(grid[pos])) {
        cell = grid + pos;
        break;
      }
      if (++failed >= 10000) break;
    }
    if (cell) *cell = static_cast<uint16_t>(base + g(range));
  }
  draw = g;
}

template <typename Draw>
static void walkfield(Draw &draw, int32_t x, int32_t y, int32_t base, int32_t range, int32_t n) {
  if constexpr (std::is_same_v<Draw, randcursor::tabledraw>) {
    if (x >= 0 && y >= 0 && x < hfw && y < hfh && hfw <= HFMAX && hfh <= HFMAX) {
      if (base == 0) tablewalk<true>(draw, x, y, base, range, n);
      else tablewalk<false>(draw, x, y, base, range, n);
      return;
    }
  }
  Draw g = draw;  // a local, which the loop keeps in registers
  int32_t ax = x, ay = y, failed = 0;
  const int32_t xmax = std::max(hfw - 1, 0), ymax = std::max(hfh - 1, 0);
  for (int32_t i = 0; i < n; i++) {
    int32_t wx = ax, wy = ay;
    for (;;) {
      if (g(200) < 1) ax = wx, ay = wy;
      wx = std::clamp(wx + g(3) - 1, 0, xmax);
      wy = std::clamp(wy + g(3) - 1, 0, ymax);
      uint16_t &cell = mbat(wx, wy);
      if (base != 0 ? cell == 0 : cell != 0) {
        cell = static_cast<uint16_t>(base + g(range));
        break;
      }
      if (++failed >= 10000) break;
    }
  }
  draw = g;
}

void fieldwalk(int32_t x, int32_t y, int32_t base, int32_t range, int32_t n) {
  randcursor g;
  g.inlocals([&](auto &draw) { walkfield(draw, x, y, base, range, n); });
}

template <typename Draw>
static int32_t rock(Draw &g, int32_t x, int32_t y) {
  float s = cellroughness(x, y);
  if (g(100) < 20 && s <= 0.1f) return boxin(g, 91, 100);
  return boxin(g, 91, 98);
}

// The box a cell gets in the first fill, 0 none.
template <typename Draw>
static int32_t cellbox(Draw &g, int32_t x, int32_t y, int32_t cold, uint32_t terrain) {
  int32_t b = 0;
  if (terrain & TER_SWAMP) {
    if (g(100) < 60) b = boxin(g, 71, 80);
    else if (g(100) < 25) b = boxin(g, 81, 90);
  } else if (terrain & TER_FOREST) {
    if (g(100) < 2) b = boxin(g, 1, 10);
    else if (g(100) < 5) b = boxin(g, 11, 20);
    else if (g(100) < 2) b = rock(g, x, y);
  } else if (terrain & TER_SEA) {
    if (!(terrain & TER_DEEPSEA) && g(100) < 2) b = boxin(g, 111, 130);
    if (g(100) < 10) b = boxin(g, 131, 160);
  } else if (terrain & TER_CAVE) {
    if (g(100) < 3) b = boxin(g, 223, 232);
    else if (g(100) < 3) b = boxin(g, 101, 110);
    else if (g(100) < 10) b = boxin(g, 91, 98);
  } else if (terrain & TER_WASTE) {
    if (cold <= -2 && g(100) < 1) b = boxin(g, 173, 192);
    if (g(3000) < 1) b = boxin(g, 1, 10);
    else if (g(500) < 1) b = boxin(g, 91, 98);
  } else {
    if (g(100) < 1) b = boxin(g, 1, 10);
    else if (g(100) < 2) b = boxin(g, 11, 30);
    else if (g(100) < 1) b = rock(g, x, y);
  }
  return b;
}

struct fieldkind {
  const char *msg;
  int32_t mult;  // index into the multipliers
  int32_t divisor, base, range, items, least;
};

enum { MG, MM, MF, MS, MX, MK, MH, NMULT };

static const fieldkind fieldkinds[] = {
    {"Nbr of green grass fields %d\n", MG, 50000, 11, 10, 300, 100},
    {"Nbr of yellow grass fields %d\n", MG, 20000, 21, 10, 300, 100},
    {"Nbr of flower 1 fields %d\n", MG, 50000, 31, 10, 200, 50},
    {"Nbr of forests %d\n", MF, 10000, 1, 10, 2500, 500},
    {"Nbr of flower 2 fields %d\n", MG, 50000, 41, 10, 200, 50},
    {"Nbr of flower 3 fields %d\n", MG, 50000, 51, 10, 200, 50},
    {"Nbr of flower 4 fields %d\n", MG, 50000, 61, 10, 200, 50},
    {"Nbr of mushroom fields %d\n", MM, 20000, -1, 10, 100, 25},
    {"Nbr of stalagmite fields %d\n", MS, 20000, 223, 10, 50, 5},
    {"Nbr of crystal fields %d\n", MX, 20000, 233, 10, 100, 10},
    {"Nbr of sea forests %d\n", MK, 5000, 111, 20, 50, 50},
    {"Nbr of holes %d\n", MH, 500, 0, 0, 8, 5},
};

// The draws of a cell that gets no box in the first fill, as cellbox takes
// them: each draw's least raw value (a draw of n is raw * n / 4096) that
// fails its test.
// The least raw value whose draw of n is not below below.
static constexpr uint32_t leastfailing(int32_t n, int32_t below) {
  return static_cast<uint32_t>((below * 4096 + n - 1) / n);
}

struct emptycell {
  int32_t draws = 0;
  uint32_t least[3] = {};
  void fails(int32_t n, int32_t below) { least[draws++] = leastfailing(n, below); }
  // Whether the cell at the draw's place gets nothing: only where
  // g.straight(3).
  bool of(const randcursor::tabledraw &g) const {
    bool none = true;
    for (int32_t i = 0; i < draws; i++) none = none && g.raw(i) >= least[i];
    return none;
  }
#if defined(__SSE2__)
  // Eight cells' draws side by side: the least of each draw's place in its
  // cell, and the cell of each draw.
  alignas(16) int16_t lanes[3][8] = {};
  uint8_t cellof[24] = {};
  void ready() {
    for (int32_t l = 0; l < 8 * draws; l++) {
      lanes[l / 8][l % 8] = static_cast<int16_t>(least[l % draws]);
      cellof[l] = static_cast<uint8_t>(l / draws);
    }
  }
#else
  void ready() {}
#endif
  // How many cells in a row from the draw's place get nothing, at most
  // limit, as far as the table goes without a wrap: eight cells' draws at a
  // time with SSE2. hit tells whether the cell after them gets a box.
  int32_t run(const randcursor::tabledraw &g, int32_t limit, bool &hit) const {
    int32_t k = 0;
    hit = false;
#if defined(__SSE2__)
    const __m128i thr0 = _mm_load_si128(reinterpret_cast<const __m128i *>(lanes[0]));
    const __m128i thr1 = _mm_load_si128(reinterpret_cast<const __m128i *>(lanes[1]));
    const __m128i thr2 = _mm_load_si128(reinterpret_cast<const __m128i *>(lanes[2]));
    // The table holds each entry's low twelve bits: the mix's alone matter.
    const __m128i mix = _mm_set1_epi16(static_cast<int16_t>(g.p.mix & 4095));
    const uint16_t *t = g.p.rot + g.p.at;
    const int32_t room = g.straightsteps(1), step = 8 * draws;
    const auto hits = [&](int32_t v, __m128i thr) {
      const __m128i raw = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(t + 8 * v)), mix);
      const __m128i hit = _mm_cmplt_epi16(raw, thr);
      return static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(hit, hit)) & 0xff) << (8 * v);
    };
    for (int32_t used = step; k < limit && used <= room; used += step) {
      uint32_t m = hits(0, thr0);
      if (draws > 1) m |= hits(1, thr1);
      if (draws > 2) m |= hits(2, thr2);
      if (m) {
        const int32_t c = k + cellof[std::countr_zero(m)];
        hit = c < limit;
        return std::min(limit, c);
      }
      k += 8;
      t += step;
    }
    k = std::min(k, limit);
#endif
    randcursor::tabledraw at = g;
    at.skip(k * draws);
    for (; k < limit && at.straight(3) && of(at); k++) at.skip(draws);
    hit = k < limit && at.straight(3);
    return k;
  }
};

static emptycell emptycellof(int32_t cold, uint32_t terrain) {
  emptycell e;
  if (terrain & TER_SWAMP) {
    e.fails(100, 60), e.fails(100, 25);
  } else if (terrain & TER_FOREST) {
    e.fails(100, 2), e.fails(100, 5), e.fails(100, 2);
  } else if (terrain & TER_SEA) {
    if (!(terrain & TER_DEEPSEA)) e.fails(100, 2);
    e.fails(100, 10);
  } else if (terrain & TER_CAVE) {
    e.fails(100, 3), e.fails(100, 3), e.fails(100, 10);
  } else if (terrain & TER_WASTE) {
    if (cold <= -2) e.fails(100, 1);
    e.fails(3000, 1), e.fails(500, 1);
  } else {
    e.fails(100, 1), e.fails(100, 2), e.fails(100, 1);
  }
  e.ready();
  return e;
}

// The plants the last pass may take away (not the swamp's and the rocks').
static bool thinnable(uint16_t c) { return (c >= 1 && c <= 70) || c >= 101; }

// The table is by columns and the draws go by rows: the two whole-field
// passes work on a strip of rows copied out of the table and back.
constexpr int32_t STRIP = 16, STRIDE = HFMAX + 32;  // the padding keeps the rows off one cache set
static uint16_t rows[STRIP][STRIDE];

static void loadstrip(int32_t y0, int32_t n, int32_t w) {
  for (int32_t x = 0; x < w; x++) {
    const uint16_t *col = &mbat(x, y0);
    for (int32_t r = 0; r < n; r++) rows[r][x] = col[r];
  }
}

static void storestrip(int32_t y0, int32_t n, int32_t w) {
  for (int32_t x = 0; x < w; x++) {
    uint16_t *col = &mbat(x, y0);
    for (int32_t r = 0; r < n; r++) col[r] = rows[r][x];
  }
}

// The last pass over a field of at most HFMAX a side. A row whose draws the
// table gives without a wrap takes them without a branch a cell.
static void thinplants(randcursor::tabledraw &g, int32_t w, int32_t h) {
  constexpr uint32_t kept = leastfailing(100, 15);
  for (int32_t y0 = 0; y0 < h; y0 += STRIP) {
    const int32_t n = std::min(STRIP, h - y0);
    loadstrip(y0, n, w);
    for (int32_t r = 0; r < n; r++) {
      uint16_t *row = rows[r];
      const int32_t y = y0 + r;
      if (y == 0 || y + 1 >= h || w < 3) {  // the field's edge keeps nothing
        std::fill(row, row + w, uint16_t{0});
        continue;
      }
      row[0] = 0;
      row[w - 1] = 0;
      if (g.straight(w)) {
        const uint16_t *t = g.p.rot + g.p.at;
        const uint32_t mix = static_cast<uint32_t>(g.p.mix);
        int32_t k = 0;
        const auto thin = [&](int32_t x) {
          const uint16_t c = row[x];
          const uint32_t q = thinnable(c);
          // About one in seven goes: kept by a product, as a branch would guess
          // wrong.
          const uint32_t stays = (((t[k] ^ mix) & 4095) >= kept) | (q ^ 1);
          row[x] = static_cast<uint16_t>(c * stays);
          k += static_cast<int32_t>(q);
        };
        int32_t x = 1;
#if defined(__SSE2__)
        // Only the cells that may go draw: of each eight only those are
        // visited (most cells are empty).
        const __m128i zero = _mm_setzero_si128();
        for (; x + 8 < w; x += 8) {
          const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(row + x));
          const __m128i low = _mm_andnot_si128(_mm_cmpeq_epi16(v, zero),
                                               _mm_cmpeq_epi16(_mm_subs_epu16(v, _mm_set1_epi16(70)), zero));
          const __m128i upto100 = _mm_cmpeq_epi16(_mm_subs_epu16(v, _mm_set1_epi16(100)), zero);
          const __m128i high = _mm_andnot_si128(upto100, _mm_cmpeq_epi16(zero, zero));
          uint32_t may = static_cast<uint32_t>(_mm_movemask_epi8(_mm_or_si128(low, high)));
          for (; may; may &= may - 1) {
            uint16_t &c = row[x + (std::countr_zero(may) >> 1)];
            c = static_cast<uint16_t>(c * (((t[k] ^ mix) & 4095) >= kept));
            k++;
            may &= may - 1;  // the cell's second bit
          }
        }
#endif
        for (; x + 1 < w; x++) thin(x);
        g.skip(k);
        continue;
      }
      for (int32_t x = 1; x + 1 < w; x++)
        if (thinnable(row[x]) && g(100) < 15) row[x] = 0;
    }
    storestrip(y0, n, w);
  }
}

// The first fill of a field of at most HFMAX a side, onto a cleared table,
// a strip of rows at a time.
static void fillcells(randcursor::tabledraw &g, int32_t w, int32_t h, int32_t cold, uint32_t terrain,
                      const emptycell &empty) {
  for (int32_t y0 = 0; y0 < h; y0 += STRIP) {
    const int32_t n = std::min(STRIP, h - y0);
    for (int32_t r = 0; r < n; r++) std::fill(rows[r], rows[r] + w, uint16_t{0});
    for (int32_t r = 0; r < n; r++) {
      const int32_t y = y0 + r;
      if (y == 0 || y + 1 >= h) continue;
      uint16_t *row = rows[r];
      for (int32_t x = 1; x + 1 < w; x++) {
        // Most cells get nothing: their draws are only compared.
        bool hit;
        const int32_t run = empty.run(g, w - 1 - x, hit);
        g.skip(run * empty.draws);
        x += run;
        if (x + 1 >= w) break;
        if (!hit && g.straight(3) && empty.of(g)) {
          g.skip(empty.draws);
          continue;
        }
        row[x] = static_cast<uint16_t>(cellbox(g, x, y, cold, terrain));
      }
    }
    storestrip(y0, n, w);
  }
}

template <typename Draw>
static void plantfields(Draw &draw, int32_t cold, uint32_t terrain) {
  const int32_t w = hfw, h = hfh;
  Draw g = draw;  // a local, which the loops keep in registers
  bool filled = false;
  if constexpr (std::is_same_v<Draw, randcursor::tabledraw>) {
    if (w <= HFMAX && h <= HFMAX) {
      fillcells(g, w, h, cold, terrain, emptycellof(cold, terrain));
      filled = true;
    }
  }
  for (int32_t y = 0; y < h && !filled; y++)
    for (int32_t x = 0; x < w; x++) {
      if (x == 0 || y == 0 || x + 1 >= w || y + 1 >= h) continue;
      mbat(x, y) = static_cast<uint16_t>(cellbox(g, x, y, cold, terrain));
    }
  int32_t m[NMULT] = {10, 5, 0, 0, 0, 0, 0};
  if (terrain & TER_WASTE) m[MG] = 10, m[MM] = 0;
  if (terrain & TER_FOREST) m[MG] = 2, m[MF] = 10, m[MM] = 5;
  if (terrain & TER_SWAMP) m[MG] = 1, m[MM] = 10, m[MH] = 11;
  if (terrain & TER_CAVE) m[MG] = 0, m[MF] = 0, m[MM] = 25, m[MX] = 10, m[MS] = 25;
  if (terrain & TER_SEA) m[MG] = 0, m[MM] = 0, m[MK] = terrain & TER_DEEPSEA ? 0 : 10;
  for (const fieldkind &k : fieldkinds) {
    int32_t n = static_cast<int32_t>(static_cast<int64_t>(w) * h * m[k.mult] / k.divisor);
    dbgprintf(k.msg, n);
    for (int32_t i = 0; i < n; i++) {
      int32_t x = g(w), y = g(h);
      int32_t base = k.base;
      if (base < 0) base = g(100) < 35 ? 193 : g(100) < 25 ? 203 : 101;
      int32_t items = g(k.items) + k.least;
      walkfield(g, x, y, base, k.range, items);
    }
  }
  if constexpr (std::is_same_v<Draw, randcursor::tabledraw>) {
    if (w <= HFMAX && h <= HFMAX) {
      thinplants(g, w, h);
      draw = g;
      return;
    }
  }
  for (int32_t y = 0; y < h; y++)
    for (int32_t x = 0; x < w; x++) {
      uint16_t &c = mbat(x, y);
      if (x == 0 || y == 0 || x + 1 >= w || y + 1 >= h) {
        c = 0;
        continue;
      }
      if (thinnable(c) && g(100) < 15) c = 0;
    }
  draw = g;
}

void grassfields(int32_t cold, int32_t, uint32_t terrain) {
  memset(mbgrid, 0, sizeof mbgrid);
  randcursor g;
  // The plants' draws are most of a field's making.
  g.inlocals([&](auto &draw) { plantfields(draw, cold, terrain); });
}

int32_t thinfreezone(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  if (y0 >= y1) return 0;
  // Armies need room: thin until at most six solid objects remain.
  for (int32_t pass = 0;; pass++) {
    int32_t kept = 0;
    for (int32_t y = y0; y < y1; y++)
      for (int32_t x = x0; x < x1; x++) {
        if (!incells(x, y)) continue;
        uint16_t &c = mbat(x, y);
        if (c < 1) continue;
        int16_t bulk = mbbulk(c);
        if (bulk >= 4) {
          c = 0;
        } else if (bulk == 3) {
          if (random(100) < 90) c = 0;
          else kept++;
        } else if (bulk == 2) {
          if (random(100) < 75) c = 0;
          else kept++;
        } else if (bulk == 1 && pass == 0) {
          if (random(100) < 50) c = 0;
        }
      }
    if (kept <= 6) return pass + 1;
  }
}

void thinstrip(int32_t x0, int32_t x1, int32_t y1) {
  int32_t ystop = std::min(y1 + 30, hfh - 1);
  for (int32_t y = y1; y < ystop; y++) {
    int32_t k = y - y1;
    for (int32_t x = x0; x < x1; x++) {
      if (!incells(x, y)) continue;
      uint16_t &c = mbat(x, y);
      if (mbbulk(c) >= 3 && random(100) < 90 - 3 * k) c = 0;
    }
  }
}

void randterrain(float fx, float fy, float fw, float fh, int32_t cold, int32_t death, uint32_t terrain) {
  int32_t x0 = static_cast<int32_t>(fx), x1 = static_cast<int32_t>(fx + fw);
  int32_t y0 = static_cast<int32_t>(fy), y1 = static_cast<int32_t>(fy + fh);
  fillbattlefield(cold, death, terrain);
  grassfields(cold, death, terrain);
  dbgprintf("Random Terrain (freezone %d %d, %d %d) (bg.w %d , %d)\n", x0, y0, x1, y1, bg.w, x1 - x0);
  thinfreezone(x0, y0, x1, y1);
  thinstrip(x0, x1, y1);
  for (int32_t y = y0; y < y1; y++)
    for (int32_t x = x0; x < x1; x++)
      if (incells(x, y) && mbbulk(mbat(x, y)) >= 2) setobstacle(x, y, 1);
  for (int32_t x = 0; x < hfw; x++) {
    const uint16_t *flags = &bgflagat(x, 0);
    uint16_t *cells = &mbat(x, 0);
    int32_t y = 0;
#if defined(__SSE2__)
    // Eight cells at a time, each kept or cleared by a mask of its flag.
    const __m128i keepfree = _mm_set1_epi16(static_cast<int16_t>(BGF_KEEPFREE)), zero = _mm_setzero_si128();
    for (; y + 8 <= hfh; y += 8) {
      const __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i *>(flags + y));
      const __m128i stays = _mm_cmpeq_epi16(_mm_and_si128(f, keepfree), zero);
      __m128i *c = reinterpret_cast<__m128i *>(cells + y);
      _mm_storeu_si128(c, _mm_and_si128(_mm_loadu_si128(c), stays));
    }
#endif
    for (; y < hfh; y++)
      if (flags[y] & BGF_KEEPFREE) cells[y] = 0;
  }
  dbgprintf("Created random mass terrain\n");
}
