// datatool <dir>: writes the shipped data into dir (made when missing).
// datatool --png <in.tga> <out.png>: a screenshot of the tests as a PNG.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/tga.h"
#include "tools/datatool/datatool.h"

namespace {

int topng(const char *in, const char *out) {
  std::ifstream f(in, std::ios::binary);
  const std::vector<uint8_t> data((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  int32_t w = 0, h = 0, pos = 0, bottomup = 0;
  if (data.empty() || tgainfo(data.data(), (int32_t)data.size(), &w, &h, &pos, &bottomup) < 0 || w <= 0 || h <= 0 ||
      w > 8192 || h > 8192) {
    fprintf(stderr, "datatool: %s is no picture\n", in);
    return 1;
  }
  std::vector<uint8_t> rgba((size_t)w * h * 4), rgb((size_t)w * h * 3);
  if (tga2rgba32(data.data(), (int32_t)data.size(), rgba.data(), 0, &w, &h) < 0) {
    fprintf(stderr, "datatool: %s is no picture\n", in);
    return 1;
  }
  // The decoded picture has its bottom row first; a PNG starts at the top.
  for (int32_t y = 0; y < h; y++)
    for (int32_t x = 0; x < w; x++)
      memcpy(&rgb[((size_t)y * w + x) * 3], &rgba[((size_t)(h - 1 - y) * w + x) * 4], 3);
  return dt_writepng(out, rgb.data(), w, h) ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc == 4 && strcmp(argv[1], "--png") == 0) return topng(argv[2], argv[3]);
  if (argc != 2) {
    fprintf(stderr, "usage: datatool <output dir> | datatool --png <in.tga> <out.png>\n");
    return 2;
  }
  const std::string dir = argv[1];
  mkdir(dir.c_str(), 0755);
  struct stat st;
  if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    fprintf(stderr, "datatool: cannot make the directory %s\n", dir.c_str());
    return 1;
  }
  bool (*const topics[])(const std::string &) = {dt_sheets, dt_particles, dt_font, dt_guipics, dt_models, dt_sky, dt_ground, dt_icon, dt_sounds, dt_mappics};
  for (auto *topic : topics)
    if (!topic(dir)) return 1;
  return 0;
}
