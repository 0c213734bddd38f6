#include "startup/spritelabels.h"

#include <cstring>

#include "foundation/fatal.h"
#include "gamedata/monsters.h"
#include "gamedata/unitart.h"
#include "gfx/gfxstart.h"

int32_t unitlabels[UNITLABELS];

void spritelabels() {
  static bool done;
  if (done) return;
  memset(unitlabels, 0, sizeof unitlabels);
  for (int32_t i = 0; i < UNITLABELS; i++) {
    loadsprfile(UNITSHEET);  // the labels need the sheet, not a texture
    int32_t s = STBN(sprfile(UNITSHEET), i);
    if (s < 0) break;
    unitlabels[i] = s;
    dbgprintf2("Unit sprite label %d = %d\n", i, s);
  }
  for (int32_t m = 0; m < MONROWS && mondata[m].spr != -1; m++) {
    int32_t n = mondata[m].spr;
    if (n < 1000) continue;
    int32_t label = n / 1000, offset = n - 1000 * label;
    failif(label >= UNITLABELS, "bad label, mon %s (%d)", mondata[m].name, m);
    int32_t s = unitlabels[label] + offset;
    failif(s < 0 || s >= MAXSPRITE, "bad sprnbr, mon %s (%d) %d,%d,%d", mondata[m].name, m, s, label, offset);
    mondata[m].spr = s;
  }
  // The types with a picture of the art package show it; a sheet drawn
  // without them keeps the drawn figures.
  const int32_t count = sfs(sprfile(UNITSHEET));
  for (int32_t m = 0; m < MONROWS && mondata[m].spr != -1; m++) {
    const int32_t s = unitartslot(m);
    if (s >= 0 && s + 1 < count) mondata[m].spr = s;
  }
  done = true;
}
