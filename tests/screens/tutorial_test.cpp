// The tutorial as a player starts it from Game Tools: the game installed from
// the shipped files and played, the question before an old one is replaced,
// a missing shipped file, the installed game hosted by the program, and the
// shipped files made again byte for byte.
#include <SDL.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "foundation/strings.h"
#include "frontend/savedgames.h"
#include "frontend/screens/savedgamescreens.h"
#include "frontend/tutorial.h"
#include "game/runpaths.h"
#include "startup/titlemenu.h"
#include "tests/screens/screenfixture.h"
#include "tests/support/display/programrun.h"
#include "tests/support/display/uiscript.h"
#include "turn/playturn.h"

namespace tutorial_test_file {
namespace {

std::string played;
int32_t plays = 0;

const char *const QUESTION = "Your old tutorial game will be deleted. Go ahead and delete the old game?";

std::string shipped(const std::string &name) { return slurpfile(ORV4_DATADIR "/tutdata/" + name); }
std::string installed(const std::string &name) { return slurpfile("tutsaves/tutorial/" + name); }
std::string trnname() { return std::string(tutorialstem()) + ".trn"; }

class Tutorial : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    mkdir("tutsaves", 0755);
    mystrcpy(savepath, "tutsaves", PATHSIZE);
    delgamefiles("tutorial");
    mystrcpy(datapath, ORV4_DATADIR, PATHSIZE);
    deletegamebox = deletegamequestion;
    played.clear();
    plays = 0;
    keep = playturn_screen;
    playturn_screen = [](const char *gname) {
      played = gname;
      plays++;
      // The game is whole when it is played.
      if (installed("vuzizuzu") != shipped("vuzizuzu") || installed(trnname()) != shipped(trnname()))
        played += " (not installed)";
    };
  }
  void TearDown() override {
    playturn_screen = keep;
    mystrcpy(datapath, ORV4_DATADIR, PATHSIZE);
    ScreenTest::TearDown();
  }
  void (*keep)(const char *) = nullptr;
};

uiscript fromtools(const char *name, std::vector<uistep> then) {
  uiscript s;
  s.name = name;
  s.shots = false;
  s.steps = {uiclicktext("Game Tools", "Tutorial"), uiclicktext("Play Tutorial", "Play tutorial")};
  s.steps.insert(s.steps.end(), then.begin(), then.end());
  s.steps.push_back(uikey("Game Tools", SDLK_ESCAPE));
  return s;
}

TEST_F(Tutorial, InstalledPlayedAndHosted) {
  ASSERT_FALSE(shipped("vuzizuzu").empty());
  ASSERT_FALSE(shipped(trnname()).empty());
  ASSERT_EQ(uirun(fromtools("tutorial", {}), gametoolsmenu), "");
  EXPECT_EQ(played, "tutorial");

  // A second time the old game is in the way: Cancel keeps it and plays nothing.
  ASSERT_EQ(uirun(fromtools("tutorialagain", {uikey(QUESTION, SDLK_ESCAPE)}), gametoolsmenu), "");
  EXPECT_EQ(plays, 1);
  EXPECT_EQ(installed("vuzizuzu"), shipped("vuzizuzu"));
  ASSERT_EQ(uirun(fromtools("tutorialreplace", {uikey(QUESTION, 'd')}), gametoolsmenu), "");
  EXPECT_EQ(plays, 2);
  EXPECT_EQ(played, "tutorial");

  const runtree t = freshtree("tutorialhost");
  mkdir((t.save() + "/tutorial").c_str(), 0755);
  for (const std::string &f : {std::string("vuzizuzu"), trnname()})
    writefile(t.save() + "/tutorial/" + f, installed(f));
  const programrun r = runorv4(t, {"--textonly", "--host", "tutorial"}, "1200000000");
  EXPECT_EQ(r.code, 0) << r.out << r.err;
}

TEST_F(Tutorial, AMissingShippedFileIsReported) {
  mkdir("notutdata", 0755);
  mystrcpy(datapath, "notutdata", PATHSIZE);
  ASSERT_EQ(uirun(fromtools("tutorialmissing", {uikey("Failed to copy tutorial to your saved games", SDLK_RETURN)}),
                  gametoolsmenu),
            "");
  EXPECT_EQ(plays, 0);
}

TEST_F(Tutorial, MadeAgainByteForByte) {
  const std::string cmd = std::string("ASAN_OPTIONS=detect_leaks=0 '") + ORV4_TUTORIALTOOL + "' '" +
                          ORV4_SOURCE_DIR "/maps' tutagain > /dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_EQ(filetree("tutagain/tutdata"), filetree(ORV4_DATADIR "/tutdata"));
  EXPECT_EQ(filetree("tutagain").size(), 2u) << "nothing but the two files is left";

  // A data directory whose "tutdata" cannot be made: the tool names it and fails.
  mkdir("baddata", 0755);
  writefile("baddata/tutdata", "");
  const std::string bad = std::string("ASAN_OPTIONS=detect_leaks=0 '") + ORV4_TUTORIALTOOL + "' '" +
                          ORV4_SOURCE_DIR "/maps' baddata > /dev/null 2> baddata.err";
  EXPECT_NE(std::system(bad.c_str()), 0);
  const std::string said = slurpfile("baddata.err");
  EXPECT_NE(said.find("cannot make baddata/tutdata"), std::string::npos) << said;
}

}  // namespace
}  // namespace tutorial_test_file
