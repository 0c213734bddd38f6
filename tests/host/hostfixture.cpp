/*
 * Prepares the game's global settings and directories for a test, then reads back what a hosting
 * left in files, messages and the log. hostsetup comes first, because helpers such as gamedirof
 * build their paths from the savepath it sets. The helpers that load a turn file overwrite the
 * game in memory, so a test looks at live state before calling them. runprogramhost instead runs
 * the separate program in a forked child and passes it the same directories through the
 * environment.
 */
#include "tests/host/hostfixture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "battle/driver.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/files_replay.h"
#include "foundation/paths.h"
#include "foundation/strings.h"
#include "game/guardwords.h"
#include "game/msgs.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "gamedata/general.h"
#include "gamedata/monsters.h"
#include "host/hostturn.h"
#include "host/phases.h"
#include "tests/support/game/fixturegame.h"
#include "game/reset.h"
#include "game/files_turn.h"
#include "game/files_header.h"

std::string testdir() {
  char buf[4096];
  return getcwd(buf, sizeof buf) ? buf : ".";
}

void hostsetup() {
  // Must come before the assignments below, which it would otherwise put back to their start
  // values.
  resetsettings();
  initgeneral();
  setguardwords();
  textonly = 1;
  sounddev = 0;
  checkeveryphase = 1;  // a phase that breaks the state is found at that phase
  std::string save = testdir() + "/save", tmp = testdir() + "/tmp";
  mkdirs(save.c_str());
  mkdirs(tmp.c_str());
  mystrcpy(savepath, save.c_str(), PATHSIZE);
  mystrcpy(temppath, tmp.c_str(), PATHSIZE);
  dbglevel = 2;
  clearlog();
}

std::string gamedirof(const char *gname) { return std::string(savepath) + "/" + gname; }

std::string slurp(const std::string &path) {
  std::string s;
  FILE *f = fopen(path.c_str(), "rb");
  if (!f) return s;
  // The count read goes to append, so zero bytes in binary game files are kept.
  char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  fclose(f);
  return s;
}

// Writes nothing, without a word, when the file cannot be opened, for instance because its
// directory does not exist.
void spit(const std::string &path, const std::string &bytes) {
  FILE *f = fopen(path.c_str(), "wb");
  if (!f) return;
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}

// A subdirectory also gets an entry, with empty contents, since slurp can read no bytes from it.
std::map<std::string, std::string> gamedirfiles(const char *gname) {
  std::map<std::string, std::string> out;
  const std::string dir = gamedirof(gname);
  int32_t h = myopendir(dir.c_str());
  while (const char *n = myreaddir(h))
    if (strcmp(n, ".") && strcmp(n, "..")) out[n] = slurp(dir + "/" + n);
  myclosedir(h);
  return out;
}

std::string msgtexts(int32_t receiver) {
  std::string s;
  for (int32_t m = 0; m <= highestmsg; m++)
    if (msg[m].kind != MSG_FREE && msg[m].receiver == receiver) s += std::string(msg[m].text) + "\n";
  return s;
}

std::string readlog() { return slurp("log.txt"); }

void clearlog() { remove("log.txt"); }

int runprogramhost(const char *gname, const char *clock, bool debuglog) {
  const std::string dir = testdir(), home = dir + "/home", tmp = dir + "/tmp";
  mkdirs(home.c_str());
  mkdirs(tmp.c_str());
  fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(120);
    for (const char *v : {"DISPLAY", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "ORV4_DATA", "ORV4_CONF", "ORV4_MAPS",
                          "ORV4_LOCALMAPS", "ORV4_MODS", "TMP", "TEMP"})
      unsetenv(v);
    // Set after the fork, so the test's own environment stays as it was.
    setenv("ORV4_SAVE", savepath, 1);
    setenv("ORV4_CLOCK", clock, 1);
    setenv("HOME", home.c_str(), 1);
    setenv("TMPDIR", tmp.c_str(), 1);
    // creat empties the file, so it holds the latest run only. Both descriptors share one file
    // position, which keeps the two streams from overwriting each other.
    int out = creat("program.out", 0600);
    if (out < 0) _exit(121);
    dup2(out, 1);
    dup2(out, 2);
    if (debuglog)
      execl(ORV4_BINARY, ORV4_BINARY, "--textonly", "--host", "-d", gname, static_cast<char *>(nullptr));
    else
      execl(ORV4_BINARY, ORV4_BINARY, "--textonly", "--host", gname, static_cast<char *>(nullptr));
    // Reached only when execl fails; 120, 121 and 122 tell which step went wrong.
    _exit(122);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string hostedmessages(const char *gname, int32_t k) {
  int32_t turn = -1;
  FILE *f = readfileheader(gname, FIXTUREGAMENBR, FIXTURETURN + 1, 1, k, &turn, nullptr, nullptr, nullptr, 1);
  if (!f) return "<no turn file>";
  cleargame(1);
  const bool ok = getturndata(k, f);
  fclose(f);
  if (!ok) return "<unreadable>";
  std::string all;
  for (int32_t m = 0; m <= highestmsg; m++)
    if (msg[m].receiver != -1) all += std::string(msg[m].text) + "\n--\n";
  return all;
}

monrow &hosttesttype(int32_t row, const char *name, uint64_t flags) {
  monrow &m = mondata[row];
  // Fields not set below are zero whatever the row held before.
  memset(&m, 0, sizeof m);
  snprintf(m.name, NAMELEN, "%s", name);
  m.spr = 1;
  m.size = 2;
  m.hp = 10;
  m.str = 10;
  m.ap = 12;
  m.mor = 10;
  m.prec = 10;
  m.flags = flags;
  return m;
}

std::vector<replayrun> replayagain(const char *gname, int32_t k) {
  std::vector<replayrun> out;
  // Fighting a battle changes the game in memory, so each n opens the turn file again, clears the
  // game and looks up the n-th replay. The list ends at the first one that is not found, not
  // readable or without checksums.
  for (int32_t n = 0;; n++) {
    int32_t got = -1;
    FILE *f = readfileheader(gname, FIXTUREGAMENBR, FIXTURETURN + 1, 1, k, &got, nullptr, nullptr, nullptr, 1);
    if (!f) break;
    cleargame(1);
    setfileversion(FILEVERSION);
    int32_t lnr, def, att, castle, seed, lsatt, lsdef, provarg;
    const bool ok = findvcr(f, n) && readvcr(&lnr, &def, &att, &castle, &seed, &lsatt, &lsdef, &provarg, 1, f) &&
                    readchecksums(f) > 0;
    fclose(f);
    if (!ok) break;
    // Seeded before initbattle, so draws made during the setup also follow the recorded seed.
    seedrandom(static_cast<uint32_t>(seed));
    initbattle(lnr, def, att, castle, static_cast<int16_t>(lsdef), static_cast<int16_t>(lsatt));
    dobatl(def, att, 1, 1, 1, provarg);
    out.push_back({lnr, seed, roundsequal, roundsdiffer});
  }
  return out;
}

void hosthandedorders(const char *gname) {
  // Needs a name: a temporary would be destroyed before hostturn runs.
  const quietevents quiet;
  EXPECT_EQ(hostturn(gname, FIXTURETURN), 0);
  EXPECT_EQ(playedturn[FIXA], 1) << "the orders were read";
}
