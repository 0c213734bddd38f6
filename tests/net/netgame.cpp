/*
 * Runs the game binary as child processes in directory trees of their own, so that tests can talk
 * to a real server. A tree is made first and filled with a generated game. Then a server is
 * started on a free port and watched through its output file until a given text shows that it is
 * ready. Queries and single program runs go through the same spawn helper but wait for the child
 * to end before its output is read.
 */
#include "tests/net/netgame.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/fatal.h"
#include "foundation/paths.h"
#include "foundation/strings.h"
#include "foundation/timers.h"
#include "game/passwords.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_tables.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "tests/support/childrun.h"
#include "tests/support/game/testgames.h"

namespace {

std::string netgame_cwd() {
  char buf[4096];
  return getcwd(buf, sizeof buf) ? buf : ".";
}

// An existing file is replaced. The folder has to exist already, since a failed open writes
// nothing and reports nothing.
void netgame_spit(const std::string &path, const std::string &bytes) {
  FILE *f = fopen(path.c_str(), "wb");
  if (!f) return;
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}

pid_t netgame_spawn(const netroot &r, const std::vector<std::string> &words, const std::string &outname,
                    const std::vector<std::string> &env = {}) {
  childrun c;
  c.dir = r.run();
  // Inherited display, data and clock settings are dropped and the remaining paths point into the
  // tree, so the result does not depend on the environment of whoever runs the tests.
  c.unset = {"DISPLAY", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "ORV4_DATA", "ORV4_MAPS", "ORV4_CLOCK"};
  c.env = {{"HOME", r.root},          {"ORV4_SAVE", r.save()}, {"ORV4_CONF", r.root + "/conf"},
           {"ORV4_LOCALMAPS", r.maps()}, {"ORV4_MODS", r.mods()}, {"TMPDIR", r.root + "/tmp"}};
  for (const std::string &e : env) {
    // Split at the first '=', so a value may contain more of them. If X is already "a" here, an
    // entry "X=b" reaches the child as "a:b".
    size_t eq = e.find('=');
    std::string name = e.substr(0, eq), value = e.substr(eq + 1);
    const char *old = getenv(name.c_str());
    if (old && old[0]) value = std::string(old) + ":" + value;  // sanitizer options add up
    c.env.emplace_back(name, value);
  }
  c.out = outname;
  c.err = outname + ".err";
  return startchild(ORV4_BINARY, words, c);
}

}  // namespace

// A file that cannot be opened reads as empty, so two missing files compare equal.
std::string netfile(const std::string &path) {
  std::string s;
  FILE *f = fopen(path.c_str(), "rb");
  if (!f) return s;
  char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  fclose(f);
  return s;
}

netroot makenetroot(const std::string &name) {
  // The root is absolute because children start in its run folder, where a relative path would
  // lead elsewhere.
  netroot r{netgame_cwd() + "/" + name};
  for (const char *d : {"/save", "/conf", "/maps", "/mods", "/run", "/tmp"}) mkdirs((r.root + d).c_str());
  return r;
}

std::string netmapbytes() {
  std::string s(NETMAPBYTES, '\0');
  // The fixed seed gives the same bytes on every call, so a test can compare a fetched picture
  // with a new call. The top byte is used because the low bits of such a generator repeat after
  // short periods.
  uint32_t x = 12345;
  for (char &c : s) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 24);
  }
  return s;
}

void writenetgame(const netroot &r, bool done) {
  char keep[PATHSIZE];
  // The game is written through the global savepath, which is borrowed and put back. gameinfo,
  // kingdom and masterpassword keep the values set here.
  mystrcpy(keep, savepath, PATHSIZE);
  mystrcpy(savepath, r.save().c_str(), PATHSIZE);
  maketestgame("economy");
  hashpassword(NETMASTERPW, masterpassword, PASSWORDLEN);
  gameinfo.lastmod = 0;
  mystrcpy(gameinfo.modfile[0], "example_arms.om", MODFILELEN);
  if (done)
    for (int32_t k = 0; k < MAXKINGDOMS; k++) kingdom[k].flags &= ~KDMFLAG_UNFINISHED;
  writetestgame(NETGAME);
  mystrcpy(savepath, keep, PATHSIZE);
  netgame_spit(r.save() + "/" + NETGAME + "/" + global_mappic, netmapbytes());
  installnetmod(r);
}

void installnetmod(const netroot &r) {
  netgame_spit(r.mods() + "/example_arms.om", netfile(ORV4_SOURCE_DIR "/data/mods/example_arms.om"));
}

std::string netserver::out() const { return netfile(r.run() + "/server.out"); }

bool waitnetout(const netserver &s, const std::string &text, int32_t ms) {
  uint32_t start = timems();
  while (s.out().find(text) == std::string::npos) {
    if (static_cast<int32_t>(timems() - start) > ms) return false;
    int status = 0;
    // The child may have written the text and ended since the last look, so the output is read
    // once more before giving up.
    if (waitpid(s.pid, &status, WNOHANG) == s.pid) return s.out().find(text) != std::string::npos;
    mysleep(20);
  }
  return true;
}

netserver startnetserver(const netroot &r, const std::vector<std::string> &extra,
                         const std::vector<std::string> &env, const char *gname, const char *ready) {
  netserver s;
  s.r = r;
  s.port = freeport();
  std::vector<std::string> words{"--textonly", "--tcpserver", "--port", std::to_string(s.port)};
  words.insert(words.end(), extra.begin(), extra.end());
  words.push_back(gname);
  s.pid = netgame_spawn(r, words, r.run() + "/server.out", env);
  if (!waitnetout(s, ready, 30000)) {
    stopnetserver(&s);
    s.pid = -1;
  }
  return s;
}

// Gives the exit code, or -1 if there was no child, it had to be killed or a signal ended it. The
// pid is cleared, so a second call, as from a TearDown, does nothing.
int stopnetserver(netserver *s) {
  if (s->pid <= 0) return -1;
  kill(s->pid, SIGTERM);
  uint32_t start = timems();
  int status = 0;
  while (waitpid(s->pid, &status, WNOHANG) != s->pid) {
    if (timems() - start > 20000) {
      kill(s->pid, SIGKILL);
      waitpid(s->pid, &status, 0);
      s->pid = -1;
      return -1;
    }
    mysleep(20);
  }
  s->pid = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string runnetquery(const netroot &r, int32_t port) {
  std::string out = r.run() + "/query.out";
  waitchild(netgame_spawn(r, {"--textonly", "--tcpquery", "--ipadr", "127.0.0.1", "--port", std::to_string(port)}, out));
  return netfile(out);
}

int runnetprogram(const netroot &r, const std::vector<std::string> &words, std::string *err) {
  const std::string out = r.run() + "/program.out";
  const int status = waitchild(netgame_spawn(r, words, out));
  // The name has to match the one netgame_spawn gives to the error output.
  if (err) *err = netfile(out + ".err");
  return status;
}

// Sets the paths of the testing process itself, since the client runs inside it. Children get
// theirs through the environment.
void useclientroot(const netroot &r) {
  mystrcpy(savepath, r.save().c_str(), PATHSIZE);
  mystrcpy(localmappath, r.maps().c_str(), PATHSIZE);
  mystrcpy(modpath, r.mods().c_str(), PATHSIZE);
  mystrcpy(confpath, (r.root + "/conf").c_str(), PATHSIZE);
}
