// The files of a game directory kept in memory, so that a benchmark can host
// the same turn again and again from the same files.
#pragma once
#include <ftw.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "foundation/fatal.h"
#include "foundation/paths.h"
#include "foundation/strings.h"
#include "game/runpaths.h"

using gamedirfiles = std::map<std::string, std::string>;

inline gamedirfiles readgamedir(const std::string &dir) {
  gamedirfiles files;
  int32_t h = myopendir(dir.c_str());
  while (const char *n = myreaddir(h)) {
    if (!strcmp(n, ".") || !strcmp(n, "..")) continue;
    std::string path = dir + "/" + n, bytes;
    FILE *f = fopen(path.c_str(), "rb");
    char buf[1 << 16];
    size_t k;
    while (f && (k = fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, k);
    if (f) fclose(f);
    files[n] = bytes;
  }
  myclosedir(h);
  return files;
}

inline void writegamedir(const std::string &dir, const gamedirfiles &files) {
  for (const auto &[name, bytes] : files) {
    FILE *f = fopen((dir + "/" + name).c_str(), "wb");
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
  }
}

// The benchmark's own temporary directory, entered once and removed at exit;
// it holds the save and temporary directories of the games it hosts.
inline char benchdir[] = "/tmp/orv4bench.XXXXXX";

inline int benchremoveentry(const char *path, const struct stat *, int, struct FTW *) { return remove(path); }

inline void removebenchdir() {
  if (chdir("/tmp") == 0) nftw(benchdir, benchremoveentry, 16, FTW_DEPTH | FTW_PHYS);
}

inline void enterbenchdir() {
  static bool done = false;
  if (done) return;
  done = true;
  const char *dir = mkdtemp(benchdir);
  quitif(!dir, "bench: no temporary directory");
  atexit(removebenchdir);
  quitif(chdir(dir) != 0, "bench: cannot enter the temporary directory");
  mystrcpy(savepath, (std::string(dir) + "/save").c_str(), PATHSIZE);
  mystrcpy(temppath, (std::string(dir) + "/tmp").c_str(), PATHSIZE);
  mkdirs(savepath);
  mkdirs(temppath);
}
