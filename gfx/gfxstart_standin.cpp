// Stand-in until the backdrop is written: makenebula sets nothing.
#include "gfx/gfxstart.h"

void makenebula() {}
