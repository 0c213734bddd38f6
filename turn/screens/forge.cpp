/*
 * Lets the player browse what a commander could forge and turns a click into a forge order. The
 * box is rebuilt on every pass of one loop, and the chosen class carries over from pass to pass.
 * Research sets how many tiers are listed, and within a tier the item table is filtered by class
 * and by what the commander could make. A click comes back as an action number that is decoded
 * into a class, an item or the exit.
 */
#include "turn/screens/forge.h"

#include "foundation/fatal.h"
#include "game/dialogs.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_numbers.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/rules_dump.h"
#include "gamedata/items.h"
#include "gfx/frame.h"
#include "gui/boxitems.h"
#include "gui/guidata.h"
#include "gui/layout.h"
#include "magic/screens/gemrow.h"
#include "turn/forging.h"

namespace forgescreen_file {
namespace {

// Classes use actions 1 to 7, the exit 999 and item i 1000 + i, so item 12 comes back as 1012. The
// ranges must not meet.
enum {
  CLASSES = 7,
  TIERS = 5,
  PERROW = 15,
  ITEMACTION = 1000,
  FORGEEXIT = 999,
  ITEMSHEET = 2,
  MARKSHEET = 27,
  MARKFRAME = 96,
};

const int32_t classpictures[CLASSES] = {0, 1, 202, 94, 192, 30, 3};
const char *const classhelp[CLASSES] = {"Single handed weapons", "Double handed weapons", "Shields", "Helms",
                                        "Armors", "Boots", "Miscellaneous"};
// Worded to follow "cannot forge any", hence "Miscellaneous items" in the last place.
const char *const classplural[CLASSES] = {"Single handed weapons", "Double handed weapons", "Shields", "Helms",
                                          "Armors", "Boots", "Miscellaneous items"};
const char *const tiernames[TIERS] = {"Trinkets", "Lesser Magic Items", "Greater Magic Items",
                                      "Very Powerful Magic Items", "Unique Magic Artifacts"};

// Item slot types of a class (1 one-handed .. 7 miscellaneous).
bool inclass(int32_t type, int32_t cls) {
  // Classes and item types run in different orders: helms, class 4, are type 6, while armors,
  // class 5, are type 5, and class 2 takes in types 2 and 3.
  switch (cls) {
    case 1: return type == 1;
    case 2: return type == 2 || type == 3;
    case 3: return type == 4;
    case 4: return type == 6;
    case 5: return type == 5;
    case 6: return type == 7;
    case 7: return type == 8;
    default: return false;
  }
}

// Results -2 (artifact already in play) and -3 (too few gems) count as listed, so that the item
// can be seen and a click on it can explain what stands in the way.
bool listed(int32_t cnr, int32_t item) {
  const int32_t r = canforge(cnr, item);
  return r == 1 || r == -3 || r == -2;
}

// The items of one tier, 15 a row; how many rows they took.
int32_t tieritems(int32_t cnr, int32_t cls, int32_t tier, int32_t *listedcount) {
  int32_t inrow = 0, rows = 0;
  setnewline(0);
  for (int32_t i = 1; i < ITEMROWS && itemdata[i].constlevel != CL_END; i++) {
    const itemrow &it = itemdata[i];
    if (it.constlevel != tier || it.mainlevel <= 0 || !inclass(it.type, cls) || !listed(cnr, i)) continue;
    if (inrow == 0) rows++;
    const bool gone = tier == TIERS - 1 && itemsinplay[i] > 0;
    boxspritec(ITEMACTION + i, ITEMSHEET, it.spr, 4, 1, 1, 1, gone ? 0.4f : 1);
    boxhelp("%s  (rclick) info", it.name);
    (*listedcount)++;
    // A full row is closed and a new one opened at once, but rows goes up only when an item lands
    // in it: 15 items count as 1 row, 16 as 2.
    if (++inrow == PERROW) {
      setnewline(1);
      setnewline(0);
      inrow = 0;
    }
  }
  setnewline(1);
  return rows;
}

// The tiers listed: one for every two levels of construction research.
int32_t forgetiers(int32_t constructionlevel) {
  // Level 0 gives 1 tier, level 3 gives 2, and level 8 or more gives 5.
  int32_t t = 0;
  while (t < TIERS && constructionlevel >= 2 * t) t++;
  return t;
}

}  // namespace
}  // namespace forgescreen_file

using namespace forgescreen_file;

void forge(int32_t lnr, int32_t cnr, int32_t mode) {
  quitif(lnr > MAXLNR, "forge: bad lnr");
  // The owner of the province's fort supplies the gems shown and the research level used below. A
  // negative lnr becomes player -1 and is stopped by the next check.
  const int32_t player = lnr >= 0 ? land[lnr].fortowner : -1;
  quitif(player < 0 || player >= MAXKINGDOMS, "forge: bad player");
  quitif(cnr < 0 || cnr >= MAXCOMS, "forge: bad cnr");
  const int32_t unr = com[cnr].unr;
  if (unr < 0 || unr > highestunit) {
    if (unr >= 0 && unr < MAXUNITS) dumpunit(unr);
    quit("forge: bad unr");
  }
  const int32_t monthly = mode & 1;
  int32_t cls = 1;
  for (;;) {
    cleargui();
    setboxminw(500);
    if (monthly) boxtitle("Forge Magic Item (%s) (monthly)", com[cnr].name);
    else boxtitle("Forge Magic Item (%s)", com[cnr].name);
    boxmarker(IT_CENTRE);
    drawgems(player);
    boxbar(0, 500, 0.7f, 0.3f, 0.2f, 0.4f);
    boxoverlay1();
    setnewline(0);
    for (int32_t c = 1; c <= CLASSES; c++) {
      boxsprite(c, ITEMSHEET, classpictures[c - 1], 4);
      boxhelp("%s", classhelp[c - 1]);
      if (c == cls) boxspritescale(c, MARKSHEET, MARKFRAME, 4, 0.5f);
      boxhgap(10);
    }
    setnewline(1);
    boxmarker(IT_LEFT);
    int32_t count = 0, rows = 0;
    const int32_t tiers = forgetiers(research[player].level[SCHOOL_CONSTRUCTION]);
    for (int32_t t = 0; t < tiers; t++) {
      setfontscale(0.9f);
      boxstripe(0, 500);
      boxtext(0, "%s", tiernames[t]);
      setfontscale(2);
      rows += tieritems(cnr, cls, t, &count);
      setfontscale(1);
    }
    if (!count) {
      boxtext(0, "%s cannot forge any %s", com[cnr].name, classplural[cls - 1]);
      boxvspace(8);
    }
    setfontscale(1);
    boxmarker(IT_CENTRE);
    boxvspace(2);
    boxtext(FORGEEXIT, "Exit");
    addshortcut(FORGEEXIT, 27);
    showbox(-1, rows < 4 ? 475 : -1);
    const int32_t a = drawframe(1, BG_KEEP);
    if (a == FORGEEXIT) return;
    if (a >= 1 && a <= CLASSES) {
      cls = a;
      continue;
    }
    // A right click asks for the item's information box, which is not drawn here.
    if (a < ITEMACTION || a >= ITEMACTION + static_cast<int32_t>(ITEMROWS)) continue;
    const int32_t item = a - ITEMACTION;
    quitif(itemdata[item].mainpath < 0, "rho: bad mt0");
    const int32_t r = giveforgeorder(cnr, item, monthly);
    // Refusals -2 and -3 lead back to the list so another item can be picked; -5 and 1 close the
    // screen.
    if (r == -2) {
      msgbox("This unique artifact is already in play and a new one cannot be made until the existing one is "
             "destroyed.");
    } else if (r == -3) {
      msgbox("You do not have enough magic gems to forge that item.");
    } else if (r == -5) {
      msgbox("You can only forge one artifact per month.");
      return;
    } else if (r == 1) {
      return;
    }
  }
}
