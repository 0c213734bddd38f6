/*
 * Compares a frame with a stored picture after averaging it down in blocks of 8 by 8 pixels. The
 * sizes are checked first, then the mean difference and the number of large differences over the
 * three colour channels. The answer is a text, with an empty one meaning a match.
 */
#include "tests/support/display/picture.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "foundation/heap.h"
#include "foundation/image.h"
#include "foundation/tga.h"

namespace {

// The frame shrunk 8 times, top row first.
std::vector<uint8_t> shrunk(const vframe &f, int32_t *w, int32_t *h) {
  *w = f.w / 8, *h = f.h / 8;
  // The sizes were rounded down, so a frame 1023 wide gives 127 columns and its last 7 pixels are
  // left out.
  std::vector<uint8_t> out(static_cast<size_t>(*w) * *h * 4);
  for (int32_t y = 0; y < *h; y++)
    for (int32_t x = 0; x < *w; x++)
      for (int32_t c = 0; c < 4; c++) {
        // Sums 64 values, at most 64 * 255 = 16320, which the division by 64 brings back to a
        // byte. Alpha is always 255.
        int32_t s = 0;
        for (int32_t dy = 0; dy < 8; dy++)
          for (int32_t dx = 0; dx < 8; dx++) s += c == 3 ? 255 : f.at(x * 8 + dx, y * 8 + dy, c);
        // Row 0 of the frame goes to the last output row, which turns the picture upside down.
        out[(static_cast<size_t>(*h - 1 - y) * *w + x) * 4 + c] = static_cast<uint8_t>(s / 64);
      }
  return out;
}

}  // namespace

std::string matchpicture(const vframe &f, const std::string &path) {
  if (f.rgba.empty()) return "no frame was read";
  int32_t sw = 0, sh = 0;
  std::vector<uint8_t> now = shrunk(f, &sw, &sh);
  int32_t rw = 0, rh = 0;
  uint8_t *stored = tryloadimage(path.c_str(), &rw, &rh, 0);
  if (!stored) {
    if (savetga32(now.data(), sw, sh, path.c_str()) != 1) return "no stored picture, and none could be written: " + path;
    return "no stored picture: wrote " + path;
  }
  std::string why;
  if (rw != sw || rh != sh) {
    why = "stored picture is " + std::to_string(rw) + " x " + std::to_string(rh) + ", the frame shrunk " +
          std::to_string(sw) + " x " + std::to_string(sh);
  } else {
    double diff = 0;
    int32_t far = 0;
    for (int32_t y = 0; y < sh; y++)
      for (int32_t x = 0; x < sw; x++)
        for (int32_t c = 0; c < 3; c++) {
          // The loader gives the bottom row first; ours is top first.
          const int32_t a = now[(static_cast<size_t>(y) * sw + x) * 4 + c];
          const int32_t b = stored[(static_cast<size_t>(sh - 1 - y) * sw + x) * 4 + c];
          diff += std::abs(a - b);
          far += std::abs(a - b) > 48;
        }
    const double mean = diff / (sw * sh * 3);
    // Both limits must hold. A shrunk picture of 100 x 75 has 22500 values, so the mean must stay
    // below 2 and fewer than 225 values may be off by more than 48.
    if (mean >= 2.0 || far >= sw * sh * 3 / 100)
      why = "differs from " + path + ": mean difference " + std::to_string(mean) + ", " + std::to_string(far) +
            " values far off";
  }
  myfree(stored);
  return why;
}
