// The operator's check of mods: the program executes the enabled mods, tells
// each refused line and runs the game's consistency check.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/runpaths.h"
#include "tests/mods/modfixture.h"

namespace {

using ModCheck = ModTest;

std::string modcheckslurp(const std::string &path) {
  std::string s;
  FILE *f = fopen(path.c_str(), "rb");
  if (!f) return s;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  fclose(f);
  return s;
}

TEST_F(ModCheck, TheProgramChecksTheEnabledModsAndTellsRefusedLines) {
  writemodfile("example_arms.om", modcheckslurp(ORV4_SOURCE_DIR "/data/mods/example_arms.om"));
  writemodfile("bad.om", "#modname \"Bad\"\n#newsite 1700\n#name \"Dry Hole\"\n#rarity 2\n#loc 0\n#end\n#newweapon 12\n");
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  const std::string dir = cwd;
  const std::string command = "cd '" + dir + "' && env -u DISPLAY -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME='" + dir +
                              "/home' TMPDIR='" + dir + "' ORV4_MODS='" + modpath + "' '" ORV4_BINARY
                              "' -M example_arms.om -M bad.om --check >check.out 2>check.err";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << modcheckslurp("check.err");
  const std::string err = modcheckslurp("check.err");
  EXPECT_NE(err.find("bad.om:5: site 1700 would have rarity 2 with loc 0\n"), std::string::npos) << err;
  EXPECT_NE(err.find("bad.om:7: Bad #newweapon command\n"), std::string::npos) << err;
  EXPECT_EQ(err.find("example_arms.om:"), std::string::npos) << err;
}

}  // namespace
