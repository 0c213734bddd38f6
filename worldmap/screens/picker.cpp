/*
 * Runs a loop of its own until the player confirms or cancels a province. Each round rebuilds the
 * whole GUI, map first and then the box, and acts on the code drawframe returns; a click on the
 * map only changes the selection, which the next round shows. pickprovince wraps this for callers
 * that expect -1 on cancel.
 */
#include "worldmap/screens/picker.h"

#include <cstdarg>
#include <cstdio>

#include "game/findpath.h"
#include "game/records_gameinfo.h"
#include "game/records_land.h"
#include "gfx/frame.h"
#include "gfx/particles.h"
#include "gui/boxitems.h"
#include "gui/guiareas.h"
#include "gui/guidata.h"
#include "gui/layout.h"
#include "turn/infolevel.h"
#include "worldmap/bigmap.h"
#include "worldmap/screens/mapview.h"
#include "worldmap/screens/overlay.h"
#include "worldmap/screens/provmark.h"

namespace {
enum { PICK_CANCEL = 1, PICK_OK = 2, PICK_MAP = 15 };
}

// maxrange affects the range line alone, which appears when it is below 50; Ok is offered for any
// selected province.
int32_t selectland(int32_t viewer, int32_t from, int32_t initial, int32_t maxrange, int32_t pathflags,
                   const char *fmt, ...) {
  char title[2500];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(title, sizeof title, fmt, ap);
  va_end(ap);
  clearparticles();
  // At least one move point; the path may cross provinces of nations not allied.
  const int32_t flags = pathflags | 0x10001;
  // previous differs from any real province, so the first round works out the range.
  int32_t selected = initial, previous = -1, range = 999;
  for (;;) {
    // The path search runs when the selection changes, not every frame.
    if (selected != previous) {
      if (selected == from) {
        range = 0;
      } else {
        int32_t ok = 0, dist = 9999;
        findpath(viewer, from, selected, flags, &ok, &dist);
        // Started hundreds count as one: 99 gives 1, 250 gives 3. A distance left at 9999 means no
        // path and shows as 999.
        range = dist < 9999 ? dist / 100 + 1 : 999;
      }
      previous = selected;
    }
    cleargui();
    syncmapscreen();
    setmapview(0, 0, static_cast<float>(mapscreenw), static_cast<float>(mapscreenh));
    // Added before the symbols so that it lies under them.
    if (selected > 0) markprovince(selected);
    for (int32_t p = 1; p <= landcount; p++) drawlandsymbols(viewer, p, OVERLAY_GAME, p == selected);
    setfontscale(0.9f);
    boxtext(0, "%s", title);
    boxvspace(4);
    if (selected > 0) {
      if (infolevel(selected, viewer, 0) & 0x1) boxtext(0, "%s (%d)", land[selected].name, selected);
      else boxtext(0, "??? (%d)", selected);
      if (maxrange < 50) boxtext(0, "range: %d (max %d)", range, maxrange);
    }
    boxvspace(3);
    // Without a selection there is no Ok, which keeps a return of 0 for cancel.
    if (selected > 0) {
      boxtext(PICK_OK, "Ok");
      addshortcut(PICK_OK, 13);
    }
    boxtext(PICK_CANCEL, "Cancel");
    addshortcut(PICK_CANCEL, 27);
    showbox(-1, 575);
    guiclick(PICK_MAP, 0, 0, static_cast<float>(vscrw), static_cast<float>(vscrh));
    const int32_t code = drawframe(0, BG_MAP);
    if (code == PICK_MAP || code == -PICK_MAP) {
      const int32_t p = landatpos(vmousex, vmousey, gameinfo.wrapmap);
      // A negative result keeps the old selection.
      if (p >= 0) selected = p;
    }
    if (code == PICK_CANCEL) return 0;
    if (code == PICK_OK) return selected;
  }
}

int32_t pickprovince(int32_t nation, int32_t from, const char *title) {
  // Starts with the player's own province selected; 100 hides the range line, and "%s" keeps
  // percent signs in the title literal.
  const int32_t p = selectland(nation, from, from, 100, 0x300, "%s", title);
  return p > 0 ? p : -1;
}
