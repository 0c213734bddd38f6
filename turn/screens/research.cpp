#include "turn/screens/research.h"

#include <algorithm>

#include "foundation/fatal.h"
#include "game/records_ench.h"
#include "game/records_gameinfo.h"
#include "game/records_numbers.h"
#include "game/records_tables.h"
#include "gamedata/spells.h"
#include "gamedata/vocabulary.h"
#include "gfx/frame.h"
#include "gfx/input.h"
#include "gui/boxitems.h"
#include "gui/guiareas.h"
#include "gui/guidata.h"
#include "gui/layout.h"
#include "host/research.h"
#include "magic/screens/spellchoice.h"
#include "magic/screens/spellinfo.h"
#include "magic/spells.h"
#include "turn/research.h"

namespace researchscreen_file {
namespace {

enum {
  RS_PLUS = 1,
  RS_MINUS = 2,
  RS_SCHOOL = 10,  // + school
  RS_SLIDER = 30,  // + school
  RS_ENCH = 1000,  // + enchantment index
  RS_FLAGSHEET = 8,
  RS_ENCHROWS = 5,
  RS_ENCHWIDTH = 300,
};

// The percentage of a click at x within the 100 units of a slider.
int32_t rs_sliderpercent(float x) {
  return std::clamp(static_cast<int32_t>((x - 5) * 100 / 90), 0, 100);
}

void rs_researchrows(int32_t pl) {
  const researchrec &r = research[pl];
  for (int32_t s = 0; s < RESEARCHSCHOOLS; s++) {
    const int32_t level = r.level[s];
    // A completed school gathers nothing toward a level it cannot reach.
    const int32_t points = level > 8 ? 0 : r.points[s];
    setnewline(0);
    boxtext(RS_SCHOOL + s, "%s", schoolnames[s]);
    boxhelp("View all available spells in this school");
    boxtab(110);
    boxgauge(RS_SLIDER + s, 100, r.alloc[s] / 100.0f, 0.1f, 1.0f, 0.2f, 0.5f);
    boxhelp("The amount of research that will be done in this school. (+,-) Fine tune the research points");
    boxtext(0, " %d rp ", researchshare(s));
    boxtab(270);
    boxtext(0, "level %d ", level);
    boxtab(320);
    const int32_t cost = researchcost(level, gameinfo.researchspeed);
    boxgauge(0, 100, cost > 0 ? std::clamp(points / static_cast<float>(cost), 0.0f, 1.0f) : 0, 0.1f, 0.3f, 0.9f,
             0.5f);
    if (level < 9) boxtext(0, "%d rp left", cost - points);
    else boxtext(0, "Completed");
    setnewline(1);
  }
}

}  // namespace
}  // namespace researchscreen_file

using namespace researchscreen_file;

void viewresearch(int32_t pl) {
  quitif(pl < 0 || pl >= MAXKINGDOMS, "viewresearch: bad player");
  fixresearch(pl, -1);
  guifadein();
  int32_t selected = -1;
  for (;;) {
    cleargui();
    boxtitle("Magic Research");
    const int32_t total = calcresearch(pl, -1);
    boxmarker(IT_LEFT);
    rs_researchrows(pl);
    boxvspace(2);
    boxtext(0, "Research speed: %d rp per turn", total);
    boxmarker(IT_CENTRE);
    boxvspace(2);
    boxtext(ACTION_EXIT, "Exit");
    addshortcut(ACTION_EXIT, 27);
    addshortcut(ACTION_EXIT, 13);
    if (k_f5 > 0) addshortcut(ACTION_EXIT, k_f5);
    addshortcut(RS_PLUS, '+');
    addshortcut(RS_MINUS, '-');
    showbox(-1, -1);
    const int32_t a = drawframe(1, BG_NEBULA);
    if (a == ACTION_EXIT) return;
    if (a >= RS_SLIDER && a < RS_SLIDER + 8) {
      const int32_t s = a - RS_SLIDER;
      quitif(s > 7, "crr30");
      research[pl].alloc[s] = static_cast<uint16_t>(rs_sliderpercent(clickoffx));
      fixresearch(pl, s);
      selected = s;
    } else if ((a == RS_PLUS || a == RS_MINUS) && selected >= 0) {
      tuneresearch(pl, selected, a == RS_PLUS ? 1 : -1);
      fixresearch(pl, selected);
    } else if (a >= RS_SCHOOL && a < RS_SCHOOL + static_cast<int32_t>(RESEARCHSCHOOLS)) {
      schoolinfo(pl, a - RS_SCHOOL, research[pl].level[a - RS_SCHOOL] + 1);
    } else if (a <= -RS_SCHOOL && a > -RS_SCHOOL - static_cast<int32_t>(RESEARCHSCHOOLS)) {
      schoolinfo(pl, -a - RS_SCHOOL, research[pl].level[-a - RS_SCHOOL] + 1);
    }
  }
}

void viewench(int32_t pl) {
  quitif(pl < 0 || pl >= MAXKINGDOMS, "viewench: bad player");
  guifadein();
  for (;;) {
    cleargui();
    setboxminw(RS_ENCHWIDTH);
    boxtitle("Global Enchantments");
    boxmarker(IT_LEFT);
    int32_t rows = 0;
    for (int32_t e = 0; e <= highestench && e < MAXENCH; e++) {
      const enchrec &en = ench[e];
      if (en.kind <= 0 || en.spell <= 0 || en.elnr != -1 || en.spell >= SPELLROWS) continue;
      boxbar(0, RS_ENCHWIDTH, 0.7f, 0.3f, 0.2f, rows % 2 ? 0 : 0.4f);
      boxoverlay1();
      setnewline(0);
      if (en.eowner >= 0 && en.eowner < MAXKINGDOMS) boxspritesize(0, RS_FLAGSHEET, en.eowner + 1, 4, 40);
      boxtext(RS_ENCH + e, "%s", spelldata[en.spell].name);
      setnewline(1);
      rows++;
    }
    for (; rows < RS_ENCHROWS; rows++) boxbar(0, RS_ENCHWIDTH, 0.7f, 0.3f, 0.2f, rows % 2 ? 0 : 0.4f);
    boxmarker(IT_CENTRE);
    boxvspace(3);
    boxtext(ACTION_EXIT, "Exit");
    addshortcut(ACTION_EXIT, 27);
    addshortcut(ACTION_EXIT, 13);
    if (k_f6 > 0) addshortcut(ACTION_EXIT, k_f6);
    showbox(-1, -1);
    const int32_t a = drawframe(1, BG_NEBULA);
    if (a == ACTION_EXIT) return;
    const int32_t e = a >= RS_ENCH ? a - RS_ENCH : -a - RS_ENCH;
    if (e >= 0 && e < MAXENCH && e <= highestench) showspell(ench[e].spell);
  }
}
