// The enabled-mod names that the configuration file and the options fill,
// in the order they are executed: the start-up's door to the mod
// subsystem's enabled list.
#pragma once
#include <cstdint>

enum { MAXMODS = 200, MODNAMELEN = 100 };

void cfgenablemod(const char *name);  // appends the name unless it is there or the list is full
void cfgclearmods();                  // empties the list
int32_t cfgmodcount();
const char *cfgmodname(int32_t i);    // i in 0 .. count-1
