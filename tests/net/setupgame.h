// A network game still being set up: saved gods of the middle era, their
// upload frames, and the game information a setup server answers with.
#pragma once
#include <cstdint>
#include <string>

#include "tests/net/nethelp.h"

inline constexpr const char *NEWGAME = "newgame";
enum { MIDA = 33, MIDB = 34, MIDC = 35, MIDD = 36 };  // nations of the middle era

// A saved god of the nation (god type 0 ordinary, 1 team pretender, 2
// disciple) under save/newlords of the directory; the file's bytes. Extra
// design points above the game's make a god that breaks the rules.
std::string makesavedgod(const std::string &save, int32_t nation, const char *password, int32_t godtype,
                         int32_t extra = 0);
bytes godupload(int32_t nation, const std::string &body);  // message 52 with an orders body
bytes inforeq(int fd);                                     // asks 3 and returns the reply

struct setupinfo {
  int32_t ok = 0, status = 0, era = 0, msleft = 0, canstart = 0, turn = 0;
  uint32_t gflags = 0;
  uint16_t controller[200] = {};
  uint8_t team[200] = {}, role[200] = {};
};
setupinfo parseinfo(const bytes &reply);
setupinfo askinfo(int fd);
// Nations of the middle era, the server's "open" count when none is taken.
int32_t middlenations();
