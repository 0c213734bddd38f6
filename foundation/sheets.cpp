/*
 * Links sheet numbers to loaded files and draws their pictures as squares; drawing does nothing
 * until loadsheetfile has brought the sheet into memory.
 */
#include "foundation/sheets.h"

#include "foundation/sheetfile.h"
#include "foundation/sprfiles.h"

void loadsheetfile(int32_t file) { loadsprfile(file); }

int32_t sheetloaded(int32_t file) { return sprfile(file) != nullptr; }

void drawsheetpic(int32_t file, int32_t nr, uint8_t *img, int32_t w, int32_t h, int32_t x, int32_t y,
                  int32_t size) {
  if (!img || !sheetloaded(file) || size < 1) return;
  drawscaledspr(sprfile(file), nr, img, w, h, x, y, size, size, 1, 4);
}
