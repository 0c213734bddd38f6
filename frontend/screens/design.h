// The pretender design screens.
#pragma once
#include <cstdint>

// Designs (or loads) the god of nation n for game gname in design mode
// (0 ordinary, 1 a team's pretender, 2 a disciple) and saves it into the game
// directory; with tosaved among the saved pretenders. 1 saved, 0 cancelled.
int32_t dg(int32_t n, int32_t era, int32_t tosaved, const char *gname, int32_t mode);
