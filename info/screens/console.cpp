/*
 * Runs the debug console box, reading a line per round and passing it to consoleline. The commands
 * reach boxes, browsers and sounds through console_hooks, so debugconsole fills that table before
 * it opens the console.
 */
#include "info/screens/console.h"

#include <cstring>

#include "frontend/screens/grxquality.h"
#include "gfx/frame.h"
#include "gui/boxitems.h"
#include "gui/dialogs.h"
#include "gui/guiareas.h"
#include "gui/guidata.h"
#include "gui/layout.h"
#include "info/console.h"
#include "info/screens/browsers.h"
#include "info/screens/unitbox.h"
#include "magic/screens/spellchoice.h"
#include "sound/mixer.h"

namespace consolescreen_file {
namespace {

enum { CON_ENTER = 1, CON_EXIT = 999 };

// Codes without a case do nothing.
void openscreen(int32_t which) {
  switch (which) {
    case CONSCR_MAGICSCHOOLS: magicschools(); break;
    case CONSCR_NATIONS: browsenations(); break;
    case CONSCR_FLAGS: browseflags(); break;
    case CONSCR_HEROES: browseheroes(); break;
    case CONSCR_GODS: browsegods(); break;
    case CONSCR_MONSTERS: browsemonsters(0, 9999); break;
    case CONSCR_WARMATRIX: warmatrixbox(); break;
    // The comma keeps both calls in this one case, the flush before the reload.
    case CONSCR_FLUSHGL: flushopengl(), reloadopengl(); break;
    default: break;
  }
}

void fillhooks() {
  console_hooks.msgbox = [](const char *t) { guimsgbox(t); };
  // The message goes through "%s", so percent signs in it are printed and not read as a format.
  console_hooks.bigmsg = [](const char *t) { bigmsgbox(0, "%s", t); };
  console_hooks.input = [](const char *prompt, char *buf, int32_t n) { guiinputbox(prompt, buf, n, 1, 1); };
  console_hooks.unitbox = [](int32_t unr, int32_t mode) { ustatbox(unr, nullptr, 0, mode); };
  console_hooks.montypebox = mnrstatbox;
  console_hooks.screen = openscreen;
  console_hooks.stopsamples = [] { stopsmp(-1); };
  console_hooks.playsample = [](int32_t n) { playsmp(n, 128, 128, 0); };
}

}  // namespace
}  // namespace consolescreen_file
using namespace consolescreen_file;

void debugconsole(int32_t player) {
  fillhooks();
  openconsole();
  for (;;) {
    // The buffer starts empty in each round, so the previous command is not run again.
    char line[CONSOLELEN + 1] = "";
    cleargui();
    boxtitle("Debug Console (%d)", player);
    boxvspace(2);
    boxinput(line, CONSOLELEN, CON_ENTER, 0, "%s", "");
    boxvspace(2);
    boxtext(CON_EXIT, "Exit");
    showbox(-1, -1);
    const int32_t a = drawframe(1, BG_KEEP);
    line[CONSOLELEN] = 0;
    // consoleline runs before the Exit test, so text typed when Exit is chosen is still handled.
    // It gets the address of player, and the title shows whatever value it leaves there.
    if (consoleline(line, &player) || a == CON_EXIT) break;
  }
  guifadein();
}
