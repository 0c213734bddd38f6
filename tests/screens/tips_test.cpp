// The random tips and the opening of the user data directory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <string>

#include "foundation/random.h"
#include "foundation/strings.h"
#include "frontend/screens/credits.h"
#include "frontend/screens/savedgamescreens.h"
#include "game/settings.h"
#include "gamedata/tips.h"
#include "tests/support/display/programrun.h"

namespace {

TEST(Tips, OneInFiveIsAKeyboardTipAndNoGameGeneratorMoves) {
  std::set<std::string> keyboard;
  for (int32_t i = 0; i < KEYTIPROWS && std::string(keytips[i]) != "end"; i++) keyboard.insert(keytips[i]);
  // A set drops duplicates, so this also proves the 11 keyboard tips distinct; with the 144 game
  // tips they make the 155 expected below.
  ASSERT_EQ(keyboard.size(), 11u);
  int32_t games = 0;
  while (games < GAMETIPROWS && std::string(gametips[games]) != "end") games++;
  ASSERT_EQ(games, 144);

  seedrandom(12345);
  csrand(777);
  const int32_t pos = randpos, shift = randshift, mix = randmix;
  const uint32_t runtime = crandpeek();
  int32_t keys = 0;
  std::set<std::string> seen;
  for (int32_t i = 0; i < 10000; i++) {
    char tip[2000];
    randomtip(tip, sizeof tip);
    keys += keyboard.count(tip) > 0;
    seen.insert(tip);
  }
  // At one in five, 10000 draws have a standard deviation of about 0.004, so the 0.02 margin is
  // five of them.
  EXPECT_NEAR(keys / 10000.0, 0.20, 0.02);
  EXPECT_EQ(seen.size(), 155u) << "every tip comes up";
  EXPECT_EQ(randpos, pos);
  EXPECT_EQ(randshift, shift);
  EXPECT_EQ(randmix, mix);
  EXPECT_EQ(crandpeek(), runtime);

  char small[10];
  randomtip(small, sizeof small);
  EXPECT_EQ(strlen(small), 9u) << "cut to the buffer";
}

TEST(OpenUserDir, ThePathIsOneArgumentAndNoShellRuns) {
  char cwd[4096];
  ASSERT_TRUE(getcwd(cwd, sizeof cwd));
  const std::string here = cwd;
  // The script writes the argument count and then each argument on its own line. It renames the
  // finished file into place, so the polling loop can't read half of it.
  writefile("browser", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" + here + "/args.tmp\"\nmv \"" + here +
                           "/args.tmp\" \"" + here + "/args\"\n");
  chmod("browser", 0755);
  // A shell would split this name at the space and the semicolon and run the touch, leaving a file
  // as evidence.
  const std::string dir = here + "/a b;touch " + here + "/pwned";
  mkdir(dir.c_str(), 0755);
  mystrcpy(browserprogram, (here + "/browser").c_str(), sizeof browserprogram);
  EXPECT_EQ(openuserdir(dir.c_str()), 1);
  std::string args;
  // The browser may still be running when the call returns, so this waits up to 500 times 10 ms,
  // five seconds.
  for (int32_t i = 0; i < 500 && args.empty(); i++) {
    usleep(10000);
    args = slurpfile("args");
  }
  EXPECT_EQ(args, "1\n" + dir + "\n");
  struct stat st;
  EXPECT_NE(stat((here + "/pwned").c_str(), &st), 0) << "a shell ran the path as a command";
  resetsettings();
}

}  // namespace
