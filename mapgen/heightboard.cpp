#include "mapgen/heightboard.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/fatal.h"
#include "foundation/heap.h"
#include "foundation/random.h"

randboardrec randboard = {512, 512, 128.0f, nullptr};

// The last board's block, kept for the next board of its size: a battle
// field makes one after the other, and a block taken afresh from the system
// comes as pages the system must clear first.
static float *spareboard = nullptr;
static int32_t spareboardcells = 0;

void freerandboard() {
  if (!randboard.cells) return;
  if (spareboard) myfree(spareboard);
  spareboard = randboard.cells;
  spareboardcells = randboard.width * randboard.height;
  randboard.cells = nullptr;
}

static float *boardblock(int32_t n) {
  if (spareboard && spareboardcells == n) {
    float *p = spareboard;
    spareboard = nullptr;
    return p;
  }
  if (spareboard) myfree(spareboard);
  spareboard = nullptr;
  return static_cast<float *>(mymalloc(n * static_cast<int32_t>(sizeof(float))));
}

void InitRandboard(int32_t width, int32_t height, float start, float noise) {
  freerandboard();
  dbgprintf("InitRandboard %d %d\n", width, height);
  // A board the heap cannot size is as impossible as an empty one.
  quitif(width < 1 || height < 1 || static_cast<int64_t>(width) * height > 0x1fffffff / 4,
         "InitRandboard, bad!\n");
  randboard.width = width;
  randboard.height = height;
  randboard.outside = start;
  int32_t n = width * height;
  randboard.cells = boardblock(n);
  if (start == -1.0f) return;
  randcursor g;
  float *cells = randboard.cells;
  // A draw a cell, from the cursor's place in locals: as g.f() gives them.
  g.inlocals([&](auto &draw) {
    auto d = draw;
    int32_t i = 0;
    if constexpr (std::is_same_v<decltype(d), randcursor::tabledraw>) {
      // A draw of 4096 is its raw value: the draws up to the table's wrap
      // in one loop without asking for it, which the compiler vectorizes.
      while (i < n) {
        const int32_t run = std::min(n - i, d.straightsteps(1));
        const uint16_t *t = d.p.rot + d.p.at;
        const uint32_t mix = static_cast<uint32_t>(d.p.mix);
        float *c = cells + i;
        for (int32_t k = 0; k < run; k++)
          c[k] = start + (static_cast<float>(static_cast<int32_t>((t[k] ^ mix) & 4095)) / 4096.0f - 0.5f) * noise;
        d.skip(run);
        i += run;
        if (i < n) cells[i++] = start + (static_cast<float>(d(4096)) / 4096.0f - 0.5f) * noise;
      }
    }
    for (; i < n; i++) cells[i] = start + (static_cast<float>(d(4096)) / 4096.0f - 0.5f) * noise;
    draw = d;
  });
}

float GetLevel(int32_t x, int32_t y) {
  quitif(!randboard.cells, "GetLevel: init randboard first");
  if (x < 0 || y < 0 || x >= randboard.width || y >= randboard.height) return randboard.outside;
  return randboard.cells[y * randboard.width + x];
}

void PutLevel(int32_t x, int32_t y, float level) {
  quitif(!randboard.cells, "PutLevel: init randboard first");
  if (x < 0 || y < 0 || x >= randboard.width || y >= randboard.height) return;
  randboard.cells[y * randboard.width + x] = level;
}

namespace {

// A bump's share of its peak at each cell of its disc, row by row of the
// distance from the centre: (r² - d²) / r², worked out once a radius in the
// same float steps as cell by cell. Small bumps are by far the most (the
// fractal's last layers), and their rows are too short for the division's
// vector form.
struct bumpshape {
  std::vector<int32_t> half, first;  // per |dy|: the half width and the row's start in q
  std::vector<float> q;              // each row's cells from -half to +half
};

// Every radius up to 64, and the two large ones a battle field's fractal
// starts with (their shares are the same as the division's: the reciprocal
// of a power of two is exact).
constexpr int32_t SHAPEDRADII = 64;
constexpr bool shaped(int32_t r) { return (r >= 2 && r <= SHAPEDRADII) || r == 128 || r == 256; }

// The largest w with w * w below rest: a disc row's half width.
int32_t halfwidth(int32_t rest) {
  int32_t w = static_cast<int32_t>(std::sqrt(static_cast<double>(rest)));
  while (w > 0 && w * w >= rest) w--;
  while ((w + 1) * (w + 1) < rest) w++;
  return w;
}

bumpshape shapes[SHAPEDRADII + 3];

const bumpshape &shapeof(int32_t r) {
  bumpshape &s = shapes[r <= SHAPEDRADII ? r : r == 128 ? SHAPEDRADII + 1 : SHAPEDRADII + 2];
  if (!s.half.empty()) return s;
  const int32_t r2 = r * r;
  for (int32_t a = 0; a < r; a++) {
    const int32_t rest = r2 - a * a;
    const int32_t w = halfwidth(rest);
    s.half.push_back(w);
    s.first.push_back(static_cast<int32_t>(s.q.size()));
    for (int32_t dx = -w; dx <= w; dx++)
      s.q.push_back(static_cast<float>(r2 - (a * a + dx * dx)) / static_cast<float>(r2));
  }
  return s;
}

// halfwidth as the compiler works it out, for the fixed shapes below.
constexpr int32_t fixedhalf(int32_t rest) {
  int32_t w = 0;
  while ((w + 1) * (w + 1) < rest) w++;
  return w;
}

// One row pair of a fixed disc, dy = +a and -a: the two rows share each
// cell's share of the peak, so it is worked out once for both. Each cell
// still gets the one addition it got row by row.
template <int32_t R, int32_t A>
inline void fixedrows(float *__restrict centre, int32_t stride, const float *__restrict q, float peak) {
  constexpr int32_t W = fixedhalf(R * R - A * A);
  float add[2 * W + 1];
  for (int32_t k = 0; k < 2 * W + 1; k++) add[k] = q[k] * peak;
  float *__restrict up = centre - static_cast<int64_t>(A) * stride - W;
  for (int32_t k = 0; k < 2 * W + 1; k++) up[k] = up[k] + add[k];
  if constexpr (A > 0) {
    float *__restrict down = centre + static_cast<int64_t>(A) * stride - W;
    for (int32_t k = 0; k < 2 * W + 1; k++) down[k] = down[k] + add[k];
  }
}

// A small bump whose whole disc lies on the board, in loops of fixed
// lengths: the fractal's many small bumps spend most of their time in the
// bounds of their short rows otherwise.
template <int32_t R, int32_t... A>
void fixedbump(float *centre, int32_t stride, const bumpshape &s, float peak, std::integer_sequence<int32_t, A...>) {
  (fixedrows<R, A>(centre, stride, s.q.data() + s.first[A], peak), ...);
}

// Out of line, as the row loops below: the radius-1 bumps, most of all,
// then cost no more than a call.
template <int32_t R>
[[gnu::noinline]] bool tryfixedbump(int32_t cx, int32_t cy, float peak) {
  // The widest row, dy = 0, is R - 1 each side; the rows reach dy = ±(R - 1).
  if (cx < R - 1 || cy < R - 1 || cx + R - 1 >= randboard.width || cy + R - 1 >= randboard.height) return false;
  float *centre = randboard.cells + static_cast<int64_t>(cy) * randboard.width + cx;
  fixedbump<R>(centre, randboard.width, shapeof(R), peak, std::make_integer_sequence<int32_t, R>{});
  return true;
}

// A bump row by row, each row cut to the board.
[[gnu::noinline]] void rowbump(int32_t cx, int32_t cy, int32_t r, float peak) {
  int32_t r2 = r * r;
  // Only the disc around the centre that lies on the board is visited: the
  // rest of its square would gain nothing.
  int32_t ylo = std::max(cy - r, 0), yhi = std::min(cy + r, randboard.height);
  if (shaped(r)) {
    const bumpshape &s = shapeof(r);
    for (int32_t y = ylo; y < yhi; y++) {
      const int32_t a = std::abs(cy - y);
      if (a >= r) continue;
      const int32_t w = s.half[static_cast<size_t>(a)];
      const int32_t xlo = std::max(cx - w, 0), xhi = std::min(cx + w + 1, randboard.width);
      float *__restrict row = randboard.cells + static_cast<int64_t>(y) * randboard.width;
      const float *__restrict q = s.q.data() + s.first[static_cast<size_t>(a)];
      const int32_t x0 = cx - w;
      for (int32_t x = xlo; x < xhi; x++) row[x] = row[x] + q[x - x0] * peak;
    }
    return;
  }
  // A power of two's reciprocal is exact: multiplying by it is the division.
  const bool exactinverse = r2 > 0 && (r2 & (r2 - 1)) == 0;
  const float inverse = exactinverse ? 1.0f / static_cast<float>(r2) : 0.0f;
  for (int32_t y = ylo; y < yhi; y++) {
    const int32_t dy2 = (cy - y) * (cy - y), rest = r2 - dy2;
    if (rest <= 0) continue;
    const int32_t w = halfwidth(rest);
    int32_t xlo = std::max({cx - r, cx - w, 0}), xhi = std::min({cx + r, cx + w + 1, randboard.width});
    float *row = randboard.cells + static_cast<int64_t>(y) * randboard.width;
    if (exactinverse) {
      for (int32_t x = xlo; x < xhi; x++) {
        int32_t d2 = dy2 + (cx - x) * (cx - x);
        float add = static_cast<float>(r2 - d2) * inverse * peak;
        row[x] = row[x] + add;
      }
      continue;
    }
    for (int32_t x = xlo; x < xhi; x++) {
      int32_t d2 = dy2 + (cx - x) * (cx - x);
      float add = static_cast<float>(r2 - d2) / static_cast<float>(r2) * peak;
      row[x] = row[x] + add;
    }
  }
}

// bumpboard on a board known to be there.
inline void addbump(int32_t cx, int32_t cy, int32_t r, float peak) {
  if (r == 1) {  // the fractal's last layer, three in four of its bumps: the centre gets the whole peak
    if (cx >= 0 && cy >= 0 && cx < randboard.width && cy < randboard.height) {
      float &c = randboard.cells[static_cast<int64_t>(cy) * randboard.width + cx];
      c = c + peak;
    }
    return;
  }
  switch (r) {
    case 2: if (tryfixedbump<2>(cx, cy, peak)) return; break;
    case 4: if (tryfixedbump<4>(cx, cy, peak)) return; break;
    case 8: if (tryfixedbump<8>(cx, cy, peak)) return; break;
    case 16: if (tryfixedbump<16>(cx, cy, peak)) return; break;
    case 32: if (tryfixedbump<32>(cx, cy, peak)) return; break;
    case 64: if (tryfixedbump<64>(cx, cy, peak)) return; break;
    default: break;
  }
  rowbump(cx, cy, r, peak);
}

}  // namespace

void bumpboard(int32_t cx, int32_t cy, int32_t r, float peak) {
  quitif(!randboard.cells, "bumpboard: init randboard first");
  addbump(cx, cy, r, peak);
}

void fractalboard(float roughness, boardprogress progress) {
  quitif(!randboard.cells, "bumpboard: init randboard first");
  auto layers = [&](auto &draw) {
    int32_t r = std::max(randboard.width, randboard.height) / 2;
    int32_t count = 1;
    int32_t p = 40;
    do {
      float amp = static_cast<float>(r) * roughness;
      int32_t i = 0;
      if constexpr (std::is_same_v<std::remove_cvref_t<decltype(draw)>, randcursor::tabledraw>) {
        // The bumps whose three draws the table gives without a wrap, from
        // its raw values (a draw of n is raw * n / 4096).
        const int64_t w = randboard.width, h = randboard.height;
        while (i < count) {
          const int32_t run = std::min(count - i, draw.straightsteps(3));
          for (const int32_t end = i + run; i < end; i++) {
            const int32_t x = static_cast<int32_t>(draw.raw(0) * w >> 12);
            const int32_t y = static_cast<int32_t>(draw.raw(1) * h >> 12);
            const float peak = (static_cast<float>(static_cast<int32_t>(draw.raw(2))) / 4096.0f - 0.5f) * amp * 2.0f;
            draw.skip(3);
            addbump(x, y, r, peak);
          }
          if (i == count) break;
          int32_t x = draw(randboard.width);
          int32_t y = draw(randboard.height);
          float peak = (static_cast<float>(draw(4096)) / 4096.0f - 0.5f) * amp * 2.0f;
          addbump(x, y, r, peak);
          i++;
        }
      }
      for (; i < count; i++) {
        int32_t x = draw(randboard.width);
        int32_t y = draw(randboard.height);
        float peak = (static_cast<float>(draw(4096)) / 4096.0f - 0.5f) * amp * 2.0f;  // as randomf
        addbump(x, y, r, peak);
        if (progress) progress(p);
      }
      r /= 2;
      count *= 4;
      p++;
    } while (r > 0);
  };
  if (progress) {  // a caller's progress runs between the draws: the generator stays in its globals
    auto plain = [](int32_t n) { return random(n); };
    layers(plain);
    return;
  }
  randcursor g;
  g.inlocals([&](auto &draw) {
    auto d = draw;
    layers(d);
    draw = d;
  });
}

void hillboard(int32_t cx, int32_t cy, int32_t r0) {
  int32_t r = r0;
  int32_t count = 1;
  do {
    float amp = static_cast<float>(r) * 0.2f;
    int32_t spread = r0 - r;
    for (int32_t i = 0; i < count; i++) {
      int32_t x = random(spread) + cx - spread / 2;
      int32_t y = random(spread) + cy - spread / 2;
      float peak = (randomf() - 0.5f) * amp * 2.0f;
      bumpboard(x, y, r, peak);
    }
    r /= 2;
    count *= 3;
  } while (r > 0);
}

void smoothboard(int32_t x0, int32_t y0, int32_t w, int32_t h, float slopemax, float devmax, int32_t *big) {
  double sum = 0;
  for (int32_t y = y0; y < y0 + h; y++)
    for (int32_t x = x0; x < x0 + w; x++) sum += GetLevel(x, y);
  int32_t cells = w * h;
  float mean = cells > 0 ? static_cast<float>(sum / cells) : 0.0f;
  int32_t ym = static_cast<int32_t>(static_cast<float>(h) * 0.5f + static_cast<float>(y0));
  float half = static_cast<float>(w) * 0.5f;
  // A zero-wide rectangle has no slope; its loops below do nothing anyway.
  float lslope = half > 0 ? (GetLevel(x0, ym) - mean) / half : 0.0f;
  float rslope = half > 0 ? (GetLevel(x0 + w, ym) - mean) / half : 0.0f;
  lslope = std::clamp(lslope, -slopemax, slopemax);
  rslope = std::clamp(rslope, -slopemax, slopemax);
  float cx = static_cast<float>(x0) + half;
  float soft = devmax * 0.25f;
  int32_t nsmall = 0, nbig = 0;
  for (int32_t y = y0; y < y0 + h; y++)
    for (int32_t x = x0; x < x0 + w; x++) {
      float fx = static_cast<float>(x);
      float plane = fx >= cx ? (fx - cx) * rslope + mean : (cx - fx) * lslope + mean;
      float d = GetLevel(x, y) - plane;
      if (d < -soft) {
        PutLevel(x, y, plane - soft + 0.35f * (d + soft));
        nsmall++;
      } else if (d > soft) {
        PutLevel(x, y, plane + soft + 0.35f * (d - soft));
        nsmall++;
      }
      float v = GetLevel(x, y);
      if (v < plane - devmax) {
        PutLevel(x, y, plane - devmax);
        nbig++;
      } else if (v > plane + devmax) {
        PutLevel(x, y, plane + devmax);
        nbig++;
      }
    }
  float fcells = cells > 0 ? static_cast<float>(cells) : 1.0f;
  dbgprintf("%f (%d) small changes and %f (%d) big\n", static_cast<double>((nsmall - nbig) / fcells), nsmall,
            static_cast<double>(nbig / fcells), nbig);
  if (big) *big = nbig;
}

void CRH(int32_t width, int32_t height, float *out, float start, float roughness, int32_t hills,
         boardprogress progress) {
  quitif(!out, "CRH: bad array");
  if (progress) progress(0);
  InitRandboard(width, height, start, roughness * 0.2f);
  if (progress) progress(5);
  fractalboard(roughness, progress);
  for (int32_t k = 0; k < hills; k++) {
    if (progress) progress(25 * k / hills + 65);
    int32_t cx = static_cast<int32_t>(random(static_cast<int32_t>(width * 0.8)) + width * 0.1);
    int32_t cy = static_cast<int32_t>(random(static_cast<int32_t>(height * 0.8)) + height * 0.1);
    int32_t r = static_cast<int32_t>((crandf() * 0.09 + 0.01) * std::min(width, height));
    hillboard(cx, cy, r);
  }
  if (progress) progress(90);
  if (progress) progress(99);
  for (int32_t y = 0; y < height; y++)
    for (int32_t x = 0; x < width; x++) out[y * width + x] = GetLevel(x, y);
  freerandboard();
}
