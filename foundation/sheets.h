// The CPU half of the sprite sheets: a sheet file held in memory and its
// pictures drawn into RGBA pictures, for code below the graphics layer (the
// random map generator's decorations).
#pragma once
#include <cstdint>

enum { SHEET_MAPSTUFF = 1 };  // the map decoration sheet, "mapstuff.trs"

void loadsheetfile(int32_t file);      // loads sheet file 0..34 unless it is in memory
int32_t sheetloaded(int32_t file);     // 1 when the sheet is in memory
// Draws picture nr of the sheet into an RGBA picture of w x h (rows from the
// top) with its top-left corner at (x, y) and side size, supersampled and
// blended by its alpha; what falls outside is left out.
void drawsheetpic(int32_t file, int32_t nr, uint8_t *img, int32_t w, int32_t h, int32_t x, int32_t y,
                  int32_t size);
