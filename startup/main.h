// The program's start-up sequence, from the command line to the run mode.
#pragma once
#include <cstdint>

// The program's main, called by the SDL entry module with the program's
// arguments. Settles paths, configuration and options, logs the banner,
// opens the window unless the run is text-only, starts sound, prepares an
// empty game and runs the chosen mode, which ends the program through quit.
int32_t progmain(int32_t argc, char **argv);

// The full-screen size the display accepts: a width of 0 becomes 1024 x 768;
// a refused size is lowered to at most 800 x 600, then to at most 640 x 480;
// no further. ok answers whether the display takes a size at the depth.
void fitfullscreen(int32_t *w, int32_t *h, int32_t depth, int32_t (*ok)(int32_t w, int32_t h, int32_t depth));
