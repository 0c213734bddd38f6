// One input as a recording for the data tool's WAV reader, and as the file
// of a sample of each kind the mixer loads (8-bit at a low and at the usual
// rate, 16-bit, A-law): the reader keeps it or refuses it, the loader keeps
// it or marks the sample broken, and what either keeps lies within the
// input. Shared by the fuzz target and the test that replays the corpus.
#pragma once
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "sound/mixer.h"
#include "sound/soundstate.h"
#include "tools/datatool/soundfile.h"

inline std::string &soundfuzzdir() {
  static std::string dir;
  return dir;
}

inline void soundfuzzclean() { std::filesystem::remove_all(soundfuzzdir()); }

// Whether the WAV reader took the input.
inline bool soundfilesfuzz(const uint8_t *data, size_t size) {
  dtsound s;
  const bool wav = dt_parsewav(data, size, "fuzz input", s);
  if (wav && (s.rate < 1000 || s.wave.empty() || s.wave.size() > size)) abort();
  if (wav)
    for (float v : s.wave)
      if (!(v >= -1.0f && v <= 1.0f)) abort();
  std::string &dir = soundfuzzdir();
  if (dir.empty()) {
    char t[] = "/tmp/soundfuzzXXXXXX";
    if (!mkdtemp(t)) abort();
    dir = t;
    mkdir((dir + "/rawsound").c_str(), 0755);
    atexit(soundfuzzclean);
  }
  snprintf(sounddir, sizeof sounddir, "%s", dir.c_str());
  // Rows that chain to nothing, so that no other file is asked for.
  static const int32_t rows[] = {3, 7, 5, 60};
  for (int32_t n : rows) {
    const std::string path = dir + "/" + smptable[n].file;
    FILE *f = fopen(path.c_str(), "wb");
    if (!f) abort();
    if (size && fwrite(data, 1, size, f) != size) abort();
    fclose(f);
    sound_fetch(n);
    const smpentry &e = smps[n];
    const int64_t n64 = static_cast<int64_t>(size);
    if (e.state == SS_MEMORY) {
      if (!e.data || e.len < 0) abort();
      const int64_t most = e.kind == SK_ALAW ? n64 : smptable[n].bits == 8 ? 2 * n64 : n64 / 2;
      if (e.len > most) abort();
    } else if (e.state == SS_STREAMED) {
      if (n64 < SNDSTREAMSIZE || smptable[n].bits == 8) abort();
    } else if (e.state != SS_BROKEN) {
      abort();
    }
    if (size == 0 && e.state != SS_BROKEN) abort();
  }
  freesamples();
  return wav;
}
