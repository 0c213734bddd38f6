// The Mod Preferences screen, enabling and disabling the installed mods, and
// the information screen of one mod.
#pragma once
#include <cstdint>

void modprefs();
void modinfo(int32_t mod);  // an installed mod's banner, name, version and description
