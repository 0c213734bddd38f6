/*
 * Shows the explanation of one ability icon and returns once the player leaves the box. The texts
 * are fetched once before the loop, while the box is laid out again for each frame.
 */
#include "info/screens/abilityhelp.h"

#include "gfx/frame.h"
#include "gui/boxitems.h"
#include "gui/guidata.h"
#include "gui/layout.h"
#include "info/abilityhelp.h"
#include "info/abilityrow.h"

void abilityhelp(int32_t unr, int32_t icon) {
  abilityhelptext t;
  abilityhelptexts(unr, icon, t);
  for (;;) {
    cleargui();
    setboxminw(450);
    setboxtextw(450);
    boxmarker(IT_LEFT);
    // The larger size is for the icon; the kept size is restored before the heading text is added.
    const float keep = fontsize;
    setfontsize(keep * 1.25f);
    setnewline(0);
    boxtab(10);
    boxsprite(0, RESSHEET, icon, 4);
    boxoverlay1();
    setfontsize(keep);
    boxtab(50);
    // Texts of the table and of the unit are shown as they are, never as formats.
    if (!t.head.empty()) boxtext(0, "%s", t.head.c_str());
    setnewline(1);
    boxvspace(5);
    setfontscale(0.85f);
    if (!t.descr.empty()) boxtext(0, "%s", t.descr.c_str());
    for (const std::string &l : t.lines) boxtext(0, "%s", l.c_str());
    if (!t.note.empty()) {
      boxvspace(2);
      boxtext(0, "%s", t.note.c_str());
    }
    setfontscale(1.0f);
    boxmarker(IT_CENTRE);
    boxtext(ABILITYHELPEXIT, "Exit");
    // Keys 27 and 13 are Escape and Enter, and both act as the Exit line.
    addshortcut(ABILITYHELPEXIT, 27);
    addshortcut(ABILITYHELPEXIT, 13);
    showbox(-1, -1);
    if (drawframe(1, BG_KEEP) == ABILITYHELPEXIT) return;
  }
}
