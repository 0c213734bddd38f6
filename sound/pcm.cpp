// Sample data conversions: A-law to 16-bit, 8-bit to 16-bit, sign and byte order.
#include <array>

#include "sound/mixer.h"

// Undoes the A-law bit flips, then scales the 4-bit step by its segment: 0xD5 becomes 0x80,
// segment 0, and gives 8; 0xAA becomes 0xFF, segment 7, and gives (240 + 264) << 6 = 32256.
static constexpr int16_t alawvalue(uint8_t a) {
  a ^= 0x55;
  int32_t t = (a & 0x0f) << 4;
  const int32_t seg = (a & 0x70) >> 4;
  if (seg == 0)
    t += 8;
  else
    t = (t + 0x108) << (seg - 1);
  return static_cast<int16_t>(a & 0x80 ? t : -t);
}

static constexpr std::array<int16_t, 256> alawtab = [] {
  std::array<int16_t, 256> t{};
  for (int32_t i = 0; i < 256; i++) t[i] = alawvalue(static_cast<uint8_t>(i));
  return t;
}();

void alaw2pcm(int16_t *out, const uint8_t *in, int32_t n) {
  for (int32_t i = 0; i < n; i++) out[i] = alawtab[in[i]];
}

// The caller's out needs room for n * repeat values; -128 becomes -32768 and 127 becomes 32512.
void smp_8to16(const int8_t *in, int32_t n, int16_t *out, int32_t repeat) {
  for (int32_t i = 0; i < n; i++)
    for (int32_t k = 0; k < repeat; k++) *out++ = static_cast<int16_t>(in[i] * 256);
}

void smp_signflip(uint8_t *bytes, int32_t n) {
  for (int32_t i = 0; i < n; i++) bytes[i] = static_cast<uint8_t>(bytes[i] + 128);
}

void smp_swap16(uint8_t *bytes, int32_t n) {
  for (int32_t i = 0; i < n; i++) {
    uint8_t t = bytes[2 * i];
    bytes[2 * i] = bytes[2 * i + 1];
    bytes[2 * i + 1] = t;
  }
}
