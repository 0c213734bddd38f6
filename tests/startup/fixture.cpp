/*
 * Puts the process into a known state for a start-up test and offers small file helpers.
 * freshstart clears the environment first and calls setpaths last, so that the paths are worked
 * out from the new variables. A file that can't be opened is passed over silently by touch and
 * slurp.
 */
#include "fixture.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "foundation/paths.h"
#include "startup/modlist.h"
#include "startup/options.h"
#include "game/runpaths.h"
#include "game/settings.h"

std::string here() {
  char buf[4096];
  return getcwd(buf, sizeof buf) ? buf : ".";
}

bool isdir(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void touch(const std::string &path) {
  FILE *f = fopen(path.c_str(), "wb");
  if (f) fclose(f);
}

std::string slurp(const std::string &path) {
  std::string s;
  FILE *f = fopen(path.c_str(), "rb");
  if (!f) return s;
  // An int, since EOF has to stay different from the byte 0xff.
  int c;
  while ((c = fgetc(f)) != EOF) s.push_back((char)c);
  fclose(f);
  return s;
}

int entries(const std::string &dir) {
  DIR *d = opendir(dir.c_str());
  if (!d) return -1;
  int n = 0;
  while (dirent *e = readdir(d)) {
    std::string name = e->d_name;
    n += name != "." && name != "..";
  }
  closedir(d);
  return n;
}

void clearpathenv() {
  for (const char *v : {"ORV4_DATA", "ORV4_SAVE", "ORV4_CONF", "ORV4_MAPS", "ORV4_LOCALMAPS", "ORV4_MODS",
                        "XDG_CONFIG_HOME", "XDG_DATA_HOME", "TMPDIR", "TMP", "TEMP"})
    unsetenv(v);
  setenv("HOME", (here() + "/home").c_str(), 1);
  setenv("TMPDIR", (here() + "/tmp").c_str(), 1);
  // Only the temporary base is made here; the home directory may not exist yet.
  mkdirs((here() + "/tmp").c_str());
}

void freshstart() {
  clearpathenv();
  resetsettings();
  resetoptions();
  cfgclearmods();
  setpaths("prog");
}
