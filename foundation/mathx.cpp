#include "foundation/mathx.h"

#include <cmath>
#include <numbers>

float atantab[ATANTABSIZE];

float fastatan(float x) {
  if (x < 0) return -fastatan(-x);
  float t = x * 10.0f;
  // Also catches NaN, which must not reach the integer conversion.
  if (!(t < ATANTABSIZE - 1)) return atantab[ATANTABSIZE - 1];
  int32_t i = static_cast<int32_t>(t);
  float f = t - static_cast<float>(i);
  return f * atantab[i + 1] + (1 - f) * atantab[i];
}

// A step straight up has no slope: dividing by its zero dx would give an
// angle pointing down, so it takes the table's steepest angle instead.
float fastatan2(float x0, float y0, float x1, float y1) {
  float dx = x1 - x0, dy = y1 - y0;
  if (dy <= 0) return atan2f(dy, dx);
  if (dx > 0) return fastatan(dy / dx);
  if (dx == 0) return std::numbers::pi_v<float> - atantab[ATANTABSIZE - 1];
  return std::numbers::pi_v<float> - fastatan(-dy / dx);
}

float fnop(float x) { return x; }

int32_t myabs(int32_t a) { return a < 0 ? -a : a; }
int32_t mymin(int32_t a, int32_t b) { return a < b ? a : b; }
int32_t mymax(int32_t a, int32_t b) { return a > b ? a : b; }

int32_t mymax3(int32_t a, int32_t b, int32_t c) {
  int32_t m = a;
  if (b > m) m = b;
  if (c > m) m = c;
  return m;
}

float myfmax(float a, float b) { return a > b ? a : b; }

int32_t myclamp(int32_t value, int32_t lo, int32_t hi) {
  if (value < lo) return lo;
  return value < hi ? value : hi;
}

int32_t mymod(int32_t a, int32_t b) { return a % b; }
