/*
 * Shows the installed mods as a list in which a click switches a mod on or off and a right click
 * opens its information screen. Both screens rebuild their box on every pass of a loop and act on
 * the code that drawframe returns. That code carries the action and the mod's index together, so
 * the list needs no separate record of which row was chosen.
 */
#include "mods/screens/modprefs.h"

#include "foundation/fatal.h"
#include "foundation/files.h"
#include "frontend/screens/preferences.h"
#include "game/runpaths.h"
#include "gfx/frame.h"
#include "gui/boxitems.h"
#include "gui/guiareas.h"
#include "gui/guidata.h"
#include "gui/layout.h"
#include "mods/modfiles.h"
#include "worldmap/mapread.h"

namespace {

// The index is added to the action's base, so 1003 enables mod 3 and 2003 disables it. This leaves
// room for 1000 mods per action.
enum { MP_ENABLE = 1000, MP_DISABLE = 2000, MP_EXIT = 999 };

// The mod's own picture when it names a file of the mod directory that
// loads; a name climbing out of it, or a missing picture, gets the shipped
// banner.
void modbanner(const installedmod &m) {
  if (m.icon[0] && isplainfilename(m.icon) && fileexistsf("%s/%s", modpath, m.icon) &&
      boximage(0, 4, 1, "%s/%s", modpath, m.icon) >= 0)
    return;
  boximage(0, 4, 1, "%s/modbanner.tga", datapath);
}

void exitrow() {
  boxtext(MP_EXIT, "Exit");
  // Key 27 is Escape and 13 is Enter; both leave the screen.
  addshortcut(MP_EXIT, 27);
  addshortcut(MP_EXIT, 13);
}

}  // namespace

void modprefs() {
  findmods();
  for (;;) {
    cleargui();
    boxtitle("Mod Preferences");
    boxmarker(IT_LEFT);
    setfontscale(0.85f);
    setboxminw(300);
    for (int32_t i = 0; i <= highinstalled; i++) {
      const installedmod &m = installedmods[i];
      setnewline(0);
      modbanner(m);
      boxtab(75);
      // Asked again on each pass, so a row changes its text and its action right after a click.
      if (enabledmodnr(m.file) < 0) {
        boxtext(MP_ENABLE + i, "%s", m.name);
        boxhelp("Enable this mod, (right click) info");
      } else {
        boxtext(MP_DISABLE + i, "%s (enabled)", m.name);
        boxhelp("Disable this mod, (right click) info");
      }
      setnewline(1);
    }
    boxvspace(4);
    boxmarker(IT_CENTRE);
    setfontscale(1);
    boxvspace(3);
    exitrow();
    showbox(-1, -1);
    const int32_t a = drawframe(1, BG_KEEP);
    if (a == MP_EXIT) break;
    if (a >= MP_ENABLE && a < MP_ENABLE + 1000) {
      const int32_t i = a - MP_ENABLE;
      // The code range allows indexes up to 999, but the array ends at MAXMODFILES.
      quitif(i >= MAXMODFILES, "ms1000");
      enablemod(installedmods[i].file);
    } else if (a >= MP_DISABLE && a < MP_DISABLE + 1000) {
      const int32_t i = a - MP_DISABLE;
      quitif(i >= MAXMODFILES, "ms2000");
      disablemod(installedmods[i].file);
    } else if (a <= -MP_ENABLE && a > -MP_DISABLE - 1000) {
      // A right click returns the row's code negated. Both -1003 and -2003 lead to mod 3, the
      // second after another 1000 is taken off.
      int32_t i = -a - MP_ENABLE;
      if (i >= 1000) i -= 1000;
      if (i <= highinstalled) modinfo(i);
    }
  }
  // Saved once on leaving, not after each click, and only if a save function is set.
  if (saveprefs) saveprefs();
}

void modinfo(int32_t mod) {
  quitif(mod < 0 || mod > highinstalled, "modinfo: bad mod");
  const installedmod &m = installedmods[mod];
  for (;;) {
    cleargui();
    setfontscale(2.5f);
    modbanner(m);
    boxvspace(2);
    setfontscale(0.85f);
    // Minor versions 1..9 get a leading zero: 2 and 5 show as 2.05, 2 and 10 as 2.10.
    if (m.minor >= 1 && m.minor <= 9) boxtext(0, "%s, version %d.0%d", m.name, m.major, m.minor);
    else boxtext(0, "%s, version %d.%d", m.name, m.major, m.minor);
    boxvspace(3);
    boxmarker(IT_LEFT);
    boxtext(0, "%s", m.descr);
    setfontscale(1);
    boxvspace(3);
    boxmarker(IT_CENTRE);
    exitrow();
    showbox(-1, -1);
    if (drawframe(1, BG_KEEP) == MP_EXIT) return;
  }
}
