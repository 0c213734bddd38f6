/*
 * Lets the player pick one of a kingdom's commanders or units in a province, and uses that picker
 * to move a magic item. choosecom rebuilds its box on each pass and returns a unit number for a
 * row or a small negative number for a button. giveitem turns that answer into a move to the
 * laboratory, a throwing away or a transfer to a commander, and asks again while the answer leads
 * to none of these.
 */
#include "magic/screens/giveitem.h"

#include "foundation/fatal.h"
#include "game/dialogs.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_numbers.h"
#include "game/records_unit.h"
#include "game/rules_links.h"
#include "gamedata/items.h"
#include "gamedata/monsters.h"
#include "gfx/frame.h"
#include "gfx/gfxstart.h"
#include "gui/boxitems.h"
#include "gui/guidata.h"
#include "gui/layout.h"
#include "info/screens/msglist.h"
#include "info/screens/unitbox.h"
#include "magic/itemtransfer.h"

namespace giveitem_file {
namespace {

// A row's action is UNITACTION plus the unit number, far above the button actions 1 to 3, so one
// integer tells rows from buttons.
enum {
  CHOOSECANCEL = 1,
  CHOOSELAB = 2,
  CHOOSETHROW = 3,
  UNITACTION = 100000,
  MAXLISTED = 250,
  CC_ITEMSHEET = 2,
  CC_GEMSHEET = 27,
  CC_FIRSTGEM = 85,
  CHOOSERWIDTH = 400,
};

// The range test comes first because a commander's unr may be no valid index into unit.
bool ours(int32_t u, int32_t k) { return u >= 0 && u < MAXUNITS && unit[u].owner == k; }

void comrow(int32_t c, int32_t row, int32_t gems, int32_t items) {
  const int32_t u = com[c].unr;
  if (row % 2) boxstripe(2, CHOOSERWIDTH);
  setnewline(0);
  boxspritesize(UNITACTION + u, UNITSHEET, mondata[unit[u].mnr].spr, 0, 40);
  boxtext(UNITACTION + u, "%s", com[c].name);
  if (items)
    for (int32_t n = 0; n < COMITEMS; n++) {
      const int32_t it = com[c].items[n];
      if (it > 0 && it < ITEMROWS) boxspritescale(UNITACTION + u, CC_ITEMSHEET, itemdata[it].spr, 4, 0.4f);
    }
  if (gems)
    for (int32_t k = 0; k < NGEMS; k++)
      for (int32_t g = 0; g < com[c].gems[k]; g++) boxspritescale(UNITACTION + u, CC_GEMSHEET, CC_FIRSTGEM + k, 4, 0.3f);
  setnewline(1);
}

// The plain units, a type shown again only after two others.
void unitrows(int32_t k, int32_t lnr, int32_t *rows) {
  // Holds the last two types shown, newest first. Units of types A, B, A, C, A give the rows A, B,
  // C, A: the second A is skipped, but C pushes the first A out of the pair, so the last one is
  // shown.
  int32_t last[2] = {-1, -1};
  for (int32_t u = firstlandunit(lnr); u >= 0 && *rows < MAXLISTED; u = nextlandunit(lnr, u)) {
    if (!ours(u, k) || u2c(u) >= 0) continue;
    const int32_t m = unit[u].mnr;
    if (m == last[0] || m == last[1]) continue;
    last[1] = last[0], last[0] = m;
    if ((*rows)++ % 2) boxstripe(2, CHOOSERWIDTH);
    setnewline(0);
    boxspritesize(UNITACTION + u, UNITSHEET, mondata[m].spr, 0, 40);
    boxtext(UNITACTION + u, "%s", mondata[m].name);
    setnewline(1);
  }
}

}  // namespace
}  // namespace giveitem_file


int32_t choosecom(const char *title, int32_t k, int32_t lnr, int32_t listcoms, int32_t excluded, int32_t listunits,
                  int32_t cancel, int32_t lab, int32_t thr, int32_t gems, int32_t items) {
  using namespace giveitem_file;
  quitif(lnr < 0 || lnr > MAXLNR, "choosecom: bad lnr");
  for (;;) {
    cleargui();
    boxtitle("%s", title);
    setboxminw(CHOOSERWIDTH);
    boxmarker(IT_LEFT);
    int32_t rows = 0;
    if (listcoms)
      for (int32_t c = firstlandcom(lnr); c >= 0; c = nextlandcom(lnr, c))
        if (c != excluded && ours(com[c].unr, k)) comrow(c, rows++, gems, items);
    // The row count runs on from the commanders, which keeps the stripes alternating and makes
    // them count towards MAXLISTED.
    if (listunits) unitrows(k, lnr, &rows);
    boxmarker(IT_CENTRE);
    boxvspace(2);
    if (lab) {
      boxtext(CHOOSELAB, "Laboratory");
      boxhelp("(l) Put item in the lab");
      addshortcut(CHOOSELAB, 'l');
    }
    if (thr) boxtext(CHOOSETHROW, "Throw it away");
    if (cancel) {
      boxtext(CHOOSECANCEL, "Cancel");
      addshortcut(CHOOSECANCEL, 27);
    }
    showbox(-1, -1);
    const int32_t a = drawframe(1, BG_KEEP);
    // Buttons come back negated (-1 cancel, -2 laboratory, -3 throw away), so they can't be
    // mistaken for unit numbers, which start at 0. Action 100042 returns unit 42.
    if (a >= 1 && a <= 9) return -a;
    if (a >= UNITACTION) return a - UNITACTION;
    if (a <= -UNITACTION) ustatbox(-a - UNITACTION, 0, 0, 0);
  }
}

int32_t giveitem(int32_t c, int32_t lnr, int32_t slot, int32_t tolab) {
  using namespace giveitem_file;
  const itemsource s = itemsourceof(c, lnr, slot);
  if (!s.item) return 0;
  // An item held by a commander goes to the laboratory without a dialog when tolab is set.
  if (s.cnr >= 0 && tolab) return itemtolab(s);
  for (;;) {
    const int32_t r = choosecom("Transfer item to", s.owner, lnr, 1, s.cnr, 0, 1, s.lab, 1, 0, 1);
    if (r == -1) return 0;
    if (r == -2) return itemtolab(s);
    if (r == -3) {
      if (confirmbox("A you sure you want to throw away %s", itemdata[s.item].name)) return throwitem(s);
      // A declined confirmation returns to the picker, not to the caller.
      continue;
    }
    // The receiver must be a commander; an answer without one opens the picker again.
    const int32_t t = r >= 0 ? u2c(r) : -1;
    if (t < 0) continue;
    char why[200];
    const int32_t done = itemtocom(s, t, why, sizeof why);
    if (done == GIVE_UNDONE) msgbox("%s", why);
    // Refusals show their reason first. The result is 1 only when the transfer was done.
    return done == GIVE_DONE;
  }
}
