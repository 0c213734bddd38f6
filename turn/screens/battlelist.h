// The jumps from a message to what it concerns, and the list of a
// province's battles with their summaries.
#pragma once
#include <cstdint>

// Acts on message index: mode 0 goes to its province or commander or
// replays its battle, mode 1 goes to its battle's province.
void gotomsg(int32_t pl, const char *gname, int32_t index, int32_t mode);
// The battles listed under province lnr among the count replays of pl's
// turn file (the first 1000); shows the Battle Summary of the chosen one.
void viewvcrsums(int32_t pl, int32_t lnr, int32_t count, const char *gname);
