// Stand-ins for calls of the host into subsystems that are not written yet.
// Each does the least its real counterpart promises; replace each by the real
// call when that lands.
#pragma once
#include <cstdint>

// The game's mod list: nothing executes mods yet, so it is only logged.
void standin_enablegameinfomods();
void standin_updatemods();
