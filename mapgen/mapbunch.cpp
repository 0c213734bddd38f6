#include "mapgen/mapbunch.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/process.h"
#include "foundation/random.h"
#include "foundation/strings.h"
#include "game/dialogs.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "worldmap/mapedit.h"
#include "platform/process.h"

rmbhooks rmb_hooks;
rmbchild rmbchildren[RMBMAX];
char rmbprogram[2600];

namespace {

enum {
  RMBDEFAULT = 12,  // maps of a bunch without --mapbunch
  RMBNAME = 25,     // the map name's field
};

int32_t rmblastkill = -1;  // the last bunch that wrote a kill file
int32_t rmblastmaps;       // and its number of maps

// Children of earlier bunches that were stopped and not yet seen to end.
std::vector<int32_t> rmbstray;

std::string rmbpath(int32_t bunch, int32_t i, const char *ext) {
  char buf[PATHSIZE + 60];
  snprintf(buf, sizeof buf, "%s/__rmb%d_%d.%s", localmappath, bunch, i, ext);
  return buf;
}

std::string rmbkillpath(int32_t bunch) {
  char buf[PATHSIZE + 40];
  snprintf(buf, sizeof buf, "%s/.killorv4_%d", confpath, bunch);
  return buf;
}

void rmbreapstray() {
  std::vector<int32_t> left;
  for (int32_t pid : rmbstray) {
    int32_t code;
    if (plat_childended(pid, &code) == 0) left.push_back(pid);
  }
  rmbstray.swap(left);
}

// The child's program: the one given, else this program itself.
std::string rmbself() {
  if (rmbprogram[0]) return rmbprogram;
  char buf[PATHSIZE];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return exepath;
  buf[n] = 0;
  return buf;
}

// Starts child i; its seed follows from the bunch number and i, since
// children started within one clock second would otherwise make one map.
int32_t rmbstart(int32_t bunch, int32_t i, int32_t w, int32_t h, int32_t provinces, float seapart, float mountpart,
                 int32_t riverpart, int32_t hills, int32_t caves, float seasize) {
  char name[40];
  snprintf(name, sizeof name, "__rmb%d_%d", bunch, i);
  const std::string prog = rmbself();
  std::vector<std::string> words{prog, "-T", "--quiet", "--makemap", name, "--mapsize", std::to_string(w),
                                 std::to_string(h), "--mapprov", std::to_string(provinces), "--hills",
                                 std::to_string(hills), "--seasize", std::to_string((int32_t)(seasize * 100.0f)),
                                 "--seapart", std::to_string((int32_t)(seapart * 100.0f)), "--mountpart",
                                 std::to_string((int32_t)(mountpart * 100.0f)), "--riverpart",
                                 std::to_string(riverpart), "--cavepart", std::to_string(caves), "--killnbr",
                                 std::to_string(bunch), "--mapaa"};
  std::string line;
  for (const std::string &word : words) line += word + " ";
  dbgprintf("System command: %s\n", line.c_str());
  std::vector<char *> argv;
  for (std::string &word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  char clock[20];
  snprintf(clock, sizeof clock, "%u", (uint32_t)bunch * RMBMAX + (uint32_t)i);
  const int32_t pid = plat_spawn(prog.c_str(), argv.data(), "ORV4_CLOCK", clock);
  if (pid > 0) dbgprintf("returned %d\n", 0);
  return pid;
}

// Asks for the name until it may name a file of the map directory; empty
// when the player gives none.
void rmbaskname(char *name) {
  for (;;) {
    name[0] = 0;
    if (inputbox("Enter map name", name, RMBNAME, 1, 1) != 1 || !name[0]) {
      name[0] = 0;
      return;
    }
    char plain[RMBNAME];
    if (plainmapname(name, plain, sizeof plain)) {
      mystrcpy(name, plain, RMBNAME);
      return;
    }
    refusedmapname(name);
  }
}

// 1 saved; 0 with a message naming the file that could not be written, and
// nothing of this save left behind: an older map and picture of the name are
// kept as they were.
int32_t rmbsave(int32_t bunch, int32_t i, const char *name) {
  char target[PATHSIZE + 60], picture[PATHSIZE + 60];
  const std::string map = rmbpath(bunch, i, "map"), rgb = rmbpath(bunch, i, "rgb");
  snprintf(target, sizeof target, "%s/%s.map", localmappath, name);
  snprintf(picture, sizeof picture, "%s/%s.rgb", localmappath, name);
  const int32_t failed = savepair(
      target,
      [&](const char *part) {
        const int64_t copied = copyfile(map.c_str(), part);
        dbgprintf("filecopy %d (%s -> %s)\n", (int32_t)copied, map.c_str(), part);
        if (copied <= 0) return false;
        char old[40];
        snprintf(old, sizeof old, "__rmb%d_%d", bunch, i);
        replaceinfile(part, old, name);
        return true;
      },
      picture, [&](const char *part) { return copyfile(rgb.c_str(), part) > 0; });
  if (failed) msgbox("Map not saved: %s cannot be written", failed == 1 ? target : picture);
  return !failed;
}

void rmbremovetemps(int32_t bunch, int32_t maps) {
  for (int32_t i = 0; i < maps; i++)
    for (const char *ext : {"map", "rgb"}) remove(rmbpath(bunch, i, ext).c_str());
}

}  // namespace

void removebunchkillfile() {
  if (rmblastkill < 0) return;
  remove(rmbkillpath(rmblastkill).c_str());
  rmbremovetemps(rmblastkill, rmblastmaps);
  rmblastkill = -1;
}

void CreateRandomMapBunch(int32_t w, int32_t h, int32_t provinces, float, float seapart, float mountpart, int32_t,
                          int32_t, int32_t riverpart, int32_t, int32_t, int32_t hills, int32_t caves,
                          float seasize) {
  w = std::max(w, 100);
  h = std::max(h, 100);
  const int32_t bunch = crandom(100000);
  remove(rmbkillpath(bunch).c_str());
  const int32_t cpus = nbrofcpus();
  dbgprintf("CreateRandomMapBunch, cpus %d\n", cpus);
  const int32_t n = std::clamp(rmmapbunch > 0 ? rmmapbunch : (int32_t)RMBDEFAULT, 2, (int32_t)RMBMAX);
  memset(rmbchildren, 0, sizeof rmbchildren);
  if (!rmb_hooks.frame) return;
  // Running children hold a processor; those without their map file yet
  // are the ones the kill file has to stop.
  int32_t started = 0, running = 0, unfinished = 0;
  char name[INPUTFIELD] = "";
  for (;;) {
    rmbreapstray();
    rmbframe f{};
    f.maps = n;
    f.bunch = bunch;
    mystrcpy(f.dir, localmappath, sizeof f.dir);
    // A child that ended without its map file is done, without a thumbnail.
    running = 0;
    for (int32_t i = 0; i < started; i++) {
      rmbchild &c = rmbchildren[i];
      if (!c.ended && plat_childended(c.pid, &c.code) != 0) c.ended = 1;
      running += !c.ended;
    }
    unfinished = 0;
    for (int32_t i = 0; i < n; i++) {
      const int32_t made = fileexists(rmbpath(bunch, i, "map").c_str());
      if (made || (i < started && rmbchildren[i].ended)) f.completed++;
      if (!made && i < started && !rmbchildren[i].ended) unfinished++;
      if (made && fileexists(rmbpath(bunch, i, "rgb").c_str())) f.thumbs[f.thumbcount++] = i;
    }
    if (running < cpus && started < n) {
      const int32_t pid =
          rmbstart(bunch, started, w, h, provinces, seapart, mountpart, riverpart, hills, caves, seasize);
      if (pid < 0) {
        msgbox("system command failed");
        break;
      }
      rmbchildren[started++] = {pid, 0, 0};
      running++;
      unfinished++;
    }
    f.running = running;
    snprintf(f.title, sizeof f.title, "Working on %d maps, %d/%d completed", running, f.completed, n);
    const int32_t action = rmb_hooks.frame(&f);
    if (action == 1) break;
    const int32_t i = (action < 0 ? -action : action) - 1000;
    if (i < 0 || i >= n || std::find(f.thumbs, f.thumbs + f.thumbcount, i) == f.thumbs + f.thumbcount) continue;
    const std::string picture = rmbpath(bunch, i, "rgb");
    if (!rmb_hooks.pick || rmb_hooks.pick(i, picture.c_str()) != 1) continue;
    rmbaskname(name);
    // A name that could not be written goes back to the maps, none lost.
    if (name[0] && !rmbsave(bunch, i, name)) continue;
    break;
  }
  if (unfinished > 0) {
    removebunchkillfile();
    savestring(rmbkillpath(bunch).c_str(), "killrmb");
    rmblastkill = bunch;
    rmblastmaps = n;
  }
  for (int32_t i = 0; i < started; i++)
    if (!rmbchildren[i].ended) rmbstray.push_back(rmbchildren[i].pid);
  rmbremovetemps(bunch, n);
}
