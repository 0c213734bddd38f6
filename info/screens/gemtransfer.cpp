/*
 * Lets the player move gems between a commander, an optional second commander and the treasury.
 * Each pass of the loop builds the whole box again from the game records, draws a frame and acts
 * on the action number that comes back, so a change shows on the next pass. The gemplace record
 * carries the two commanders and the lab state from pass to pass; choosing another commander
 * replaces a place in it, and gem clicks go on to gemclick.
 */
#include "info/screens/gemtransfer.h"

#include <cstdio>

#include "game/plurals.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_numbers.h"
#include "game/records_unit.h"
#include "game/rules_links.h"
#include "gamedata/monsters.h"
#include "gamedata/vocabulary.h"
#include "gfx/frame.h"
#include "gfx/gfxstart.h"
#include "gui/boxitems.h"
#include "gui/guiareas.h"
#include "gui/guidata.h"
#include "gui/layout.h"
#include "info/gemtransfer.h"
#include "info/screens/unitbox.h"
#include "magic/screens/giveitem.h"

namespace gemtransferbox_file {
namespace {

enum { FIRSTPLACE = 1, SECONDPLACE = 2, GEMEXIT = 9, TG_GEMSHEET = 27, TG_FIRSTGEM = 85, TG_LABPICTURE = 94 };

void portrait(float x, int32_t action, int32_t c) {
  boxtab(x);
  boxspritesize(action, UNITSHEET, mondata[unit[com[c].unr].mnr].spr, 0, 80);
  boxhelp("%s, (left click) select another commander", com[c].name);
}

// Exactly 1 asks comtitle for form 1; 0 and larger counts ask for form 2.
const char *gemword(int32_t k, int32_t count, char *buf) { return comtitle(count == 1 ? 1 : 2, gemnouns[k], buf); }

// The count with its click area, 40 wide from 20 before its place.
void count(float x, int32_t action, int32_t k, int32_t n, const char *how) {
  char word[PLURALLEN], text[16];
  snprintf(text, sizeof text, "%d", n);
  boxtab(x - 20);
  boxtextw(action, 40, text);
  boxhelp("%s, %s", gemword(k, n, word), how);
}

// The chooser for one place, excluding the commander of the other: the
// chosen commander, or keep when cancelled.
int32_t choosefor(const gemplace &g, int32_t other, int32_t keep) {
  const int32_t u = choosecom("Select Commander", g.player, g.lnr, 1, other, 0, 1, 0, 0, 1, 0);
  if (u < 0) return keep;
  const int32_t c = u2c(u);
  return c >= 0 ? c : keep;
}

void build(const gemplace &g) {
  cleargui();
  boxtitle("Transfer Magic Resources");
  boxmarker(IT_LEFT);
  setfontscale(2);
  setnewline(0);
  portrait(45, FIRSTPLACE, g.cnr1);
  // A negative cnr2 means there is no second commander; it must not index com, so the portrait and
  // its gem column are both left out.
  if (g.cnr2 >= 0) portrait(105, SECONDPLACE, g.cnr2);
  boxtab(165);
  boxspritec(0, TG_GEMSHEET, TG_LABPICTURE, 4, 1, 1, 1, g.lab ? 1 : 0.5f);
  setnewline(1);
  setfontscale(1);
  boxvspace(2);
  const char *both = "(left click) increase, (right click) decrease";
  for (int32_t k = 0; k < NGEMS; k++) {
    setnewline(0);
    boxtab(10);
    boxspritescale(0, TG_GEMSHEET, TG_FIRSTGEM + k, 4, 0.75f);
    // The hundreds name the column and the rest the gem: gem 3 gives action 103 for the first
    // commander, 203 for the second and 303 for the treasury. gemclick receives the bare number,
    // so these bases must match what it expects.
    count(60, 100 + k, k, com[g.cnr1].gems[k], both);
    if (g.cnr2 >= 0) count(120, 200 + k, k, com[g.cnr2].gems[k], both);
    const int32_t t = kingdom[g.player].gems[k];
    if (g.lab) {
      count(180, 300 + k, k, t, "(left click) increase");
    } else {
      // Without g.lab the treasury is grey text with action 0, so its count can be read but not
      // clicked.
      boxtab(160);
      boxtextc(0, 0.25f, 0.25f, 0.25f, 1, "%d", t);
    }
    setnewline(1);
  }
  boxmarker(IT_CENTRE);
  boxvspace(2);
  boxtext(GEMEXIT, "Exit");
  addshortcut(GEMEXIT, 27);
  showbox(-1, -1);
}

}  // namespace
}  // namespace gemtransferbox_file


void tgems(int32_t cnr1, int32_t cnr2) {
  using namespace gemtransferbox_file;
  gemplace g = gemplaces(cnr1, cnr2);
  guifadein();
  for (;;) {
    build(g);
    const int32_t a = drawframe(1, BG_KEEP);
    if (a == GEMEXIT) return;
    // Each chooser gets the commander of the other place to exclude. The negated portrait actions
    // open the unit box instead, and whatever remains is left to gemclick.
    if (a == FIRSTPLACE) g.cnr1 = choosefor(g, g.cnr2, g.cnr1);
    else if (a == SECONDPLACE) g.cnr2 = choosefor(g, g.cnr1, g.cnr2);
    else if (a == -FIRSTPLACE) ustatbox(com[g.cnr1].unr, 0, 1, 0);
    else if (a == -SECONDPLACE && g.cnr2 >= 0) ustatbox(com[g.cnr2].unr, 0, 1, 0);
    else gemclick(g, a);
  }
}
