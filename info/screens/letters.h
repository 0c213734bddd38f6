// The Messages screen: letters and gifts to other nations, and the letter editor.
#pragma once
#include <cstdint>

#include "info/letters.h"

// Runs the screen for player pl until Exit.
void msgscreen(int32_t pl);
// A receiver through the Select Nation screen: a nation, -2 everyone, -3 the
// allies, -1 cancelled.
int32_t askrecipient(int32_t pl, int32_t everybody, int32_t humansandcomputers);
// The letter editor: buffer (1400 characters with the NUL) is emptied first,
// and again when the player cancels.
void inpscroll(const char *title, char *buffer);
