// What the turn screens ask of the message store: how many messages a
// player can read, and the date phrase of the current turn.
#pragma once
#include <cstdint>

// Messages the player can read, notes (kinds 5, 6, 8) and free slots not counted.
int32_t nbrofmsg(int32_t pl);
// 1 when message m is one of those: pl can read it and it is no note.
int32_t msglisted(int32_t pl, int32_t m);
// The date phrase of the current turn, in one buffer the next call overwrites.
const char *wardate();
// The message box's two parts of a text: before the first "##EFF" and, tidied,
// after it; 1 when the marker occurs.
int32_t msgparts(const char *text, char *mainpart, int32_t mainsize, char *effect, int32_t effectsize);
