// Stand-in until the title menu is written: the title scene behind a box
// that says so, until Quit (Esc or action 999).
#include "startup/titlemenu.h"

#include "gfx/frame.h"
#include "gui/boxitems.h"
#include "gui/gui.h"
#include "gui/guidata.h"
#include "gui/layout.h"

void titlemenu() {
  setbackground(BG_TITLE);
  for (;;) {
    cleargui();
    boxtitle("orv4");
    boxtext(0, "The title menu is not built yet.");
    boxtext(ACTION_EXIT, "Quit");
    showbox(-1, -1);
    addshortcut(ACTION_EXIT, 27);
    if (drawframe(0, BG_TITLE) == ACTION_EXIT) return;
  }
}
