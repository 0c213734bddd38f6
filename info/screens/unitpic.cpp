#include "info/screens/unitpic.h"

#include <algorithm>

#include "gamedata/monsters.h"
#include "gfx/gfxstart.h"
#include "gfx/sprites.h"
#include "gui/boxitems.h"
#include "gui/guidata.h"

int32_t boxunitpic(int32_t action, int32_t mnr, int32_t mode, float px) {
  const int32_t spr = mnr >= 0 && mnr < MONROWS ? mondata[mnr].spr : 0;
  int32_t w = 0, h = 0;
  RSD(UNITSHEET, spr, &w, &h);
  const float aspect = w > 0 && h > 0 ? (float)w / h : 1;
  const float fit = 1 / std::max(1.0f, aspect);
  const int32_t i = boxspritescale(action, UNITSHEET, spr, mode, px / (fontsize > 0 ? fontsize : 1) * fit);
  // The item is as high as the picture, so that its row makes room for it.
  if (i >= 0) {
    boxitems[i].h = px;
    boxitems[i].val1 = fit;
    boxitems[i].val2 = px;  // the height the scale is of, whatever the font
    boxitems[i].w = px * aspect * fit;
  }
  return i;
}
