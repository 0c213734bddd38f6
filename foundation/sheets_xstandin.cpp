// Stand-in until the real one lands: no sheet file is read. Every sheet
// counts as in memory, and each picture number is drawn as a plain filled
// diamond of a colour of its own.
#include "foundation/sheets.h"

#include "foundation/fatal.h"

static uint8_t sheetstandin[35];

void loadsheetfile(int32_t file) {
  if (file < 0 || file > 34) return;
  if (!sheetstandin[file]) dbgprintf("Loading %d (stand-in sheet, nothing read)\n", file);
  sheetstandin[file] = 1;
}

int32_t sheetloaded(int32_t file) { return file >= 0 && file <= 34 && sheetstandin[file]; }

void drawsheetpic(int32_t file, int32_t nr, uint8_t *img, int32_t w, int32_t h, int32_t x, int32_t y,
                  int32_t size) {
  if (!img || !sheetloaded(file) || size < 1) return;
  const uint32_t k = (uint32_t)(nr + 7) * 2654435761u;
  const int32_t col[3] = {(int32_t)(40 + (k >> 8) % 160), (int32_t)(40 + (k >> 16) % 160),
                          (int32_t)(40 + (k >> 24) % 160)};  // at most 199: never white
  const int32_t half = size / 2;
  for (int32_t dy = 0; dy < size; dy++)
    for (int32_t dx = 0; dx < size; dx++) {
      const int32_t px = x + dx, py = y + dy;
      if (px < 0 || py < 0 || px >= w || py >= h) continue;
      if ((dx > half ? dx - half : half - dx) + (dy > half ? dy - half : half - dy) > half) continue;
      uint8_t *p = img + ((int64_t)py * w + px) * 4;
      for (int32_t c = 0; c < 3; c++) p[c] = (uint8_t)col[c];
      p[3] = 255;
    }
}
