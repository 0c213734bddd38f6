// The test directory as a user's save and temporary directories, and the
// files a hosting leaves there.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "gamedata/monsters.h"
#include "tests/support/game/quietevents.h"

// savepath = <test dir>/save, temppath = <test dir>/tmp, text-only, log level
// 2, log emptied, every hosting option at its start value, and the
// consistency check after every host phase.
void hostsetup();
std::string testdir();
std::string gamedirof(const char *gname);  // savepath/gname
std::string slurp(const std::string &path);  // empty when missing
// Every file of the game directory savepath/gname, by name.
std::map<std::string, std::string> gamedirfiles(const char *gname);
void spit(const std::string &path, const std::string &bytes);
std::string readlog();
// The texts of the messages to the receiver, one line each.
std::string msgtexts(int32_t receiver);
void clearlog();
// Hosts the fixture's month of an orders file A edited by hand, without random
// events, whose draws a taken-back cheat would move; expects the host to
// succeed and to have read A's orders.
void hosthandedorders(const char *gname);
// Runs the program hosting the game with the test's save and temporary
// directories and the fixed clock; its exit code. Its output goes to
// program.out in the test directory; debuglog adds the debug log.
int runprogramhost(const char *gname, const char *clock, bool debuglog = false);
// The texts of the messages in the kingdom's turn file of the fixture game's
// next month, each followed by a "--" line.
std::string hostedmessages(const char *gname, int32_t k);

// Every battle replay in the kingdom's turn file of the fixture game's next
// month, fought again from its seed: the province, the seed, and the rounds
// whose checksums agree with and differ from the recorded ones.
struct replayrun {
  int32_t lnr, seed, equal, differ;
};
std::vector<replayrun> replayagain(const char *gname, int32_t k);

// A plain man-sized type of 10 hit points in the monster row: name, flags,
// nothing else. The row it filled.
monrow &hosttesttype(int32_t row, const char *name, uint64_t flags);
