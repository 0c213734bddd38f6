/*
 * Runs a modal window that trades a fort owner's gems for astral pearls and back. alch checks its
 * arguments, then loops: it builds the window from the current stock, waits for an action, and
 * passes the gem number to pearlstogem or gemtopearl until the exit action comes.
 */
#include "turn/screens/alchemy.h"

#include <cctype>

#include "foundation/fatal.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_numbers.h"
#include "game/records_unit.h"
#include "game/rules_dump.h"
#include "gamedata/vocabulary.h"
#include "gfx/frame.h"
#include "gui/boxitems.h"
#include "gui/guidata.h"
#include "gui/layout.h"
#include "turn/alchemy.h"

namespace alchemyscreen_file {
namespace {

// Each direction owns a block of 100 actions with the gem number added, so 203 turns gem 3 into a
// pearl. ALCHEXIT lies outside both blocks.
enum { TOGEM = 100, TOPEARL = 200, ALCHEXIT = 999, SHEET = 27, GEMFRAME = 85, PEARLFRAME = 89, ARROWFRAME = 79 };

}  // namespace
}  // namespace alchemyscreen_file

using namespace alchemyscreen_file;

void alch(int32_t lnr, int32_t cnr) {
  quitif(lnr > MAXLNR, "alch: bad lnr");
  const int32_t k = lnr >= 0 ? land[lnr].fortowner : -1;
  quitif(k < 0 || k >= MAXKINGDOMS, "alch: bad player");
  quitif(cnr < 0 || cnr >= MAXCOMS, "alch: bad cnr");
  const int32_t unr = com[cnr].unr;
  // A number inside the table but above highestunit has its record dumped before the program
  // quits.
  if (unr < 0 || unr > highestunit) {
    if (unr >= 0 && unr < MAXUNITS) dumpunit(unr);
    quit("alch: bad unr");
  }
  for (;;) {
    const int16_t *g = kingdom[k].gems;
    cleargui();
    setboxw(200);
    boxtitle("Alchemy");
    beginsubbox(0);
    boxmarker(IT_CENTRE);
    boxtext(0, "Convert Gems");
    boxrule();
    boxmarker(IT_LEFT);
    boxtext(0, "Astral Pearls: %d", g[GEM_ASTRAL]);
    boxvspace(4);
    for (int32_t p = 0; p < GEM_BLOOD; p++) {
      if (p == GEM_ASTRAL) continue;
      const char *name = gemnouns[p];
      // The noun's first letter is the key for making the gem and its capital the key for giving
      // it up, so the nouns must start with different small letters.
      const char lower = name[0], upper = static_cast<char>(toupper(static_cast<unsigned char>(name[0])));
      boxtext(0, "%ss: %d", name, g[p]);
      setnewline(0);
      boxsprite(TOGEM + p, SHEET, GEMFRAME + p, 4);
      boxhelp("(%c) Convert two astral pearls to one %s", lower, name);
      addshortcut(TOGEM + p, lower);
      boxsprite(0, SHEET, ARROWFRAME, 4);
      boxsprite(TOPEARL + p, SHEET, PEARLFRAME, 4);
      boxhelp("(%c) Convert two %s to one astral pearl", upper, name);
      addshortcut(TOPEARL + p, upper);
      setnewline(1);
      boxvspace(2);
    }
    endsubbox();
    boxmarker(IT_CENTRE);
    boxtext(ALCHEXIT, "Exit");
    addshortcut(ALCHEXIT, 27);
    addshortcut(ALCHEXIT, 13);
    showbox(-1, -1);
    const int32_t a = drawframe(1, BG_EMBERS);
    if (a == ALCHEXIT) return;
    if (a >= TOGEM && a < TOGEM + 100) pearlstogem(k, a - TOGEM);
    else if (a >= TOPEARL && a < TOPEARL + 100) gemtopearl(k, a - TOPEARL);
  }
}
