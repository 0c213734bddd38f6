/*
 * Gives the sound tests a data directory and a mixer whose output they can check value by value. A
 * test fills a sounddata directory, opens the mixer with SDL's disk driver chosen through the
 * environment, plays its sounds and closes the mixer, which turns the written bytes into 16-bit
 * values. The same raw path must go to opening and closing.
 */
#include "tests/sound/soundfixture.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "sound/soundstart.h"

namespace fs = std::filesystem;

sounddata::sounddata(const std::string &name) {
  dir = (fs::current_path() / name).string();
  // Files left by an earlier run under the same name would otherwise count as this test's own.
  fs::remove_all(dir);
  fs::create_directories(dir + "/rawsound");
}

void sounddata::put(int32_t row, const std::vector<uint8_t> &bytes) const {
  std::ofstream f(dir + "/" + smptable[row].file, std::ios::binary);
  f.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void sounddata::drop(int32_t row) const { fs::remove(dir + "/" + smptable[row].file); }

std::vector<uint8_t> le16(const std::vector<int16_t> &v) {
  std::vector<uint8_t> b;
  // Low byte first: 0x1234 becomes 34 12.
  for (int16_t s : v) b.insert(b.end(), {static_cast<uint8_t>(s & 0xff), static_cast<uint8_t>((s >> 8) & 0xff)});
  return b;
}

void putmusic(const sounddata &d, int32_t bytes) {
  for (int32_t t : maintracks) d.put(t, std::vector<uint8_t>(static_cast<size_t>(bytes), 0x35));
  for (int32_t t : chaintracks) d.put(t, std::vector<uint8_t>(static_cast<size_t>(bytes), 0x35));
}

bool openmixer(const std::string &datadir, const std::string &raw) {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "1", 1);
  const bool ok = sound_init("orv4", 1, datadir.c_str(), "", "game") == 1;
  sound_setvol(100);
  return ok;
}

std::vector<int16_t> closemixer(const std::string &raw) {
  sound_shutdown();
  unsetenv("SDL_AUDIODRIVER");
  std::ifstream f(raw, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  const std::string b = s.str();
  // The halving drops an odd last byte.
  std::vector<int16_t> out(b.size() / 2);
  for (size_t i = 0; i < out.size(); i++)
    out[i] = static_cast<int16_t>(static_cast<uint8_t>(b[2 * i]) | (static_cast<uint8_t>(b[2 * i + 1]) << 8));
  fs::remove(raw);
  return out;
}

bool waitfor(bool (*cond)(), int32_t ms) {
  for (int32_t t = 0; t < ms; t++) {
    if (cond()) return true;
    usleep(1000);
  }
  // One more look after the last sleep, so ms 0 still checks once.
  return cond();
}

bool mixerquiet() { return issmpplaying(-1) == 0; }

int64_t firstsound(const std::vector<int16_t> &out) {
  // Rounds to the left value of the frame: index 5 gives 4.
  for (size_t i = 0; i < out.size(); i++)
    if (out[i] != 0) return static_cast<int64_t>(i / 2 * 2);
  return -1;
}

int64_t logcount(const std::string &text) {
  std::ifstream f("log.txt", std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  const std::string log = s.str();
  int64_t n = 0;
  for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) n++;
  return n;
}
