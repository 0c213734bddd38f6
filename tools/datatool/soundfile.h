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
bool dt_readogg(const std::string &path, double maxseconds, dtsound &out);
// Either of the two by the file's ending.
bool dt_readsound(const std::string &path, double maxseconds, dtsound &out);
