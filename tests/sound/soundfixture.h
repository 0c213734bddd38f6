// The mixer under test: data directories of the test's own sample files,
// the mixer opened on SDL's disk writer and its output read back.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A fresh data directory under the working directory, with rawsound/.
struct sounddata {
  std::string dir;
  explicit sounddata(const std::string &name);
  void put(int32_t row, const std::vector<uint8_t> &bytes) const;  // the row's file
  void drop(int32_t row) const;
};
std::vector<uint8_t> le16(const std::vector<int16_t> &v);
// Every music track as a short A-law file.
void putmusic(const sounddata &d, int32_t bytes);

// Opens the mixer at full master volume on the disk writer into raw.
bool openmixer(const std::string &datadir, const std::string &raw);
// Shuts the mixer down and reads the frames written, left and right.
std::vector<int16_t> closemixer(const std::string &raw);
// Polls cond until it holds, for at most ms: whether it held.
bool waitfor(bool (*cond)(), int32_t ms);
bool mixerquiet();  // nothing plays
// The first value of a stream that is not 0, rounded down to a frame; -1 none.
int64_t firstsound(const std::vector<int16_t> &out);
int64_t logcount(const std::string &text);  // times the text is in log.txt
