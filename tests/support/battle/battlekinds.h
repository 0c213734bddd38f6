// Fixture battles beside the plain one, each the plain armies changed to show
// one part of the rules: archers against infantry, a fort with walls and
// towers stormed, summonings at the turns' start and at deaths, and a battle
// on the burning plane with fire walls, flaming arrows and rain.
#pragma once
#include <cstdint>

// Sets up the named battle of n soldiers a side (spread as for plainbattle);
// 0 for a name that is no fixture. "plain" is the plain battle.
int32_t kindbattle(const char *name, int32_t n, int32_t spread);
extern const char *const battlekinds[];  // the names, ended by nullptr
