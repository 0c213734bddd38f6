// The loaded map picture and the conversion between province centres and
// screen positions.
#pragma once
#include <cstdint>

enum { BIGMAPMAXSIDE = 16384 };  // 32 tiles of 512 pixels

struct bigmaprec {
  uint8_t *pix;  // RGBA, rows from the top; none when not loaded
  int32_t w, h;
  char name[2500];  // picture file name
  char game[2500];  // game it was loaded for, empty none
};
extern bigmaprec bigmap;

extern float autozoom;  // default zoom from the centre distances
// mapzoom, the screen pixels per picture pixel, goes into master files (game/files_master.h).
extern float mapcamx, mapcamy;  // picture point at the centre of the view
extern float mapviewx, mapviewy, mapvieww, mapviewh;
// The screen the view lies on; the graphics platform sets it with the window.
extern int32_t mapscreenw, mapscreenh;

// 1 when the picture was loaded now; 0 when it already was, or when it is
// missing, too large or cannot be decoded (then none is loaded; logged).
int32_t LoadBigMap(const char *gname, const char *picname);
void freemappic();  // the pixels go, the name stays
void setmapview(float x, float y, float w, float h);

// Screen position of a province centre, in virtual GUI units with y up;
// picture y runs down the screen.
float L2Sx(int32_t lnr);
float L2Sy(int32_t lnr);
float nearestcopyx(int32_t lnr, float px, float py);  // of the wraparound copy nearest the point
float nearestcopyy(int32_t lnr, float px, float py);
// The province whose centre (or a wraparound copy by the wrap bits) is
// nearest the screen point; -1 without provinces.
int32_t landatpos(float px, float py, int32_t wrap);
