/*
 * Shows one mercenary company's offer and lets a kingdom place, change or withdraw a bid on it.
 * mercbox fetches the offer and the stored bid again on every pass, so a bid made in hire or a
 * reset shows in the next frame. The bidding rules come from the mercbids functions; the code here
 * handles the box, the panel and the index checks.
 */
#include "info/screens/mercbox.h"

#include "foundation/fatal.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_merc.h"
#include "game/records_numbers.h"
#include "game/records_unit.h"
#include "gfx/frame.h"
#include "gui/boxitems.h"
#include "gui/dialogs.h"
#include "gui/guiareas.h"
#include "gui/guidata.h"
#include "gui/layout.h"
#include "turn/mercbids.h"

namespace mercbox_file {
namespace {

enum { MB_HIRE = 1, MB_RESET = 2, MB_EXIT = 9, TEXTW = 400 };

// Follows the chain from company to leader to unit and checks each index before it is used for the
// next lookup.
void checkcompany(int32_t mercnr) {
  quitif(mercnr < 0 || mercnr >= MAXMERCS, "mercbox: bad mercnr");
  const int32_t c = merc[mercnr].leader;
  quitif(c < 0 || c >= MAXCOMS, "mercbox: bad cnr");
  quitif(com[c].unr < 0 || com[c].unr >= MAXUNITS, "mercbox: bad unr");
}

// The bid panel from the price on; the bid is stored on its Ok.
void hire(int32_t mercnr, int32_t player, int32_t lnr) {
  int32_t bid = startmercbid(player, mercnr);
  guifadein();
  for (;;) {
    const int32_t r = bidpanel("Bid for mercenary", "Bid",
                               "Mercenaries will serve the highest bidder for three months. The current owner of a "
                               "mercenary band will have his bid counted as double for this purpose.",
                               bid, mercbidplusok(player, bid), bid > 0);
    // A positive answer raises the bid, a negative one lowers it, and 0 is the Ok that ends the
    // loop. Until then the new amount is held in a local variable.
    if (r > 0) bid = raisemercbid(player, bid);
    else if (r < 0) bid = lowermercbid(player, bid);
    else break;
  }
  placemercbid(player, mercnr, bid, lnr);
}

}  // namespace
}  // namespace mercbox_file

using namespace mercbox_file;

void mercbox(int32_t mercnr, int32_t player, int32_t lnr) {
  quitif(player < 0 || player >= MAXKINGDOMS, "mercbox: bad player");
  guifadein();
  for (;;) {
    checkcompany(mercnr);
    const mercrec &m = merc[mercnr];
    char text[3000], others[200];
    mercoffer(mercnr, player, text, sizeof text, others, sizeof others);
    cleargui();
    setboxw(TEXTW);
    boxtitle("%s", m.name);
    setfontscale(0.9f);
    boxmarker(IT_LEFT);
    boxtextw(0, TEXTW, text);
    if (others[0]) boxtextw(0, TEXTW, others);
    if (kingdom[player].mercbid[mercnr] > 0) {
      boxvspace(3);
      boxtext(0, "Your current bid is %d pounds of gold.", kingdom[player].mercbid[mercnr]);
    }
    boxvspace(3);
    setfontscale(0.95f);
    boxmarker(IT_CENTRE);
    setnewline(0);
    if (mercbiddable(mercnr)) {
      boxtext(MB_HIRE, "Hire");
      boxhgap(20);
      boxtext(MB_RESET, "Reset");
      boxhgap(3 * 15);
    }
    boxtext(MB_EXIT, "Exit");
    setnewline(1);
    addshortcut(MB_EXIT, 27);
    addshortcut(MB_EXIT, 13);
    showbox(-1, -1);
    const int32_t a = drawframe(1, BG_KEEP);
    if (a == MB_EXIT) return;
    // The biddable test is made again here, so an action counts only under the same condition that
    // put its row in the box.
    if (a == MB_HIRE && mercbiddable(mercnr)) hire(mercnr, player, lnr);
    else if (a == MB_RESET && mercbiddable(mercnr)) withdrawmercbid(player, mercnr);
  }
}
