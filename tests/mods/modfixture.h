// Mod tests write their mod files into <test dir>/mods and run them over the
// built-in tables. Every table is touched once per process and restored, so
// each test starts from the same restored state and can compare it byte for
// byte.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The bytes of every table a mod may change, the description texts as
// texts and the fixed names, general constants and sprite counters.
std::string modtablebytes();

// A digest of the tables these sections write, cheaper than their bytes;
// the name lists as pointers.
std::string modsectionbytes();

void writemodfile(const std::string &name, const std::string &text);
// Enables exactly these files (in order) and executes them.
void runmods(const std::vector<std::string> &files);
// Runs the eleven passes over one text (prepared as a file is), named file.
void runmodtext(const std::string &text, const char *file = "t.om");
// The lines of log.txt that start with the prefix.
std::vector<std::string> loglines(const std::string &prefix);

// One case of a section: a mod text run over the restored tables, how many
// of its commands must be refused, and what must hold afterwards.
struct modcase {
  const char *what;
  const char *text;
  int32_t refusals;
  std::function<bool()> holds;
};
void runmodcases(const std::vector<modcase> &cases);

class ModTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::string restored;  // modtablebytes() of the restored state
};
