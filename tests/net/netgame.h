// A network game on disk and the program serving it: a scenario game with a
// master password, a map picture and the example mod, a server process on a
// free port, and queries of the program itself.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/freeport.h"

inline constexpr const char *NETGAME = "netgame";
inline constexpr const char *NETMASTERPW = "overlord";
inline constexpr int32_t NETMAPBYTES = 600000;

// One program's directories: save, conf, maps, mods, run.
struct netroot {
  std::string root;
  std::string save() const { return root + "/save"; }
  std::string mods() const { return root + "/mods"; }
  std::string maps() const { return root + "/maps"; }
  std::string run() const { return root + "/run"; }
};
netroot makenetroot(const std::string &name);  // fresh, under the test directory
// Writes the game under the root's save directory and the mod into its mods.
// With done set, every human's orders are marked finished.
void writenetgame(const netroot &r, bool done = false);
void installnetmod(const netroot &r);  // the example mod into the root's mods
std::string netmapbytes();   // the map picture's bytes
std::string netfile(const std::string &path);

struct netserver {
  pid_t pid = -1;
  int32_t port = 0;
  netroot r;
  std::string out() const;  // what it printed so far
};
// Starts the program as a text-only server on a free port; waits until it
// prints its first status line. pid -1 when that did not come in time.
// env: "NAME=value" settings of its environment.
// A game that does not exist yet gets a setup server: ready then names the
// start of its status line.
netserver startnetserver(const netroot &r, const std::vector<std::string> &extra = {},
                         const std::vector<std::string> &env = {}, const char *gname = NETGAME,
                         const char *ready = "Connections");
int stopnetserver(netserver *s);  // SIGTERM; the exit status, -1 when it had to be killed
bool waitnetout(const netserver &s, const std::string &text, int32_t ms);  // until the output holds text
// Runs the program's status query against the port; its standard output.
std::string runnetquery(const netroot &r, int32_t port);
// Runs the program with the words to its end: its exit status, and what it
// wrote to standard error.
int runnetprogram(const netroot &r, const std::vector<std::string> &words, std::string *err);
// The client's directories and settings of this process point into the root.
void useclientroot(const netroot &r);
