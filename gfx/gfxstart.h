// What start-up asks of the graphics platform: the background loader, the
// sprite manager, the window with its OpenGL context, the unit sprite sheet's
// labels and the backdrop. startbgload, initsprites and makenebula run in
// text-only runs too and need no window.
#pragma once
#include <cstdint>

enum { UNITSHEET = 33 };  // the unit sprite sheet

struct sprsheet;  // a loaded sprite sheet

extern int32_t maxtexsize;  // largest texture side in pixels

void startbgload();                     // the background image loader, once
void initsprites(const char *datadir);  // empties the sprite sheet slots
void setcaption(const char *iconpath, int32_t mode);  // the window icon; mode 1 keys out white
int32_t videomodeok(int32_t w, int32_t h, int32_t depth);  // 1 when full screen can use the size
// Opens the window and its OpenGL context: 1, or 0 when that failed.
int32_t initvideo(const char *caption, int32_t w, int32_t h, int32_t depth, int32_t zbits, int32_t one,
                  int32_t full);
void setfullsize(int32_t w, int32_t h);
void setwindowsize(int32_t w, int32_t h);
void InitGLStuff();  // graphics start-up once the window is open
uint32_t gettex(int32_t sheet, int32_t spr, int32_t mode);  // texture of a sprite, loading its sheet
const sprsheet *sprfile(int32_t sheet);                     // a loaded sheet; none when not loaded
// Sprite index of the n-th entry of the sheet's label table: 0 for n of 0 or
// less, -1 past its end.
int32_t STBN(const sprsheet *sheet, int32_t n);
void makenebula();  // the star and nebula backdrop's parameters
