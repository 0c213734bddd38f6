// What the network screen tests share: a saved god under a tree's
// newlords, and the end of a server program a test started.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <string>

#include "tests/support/display/programrun.h"

struct savedgod {
  std::string name;   // the god's name
  std::string bytes;  // its file
};
// A random god of the nation for the early era, with the password (empty: none).
savedgod savenewgod(const runtree &t, int32_t nation, const char *password, uint32_t seed);
// The real monotonic clock in ms: for waits that must not run on the
// program's fake clock, whose sleeps pass at once.
uint32_t realms();
// Ends a program startmain left running: SIGTERM, SIGKILL if it does not go.
void stopmain(pid_t pid);
