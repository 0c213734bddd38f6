// The sounds under rawsound/: every file the sample table names. Effects
// are short tones and noise bursts with a falling envelope, 8-bit signed
// (".smp") or 16-bit little-endian (".sw") at the row's rate; music tracks
// are little tunes on a pentatonic scale, A-law (".al") or 16-bit. The title
// track and one main track are long enough to be streamed.
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <set>

#include "sound/mixer.h"
#include "tools/datatool/datatool.h"

namespace {

// A fixed generator, so that two runs write the same bytes.
struct dtrand {
  uint32_t x;
  float next() {  // -1..1
    x = x * 1664525u + 1013904223u;
    return static_cast<float>(x >> 8) / 8388608.0f - 1.0f;
  }
};

uint32_t namehash(const char *s) {
  uint32_t h = 2166136261u;
  for (; *s; s++) h = (h ^ static_cast<uint8_t>(*s)) * 16777619u;
  return h;
}

bool endswith(const std::string &s, const char *end) {
  const size_t n = strlen(end);
  return s.size() >= n && s.compare(s.size() - n, n, end) == 0;
}

// An effect: a tone sliding from f0 to f1 under a share of noise, seconds long.
struct effect {
  const char *name;
  float f0, f1, noise, seconds;
};
const effect effects[] = {
    {"game_click.sw", 1800, 1200, 0.1f, 0.04f},  {"game_highlight.sw", 2400, 2600, 0.0f, 0.05f},
    {"club.smp", 140, 60, 0.4f, 0.25f},          {"sword.smp", 2200, 1900, 0.5f, 0.3f},
    {"thunder.smp", 60, 30, 0.9f, 0.9f},         {"quake.smp", 40, 25, 0.8f, 0.9f},
    {"fire.smp", 300, 200, 0.85f, 0.6f},         {"whip.sw", 3000, 500, 0.6f, 0.15f},
    {"f_death.sw", 700, 300, 0.1f, 0.5f},        {"m_death.sw", 300, 120, 0.1f, 0.5f},
};

std::vector<float> effectwave(const std::string &name, int32_t rate) {
  effect e = {nullptr, 0, 0, 0, 0};
  for (const effect &k : effects)
    if (name == k.name) e = k;
  const uint32_t h = namehash(name.c_str());
  if (!e.name) {
    e.f0 = 100.0f + static_cast<float>(h % 1400);
    e.f1 = e.f0 * (0.4f + static_cast<float>((h >> 11) % 100) / 80.0f);
    e.noise = static_cast<float>((h >> 18) % 90) / 100.0f;
    e.seconds = 0.15f + static_cast<float>((h >> 25) % 40) / 100.0f;
  }
  const int32_t n = static_cast<int32_t>(e.seconds * static_cast<float>(rate));
  std::vector<float> w(static_cast<size_t>(n));
  dtrand r = {h};
  float phase = 0, smooth = 0;
  for (int32_t i = 0; i < n; i++) {
    const float t = static_cast<float>(i) / static_cast<float>(n);
    const float f = e.f0 + (e.f1 - e.f0) * t;
    phase += 2 * static_cast<float>(M_PI) * f / static_cast<float>(rate);
    smooth += 0.3f * (r.next() - smooth);
    const float env = std::min(1.0f, static_cast<float>(i) / (0.004f * static_cast<float>(rate))) * std::exp(-4.0f * t);
    w[static_cast<size_t>(i)] = 0.8f * env * ((1 - e.noise) * std::sin(phase) + e.noise * smooth);
  }
  return w;
}

// A tune: notes of a pentatonic scale with a soft fifth below, seconds long at 22050 Hz.
std::vector<float> tunewave(const std::string &name, float seconds) {
  const float rate = static_cast<float>(SNDRATE);
  static const float scale[] = {0, 2, 4, 7, 9, 12, 14, 16};
  const uint32_t h = namehash(name.c_str());
  dtrand r = {h};
  const float root = 196.0f * std::pow(2.0f, static_cast<float>(h % 7) / 12.0f);
  const float beat = 0.2f + static_cast<float>((h >> 8) % 4) * 0.05f;
  const int32_t n = static_cast<int32_t>(seconds * rate);
  const int32_t notelen = static_cast<int32_t>(beat * rate);
  std::vector<float> w(static_cast<size_t>(n));
  float f = root, p1 = 0, p2 = 0;
  for (int32_t i = 0; i < n; i++) {
    const int32_t k = i % notelen;
    if (k == 0) {
      const int32_t step = static_cast<int32_t>((r.next() + 1) * 4) % 8;
      f = root * std::pow(2.0f, scale[step] / 12.0f);
    }
    const float t = static_cast<float>(k) / static_cast<float>(notelen);
    const float env = std::min(1.0f, t * 40) * (1 - 0.7f * t);
    p1 += 2 * static_cast<float>(M_PI) * f / rate;
    p2 += 2 * static_cast<float>(M_PI) * root * 0.75f / rate;
    if (p1 > 2 * static_cast<float>(M_PI)) p1 -= 2 * static_cast<float>(M_PI);
    if (p2 > 2 * static_cast<float>(M_PI)) p2 -= 2 * static_cast<float>(M_PI);
    // Fade in and out over 50 ms, so that chained tracks meet without a click.
    const float edge = std::min(1.0f, std::min(static_cast<float>(i), static_cast<float>(n - i)) / (0.05f * rate));
    w[static_cast<size_t>(i)] = edge * (0.45f * env * std::sin(p1) + 0.2f * std::sin(p2));
  }
  return w;
}

int16_t pcm16(float v) {
  const float c = v < -1 ? -1 : v > 1 ? 1 : v;
  return static_cast<int16_t>(std::lround(c * 32000.0f));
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

std::vector<uint8_t> encode(const std::vector<float> &w, const std::string &name, int32_t bits) {
  std::vector<uint8_t> out;
  const bool al = endswith(name, ".al");
  out.reserve(w.size() * (al || bits == 8 ? 1 : 2));
  for (float v : w) {
    const int16_t s = pcm16(v);
    if (al) {
      out.push_back(alaw(s));
    } else if (bits == 8) {
      out.push_back(static_cast<uint8_t>(static_cast<int8_t>(s >> 8)));
    } else {
      out.push_back(static_cast<uint8_t>(s & 0xff));
      out.push_back(static_cast<uint8_t>((s >> 8) & 0xff));
    }
  }
  return out;
}

// Seconds of a music track: the title track an_dro and the main track
// falso4 are long enough to be streamed.
float trackseconds(const std::string &name) {
  if (name == "an_dro.al") return 12.0f;
  if (name == "falso4.sw") return 6.0f;
  return 3.0f;
}

}  // namespace

bool dt_sounds(const std::string &dir) {
  mkdir((dir + "/rawsound").c_str(), 0755);
  std::set<std::string> done;
  for (int32_t n = 0; n < SNDROWS; n++) {
    const smprow &row = smptable[n];
    if (!row.file || !done.insert(row.file).second) continue;
    const std::string file = row.file, name = file.substr(file.find('/') + 1);
    // Music: the tracks that chain, the battle tracks and the two no table holds.
    const bool music = (n >= 55 && n <= 75) || n >= 90;
    const std::vector<float> w = music ? tunewave(name, trackseconds(name)) : effectwave(name, row.rate);
    if (!dt_write(dir, file, encode(w, name, row.bits))) return false;
  }
  return true;
}
