/*
 * Shows three order menus for a commander: constructing a building, reanimating and empowerment.
 * Each loops over building the box, drawing a frame and judging the code that comes back. Helpers
 * such as constructoptions and empower supply the choices and their effects, while the menus
 * handle cancelling and refusals. constructmenu and train have the choice carried out themselves,
 * whereas reanimatemenu just hands the order code to its caller.
 */
#include "turn/screens/buildmenus.h"

#include "foundation/fatal.h"
#include "game/dialogs.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_numbers.h"
#include "game/records_unit.h"
#include "game/rules_comquery.h"
#include "game/rules_dump.h"
#include "game/rules_paths.h"
#include "gfx/frame.h"
#include "gui/boxitems.h"
#include "gui/guidata.h"
#include "gui/layout.h"
#include "magic/screens/gemrow.h"
#include "turn/buildmenus.h"

namespace buildmenusscreen_file {
namespace {

enum { CONSTRUCTCANCEL = 999, REANIMATECANCEL = 1, EMPOWEREXIT = 9, EMPOWERFIRST = 10 };

void options(const menuoption *o, int32_t n) {
  for (int32_t i = 0; i < n; i++) {
    boxtext(o[i].id, "%s", o[i].text);
    if (o[i].help[0]) boxhelp("%s", o[i].help);
  }
}

// Keeps codes that no listed option carries from reaching constructchoose.
bool offered(const menuoption *o, int32_t n, int32_t id) {
  for (int32_t i = 0; i < n; i++)
    if (o[i].id == id) return true;
  return false;
}

}  // namespace
}  // namespace buildmenusscreen_file

using namespace buildmenusscreen_file;

void constructmenu(int32_t cnr) {
  if (cnr < 0 || cnr >= MAXCOMS) return;
  const int32_t unr = com[cnr].unr;
  if (unr < 0 || unr >= MAXUNITS || unit[unr].lnr < 0 || unit[unr].lnr > MAXLNR) return;
  const int32_t n = comowner(cnr);
  if (n < 0) return;
  menuoption opts[MAXCONSTRUCTOPTIONS];
  for (;;) {
    cleargui();
    boxtitle("Construct Building (%s)", com[cnr].name);
    // Asked anew on each pass, so the rows shown and the check by offered rest on the same
    // options.
    const int32_t count = constructoptions(cnr, opts, MAXCONSTRUCTOPTIONS);
    options(opts, count);
    boxvspace(3);
    boxtext(CONSTRUCTCANCEL, "Cancel");
    addshortcut(CONSTRUCTCANCEL, 27);
    showbox(-1, -1);
    const int32_t a = drawframe(1, BG_KEEP);
    if (a == CONSTRUCTCANCEL) return;
    if (a <= 0 || !offered(opts, count, a)) continue;
    // 1 ends the menu and 0 is reported as a lack of gold; after 0 or another result the menu
    // opens again.
    const int32_t r = constructchoose(cnr, a);
    if (r == 1) return;
    if (r == 0) msgbox("Not enough gold. You have %d pounds of gold in the treasury.", kingdom[n].gold);
  }
}

int32_t reanimatemenu(int32_t cnr) {
  menuoption opts[MAXREANIMATEOPTIONS];
  for (;;) {
    int32_t def = 0;
    const int32_t count = reanimateoptions(cnr, opts, MAXREANIMATEOPTIONS, &def);
    if (count < 2) return def;
    cleargui();
    boxtitle(unholypriest(cnr) >= 1 ? "Call Spirits (%s)" : "Reanimate (%s)", com[cnr].name);
    options(opts, count);
    boxvspace(3);
    boxtext(REANIMATECANCEL, "Cancel");
    addshortcut(REANIMATECANCEL, 27);
    showbox(-1, -1);
    const int32_t a = drawframe(1, BG_KEEP);
    // Option codes carry RM_ORDER on top of the order code, and it is taken off again here.
    if (a >= RM_ORDER && a <= 899) return a - RM_ORDER;
    if (a == REANIMATECANCEL) return 0;
  }
}

void train(int32_t lnr, int32_t cnr) {
  quitif(lnr > MAXLNR, "train: bad lnr");
  quitif(cnr < 0 || cnr >= MAXCOMS, "train: bad cnr");
  const int32_t unr = com[cnr].unr;
  // The unit is dumped only when its number lies inside the array; quit follows in either case.
  if (unr < 0 || unr > highestunit) {
    if (unr >= 0 && unr < MAXUNITS) dumpunit(unr);
    quit("train: bad unr");
  }
  const int32_t n = unit[unr].owner;
  quitif(n < 0 || n >= MAXKINGDOMS, "train: bad player");
  char text[200];
  for (;;) {
    cleargui();
    boxtext(0, "Empowerment");
    boxvspace(4);
    boxmarker(IT_LEFT);
    drawgems(n);
    boxmarker(IT_CENTRE);
    boxvspace(2);
    for (int32_t p = 0; p < NGEMS; p++) {
      empoweroption(cnr, p, text, sizeof text);
      boxtext(EMPOWERFIRST + p, "%s", text);
    }
    boxvspace(3);
    boxtext(EMPOWEREXIT, "Exit");
    addshortcut(EMPOWEREXIT, 27);
    addshortcut(EMPOWEREXIT, 13);
    showbox(-1, -1);
    const int32_t a = drawframe(1, BG_EMBERS);
    if (a == EMPOWEREXIT) return;
    if (a < EMPOWERFIRST || a > EMPOWERFIRST + 9) continue;
    // A result of 0 means too few gems: after the message the menu stays open. Other results close
    // it.
    const int32_t r = empower(cnr, a - EMPOWERFIRST);
    if (r != 0) return;
    msgbox("Not enough magic gems");
  }
}
