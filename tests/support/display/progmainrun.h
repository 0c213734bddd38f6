// The whole program in a forked child of the test: a fresh tree of its own
// (programrun.h), a clean environment with ORV4_CLOCK, the fake clock, the
// test's hooks set and a UI script on the window's swap hook, then the
// program's main with the command words. The program ends the child itself.
#pragma once
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/display/programrun.h"
#include "tests/support/display/uiscript.h"

struct mainrun {
  int code = -1;            // exit code, -1 when a signal ended it
  std::string out, err, log;
  std::string failure;      // the script's failure, empty when it ran through
};

// setup runs in the child before the program's main (hooks, settings); the
// script, when given, is installed before the window opens. The child has
// the virtual display; text-only words never touch it.
mainrun runmain(const runtree &t, const std::vector<std::string> &words, const char *clock, const uiscript *script,
                const std::function<void()> &setup = nullptr);
// The same child without a script, left running: its process id (a text-only
// server that the test stops with a signal).
pid_t startmain(const runtree &t, const std::vector<std::string> &words, const char *clock,
                const std::function<void()> &setup = nullptr);
