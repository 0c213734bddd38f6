// The nation's two treasuries: the laboratory's magic items, and the gems
// with their income.
#include "turn/screens/recruit.h"

#include <utility>

#include "battle/aftermath.h"
#include "battle/pickers.h"
#include "foundation/fatal.h"
#include "game/dialogs.h"
#include "game/landunits.h"
#include "game/plurals.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_numbers.h"
#include "game/records_unit.h"
#include "game/rules_income.h"
#include "gamedata/items.h"
#include "gamedata/vocabulary.h"
#include "gfx/frame.h"
#include "gfx/input.h"
#include "gui/boxitems.h"
#include "gui/guiareas.h"
#include "gui/guidata.h"
#include "gui/layout.h"
#include "info/screens/gemtransfer.h"
#include "info/screens/itembox.h"
#include "magic/items.h"
#include "magic/screens/giveitem.h"
#include "turn/treasury.h"

namespace treasuryscreen_file {
namespace {

constexpr int32_t NSLOTS = LABITEMS, NKINDS = NGEMS;

enum {
  TR_EXIT = 999,
  TR_TRANSFER = 1,
  TR_GEM = 10,
  TR_POOL = 20,
  TR_SLOT = 100,
  PERROW = 13,
  ITEMSHEET = 2,
  GEMSHEET = 27,
  GEMFRAME = 85,
  CURSEBIT = 0x8000,
  GEMROWW = 280,
};

bool validitem(int32_t it) { return it > 0 && it < ITEMROWS; }
bool cursed(int32_t it) { return validitem(it) && (itemdata[it].aff & CURSEBIT) != 0; }
bool labhere(int32_t pl, int32_t lnr) {
  return lnr >= 0 && lnr <= MAXLNR && land[lnr].fortowner == pl && land[lnr].lab > 0;
}
bool shiftheld() { return keydowntab[k_lshift] || keydowntab[k_rshift]; }

void itemhelp(int32_t pl, int32_t lnr, int32_t cnr, int32_t it) {
  const char *note = cursed(it) ? "(This item is cursed, once equipped it cannot be removed)" : "";
  const char *name = itemdata[it].name;
  if (!labhere(pl, lnr)) boxhelp("%s, (right click) info %s", name, note);
  else if (cnr < 0) boxhelp("Give %s to a commander, (right click) info, (shift click) move item. %s", name, note);
  else boxhelp("Give %s to %s, (right click) info, (shift click) move item. %s", name, com[cnr].name, note);
}

void slots(int32_t pl, int32_t lnr, int32_t cnr, int32_t picked) {
  const int16_t *lab = kingdom[pl].labitems;
  setfontscale(2);
  boxmarker(IT_LEFT);
  for (int32_t s = 0; s < LABITEMS; s++) {
    if (s % PERROW == 0) setnewline(0);
    const int32_t it = lab[s];
    if (!validitem(it)) {
      boxbar(TR_SLOT + s, 40, 1, 1, 1, 0.15f);
    } else {
      if (cursed(it)) {
        boxbar(0, 40, 1, 0, 0, 0.15f);
        boxoverlay1();
      }
      boxspritescalec(TR_SLOT + s, ITEMSHEET, itemdata[it].spr, 4, 1, 1, 1, s == picked ? 0.5f : 1, 4.0f / 3);
      itemhelp(pl, lnr, cnr, it);
    }
    if (s % PERROW == PERROW - 1 || s == LABITEMS - 1) setnewline(1);
  }
}

// A left click on a slot; picked is the slot whose item follows the pointer.
void slotclick(int32_t pl, int32_t lnr, int32_t cnr, int32_t s, int32_t &picked) {
  int16_t *lab = kingdom[pl].labitems;
  if (!labhere(pl, lnr)) {
    msgbox("You must be in a province with a lab in order to retrieve a magic item");
  } else if (picked >= 0) {
    std::swap(lab[picked], lab[s]);
    picked = -1;
    setguisound2(-1, -1);
  } else if (!validitem(lab[s])) {
  } else if (shiftheld()) {
    picked = s;
    setguisound2(ITEMSHEET, itemdata[lab[s]].spr);
  } else if (cnr < 0) {
    giveitem(-1, lnr, s, 0);
  } else {
    if (getitem(cnr, lab[s]) < 0) {
      dbgprintf("getitem failed\n");
    } else {
      lab[s] = 0;
      eir(com[cnr].unr, 2);
    }
    getiba(cnr);
  }
}

// Whether the player has a commander in the province, without a draw.
bool comhere(int32_t pl, int32_t lnr) {
  for (int32_t c = firstlandcom(lnr); c >= 0; c = nextlandcom(lnr, c)) {
    const int32_t u = com[c].unr;
    if (u >= 0 && u < MAXUNITS && unit[u].owner == pl && unit[u].hp > 0 && unit[u].lnr == lnr) return true;
  }
  return false;
}

void gemrow(int32_t pl, int32_t p) {
  const int32_t stock = kingdom[pl].gems[p], income = gemincome[p];
  char plural[PLURALLEN], counted[PLURALLEN];
  comtitle(0, gemnouns[p], plural);
  comtitle(stock, gemnouns[p], counted);
  setnewline(0);
  if (p % 2) {
    boxbar(0, GEMROWW, 0.7f, 0.3f, 0.2f, 0.4f);
    boxoverlay1();
  }
  boxspritescale(0, GEMSHEET, GEMFRAME + p, 4, 0.75f);
  boxtext(TR_GEM + p, "%s", plural);
  boxhelp("%d %s available in the treasury. Income %d per month.", stock, counted, income);
  boxtab(130);
  boxtext(0, "%d", stock);
  if (income != 0) {
    boxhelp("%d %s available in the treasury.", stock, counted);
    boxtab(160);
    boxtext(0, "+%d", income);
    boxhelp("Income %d %s per month", income, plural);
  }
  boxtab(210);
  boxtext(TR_POOL + p, "pool");
  boxhelp("Bring in all magic resources of this type from commanders located in provinces with a lab.");
  setnewline(1);
}

}  // namespace
}  // namespace treasuryscreen_file

using namespace treasuryscreen_file;

void viewmit(int32_t pl, int32_t lnr, int32_t cnr) {
  quitif(lnr > MAXLNR, "viewmit: bad lnr");
  quitif(pl < 0 || pl >= MAXKINGDOMS, "viewmit: bad player");
  if (cnr >= MAXCOMS || (cnr >= 0 && (com[cnr].unr < 0 || com[cnr].unr >= MAXUNITS))) cnr = -1;
  guifadein();
  int32_t picked = -1;
  for (;;) {
    cleargui();
    boxtitle("Magic Item Treasury");
    slots(pl, lnr, cnr, picked);
    boxmarker(IT_CENTRE);
    setfontscale(1);
    boxvspace(2);
    boxtext(TR_EXIT, "Exit");
    addshortcut(TR_EXIT, 27);
    addshortcut(TR_EXIT, k_f8);
    addshortcut(TR_EXIT, 13);
    showbox(-1, -1);
    const int32_t a = drawframe(1, BG_NEBULA);
    if (a == TR_EXIT) break;
    if (a >= TR_SLOT && a < TR_SLOT + NSLOTS) {
      slotclick(pl, lnr, cnr, a - TR_SLOT, picked);
    } else if (a <= -TR_SLOT && a > -TR_SLOT - NSLOTS) {
      const int32_t it = kingdom[pl].labitems[-a - TR_SLOT];
      if (validitem(it)) mibox(it);
    }
  }
  setguisound2(-1, -1);
}

void viewrt(int32_t pl, int32_t lnr) {
  quitif(lnr > MAXLNR, "viewrt: bad lnr");
  quitif(pl < 0 || pl >= MAXKINGDOMS, "viewrt: bad player");
  guifadein();
  for (;;) {
    cleargui();
    setboxminw(GEMROWW);
    boxtitle("Magic Resource Treasury");
    boxmarker(IT_LEFT);
    visinc(pl);
    for (int32_t p = 0; p < NGEMS; p++) gemrow(pl, p);
    boxmarker(IT_CENTRE);
    if (lnr > 0 && comhere(pl, lnr)) {
      boxvspace(2);
      boxtext(TR_TRANSFER, "Transfer gems to commanders");
    }
    boxvspace(3);
    boxtext(TR_EXIT, "Exit");
    addshortcut(TR_EXIT, 27);
    addshortcut(TR_EXIT, k_f7);
    addshortcut(TR_EXIT, 13);
    showbox(-1, -1);
    const int32_t a = drawframe(1, BG_NEBULA);
    if (a == TR_EXIT) return;
    if (a == TR_TRANSFER && lnr > 0) {
      const int32_t c = randcom(lnr, pl, 1);
      if (c >= 0) tgems(c, -1);
    } else if (a >= TR_POOL && a < TR_POOL + NKINDS) {
      PG(pl, a - TR_POOL);
    }
  }
}
