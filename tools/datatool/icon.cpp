// The window icon: a 32 x 32 BMP of 24 bits whose white is the window
// layer's colour key, so everything not drawn is see-through.
#include "tools/datatool/datatool.h"

namespace {

void put16(std::vector<uint8_t> &b, uint32_t v) {
  b.push_back((uint8_t)v);
  b.push_back((uint8_t)(v >> 8));
}

void put32(std::vector<uint8_t> &b, uint32_t v) {
  put16(b, v & 0xffff);
  put16(b, v >> 16);
}

// The picture's RGB over white (alpha is the key's business: drawn or not).
std::vector<uint8_t> bmp(const dtpic &p) {
  const uint32_t row = (uint32_t)(p.w * 3 + 3) / 4 * 4, size = row * (uint32_t)p.h;
  std::vector<uint8_t> b;
  b.push_back('B');
  b.push_back('M');
  put32(b, 54 + size);
  put32(b, 0);
  put32(b, 54);
  put32(b, 40);
  put32(b, (uint32_t)p.w);
  put32(b, (uint32_t)p.h);
  put16(b, 1);
  put16(b, 24);
  put32(b, 0);
  put32(b, size);
  put32(b, 2835);
  put32(b, 2835);
  put32(b, 0);
  put32(b, 0);
  // Rows from the bottom, each pixel blue, green, red.
  for (int32_t y = p.h - 1; y >= 0; y--) {
    size_t start = b.size();
    for (int32_t x = 0; x < p.w; x++) {
      const uint8_t *c = &p.rgba[(size_t)(y * p.w + x) * 4];
      const bool drawn = c[3] >= 128;
      b.push_back(drawn ? c[2] : 255);
      b.push_back(drawn ? c[1] : 255);
      b.push_back(drawn ? c[0] : 255);
    }
    while (b.size() - start < row) b.push_back(0);
  }
  return b;
}

}  // namespace

bool dt_icon(const std::string &dir) {
  // A gold crown over a blue orb.
  dtpic p(32, 32);
  p.fill(0xffffff, 0);
  p.disc(16, 20, 10, 0x2a4a9a);
  p.ring(16, 20, 10, 1.5f, 0x101830);
  p.rect(7, 6, 18, 5, 0xd8a820);
  p.tri(7, 6, 9, 0, 11, 6, 0xd8a820);
  p.tri(13, 6, 16, 0, 19, 6, 0xd8a820);
  p.tri(21, 6, 23, 0, 25, 6, 0xd8a820);
  p.disc(16, 8, 1.5f, 0xc02020);
  return dt_write(dir, "orv4icon32.bmp", bmp(p));
}
