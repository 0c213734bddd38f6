// The files of a game directory kept in memory, so that a benchmark can host
// the same turn again and again from the same files.
#pragma once
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "foundation/paths.h"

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
