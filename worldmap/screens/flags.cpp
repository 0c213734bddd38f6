/*
 * Builds the flag of each nation from 5 up to at most 199 by laying two tinted colour layers, and
 * for nations below 100 an emblem, over a common base, then writes the result into sprite sheet 8.
 * The layers are read from the sheet once, and the tint and flag buffers are reused from nation to
 * nation. Textures already made from a rewritten frame are deleted, so that old images are not
 * drawn again.
 */
#include "worldmap/screens/flags.h"

#include <GL/gl.h>

#include <cstring>

#include "foundation/fatal.h"
#include "foundation/heap.h"
#include "foundation/pixels.h"
#include "foundation/sheetfile.h"
#include "foundation/sprfiles.h"
#include "game/settings.h"
#include "gamedata/nations.h"
#include "gfx/sprites.h"

namespace {

enum { FLAGSHEET = 8, SIDE = 64, BYTES = SIDE * SIDE * 4, BASE = 201, PRIMARY = 202, SECONDARY = 203 };

// The layer is filtered in a copy, so it stays untinted for the next nation. Colour parts are
// scaled by 255 and cut to whole numbers: 0.5 becomes 127.
void tinted(const uint8_t *layer, uint8_t *tint, const float colour[3], uint8_t *flag) {
  memcpy(tint, layer, BYTES);
  filtrgba(tint, SIDE, SIDE, static_cast<int32_t>(colour[0] * 255), static_cast<int32_t>(colour[1] * 255),
           static_cast<int32_t>(colour[2] * 255));
  blit32(tint, SIDE, SIDE, 0, 0, SIDE, SIDE, flag, SIDE, SIDE, 0, 0, 1);
}

// The frame's textures were made from the old data: they are made again on
// their next use.
void forgettextures(int32_t nr) {
  for (int32_t s = 0; s < SPRSLOTS; s++) {
    GLuint t = sprtex(FLAGSHEET, nr, s);
    if (!t) continue;
    glDeleteTextures(1, &t);
    setsprtex(FLAGSHEET, nr, s, 0);
  }
}

}  // namespace

void makeflags() {
  if (textonly) return;
  uint8_t *base = static_cast<uint8_t *>(mymalloc(BYTES)), *primary = static_cast<uint8_t *>(mymalloc(BYTES));
  uint8_t *secondary = static_cast<uint8_t *>(mymalloc(BYTES)), *emblem = static_cast<uint8_t *>(mymalloc(BYTES));
  uint8_t *tint = static_cast<uint8_t *>(mymalloc(BYTES)), *flag = static_cast<uint8_t *>(mymalloc(BYTES));
  gettex(FLAGSHEET, BASE, 4);
  uint8_t *sheet = sprfile(FLAGSHEET);
  dss(sheet, BASE, base, SIDE, SIDE);
  dss(sheet, PRIMARY, primary, SIDE, SIDE);
  dss(sheet, SECONDARY, secondary, SIDE, SIDE);
  for (int32_t k = 5; k < 200 && k < NATIONROWS; k++) {
    memcpy(flag, base, BYTES);
    tinted(primary, tint, nationdata[k].color, flag);
    tinted(secondary, tint, nationdata[k].secondarycolor, flag);
    // Emblem frames run from 205 for nation 5 to 299 for nation 99, clear of the base and layers
    // at 201 to 203.
    if (k < 100) {
      dss(sheet, k + 200, emblem, SIDE, SIDE);
      blit32(emblem, SIDE, SIDE, 0, 0, SIDE, SIDE, flag, SIDE, SIDE, 0, 0, 1);
    }
    // Nation k has frame k + 1: nation 5 is written to frame 6.
    RGBA2S(flag, sheet, k + 1);
    forgettextures(k + 1);
  }
  forgetsheetscratch(sheet);
  for (uint8_t *p : {base, primary, secondary, emblem, tint, flag}) myfree(p);
}
