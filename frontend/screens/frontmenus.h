// The front end's screens that the title menu and Game Tools open.
#pragma once
#include <cstdint>

void prefsmenu();      // the "Preferences" screen; saves the configuration when left
void starttutorial();  // installs and plays the tutorial game
// The pretender gods designed ahead of a game: in select mode the file
// number of the chosen god (its name in godname, 50 bytes), else -1.
int32_t browsepretenders(const char *title, int32_t nation, int32_t kind, char *godname, int32_t selectmode);
