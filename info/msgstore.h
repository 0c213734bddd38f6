// What the turn screens ask of the message store: how many messages a
// player can read, and the date phrase of the current turn.
#pragma once
#include <cstdint>

// Messages the player can read, notes (kinds 5, 6, 8) and free slots not counted.
int32_t nbrofmsg(int32_t pl);
// The date phrase of the current turn, in one buffer the next call overwrites.
const char *wardate();
