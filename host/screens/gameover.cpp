/*
 * Shows a box in a loop, building it again after the score graphs, until a choice returns 0 or 1
 * to the caller.
 */
#include "host/screens/gameover.h"

#include "gfx/frame.h"
#include "gui/boxitems.h"
#include "gui/guidata.h"
#include "gui/layout.h"
#include "host/gameover.h"
#include "info/screens/infoboxes.h"

namespace {
enum { GO_GRAPHS = 1, GO_QUIT = 2, GO_GOON = 3 };
}

int32_t gameoverscreen() {
  for (;;) {
    cleargui();
    boxtitle("Game Over!");
    boxtext(GO_GRAPHS, "View Scoregraphs");
    addshortcut(GO_GRAPHS, 's');
    boxtext(GO_QUIT, "Quit");
    addshortcut(GO_QUIT, 'q');
    // Going on has no text line in the box; this shortcut is its only way in.
    addshortcut(GO_GOON, 67);
    showbox(-1, -1);
    const int32_t a = drawframe(1, BG_KEEP);
    if (a == GO_GRAPHS) graphscreen(-1);
    if (a == GO_QUIT) return 0;
    if (a == GO_GOON) return 1;
  }
}

void registerhostscreens() {
  if (!gameover_screen) gameover_screen = gameoverscreen;
}
