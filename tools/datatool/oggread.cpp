// OGG Vorbis files through libvorbisfile.
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>

#include "tools/datatool/soundfile.h"

// Averages the channels into one, block by block, until the stream ends or maxseconds is reached.
// A false return after the format check can leave out partly filled.
bool dt_readogg(const std::string &path, double maxseconds, dtsound &out) {
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) {
    fprintf(stderr, "datatool: %s: not a readable OGG Vorbis file\n", path.c_str());
    // A failed open leaves nothing to clear; every later exit must call ov_clear, which also
    // closes the file.
    return false;
  }
  const vorbis_info *vi = ov_info(&vf, -1);
  if (!vi || vi->channels < 1 || vi->rate < 1000 || vi->rate > 192000) {
    fprintf(stderr, "datatool: %s: unusable format\n", path.c_str());
    ov_clear(&vf);
    return false;
  }
  const int32_t channels = vi->channels;
  out.rate = static_cast<int32_t>(vi->rate);
  out.wave.clear();
  // A limit in frames: 8 seconds at 44100 Hz give 352800.
  const size_t most = static_cast<size_t>(maxseconds * static_cast<double>(out.rate));
  const ogg_int64_t total = ov_pcm_total(&vf, -1);
  // The total is negative for an unseekable stream, so it only sizes the reservation and never
  // ends the loop.
  if (total > 0) out.wave.reserve(std::min(most, static_cast<size_t>(total)));
  int section = 0;
  bool ok = true;
  while (out.wave.size() < most) {
    float **pcm = nullptr;
    const long n = ov_read_float(&vf, &pcm, 4096, &section);
    if (n == 0) break;
    if (n < 0) {
      // A hole in the stream is skipped; anything worse ends the file.
      if (n == OV_HOLE) continue;
      ok = false;
      break;
    }
    // Tested per frame too, since the limit can fall inside a block.
    for (long i = 0; i < n && out.wave.size() < most; i++) {
      float s = 0;
      for (int32_t k = 0; k < channels; k++) s += pcm[k][i];
      out.wave.push_back(s / static_cast<float>(channels));
    }
  }
  ov_clear(&vf);
  // An error midway rejects the frames already decoded as well.
  if (!ok || out.wave.empty()) {
    fprintf(stderr, "datatool: %s: damaged OGG Vorbis stream\n", path.c_str());
    return false;
  }
  return true;
}

bool dt_readsound(const std::string &path, double maxseconds, dtsound &out) {
  const bool wav = path.size() > 4 && path.compare(path.size() - 4, 4, ".wav") == 0;
  if (!wav) return dt_readogg(path, maxseconds, out);
  if (!dt_readwav(path, out)) return false;
  // dt_readwav takes no limit, so the cut follows it, once the rate is known.
  const size_t most = static_cast<size_t>(maxseconds * static_cast<double>(out.rate));
  if (out.wave.size() > most) out.wave.resize(most);
  return true;
}
