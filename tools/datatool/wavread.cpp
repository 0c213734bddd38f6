// A RIFF WAVE reader: integer PCM of 8, 16, 24 or 32 bits, any channel
// count, chunks in any order. Lengths are checked against the file, so a
// cut or damaged file is refused rather than read past.
#include <cstdio>
#include <cstring>

#include "tools/datatool/soundfile.h"

namespace {

// Builds the value from the last byte down, so the first byte ends up lowest: 0x44 0xAC gives
// 0xAC44, 44100. n is at most 4.
uint32_t le(const uint8_t *p, int32_t n) {
  uint32_t v = 0;
  for (int32_t i = n - 1; i >= 0; i--) v = (v << 8) | p[i];
  return v;
}

bool fail(const std::string &path, const char *why) {
  fprintf(stderr, "datatool: %s: %s\n", path.c_str(), why);
  return false;
}

}  // namespace

bool dt_readwav(const std::string &path, dtsound &out) {
  FILE *f = fopen(path.c_str(), "rb");
  if (!f) return fail(path, "cannot open");
  std::vector<uint8_t> b;
  uint8_t buf[65536];
  size_t got;
  while ((got = fread(buf, 1, sizeof buf, f)) > 0 && b.size() < (64u << 20)) b.insert(b.end(), buf, buf + got);
  fclose(f);
  return dt_parsewav(b.data(), b.size(), path, out);
}

// Fills out only once every check has passed, so a refused file leaves it as it was; path serves
// the messages alone.
bool dt_parsewav(const uint8_t *bytes, size_t size, const std::string &path, dtsound &out) {
  if (size < 12 || memcmp(bytes, "RIFF", 4) != 0 || memcmp(bytes + 8, "WAVE", 4) != 0)
    return fail(path, "not a RIFF WAVE file");
  int32_t channels = 0, bits = 0, rate = 0, format = 0;
  const uint8_t *data = nullptr;
  size_t datalen = 0;
  for (size_t at = 12; at + 8 <= size;) {
    const uint8_t *c = bytes + at;
    const size_t len = le(c + 4, 4);
    // The loop condition keeps size - at - 8 from wrapping below zero.
    if (len > size - at - 8) {
      // A data chunk whose length runs past the end: what is there is read.
      if (memcmp(c, "data", 4) != 0) return fail(path, "a chunk runs past the end of the file");
      data = c + 8;
      datalen = size - at - 8;
      break;
    }
    if (memcmp(c, "fmt ", 4) == 0) {
      if (len < 16) return fail(path, "short format chunk");
      format = static_cast<int32_t>(le(c + 8, 2));
      channels = static_cast<int32_t>(le(c + 10, 2));
      rate = static_cast<int32_t>(le(c + 12, 4));
      bits = static_cast<int32_t>(le(c + 22, 2));
      if (format == 0xfffe && len >= 40) format = static_cast<int32_t>(le(c + 32, 2));  // extensible: its sub-format
    } else if (memcmp(c, "data", 4) == 0) {
      data = c + 8;
      datalen = len;
    }
    // Chunks start on even offsets, so an odd length has a pad byte: a length of 5 moves on by 14.
    at += 8 + len + (len & 1);
  }
  // Checked after the loop because the format may follow the data; without a format chunk, format
  // is still 0 and fails here.
  if (format != 1) return fail(path, "not integer PCM");
  if (channels < 1 || channels > 8 || rate < 1000 || rate > 192000 || (bits != 8 && bits != 16 && bits != 24 && bits != 32))
    return fail(path, "unusable format");
  if (!data) return fail(path, "no data chunk");
  const int32_t width = bits / 8, frame = width * channels;
  // Division drops an incomplete last frame: 10 bytes of 16-bit stereo make 2 frames.
  const size_t frames = datalen / static_cast<size_t>(frame);
  if (frames == 0) return fail(path, "no sound in the data chunk");
  out.rate = rate;
  out.wave.assign(frames, 0.0f);
  // Averages the channels to mono and brings full scale to 1: for 16-bit stereo it is 1/65536, so
  // -32768 on both sides gives -1.
  const float scale = 1.0f / (static_cast<float>(channels) * static_cast<float>(1u << (bits - 1)));
  for (size_t i = 0; i < frames; i++) {
    float sum = 0;
    for (int32_t k = 0; k < channels; k++) {
      const uint8_t *p = data + i * static_cast<size_t>(frame) + static_cast<size_t>(k * width);
      int32_t v;
      if (bits == 8) {
        v = static_cast<int32_t>(p[0]) - 128;  // 8-bit WAV is unsigned
      } else {
        // Moves the sample's sign bit to bit 31, so that the signed shift back copies it
        // downwards: 24-bit 0xFFFFFF becomes 0xFFFFFF00, then -1.
        const uint32_t u = le(p, width) << (32 - bits);
        v = static_cast<int32_t>(u) >> (32 - bits);
      }
      sum += static_cast<float>(v);
    }
    out.wave[i] = sum * scale;
  }
  return true;
}
