// The pretender design screens.
#pragma once
#include <cstdint>

// Designs (or loads) the god of nation n for game gname in design mode
// (0 ordinary, 1 a team's pretender, 2 a disciple) and saves it into the game
// directory; with tosaved among the saved pretenders. 1 saved, 0 cancelled.
int32_t dg(int32_t n, int32_t era, int32_t tosaved, const char *gname, int32_t mode);

// The design screen of kingdom k's god: 1 accepted (*out its unit), 2 a saved
// god was loaded into the game directory, 0 cancelled. password holds the
// kept (hashed) password, PASSWORDLEN bytes.
int32_t designpretender(int32_t k, int32_t era, int32_t tosaved, char *password, const char *gname, int32_t *out,
                        int32_t mode);
// A chassis for nation k, or -1 when cancelled.
int32_t selectphysicalform(int32_t k, int32_t cancel, int32_t mode);
// Copies a saved god of nation k into the game directory: 1, else 0.
int32_t loadpretender(int32_t k, int32_t era, const char *gname, char *password, int32_t mode);
// 1 when the text holds only blanks, tabs and line ends, or nothing.
int32_t isblanktext(const char *text);
