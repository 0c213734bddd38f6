// The Play a Nation list, playing one nation's turn (ppt) and the province
// view loop in which the orders are given (viewland).
#pragma once
#include <cstdint>

#include "turn/screens/provview.h"

// Puts the list into playturn_screen and ppt into the network client's hooks;
// called when the window opens.
void registerturnscreens();

// The list of the game's human nations, with the Host button.
void playnationscreen(const char *gname);
// Plays the nation's turn: 1 played (orders saved unless quitflag is set),
// -1 cancelled, -2 wrong password, -3 the turn file could not be loaded.
int32_t ppt(int32_t player, const char *gname);
// The list's row of nation k (nothing for k below 0), with a check mark when ready.
void playnationrow(int32_t k, int32_t ready);
