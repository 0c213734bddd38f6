// Helpers of the picture tests.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/files.h"
#include "foundation/heap.h"

using Bytes = std::vector<uint8_t>;

inline std::string readlog() {
  char *p = (char *)tryloadmalloc("log.txt");
  if (!p) return "";
  std::string s(p, (size_t)loadsize);
  myfree(p);
  return s;
}

inline Bytes cat(Bytes a, const Bytes &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A copy of exactly the data's size, so that the address sanitizer sees any
// read past its end (a vector may hold room behind its last byte).
inline std::unique_ptr<uint8_t[]> exactcopy(const Bytes &b) {
  std::unique_ptr<uint8_t[]> p(new uint8_t[b.size() ? b.size() : 1]);
  std::copy(b.begin(), b.end(), p.get());
  return p;
}
