// What start-up asks of the graphics platform: the background loader, the
// sprite manager, the window with its OpenGL context, the unit sprite sheet's
// labels and the backdrop. startbgload, initsprites and makenebula run in
// text-only runs too and need no window.
#pragma once
#include <cstdint>

#include "foundation/sheetfile.h"
#include "foundation/sprfiles.h"
#include "gfx/bgload.h"
#include "gfx/glsetup.h"
#include "gfx/sprites.h"
#include "gfx/window.h"

enum { UNITSHEET = 33 };  // the unit sprite sheet

void makenebula();  // the star and nebula backdrop's parameters
