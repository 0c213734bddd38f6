// Recorded sounds read for the data tool: a WAV reader of its own and the
// OGG Vorbis decoder, both giving one channel of floats at the file's rate.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct dtsound {
  int32_t rate = 0;
  std::vector<float> wave;  // -1..1, the channels averaged
};

// False with a message on standard error when the file cannot be read or is
// damaged. At most maxseconds are read of a longer recording.
bool dt_readwav(const std::string &path, dtsound &out);
// The WAV reader on bytes in memory; name is for the messages.
bool dt_parsewav(const uint8_t *bytes, size_t size, const std::string &name, dtsound &out);
bool dt_readogg(const std::string &path, double maxseconds, dtsound &out);
// Either of the two by the file's ending.
bool dt_readsound(const std::string &path, double maxseconds, dtsound &out);

// A music track is cut after this long, with a fade over its last seconds:
// the music chains on to another track anyway, and data/ stays small. An
// effect is cut after its own limit, without a fade.
constexpr double DT_TRACKSECONDS = 150.0;
constexpr double DT_TRACKFADE = 5.0;
constexpr double DT_EFFECTSECONDS = 8.0;

// The installed recording that the file of sample row n is made from (the
// table gamedata/soundsources.txt): false for a row without one.
bool dt_soundsource(int32_t row, std::string *path);
// A recording's length in frames and its rate, from its header.
bool dt_soundlength(const std::string &path, int64_t *frames, int32_t *rate);
