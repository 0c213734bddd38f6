// datatool <dir>: writes the shipped data into dir (made when missing).
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "tools/datatool/datatool.h"

int main(int argc, char **argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: datatool <output dir>\n");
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
