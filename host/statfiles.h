// The plain-text statistics files of hosting: stats.txt after each turn
// (--statfile), endstats.txt when the last turn is reached (--endturn) and
// superstats.txt in the working directory during --superhost runs.
#pragma once
#include <cstdint>

// Who played the turn; fatal "error creating statfile" when it cannot be written.
void writestatfile(const char *gname, int32_t turn);
void writeendstats(const char *gname);
void host_addstats(const char *gname);  // only with --superhost, at turns 5, 50, 100, 150 and 200
