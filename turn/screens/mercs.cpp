// The Hire Mercenaries screen: the companies of the month with their
// employers and the player's bids.
#include "turn/screens/recruit.h"

#include "foundation/fatal.h"
#include "game/mercbands.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_merc.h"
#include "game/records_numbers.h"
#include "game/records_unit.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "gfx/frame.h"
#include "gui/boxitems.h"
#include "gui/guidata.h"
#include "gui/layout.h"
#include "info/screens/mercbox.h"

namespace mercscreen_file {
namespace {

enum { HM_COMPANY = 100, HM_EXIT = 9, PORTRAITS = 33, FLAGS = 8, MERCROWW = 400 };

// Gives the monster number of the company's leader, or 0 when the leader, his unit or its type is
// out of range, so the result can index mondata directly.
int32_t leadertype(const mercrec &m) {
  const int32_t u = m.leader >= 0 && m.leader < MAXCOMS ? com[m.leader].unr : -1;
  return u >= 0 && u < MAXUNITS && unit[u].mnr >= 0 && unit[u].mnr <= MAXMNR ? unit[u].mnr : 0;
}

void companyrow(int32_t i, int32_t pl, int32_t lnr, int32_t listed) {
  const mercrec &m = merc[i];
  setnewline(0);
  // The stripe follows the count of rows shown, not i, because company slots without a leader are
  // skipped.
  if (listed % 2 == 0) {
    boxbar(0, MERCROWW, 0.7f, 0.3f, 0.2f, 0.4f);
    boxoverlay1();
  }
  boxsprite80(0, PORTRAITS, mondata[leadertype(m)].spr, 4);
  const bool owned = lnr >= 0 && lnr <= MAXLNR && land[lnr].owner == pl;
  // The name carries an action only if mercok accepts the company and the player owns the
  // province; otherwise it is faded with action 0, which hiremercs ignores.
  if (mercok(i, lnr) && owned) boxtext(HM_COMPANY + i, "%s", m.name);
  else boxtextfade(0, "%s", m.name);
  dbgprintf("Merc %d owner %d\n", i, m.employer);
  // Also keeps the nationdata lookup in range; a company without an employer shows neither flag
  // nor months.
  const bool employed = m.employer >= 0 && m.employer < MAXKINGDOMS;
  if (employed) {
    boxhelp("%s is currently employing this mercenary band", nationdata[m.employer].name);
    boxtab(250);
    boxspritesize(0, FLAGS, m.employer + 1, 4, 40);
    if (m.monthsleft == 1) boxhelp("1 month left of employment");
    else boxhelp("%d months left of employment", m.monthsleft);
    boxtext(0, "%d", m.monthsleft);
    if (m.monthsleft == 1) boxhelp("1 month left of employment");
    else boxhelp("%d months left of employment", m.monthsleft);
  }
  // The player's own bid and its land, under the Bid and Land headings; what other players bid is
  // not shown.
  if (kingdom[pl].mercbid[i] > 0) {
    boxtab(300);
    boxtext(0, "%d", kingdom[pl].mercbid[i]);
    boxtab(350);
    boxtext(0, "%d", kingdom[pl].mercland[i]);
  }
  setnewline(1);
}

}  // namespace
}  // namespace mercscreen_file

using namespace mercscreen_file;

// The list is laid out again after a company box closes, so a bid changed there shows at once.
void hiremercs(int32_t pl, int32_t lnr) {
  quitif(pl < 0 || pl >= MAXKINGDOMS, "hiremercs: bad player");
  for (;;) {
    cleargui();
    setboxminw(MERCROWW);
    boxtitle("Hire Mercenaries");
    boxmarker(IT_LEFT);
    setnewline(0);
    boxtab(24);
    boxtext(0, "Company name");
    boxtab(220);
    boxtext(0, "Employer");
    boxtab(300);
    boxtext(0, "Bid");
    boxtab(350);
    boxtext(0, "Land");
    setnewline(1);
    boxrule();
    int32_t listed = 0;
    for (int32_t i = 0; i < MAXMERCS; i++)
      if (merc[i].leader >= 0) companyrow(i, pl, lnr, listed++);
    if (!listed) boxtext(0, "No mercenaries are available this month");
    boxmarker(IT_CENTRE);
    boxvspace(3);
    boxtext(HM_EXIT, "Exit");
    addshortcut(HM_EXIT, 27);
    addshortcut(HM_EXIT, 13);
    showbox(-1, -1);
    const int32_t a = drawframe(1, BG_KEEP);
    if (a == HM_EXIT) return;
    // The sign is dropped, so positive and negative actions open the same box. Company 3 is action
    // 103, while action 0 falls below the range.
    const int32_t c = (a < 0 ? -a : a) - HM_COMPANY;
    if (c >= 0 && c < MAXMERCS && merc[c].leader >= 0) mercbox(c, pl, lnr);
  }
}
