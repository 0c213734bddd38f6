// What start-up asks of the graphics platform: the background loader, the
// sprite manager, the window with its OpenGL context, the unit sprite sheet's
// labels and the backdrop. startbgload, initsprites and makenebula run in
// text-only runs too and need no window.
#pragma once
#include <cstdint>

#include "foundation/sheetfile.h"
#include "foundation/sprfiles.h"
#include "gfx/glsetup.h"
#include "gfx/window.h"

enum { UNITSHEET = 33 };  // the unit sprite sheet

void startbgload();                     // the background image loader, once
uint32_t gettex(int32_t sheet, int32_t spr, int32_t mode);  // texture of a sprite, loading its sheet
void makenebula();  // the star and nebula backdrop's parameters
