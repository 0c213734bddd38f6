/*
 * Builds and runs the order menu of one commander. changeorder() fetches the entries on each pass,
 * menugroup() lays them out group by group, and the id that drawframe() returns goes to
 * applymenuentry(), after which the menu closes. registerordermenuscreens() fills the hooks that
 * link the order code to the screens, so it has to run before those hooks are used.
 */
#include "turn/screens/ordermenu.h"

#include "battle/damage.h"
#include "foundation/fatal.h"
#include "game/dialogs.h"
#include "game/records_com.h"
#include "game/records_numbers.h"
#include "game/records_unit.h"
#include "game/rules_move.h"
#include "gfx/frame.h"
#include "gui/boxitems.h"
#include "gui/guidata.h"
#include "gui/layout.h"
#include "turn/ordermenu.h"
#include "turn/screens/alchemy.h"
#include "turn/screens/buildmenus.h"
#include "turn/screens/forge.h"
#include "worldmap/screens/picker.h"

namespace ordermenuscreen_file {
namespace {

enum { MENUWIDTH = 125 };

void menumessage(const char *text) { msgbox("%s", text); }

// One group under its heading; a group other than "Move" without entries
// loses its heading again.
void menugroup(int32_t g, const menuentry *e, int32_t n) {
  // The gap comes before the mark, so dropping an empty group takes away its stripe and heading
  // but leaves the gap.
  boxvspace(5);
  const int32_t mark = highestitem;
  boxstripe(0, MENUWIDTH);
  boxtext(0, "%s", menugroupnames[g]);
  int32_t shown = 0;
  for (int32_t i = 0; i < n; i++) {
    if (e[i].group != g) continue;
    boxtext(e[i].id, "%s", e[i].text);
    if (e[i].help && e[i].help[0]) boxhelp("%s", e[i].help);
    // The key is bound to keyid, not to id, so a key press can return another code than a click on
    // the same entry.
    if (e[i].key) addshortcut(e[i].keyid, e[i].key);
    shown++;
  }
  if (!shown && g != MG_MOVE) dropitems(highestitem - mark);
}

}  // namespace
}  // namespace ordermenuscreen_file

using namespace ordermenuscreen_file;

void changeorder(int32_t cnr) {
  quitif(cnr < 0 || cnr >= MAXCOMS, "changeorder: bad cnr");
  const int32_t unr = com[cnr].unr;
  quitif(unr < 0 || unr >= MAXUNITS, "changeorder: bad unr");
  quitif(unit[unr].lnr < 0 || unit[unr].lnr > MAXLNR, "changeorder: bad lnr");
  savemousepos();
  // Static, so all calls share one buffer; that is fine because each pass fills it again before
  // reading it.
  static menuentry entries[MAXMENUENTRIES];
  for (;;) {
    const int32_t n = ordermenuentries(cnr, entries, MAXMENUENTRIES);
    cleargui();
    setboxminw(MENUWIDTH);
    boxtitle("%s", com[cnr].name);
    setfontscale(0.9f);
    boxmarker(IT_LEFT);
    for (int32_t g = 0; g < MENUGROUPS; g++) menugroup(g, entries, n);
    boxvspace(6);
    boxmarker(IT_CENTRE);
    boxtext(MID_CANCEL, "Cancel");
    addshortcut(MID_CANCEL, 27);
    addshortcut(MID_CANCEL, 13);
    addshortcut(MID_CANCEL, ' ');
    showbox(-2, -2);
    const int32_t a = drawframe(1, BG_KEEP);
    // Codes of 0 or below, such as right clicks, and MID_NOTHING choose nothing, so the menu is
    // built again.
    if (a <= 0 || a == MID_NOTHING) continue;
    if (a == MID_CANCEL) return;
    if (a == MID_MOVEHELP) {
      if (maysneak(cnr) >= 1)
        msgbox("Hold down ctrl when left clicking on a neighboring province to move instead of sneaking.");
      else
        msgbox("Follow these steps in order to move your commander to another province\n\n* Select commander on "
               "main screen by clicking on him\n\n* Click on a neighboring province on the map\n\n* An arrow will "
               "indicate your move order");
      return;
    }
    applymenuentry(cnr, a);
    return;
  }
}

void registerordermenuscreens() {
  ordermenuhooks &h = ordermenu_hooks;
  // A hook that is already set is left alone, so a caller can put in its own before this runs.
  if (!h.message) h.message = menumessage;
  if (!h.alchemy) h.alchemy = alch;
  if (!h.construct) h.construct = constructmenu;
  if (!h.reanimate) h.reanimate = reanimatemenu;
  if (!h.empower) h.empower = train;
  if (!h.forge) h.forge = forge;
  if (!h.shapechange) h.shapechange = shapechange;
  if (!h.pickprovince) h.pickprovince = pickprovince;
}
