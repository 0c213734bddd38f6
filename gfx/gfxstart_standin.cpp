// Stand-ins until the background loader, the sprite manager and the
// backdrop are written: no sheet is loaded, and the calls that need none do
// nothing.
#include "gfx/gfxstart.h"

void startbgload() {}
void initsprites(const char *) {}
uint32_t gettex(int32_t, int32_t, int32_t) { return 0; }
const sprsheet *sprfile(int32_t) { return nullptr; }
int32_t STBN(const sprsheet *, int32_t n) { return n <= 0 ? 0 : -1; }
void makenebula() {}
