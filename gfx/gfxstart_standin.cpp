// Stand-ins until the background loader, the sprite manager and the
// backdrop are written: no sheet is loaded, and the calls that need none do
// nothing.
#include "gfx/gfxstart.h"

void startbgload() {}
uint32_t gettex(int32_t, int32_t, int32_t) { return 0; }
