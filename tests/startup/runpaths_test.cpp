/*
 * Runs setpaths() under chosen environment variables and directory layouts, then checks the path
 * globals it fills, the directories it makes and how the temporary one is removed again by
 * removetempdir() or quit(). The environment, the path globals and the working directory are
 * shared by the whole process, so each test clears the path variables before its first setpaths()
 * call. Tests that need a dead process or a program exit use a child for it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "fixture.h"
#include "foundation/fatal.h"
#include "foundation/paths.h"
#include "foundation/random.h"
#include "game/runpaths.h"

namespace {

using envlist = std::vector<std::pair<const char *, std::string>>;

// Clearing first keeps a variable of the previous case from deciding the next one.
void setpathenv(const envlist &env) {
  clearpathenv();
  for (auto &[name, value] : env) setenv(name, value.c_str(), 1);
}

}  // namespace

TEST(Paths, UserDirectoriesFollowTheEnvironment) {
  // h is the expected home directory: "~/games/" in the last case must come out as h + "/games",
  // with the tilde replaced and the closing slash dropped.
  const std::string h = here() + "/home", x = here() + "/x";
  struct {
    envlist env;
    std::string conf, save, localmaps, mods;
  } cases[] = {
      {{}, h + "/.config/orv4", h + "/.local/share/orv4/savedgames", h + "/.local/share/orv4/maps",
       h + "/.local/share/orv4/mods"},
      {{{"XDG_CONFIG_HOME", x + "/cfg"}, {"XDG_DATA_HOME", x + "/dat/"}}, x + "/cfg/orv4",
       x + "/dat/orv4/savedgames", x + "/dat/orv4/maps", x + "/dat/orv4/mods"},
      // An empty variable counts as unset.
      {{{"XDG_CONFIG_HOME", ""}, {"ORV4_SAVE", ""}}, h + "/.config/orv4", h + "/.local/share/orv4/savedgames",
       h + "/.local/share/orv4/maps", h + "/.local/share/orv4/mods"},
      // The configuration directory takes everything else with it.
      {{{"ORV4_CONF", x + "/c"}}, x + "/c", x + "/c/savedgames", x + "/c/maps", x + "/c/mods"},
      {{{"ORV4_SAVE", x + "/s"}}, h + "/.config/orv4", x + "/s", h + "/.local/share/orv4/maps",
       h + "/.local/share/orv4/mods"},
      {{{"ORV4_CONF", x + "/c"}, {"ORV4_SAVE", "~/games/"}, {"ORV4_LOCALMAPS", x + "/lm"}, {"ORV4_MODS", x + "/m"}},
       x + "/c", h + "/games", x + "/lm", x + "/m"},
  };
  for (auto &c : cases) {
    setpathenv(c.env);
    setpaths("prog");
    std::string tag = c.env.empty() ? "defaults" : std::string(c.env[0].first);
    EXPECT_EQ(confpath, c.conf) << tag;
    EXPECT_EQ(savepath, c.save) << tag;
    EXPECT_EQ(localmappath, c.localmaps) << tag;
    EXPECT_EQ(modpath, c.mods) << tag;
    // The user directory is made at once: the default one, or the save directory when given.
    const char *givensave = getenv("ORV4_SAVE");
    // An ORV4_SAVE that is set but empty counts as not given, hence the look at its first
    // character as well as the pointer.
    EXPECT_TRUE(isdir(givensave && givensave[0] ? c.save : h + "/.config/orv4")) << tag;
    removetempdir();
  }
}

TEST(Paths, DataDirectoryIsFoundByItsMonsterFile) {
  clearpathenv();
  std::filesystem::remove_all("a");  // left by an earlier run in this directory
  mkdirs("a/sub");
  setpaths("a/sub/prog");
  // No monster.trs exists yet, so this is the last resort: the data directory beside the program,
  // named even though it isn't there. The map path is built from it.
  EXPECT_STREQ(datapath, "a/sub/data");
  EXPECT_STREQ(mappath, "a/sub/data/../maps");

  // Run from a build directory inside the source tree.
  mkdirs("a/data");
  touch("a/data/monster.trs");
  setpaths("a/sub/prog");
  EXPECT_STREQ(datapath, "a/sub/../data");

  // Now both a/data and a/sub/data hold the file, and the one beside the program must win.
  mkdirs("a/sub/data");
  touch("a/sub/data/monster.trs");
  setpaths("a/sub/prog");
  EXPECT_STREQ(datapath, "a/sub/data");

  // A data variable without the monster file falls back to the program's directory.
  setenv("ORV4_DATA", (here() + "/nodata").c_str(), 1);
  setpaths("a/sub/prog");
  EXPECT_STREQ(datapath, "a/sub/data");

  setenv("ORV4_DATA", (here() + "/a/data/").c_str(), 1);
  setenv("ORV4_MAPS", (here() + "/mp").c_str(), 1);
  setpaths("a/sub/prog");
  // The closing slash of ORV4_DATA is dropped, and ORV4_MAPS replaces the map path otherwise built
  // from the data path.
  EXPECT_EQ(datapath, here() + "/a/data");
  EXPECT_EQ(mappath, here() + "/mp");

  // a/sub/data still has its monster file, so this shows that ./data in the working directory
  // comes before the program's own.
  unsetenv("ORV4_DATA");
  mkdirs("data");
  touch("data/monster.trs");
  setpaths("a/sub/prog");
  EXPECT_STREQ(datapath, "./data");
  // Without the file ./data no longer counts as a data directory. Left in place, it would win in
  // the first checks of a later run here.
  remove("data/monster.trs");
  removetempdir();
}

// TMPDIR goes before TMP, and TMP before TEMP. An empty TMPDIR counts as unset and, with no other
// given, leads to /tmp.
TEST(Paths, TemporaryDirectoryBase) {
  const std::string x = here();
  struct {
    envlist env;
    std::string base;
  } cases[] = {
      {{{"TEMP", x + "/te"}}, x + "/te"},
      {{{"TEMP", x + "/te"}, {"TMP", x + "/tm"}}, x + "/tm"},
      {{{"TEMP", x + "/te"}, {"TMP", x + "/tm"}, {"TMPDIR", x + "/td"}}, x + "/td"},
      {{{"TMPDIR", ""}}, "/tmp"},
  };
  for (auto &c : cases) {
    clearpathenv();
    // TMPDIR outranks the other two, so a value from the previous case or the calling shell would
    // spoil the TEMP and TMP cases.
    unsetenv("TMPDIR");
    for (auto &[name, value] : c.env) setenv(name, value.c_str(), 1);
    setpaths("prog");
    std::string t = temppath;
    // rfind() from position 0 can match only at the start, so this tests for a prefix; the rest of
    // the name varies.
    EXPECT_EQ(t.rfind(c.base + "/orv4_", 0), 0u) << t;
    EXPECT_TRUE(isdir(t)) << t;
    removetempdir();
    EXPECT_FALSE(isdir(t)) << t;
  }
}

// A name another run holds is passed over without a draw more: the games
// of two runs at one clock stay alike.
TEST(Paths, TakenTemporaryNameMovesNoDraw) {
  clearpathenv();
  seedrandom(777);
  csrand(4242);
  setpaths("prog");
  const std::string own = temppath;
  // The next draw of each generator after an undisturbed setpaths() is the reference. One extra
  // draw for a second name would shift it.
  const int32_t next = random(100000), cnext = crandom(100000);
  removetempdir();
  // The same seeds lead to the same first name, so making that directory again by hand forces
  // setpaths() to choose another.
  mkdirs(own.c_str());
  touch(own + "/other");
  seedrandom(777);
  csrand(4242);
  setpaths("prog");
  EXPECT_NE(std::string(temppath), own);
  EXPECT_EQ(random(100000), next);
  EXPECT_EQ(crandom(100000), cnext);
  removetempdir();
  EXPECT_TRUE(isdir(own));
  EXPECT_EQ(entries(own), 1);
}

TEST(Paths, RemovalTakesEverythingOnceAndOnlyInItsOwnProcess) {
  clearpathenv();
  setpaths("prog");
  std::string t = temppath;
  mkdirs((t + "/deep/er").c_str());
  touch(t + "/deep/er/tmp_fl");
  touch(t + "/ai_7.tmp");
  // A dangling link inside is removed, not followed.
  ASSERT_EQ(symlink((here() + "/keep").c_str(), (t + "/link").c_str()), 0);
  // The link's target exists by the time of the removal, so following the link would delete this
  // file and fail the check on it below.
  touch(here() + "/keep");

  pid_t child = fork();
  if (child == 0) {
    removetempdir();
    // _exit() leaves without the exit handlers the child inherited, so only the removetempdir()
    // call above is put to the test.
    _exit(0);
  }
  int status;
  waitpid(child, &status, 0);
  EXPECT_TRUE(isdir(t)) << "a child copy took its parent's directory";

  removetempdir();
  EXPECT_FALSE(isdir(t));
  EXPECT_EQ(access((here() + "/keep").c_str(), F_OK), 0);
  removetempdir();  // a second call is harmless
  EXPECT_EQ(quit_hooks.killtmpfiles, removetempdir) << "quit would leave the directory behind";
}

// A run killed outright leaves its temporary directory; the next run
// removes those of runs that no longer exist, and only those.
TEST(Paths, DirectoriesOfDeadRunsAreRemoved) {
  clearpathenv();
  const std::string base = here() + "/tdead";
  setenv("TMPDIR", base.c_str(), 1);
  mkdirs(base.c_str());
  // A child that ends at once supplies a process number no longer in use. It has to be waited for,
  // because an ended child keeps its number until then.
  pid_t gone = fork();
  if (gone == 0) _exit(0);
  int status;
  waitpid(gone, &status, 0);
  // Builds a directory as a run would leave it, with nested contents. The mark file holds a
  // process number and a second number for its start; an empty mark writes no file.
  const auto made = [&](const std::string &name, const std::string &mark) {
    const std::string d = base + "/" + name;
    mkdirs((d + "/deep").c_str());
    touch(d + "/deep/tmp_fl");
    if (!mark.empty()) {
      FILE *f = fopen((d + "/.orv4run").c_str(), "w");
      fputs(mark.c_str(), f);
      fclose(f);
    }
    return d;
  };
  const std::string dead = made("orv4_11", std::to_string(gone) + " 5\n");
  // This process is alive, but its start is not 1, so the number alone must not save the
  // directory.
  const std::string reused = made("orv4_12", std::to_string(getpid()) + " 1\n");  // another start: a reused number
  const std::string unmarked = made("orv4_13", "");
  const std::string other = made("notours_14", std::to_string(gone) + " 5\n");
  ASSERT_EQ(symlink(dead.c_str(), (base + "/orv4_15").c_str()), 0);
  setpaths("prog");
  const std::string mine = temppath;
  EXPECT_FALSE(isdir(dead));
  EXPECT_FALSE(isdir(reused));
  EXPECT_TRUE(isdir(unmarked)) << "no mark: not known to be a finished run";
  EXPECT_TRUE(isdir(other));
  // lstat() looks at the link itself. Its target has just been removed, so stat() would fail even
  // with the link in place.
  struct stat link;
  EXPECT_EQ(lstat((base + "/orv4_15").c_str(), &link), 0) << "a link is no run's directory";
  // The live run's own directory stays for a run after it.
  setpaths("prog");
  EXPECT_TRUE(isdir(mine));
  removetempdir();
  EXPECT_FALSE(isdir(temppath));
  // temppath names the second directory by now, so removetempdir() left the first one, which has
  // to go by hand.
  std::filesystem::remove_all(mine);
  unsetenv("TMPDIR");
}

TEST(Paths, QuitRemovesTheTemporaryDirectory) {
  clearpathenv();
  const std::string base = here() + "/tq";
  setenv("TMPDIR", base.c_str(), 1);
  // Only the child makes a temporary directory here, so an empty base afterwards shows that quit()
  // removed it. An empty text exits with 0, any other is printed and exits with 1.
  EXPECT_EXIT(
      {
        setpaths("prog");
        quit("");
      },
      testing::ExitedWithCode(0), "");
  EXPECT_EQ(entries(base), 0);
  EXPECT_EXIT(
      {
        setpaths("prog");
        quit("boom");
      },
      testing::ExitedWithCode(1), "boom");
  EXPECT_EQ(entries(base), 0);
}

TEST(Paths, UncreatableDirectoriesAreFatal) {
  clearpathenv();
  // A plain file in the middle of a path makes creating anything below it fail whatever the user's
  // rights, even for root.
  touch("afile");
  setenv("ORV4_SAVE", (here() + "/afile/save").c_str(), 1);
  EXPECT_EXIT(setpaths("prog"), testing::ExitedWithCode(1), "Failed to create save dir '.*/afile/save'");
  // Otherwise the save directory would fail first again and the temporary one would never be
  // tried.
  unsetenv("ORV4_SAVE");
  setenv("TMPDIR", (here() + "/afile").c_str(), 1);
  EXPECT_EXIT(setpaths("prog"), testing::ExitedWithCode(1), "Failed to create temp dir '.*/afile/orv4_[0-9]+'");
}

TEST(Paths, MakedirsCreatesModAndLocalMapDirectories) {
  clearpathenv();
  setenv("ORV4_MODS", (here() + "/u/mods").c_str(), 1);
  setenv("ORV4_LOCALMAPS", (here() + "/u/lm/deep").c_str(), 1);
  setpaths("prog");
  makedirs();
  EXPECT_TRUE(isdir(here() + "/u/mods"));
  EXPECT_TRUE(isdir(here() + "/u/lm/deep"));
  // The same trick as with afile, but a missing mod directory must not end the run.
  touch("blocker");
  setenv("ORV4_MODS", (here() + "/blocker/mods").c_str(), 1);
  setpaths("prog");
  makedirs();  // only logged; the run goes on
  EXPECT_FALSE(isdir(here() + "/blocker/mods"));
  removetempdir();
}
