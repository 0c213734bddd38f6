// Deleting a saved game: everything this program writes into the game's
// directory goes, a user's own file stays, and a file that resists is reported.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "foundation/files.h"
#include "foundation/paths.h"
#include "foundation/strings.h"
#include "frontend/savedgames.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "gamedata/nations.h"

namespace savedgames_test_file {

namespace {

bool exists(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

class SavedGames : public testing::Test {
 protected:
  void SetUp() override {
    char buf[4096];
    ASSERT_TRUE(getcwd(buf, sizeof buf));
    mystrcpy(savepath, (std::string(buf) + "/save").c_str(), PATHSIZE);
    textonly = 1;
    dir = std::string(savepath) + "/g";
    mkdirs(dir.c_str());
  }
  void put(const std::string &name) {
    mkdirs((dir + "/" + name).substr(0, (dir + "/" + name).rfind('/')).c_str());
    savestring((dir + "/" + name).c_str(), "x");
  }
  std::string dir;
};

TEST_F(SavedGames, EveryFileOfTheGameGoesUnknownOnesStay) {
  int32_t end = 0;
  while (end < NATIONROWS && nationdata[end].state != NS_END) end++;
  ASSERT_LT(end + 1, NATIONROWS);
  const std::string stem = nationdata[FIRSTNATION].stem;
  const std::string modstem = "modnat_" + std::to_string(end + 1);
  const char *ours[] = {"vuzizuzu", "scores.html", "stats.txt", "endstats.txt", "__randommap_g.map",
                        "__randommap_g.tga", "__randommap_g.rgb", "copied.map", "newturn.tmp/complete",
                        "newturn.tmp/g/vuzizuzu", "ai_7.tmp"};
  for (const char *n : ours) put(n);
  for (const char *ext : {".trn", ".2h", ".chk"}) put(stem + ext), put(modstem + ext);
  put(stem + "_3.2h");
  put("notes.txt");
  EXPECT_EQ(delgamefiles("g"), 0);
  EXPECT_TRUE(exists(dir + "/notes.txt"));
  EXPECT_FALSE(exists(dir + "/newturn.tmp"));
  for (const char *n : ours) EXPECT_FALSE(exists(dir + "/" + n)) << n;
  for (const char *ext : {".trn", ".2h", ".chk"}) {
    EXPECT_FALSE(exists(dir + "/" + stem + ext)) << ext;
    EXPECT_FALSE(exists(dir + "/" + modstem + ext)) << ext;
  }
  EXPECT_FALSE(exists(dir + "/" + stem + "_3.2h"));
  remove((dir + "/notes.txt").c_str());
  EXPECT_EQ(delgamefiles("g"), 0);
  EXPECT_FALSE(exists(dir)) << "an emptied directory goes too";
}

TEST_F(SavedGames, DeleteOldGameAnswers) {
  EXPECT_EQ(deleteoldgame("nosuchgame", "A game with this name already exists"), 1);
  put("vuzizuzu");
  EXPECT_EQ(deleteoldgame("g", "A game with this name already exists"), 1) << "text-only deletes without asking";
  EXPECT_FALSE(exists(dir));
  // A turn file that cannot be removed: a directory with something inside.
  put(std::string(nationdata[FIRSTNATION].stem) + ".trn/inside");
  put("vuzizuzu");
  EXPECT_EQ(deleteoldgame("g", "A game with this name already exists"), -1);
}

TEST_F(SavedGames, KillTmpFilesLeavesAChildsKillFile) {
  // A child generator's kill file stops its siblings too: the child that
  // ends first must not take it from them. The parent's exit removes the
  // kill file of its last bunch (tests/mapgen).
  char buf[4096];
  ASSERT_TRUE(getcwd(buf, sizeof buf));
  mystrcpy(confpath, buf, PATHSIZE);
  temppath[0] = 0;
  rmkillnbr = 77;
  const std::string kill = std::string(buf) + "/.killorv4_77";
  savestring(kill.c_str(), "");
  killtmpfiles();
  EXPECT_TRUE(exists(kill));
  rmkillnbr = 0;
}

}  // namespace

}  // namespace savedgames_test_file
