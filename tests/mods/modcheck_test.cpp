// The operator's check of mods: the program executes the enabled mods, tells
// each refused line and runs the game's consistency check.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "foundation/paths.h"
#include "foundation/strings.h"
#include "game/records_gameinfo.h"
#include "game/runpaths.h"
#include "tests/support/game/testgames.h"
#include "tests/mods/modfixture.h"

namespace {

using ModCheck = ModTest;

// Returns the bytes of the file, or an empty string when it can't be opened, so a missing output
// file looks the same as an empty one to the tests below.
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
  // The program runs as a child with the test directory as its working directory and a home below
  // it, so its output and log land there and the user's own settings stay out. The paths stand in
  // single quotes for the shell, and ORV4_MODS points at the directory writemodfile fills.
  const std::string command = "cd '" + dir + "' && env -u DISPLAY -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME='" + dir +
                              "/home' TMPDIR='" + dir + "' ORV4_MODS='" + modpath + "' '" ORV4_BINARY
                              "' -M example_arms.om -M bad.om --check >check.out 2>check.err";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1) << "a refused line fails the check: " << modcheckslurp("check.err");
  const std::string err = modcheckslurp("check.err");
  EXPECT_NE(err.find("bad.om:5: site 1700 would have rarity 2 with loc 0\n"), std::string::npos) << err;
  EXPECT_NE(err.find("bad.om:7: Bad #newweapon command\n"), std::string::npos) << err;
  EXPECT_EQ(err.find("example_arms.om:"), std::string::npos) << err;
}

TEST_F(ModCheck, BothExamplesPassTheProgramsCheck) {
  for (const char *f : {"example_arms.om", "example_realm.om"})
    writemodfile(f, modcheckslurp(std::string(ORV4_SOURCE_DIR "/data/mods/") + f));
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  const std::string dir = cwd;
  const std::string command = "cd '" + dir + "' && env -u DISPLAY -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME='" + dir +
                              "/home' TMPDIR='" + dir + "' ORV4_MODS='" + modpath + "' '" ORV4_BINARY
                              "' -M example_arms.om -M example_realm.om --check >check.out 2>check.err";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << modcheckslurp("check.err");
  const std::string err = modcheckslurp("check.err");
  // A refusal starts with file name and line, as in "bad.om:5:", so ".om:" finds one from either
  // example.
  EXPECT_EQ(err.find(".om:"), std::string::npos) << err;
  EXPECT_EQ(err.find("not installed"), std::string::npos) << err;
}

// The host run of the program reads the game's settings, confirms and
// executes its mods; a game whose mod is missing ends with a message and
// is not hosted.
TEST_F(ModCheck, TheProgramHostsAGameWithItsModsOnly) {
  writemodfile("example_arms.om", modcheckslurp(ORV4_SOURCE_DIR "/data/mods/example_arms.om"));
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  const std::string dir = cwd, save = dir + "/save";
  mkdirs(save.c_str());
  // The test's own writing goes by savepath; the child process gets the same directory through
  // ORV4_SAVE.
  mystrcpy(savepath, save.c_str(), PATHSIZE);
  struct hostcase {
    const char *game, *mod;
    int code;
    const char *err;
  } cases[] = {{"withmod", "example_arms.om", 0, ""}, {"withoutmod", "gone.om", 1, "Mod not installed: gone.om"}};
  for (const hostcase &c : cases) {
    // A game of the shipped content, which the program knows too.
    ASSERT_TRUE(maketestgame("economy"));
    // lastmod is the index of the last mod, so 0 means one mod, in modfile[0]. Both must be set
    // between maketestgame and writetestgame to get into the written game.
    gameinfo.lastmod = 0;
    mystrcpy(gameinfo.modfile[0], c.mod, MODFILELEN);
    writetestgame(c.game);
    const std::string master = save + "/" + c.game + "/vuzizuzu", before = modcheckslurp(master);
    const std::string command = "cd '" + dir + "' && env -u DISPLAY -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME='" + dir +
                                "/home' TMPDIR='" + dir + "' ORV4_SAVE='" + save + "' ORV4_MODS='" + modpath + "' '" ORV4_BINARY
                                "' -d --textonly --host " + c.game + " >host.out 2>host.err";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    const std::string err = modcheckslurp("host.err");
    EXPECT_EQ(WEXITSTATUS(status), c.code) << c.game << ": " << err;
    // For the hosted game the expected text is empty, which find() meets at position 0, so this
    // check bites just in the refused case.
    EXPECT_NE(err.find(c.err), std::string::npos) << err;
    if (c.code == 0) {
      const std::string log = modcheckslurp("log.txt");
      EXPECT_NE(log.find(" Loading weapons example_arms.om"), std::string::npos) << "the game's mod is executed";
    }
    // The log must not outlive its case, or a later search could find the lines of an earlier run.
    remove("log.txt");
    // Both sides are truth values: with code 0 the master file must differ from its bytes before
    // the run, with code 1 it must be the same.
    EXPECT_EQ(modcheckslurp(master) == before, c.code != 0) << c.game << ": the master file is written only when hosted";
  }
}

}  // namespace
