// What start-up asks of the graphics platform: the background loader, the
// sprite manager, the window with its OpenGL context, the unit sprite sheet's
// labels and the backdrop. startbgload, initsprites and makenebula run in
// text-only runs too and need no window.
#pragma once
#include <cstdint>

#include "gfx/glsetup.h"
#include "gfx/window.h"

enum { UNITSHEET = 33 };  // the unit sprite sheet

struct sprsheet;  // a loaded sprite sheet

void startbgload();                     // the background image loader, once
void initsprites(const char *datadir);  // empties the sprite sheet slots
uint32_t gettex(int32_t sheet, int32_t spr, int32_t mode);  // texture of a sprite, loading its sheet
const sprsheet *sprfile(int32_t sheet);                     // a loaded sheet; none when not loaded
// Sprite index of the n-th entry of the sheet's label table: 0 for n of 0 or
// less, -1 past its end.
int32_t STBN(const sprsheet *sheet, int32_t n);
void makenebula();  // the star and nebula backdrop's parameters
