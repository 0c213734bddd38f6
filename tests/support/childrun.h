// Runs a built program as a child process the way the program tests need it:
// in a directory of the test's, with a cleaned environment, its standard
// input from a file and its output into files.
#pragma once
#include <string>
#include <utility>
#include <vector>

struct childrun {
  std::string dir;                 // working directory of the child; empty keeps the test's
  std::vector<std::string> unset;  // variables removed from its environment
  std::vector<std::pair<std::string, std::string>> env;  // then set, in order
  // Relative to dir; out and err are created afresh.
  std::string in = "/dev/null", out = "stdout", err = "stderr";
};

// The child's process id; the child ends with 120 when it cannot enter dir,
// 121 when it cannot open its files and 122 when the program does not start.
int startchild(const char *program, const std::vector<std::string> &words, const childrun &c);
// Waits for the child: its exit code, or -1 when a signal ended it (the
// signal in *sig when asked).
int waitchild(int pid, int *sig = nullptr);
