/*
 * Builds a god in the test's own process by pointing the global savepath at a tree and restoring
 * it afterwards, reads the real clock, and ends and reaps a server child.
 */
#include "tests/screens/netfixture.h"

#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>

#include "ai/pretender.h"
#include "foundation/random.h"
#include "foundation/strings.h"
#include "game/files_pretender.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_orvanes.h"
#include "game/reset.h"
#include "game/runpaths.h"
#include "gamedata/general.h"

savedgod savenewgod(const runtree &t, int32_t nation, const char *password, uint32_t seed) {
  char keep[PATHSIZE];
  mystrcpy(keep, savepath, PATHSIZE);
  mystrcpy(savepath, t.save().c_str(), PATHSIZE);
  cleargame(1);
  resetgeneral();
  gameinfo.era = 1;
  seedrandom(seed);
  const int32_t c = randgod(nation, 0, 0);
  orvanes[0] = orvanes[nation];  // the saved god's sway record is record 0
  snl("newlords", nation, 0, c, password, 0);
  savedgod g;
  g.name = com[c].name;
  cleargame(1);
  mystrcpy(savepath, keep, PATHSIZE);
  const std::string dir = t.save() + "/newlords";
  DIR *d = opendir(dir.c_str());
  // Each file replaces the bytes of the one before, so newlords must hold this god alone; a
  // directory that does not open leaves bytes empty.
  while (dirent *e = d ? readdir(d) : nullptr)
    if (e->d_name[0] != '.') g.bytes = slurpfile(dir + "/" + e->d_name);
  if (d) closedir(d);
  return g;
}

uint32_t realms() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<uint32_t>(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

void stopmain(pid_t pid) {
  // To kill, 0 or a negative pid means a process group or more, not one child.
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  // 400 polls 50 ms apart allow about 20 seconds before SIGKILL.
  for (int32_t i = 0; i < 400; i++) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    usleep(50000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}
