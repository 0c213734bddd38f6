// What the network screen tests share: a saved god under a tree's newlords.
#pragma once
#include <cstdint>
#include <string>

#include "tests/support/display/programrun.h"

struct savedgod {
  std::string name;   // the god's name
  std::string bytes;  // its file
};
// A random god of the nation for the early era, with the password (empty: none).
savedgod savenewgod(const runtree &t, int32_t nation, const char *password, uint32_t seed);
