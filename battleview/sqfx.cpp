/*
 * Passes effects on units and blast codes to the window's visfx hook, and does nothing while the
 * battle is hidden or no hook is set.
 */
#include "battleview/sqfx.h"

#include "battle/battlestate.h"
#include "battleview/heightfield.h"
#include "battleview/refresh.h"

void unitvisfx(int32_t unr, int32_t kind) {
  if (unr < 0 || kind < 0 || !bgvisible || !bvwindow_hooks.visfx) return;
  float x, y;
  unitpos3d(unr, &x, &y);
  if (x == -1 && y == -1) return;  // not on the field
  bvwindow_hooks.visfx(kind, x, hfheight(x, y), y);
}

void sqblastfx(int32_t code) {
  if (code >= -1 || !bgvisible || !bvwindow_hooks.visfx) return;
  bvwindow_hooks.visfx(code, 0, 0, 0);
}
