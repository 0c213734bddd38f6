/*
 * Shows a battle report with the forces and losses of both sides, and opens the type box of a row
 * that is chosen. readvcrmsg loads the summary and fills the two sides once, then rebuilds the box
 * each frame through forces and siderows. Each row's action holds its type number on top of
 * UNITROW or COMROW, and the loop takes it apart again after drawframe.
 */
#include "info/screens/battlesummary.h"

#include "foundation/fatal.h"
#include "game/msgs.h"
#include "game/names.h"
#include "game/rules_montypes.h"
#include "gamedata/nations.h"
#include "gfx/frame.h"
#include "gui/boxitems.h"
#include "gui/guidata.h"
#include "gui/layout.h"
#include "info/battlesummary.h"
#include "info/screens/unitbox.h"

namespace {

// The action ranges must not meet: UNITROW plus the highest type number has to stay below COMROW,
// and SUMEXIT below both.
constexpr int32_t SUMEXIT = 999, UNITROW = 10000, COMROW = 20000, SUMWIDTH = 375;

// Filled before the loop in readvcrmsg and read on each frame, so there is room for one open
// summary at a time.
battleside sides[2];  // large: kept out of the stack

void casualties(int32_t lost, const char *help) {
  boxtab(SUMWIDTH - 50);
  boxspritescale(0, 27, 113, 4, 0.75f);
  boxtext(0, "%d", lost);
  boxhelp("%s", help);
}

void siderows(const battleside &s) {
  char help[300];
  for (int32_t i = 0; i < s.rows; i++) {
    const battlerow &r = s.row[i];
    if (i % 2) boxstripe(2, SUMWIDTH);
    setnewline(0);
    const guicolour keep = guicolor;
    if (r.commander) {
      // Mages are tested first, so a type that passes both tests gets the mage colour. The colour
      // is restored right after the name and does not reach the numbers.
      if (mtismage(r.mnr))
        setguicolor(1.0f, 0.65f, 1.0f, -1);
      else if (mthasmagic(r.mnr))
        setguicolor(1.0f, 0.95f, 0.65f, -1);
      else
        setguicolor(0.6f, 0.9f, 1.0f, -1);
    }
    boxtext((r.commander ? COMROW : UNITROW) + r.mnr, "%s", montypename(r.mnr, r.taken));
    setguicolor(keep.r, keep.g, keep.b, keep.a);
    boxtab(SUMWIDTH - 100);
    boxtext(0, "%d", r.taken);
    battlerowhelp(&s, &r, help, sizeof help);
    boxhelp("%s", help);
    if (r.lost != 0) {
      battlelosthelp(&s, &r, help, sizeof help);
      casualties(r.lost, help);
    }
    setnewline(1);
  }
  const guicolour keep = guicolor;
  // The total row is drawn at half the current alpha, including its losses; the kept colour comes
  // back at the end.
  setguicolor(-1, -1, -1, keep.a * 0.5f);
  setnewline(0);
  boxtext(0, "Total");
  boxtab(SUMWIDTH - 100);
  boxtext(0, "%d", s.taken);
  // A null row asks for the help text of the whole side instead of one type.
  battlerowhelp(&s, nullptr, help, sizeof help);
  boxhelp("%s", help);
  if (s.lost != 0) {
    battlelosthelp(&s, nullptr, help, sizeof help);
    casualties(s.lost, help);
  }
  setnewline(1);
  setguicolor(keep.r, keep.g, keep.b, keep.a);
}

void forces(int32_t k) {
  // att and def start at -1, so a side that loading leaves unset gets no heading, while its rows
  // are still listed.
  if (k < 0 || k >= MAXKINGDOMS) return;
  boxstripe(0, SUMWIDTH);
  boxtext(0, "Forces of %s", nationdata[k].name);
}

}  // namespace

void readvcrmsg(int32_t pl, const char *gname, int32_t index) {
  if (index < 0) {
    dbgprintf("rvcrm: no message\n");
    return;
  }
  int32_t att = -1, def = -1;
  loadbattlesummary(pl, gname, index, &att, &def);
  battlesiderows(BS_ATTSTART, BS_ATTEND, &sides[0]);
  battlesiderows(BS_DEFSTART, BS_DEFEND, &sides[1]);
  for (;;) {
    cleargui();
    boxtitle("Battle Summary");
    setboxw(SUMWIDTH);
    boxmarker(IT_LEFT);
    // Report texts are game data: shown as they are, never as a format.
    boxtext(0, "%s", msg[index].text);
    boxvspace(2);
    boxvspace(8);
    forces(att);
    siderows(sides[0]);
    boxvspace(8);
    forces(def);
    siderows(sides[1]);
    boxvspace(2);
    boxmarker(IT_CENTRE);
    boxtext(SUMEXIT, "Exit");
    addshortcut(SUMEXIT, 27);
    addshortcut(SUMEXIT, 13);
    showbox(-1, -1);
    int32_t a = drawframe(1, BG_KEEP);
    if (a == SUMEXIT) return;
    // The sign is dropped, so a negative action opens the same box as the positive one. Action
    // 20123 shows type 123 in mode 2, and 10123 shows it in mode 0.
    if (a < 0) a = -a;
    if (a >= COMROW && a <= COMROW + int32_t{MAXMNR})
      mnrstatbox(a - COMROW, 2);
    else if (a >= UNITROW && a <= UNITROW + int32_t{MAXMNR})
      mnrstatbox(a - UNITROW, 0);
  }
}
