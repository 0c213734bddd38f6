// A bunch of maps made by child copies of the program, two at a time, with
// a scripted box and pick screen.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>

#include "foundation/strings.h"
#include "frontend/savedgames.h"
#include "game/dialogs.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "mapgen/mapbunch.h"
#include "tests/support/display/programrun.h"

namespace {

// What the scripted box does, frame by frame.
struct rmbscript {
  int32_t killone = 0;    // kill the first child as soon as it runs
  int32_t cancelat = 0;   // Cancel once this many children run, none completed
  int32_t pick = -1;      // pick this map once all are completed
  int32_t frames = 0, mostalive = 0, killed = -1;
  std::set<std::string> maps;  // the map files when all were completed
  std::set<int32_t> pids;      // every child started
  int32_t names = 0;
} script;

// A started child that has not ended: its process is there and no zombie.
bool rmbalive(int32_t pid) {
  const std::string stat = slurpfile("/proc/" + std::to_string(pid) + "/stat");
  const size_t close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

int32_t scriptedframe(const rmbframe *f) {
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (++script.frames > 6000) return 1;  // a minute: give up
  int32_t alive = 0;
  for (int32_t i = 0; i < f->maps; i++)
    if (rmbchildren[i].pid > 0) {
      script.pids.insert(rmbchildren[i].pid);
      alive += rmbalive(rmbchildren[i].pid);
    }
  script.mostalive = std::max(script.mostalive, alive);
  if (script.killone && script.killed < 0 && rmbchildren[0].pid > 0) {
    kill(rmbchildren[0].pid, SIGKILL);
    script.killed = rmbchildren[0].pid;
  }
  if (script.cancelat && f->running >= script.cancelat && f->completed == 0) return 1;
  if (f->completed < f->maps) return 0;
  for (int32_t k = 0; k < f->thumbcount; k++) {
    char path[3000];
    snprintf(path, sizeof path, "%s/__rmb%d_%d.rgb", f->dir, f->bunch, f->thumbs[k]);
    script.maps.insert(slurpfile(path));
  }
  return script.pick >= 0 ? 1000 + script.pick : 1;
}

int32_t scriptedpick(int32_t, const char *) { return 1; }

// First a name that would reach outside the map directory, then a good one.
int32_t scriptedname(const char *, char *buf, int32_t n, int32_t, int32_t) {
  mystrcpy(buf, script.names++ == 0 ? "../x" : "mymap", n);
  return 1;
}

class RmgBunch : public testing::Test {
 protected:
  std::string here;
  void SetUp() override {
    char buf[4096];
    ASSERT_TRUE(getcwd(buf, sizeof buf));
    here = buf;
    resetsettings();
    textonly = 0;
    rmmapbunch = 6;
    childdirs(here);
    temppath[0] = 0;
    mystrcpy(rmbprogram, ORV4_BINARY, sizeof rmbprogram);
    script = rmbscript{};
    rmb_hooks = {scriptedframe, scriptedpick};
    dialog_hooks.inputbox = scriptedname;
  }
  void TearDown() override {
    rmb_hooks = {};
    dialog_hooks.inputbox = nullptr;
    rmbprogram[0] = 0;
  }
  void make() { CreateRandomMapBunch(100, 100, 10, 0.3f, 0.45f, 0.2f, 0, 0, 50, 1, 0, 150, 3, 4.0f); }
  std::map<std::string, std::string> maps() { return filetree(here + "/maps"); }
  int32_t killfiles() {
    int32_t n = 0;
    for (const auto &[name, bytes] : filetree(here + "/conf")) n += name.rfind("/.killorv4_", 0) == 0;
    return n;
  }
};

TEST_F(RmgBunch, SixMapsTwoAtATimeSavedUnderATypedName) {
  script.pick = 4;
  make();
  EXPECT_EQ(script.pids.size(), 6u);
  EXPECT_EQ(script.mostalive, 2);
  EXPECT_EQ(script.maps.size(), 6u) << "six distinct pictures";
  EXPECT_EQ(script.names, 2) << "the bad name is asked again";
  const auto left = maps();
  ASSERT_EQ(left.size(), 2u) << "the temporaries are gone";
  const std::string map = left.at("/mymap.map");
  EXPECT_NE(map.find("#orv2title mymap\n"), std::string::npos);
  EXPECT_NE(map.find("#imagefile mymap.rgb\n"), std::string::npos);
  EXPECT_EQ(map.find("__rmb"), std::string::npos);
  EXPECT_TRUE(script.maps.count(left.at("/mymap.rgb")));
  struct stat st;
  EXPECT_NE(stat((here + "/x.map").c_str(), &st), 0);
  EXPECT_NE(stat((here + "/../x.map").c_str(), &st), 0) << "nothing written outside the map directory";
  EXPECT_EQ(killfiles(), 0) << "no child left to stop";
}

TEST_F(RmgBunch, AKilledChildCountsAsDone) {
  script.killone = 1;
  make();  // Cancel once all six are done
  ASSERT_GT(script.killed, 0);
  EXPECT_EQ(script.maps.size(), 5u) << "the killed child left no map";
  EXPECT_EQ(script.pids.size(), 6u);
  EXPECT_TRUE(maps().empty());
}

TEST_F(RmgBunch, CancelStopsTheRunningChildrenThroughTheKillFile) {
  rmmapbunch = 12;
  script.cancelat = 2;
  // Maps big enough that no child is done by the time two run.
  CreateRandomMapBunch(1200, 900, 300, 0.3f, 0.45f, 0.2f, 0, 0, 50, 1, 0, 150, 3, 4.0f);
  ASSERT_EQ(script.pids.size(), 2u);
  std::string kill;
  for (const auto &[name, bytes] : filetree(here + "/conf"))
    if (name.rfind("/.killorv4_", 0) == 0) {
      kill = name;
      EXPECT_EQ(bytes, "killrmb");
    }
  ASSERT_FALSE(kill.empty());
  for (int32_t pid : script.pids) {
    int status = -1;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  EXPECT_TRUE(maps().empty()) << "nothing written, the temporaries gone";
  EXPECT_NE(slurpfile(here + "/log.txt").find("orv4 exited on killfile " + kill.substr(11)), std::string::npos);
  killtmpfiles();  // the program's exit
  EXPECT_EQ(killfiles(), 0);
}

}  // namespace
