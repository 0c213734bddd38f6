// One input through both picture readers the way loadimage drives them: the
// header, a destination of the size it gives, the decoder; and the 16-bit
// TGA decoder. Shared by the fuzz target and the test that replays the
// corpus, so that every input kept there is checked on every test run.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "foundation/sgi.h"
#include "foundation/tga.h"

// Valid headers may ask for huge pictures; the harness skips decoding those
// to keep each run fast. Their headers are still read.
constexpr int64_t IMAGEFUZZ_MAXPIXELS = 1 << 22;

inline void imagefuzz(const uint8_t *data, size_t size) {
  if (size > 0x7fffffff) return;
  const int32_t len = (int32_t)size;
  const int32_t alphamode = (int32_t)(size % 8);
  int32_t w = 0, h = 0, storage = 0;
  if (sgiheader(data, len, &w, &h, &storage) > 0 && (int64_t)w * h <= IMAGEFUZZ_MAXPIXELS) {
    std::vector<uint8_t> dst((size_t)w * h * 4);
    int32_t dw, dh;
    if (sgi2rgba32(data, len, dst.data(), alphamode, &dw, &dh) > 0 && (dw != w || dh != h)) abort();
  }
  int32_t pos, bottomup;
  if (tgainfo(data, len, &w, &h, &pos, &bottomup) > 0 && (int64_t)w * h <= IMAGEFUZZ_MAXPIXELS) {
    std::vector<uint8_t> dst((size_t)w * h * 4);
    int32_t dw, dh;
    if (tga2rgba32(data, len, dst.data(), alphamode, &dw, &dh) > 0 && (dw != w || dh != h)) abort();
    std::vector<uint16_t> dst16((size_t)w * h);
    tga2raw16(data, len, dst16.data(), &dw, &dh, alphamode % 3, alphamode & 1);
  }
}
