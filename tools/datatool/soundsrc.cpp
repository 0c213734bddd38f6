// Where the recording of a sample row lies, and the length of a recording
// read from its header alone.
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstring>

#include "gamedata/soundsources.h"
#include "tools/datatool/soundfile.h"

bool dt_soundsource(int32_t row, std::string *path) {
  if (row < 0 || row >= SOUNDSOURCEROWS || !soundsources[row].recording) return false;
  const std::string rel = soundsources[row].recording;
  // The interface sounds lie beside the package's data, the rest in it.
  if (rel.compare(0, 3, "ui/") == 0)
    *path = std::string(ORV4_ARTDIR) + "/sounds/" + rel.substr(3);
  else
    *path = std::string(ORV4_ARTDIR) + "/data/core/" + rel;
  return true;
}

bool dt_soundlength(const std::string &path, int64_t *frames, int32_t *rate) {
  if (path.size() > 4 && path.compare(path.size() - 4, 4, ".wav") == 0) {
    dtsound s;
    if (!dt_readwav(path, s)) return false;
    *frames = static_cast<int64_t>(s.wave.size());
    *rate = s.rate;
    return true;
  }
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) return false;
  const vorbis_info *vi = ov_info(&vf, -1);
  *frames = ov_pcm_total(&vf, -1);
  *rate = vi ? static_cast<int32_t>(vi->rate) : 0;
  ov_clear(&vf);
  return *frames > 0 && *rate > 0;
}
