// The sounds under rawsound/: every file the sample table names, made from
// the installed recorded sounds and music. Effects are resampled to their
// row's rate and written 8-bit signed (".smp" rows of 8 bits), 16-bit
// little-endian, or A-law (".al"); music tracks are the first minutes of a
// recording, faded out at the end when cut.
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "sound/mixer.h"
#include "tools/datatool/datatool.h"
#include "tools/datatool/soundfile.h"

namespace {

constexpr double PI = 3.14159265358979323846;

double blackman(double x) {  // x in -1..1
  return 0.42 + 0.5 * std::cos(PI * x) + 0.08 * std::cos(2 * PI * x);
}

double sinc(double x) { return x == 0 ? 1.0 : std::sin(PI * x) / (PI * x); }

// Halves the rate: a windowed-sinc half-band filter, whose every second tap
// is zero, so the long music tracks take little time.
std::vector<float> halve(const std::vector<float> &in) {
  constexpr int32_t HW = 15;
  float tap[HW + 1];
  for (int32_t k = 0; k <= HW; k++) tap[k] = static_cast<float>(0.5 * sinc(k / 2.0) * blackman(k / (HW + 1.0)));
  const int64_t n = static_cast<int64_t>(in.size());
  std::vector<float> out(static_cast<size_t>(n / 2));
  auto at = [&](int64_t i) { return i < 0 || i >= n ? 0.0f : in[static_cast<size_t>(i)]; };
  for (int64_t o = 0; o < static_cast<int64_t>(out.size()); o++) {
    const int64_t c = 2 * o;
    float s = tap[0] * at(c);
    if (c - HW >= 0 && c + HW < n) {
      const float *p = in.data() + c;
      for (int32_t k = 1; k <= HW; k += 2) s += tap[k] * (p[k] + p[-k]);
    } else {
      for (int32_t k = 1; k <= HW; k += 2) s += tap[k] * (at(c + k) + at(c - k));
    }
    out[static_cast<size_t>(o)] = s;
  }
  return out;
}

// Any rate to any other: a windowed sinc of eight zero crossings a side,
// cut off below the lower of the two rates' halves.
std::vector<float> resample(const std::vector<float> &in, int32_t from, int32_t to) {
  if (from == to) return in;
  if (from == 2 * to) return halve(in);
  const double ratio = static_cast<double>(to) / from;
  const double fc = std::min(1.0, ratio) * 0.46;  // cycles per input sample
  const double hw = 8.0 / (2.0 * fc);
  const int64_t n = static_cast<int64_t>(in.size());
  const int64_t outn = static_cast<int64_t>(std::floor(static_cast<double>(n) * ratio));
  std::vector<float> out(static_cast<size_t>(std::max<int64_t>(outn, 0)));
  for (int64_t o = 0; o < outn; o++) {
    const double t = static_cast<double>(o) / ratio;
    const int64_t lo = static_cast<int64_t>(std::ceil(t - hw)), hi = static_cast<int64_t>(std::floor(t + hw));
    double s = 0;
    for (int64_t j = std::max<int64_t>(lo, 0); j <= std::min(hi, n - 1); j++) {
      const double x = t - static_cast<double>(j);
      s += in[static_cast<size_t>(j)] * 2 * fc * sinc(2 * fc * x) * blackman(x / hw);
    }
    out[static_cast<size_t>(o)] = static_cast<float>(s);
  }
  return out;
}

// Loudest value to peak, and short ramps at both ends so that no sound
// starts or stops with a click.
void shape(std::vector<float> &w, int32_t rate, float peak, double fadeend) {
  float top = 0;
  for (float v : w) top = std::max(top, std::fabs(v));
  const float gain = top > 1e-6f ? peak / top : 0.0f;
  const size_t n = w.size();
  const size_t ramp = std::min(n / 2, static_cast<size_t>(rate / 500));
  const size_t fade = std::min(n, static_cast<size_t>(fadeend * rate));
  for (size_t i = 0; i < n; i++) {
    float g = gain;
    if (i < ramp) g *= static_cast<float>(i) / static_cast<float>(ramp);
    const size_t left = n - 1 - i;
    if (left < fade) g *= static_cast<float>(left) / static_cast<float>(fade);
    else if (left < ramp) g *= static_cast<float>(left) / static_cast<float>(ramp);
    w[i] *= g;
  }
}

int16_t pcm16(float v) {
  const float c = v < -1 ? -1 : v > 1 ? 1 : v;
  return static_cast<int16_t>(std::lround(c * 32767.0f));
}

// G.711 A-law of a 16-bit value.
uint8_t alaw(int16_t pcm) {
  static const int32_t segend[8] = {0x1f, 0x3f, 0x7f, 0xff, 0x1ff, 0x3ff, 0x7ff, 0xfff};
  int32_t v = pcm >> 3;
  uint8_t mask = 0xd5;
  if (v < 0) {
    mask = 0x55;
    v = -v - 1;
  }
  int32_t seg = 0;
  while (seg < 8 && v > segend[seg]) seg++;
  if (seg >= 8) return static_cast<uint8_t>(0x7f ^ mask);
  int32_t a = seg << 4;
  a |= seg < 2 ? (v >> 1) & 0xf : (v >> seg) & 0xf;
  return static_cast<uint8_t>(a ^ mask);
}

bool endswith(const std::string &s, const char *end) {
  const size_t n = strlen(end);
  return s.size() >= n && s.compare(s.size() - n, n, end) == 0;
}

std::vector<uint8_t> encode(const std::vector<float> &w, const std::string &name, int32_t bits) {
  std::vector<uint8_t> out;
  const bool al = endswith(name, ".al");
  out.reserve(w.size() * (al || bits == 8 ? 1 : 2));
  for (float v : w) {
    if (al) {
      out.push_back(alaw(pcm16(v)));
    } else if (bits == 8) {
      const long b = std::lround((v < -1 ? -1 : v > 1 ? 1 : v) * 127.0f);
      out.push_back(static_cast<uint8_t>(static_cast<int8_t>(b)));
    } else {
      const int16_t s = pcm16(v);
      out.push_back(static_cast<uint8_t>(s & 0xff));
      out.push_back(static_cast<uint8_t>((s >> 8) & 0xff));
    }
  }
  return out;
}

}  // namespace

bool dt_sounds(const std::string &dir) {
  mkdir((dir + "/rawsound").c_str(), 0755);
  // A file that several rows name is made at the rate of the first.
  std::set<std::string> done;
  for (int32_t n = 0; n < SNDROWS; n++) {
    const smprow &row = smptable[n];
    if (!row.file || !done.insert(row.file).second) continue;
    const std::string file = row.file, name = file.substr(file.find('/') + 1);
    std::string src;
    if (!dt_soundsource(n, &src)) {
      fprintf(stderr, "datatool: no recording for %s\n", file.c_str());
      return false;
    }
    const bool music = src.find("/music/") != std::string::npos;
    dtsound s;
    if (!dt_readsound(src, music ? DT_TRACKSECONDS : DT_EFFECTSECONDS, s)) return false;
    const bool cut = music && static_cast<double>(s.wave.size()) >= DT_TRACKSECONDS * s.rate - 1;
    std::vector<float> w = resample(s.wave, s.rate, row.rate);
    // Effects peak lower than music: a volley of them sounds at once.
    shape(w, row.rate, music ? 0.8f : 0.6f, cut ? DT_TRACKFADE : 0.0);
    if (!dt_write(dir, file, encode(w, name, row.bits))) return false;
  }
  return true;
}
