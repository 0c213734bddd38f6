/*
 * Shows a spell or enchantment as a box of text lines, a description and an exit button. spellinfo
 * has the text composed once, then rebuilds and shows the box until the player leaves it.
 * spellinfoitems does the building alone, so a box can be made without being shown.
 */
#include "magic/screens/spellinfo.h"

#include "gamedata/descriptions.h"
#include "gfx/frame.h"
#include "gui/boxitems.h"
#include "gui/guidata.h"
#include "gui/layout.h"
#include "info/screens/weapons.h"
#include "magic/spelltexts.h"

namespace spellinfo_file {
namespace {

enum { SI_EXIT = 1, SI_WIDTH = 350 };

void si_lines(const spelltext &t) {
  for (int32_t i = 0; i < t.n; i++) {
    const spellline &l = t.line[i];
    switch (l.kind) {
      case SL_HEADING:
        boxmarker(IT_CENTRE);
        boxtextc(0, 1, 1, 0.6f, 1, "%s", l.text);
        boxmarker(IT_LEFT);
        break;
      case SL_DAMAGE:
        // Line breaks are off so that the text, the damage with its help and the per-level plus
        // sign share one row; they must go on again afterwards or later lines would join it.
        setnewline(0);
        boxtext(0, "%s", l.text);
        boxhgap(4);
        dmgtypehelp(0, l.dmgtype, l.damage, static_cast<int32_t>(l.low), static_cast<int32_t>(l.high));
        if (l.perlevel > 0) {
          boxtext(0, "+");
          boxhelp("%s", l.help);
        }
        setnewline(1);
        break;
      case SL_FLAGS:
        weaponflagtext(l.dmgtype, static_cast<int32_t>(l.low), static_cast<int32_t>(l.high), 1);
        break;
      default:
        boxtext(0, "%s", l.text);
        if (l.help[0]) boxhelp("%s", l.help);
        break;
    }
  }
}

}  // namespace
}  // namespace spellinfo_file

using namespace spellinfo_file;

void spellinfoitems(const spelltext &t) {
  cleargui();
  setboxminw(SI_WIDTH);
  boxtitle("%s", t.title);
  boxmarker(IT_LEFT);
  si_lines(t);
  // A description number outside the table, or an empty text, leaves the paragraph out.
  const char *descr = t.descr >= 0 && t.descr < SPLDSCRROWS ? spldscrdata[t.descr] : nullptr;
  if (descr && descr[0]) {
    boxvspace(6);
    boxtextw(0, SI_WIDTH, descr);
  }
  boxvspace(6);
  boxmarker(IT_CENTRE);
  boxtext(SI_EXIT, "Exit");
  addshortcut(SI_EXIT, 27);
  addshortcut(SI_EXIT, 13);
}

int32_t spellinfo(int32_t spell, int32_t ench) {
  // Static storage, so the text is overwritten by the next call.
  static spelltext t;
  if (!spellinfotext(spell, ench, &t)) return 0;
  for (;;) {
    spellinfoitems(t);
    showbox(-1, -1);
    if (drawframe(1, BG_KEEP) == SI_EXIT) return SI_EXIT;
  }
}

void showspell(int32_t spell) { spellinfo(spell, -1); }
