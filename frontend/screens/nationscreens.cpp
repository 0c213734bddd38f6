/*
 * Three modal pages for picking a nation, reading about one and picking an era. Each runs its own
 * loop: it clears the gui, lays the whole box out again, shows it, and takes an action code from
 * drawframe. A code the page knows ends the loop with a return value, and anything else just draws
 * the next pass. The nation number doubles as the index into the kingdom records, which is how the
 * chooser filters by controller and the summary names the god.
 */
#include "frontend/screens/nationscreens.h"

#include "foundation/fatal.h"
#include "game/records_kingdom.h"
#include "game/records_orvanes.h"
#include "game/rules_alliance.h"
#include "game/rules_kingdom.h"
#include "gamedata/descriptions.h"
#include "gamedata/nations.h"
#include "gfx/frame.h"
#include "gfx/sprites.h"
#include "gui/boxitems.h"
#include "gui/guidata.h"
#include "gui/layout.h"

namespace {

enum { NATIONFLAGS = 8 };  // the sheet of the nation flags: nation n at n + 1
// Codes used inside the chooser's box only. They differ from the CN_ codes returned to the caller:
// 999 is Cancel here but CN_EVERYONE there, so a click has to be translated before it leaves
// choosenation. Nation n is 100 + n, and those codes have to stay below the smallest of the
// others, CN_RANDOMWATER at 993.
enum { NATIONACTION = 100, CH_EVERYONE = 997, CH_ALLIES = 996, CH_NONE = 998, CH_CANCELNATION = 999 };

// Modes 1 to 3 compare the nation's own era, while 5 and 6 look at who controls the kingdom of the
// same number. A mode outside these lists no nation.
bool listed(int32_t n, int32_t mode) {
  if (mode >= 1 && mode <= 3) return nationdata[n].era == mode;
  if (mode == 5) return kingdom[n].controller == CTRL_HUMAN || kingdom[n].controller == CTRL_AI;
  if (mode == 6) return kingdom[n].controller == CTRL_HUMAN;
  return false;
}

// The description of "<kind><era> nation<n>", else of "<kind><era> <name>".
const char *nationdescr(const char *kind, int32_t n) {
  const nationrow &r = nationdata[n];
  // Index 0 counts as not found, so the name is tried second. When both lookups fail, entry 0 of
  // descrdata is what gets shown.
  int32_t d = finddescr("%s%d nation%d", kind, r.era, n);
  if (d == 0) d = finddescr("%s%d %s", kind, r.era, r.name);
  return descrdata[d];
}

// The size argument that fits a nation's flag into a square of the row
// height: flags are drawn larger than a line of text, and a list of them
// would cover the names.
int32_t flagfit(int32_t n) {
  gettex(NATIONFLAGS, n + 1, 0);
  const int32_t w = spritewidth(NATIONFLAGS, n + 1), h = spriteheight(NATIONFLAGS, n + 1);
  // The longer side, and never less than 1: a 64 by 48 flag gives 64, one without a size gives 1.
  return w > h ? w : h > 0 ? h : 1;
}

}  // namespace

int32_t choosenation(int32_t mode, int32_t allownone, int32_t alloweveryone, int32_t excluded, int32_t allowallies,
                     int32_t allowrandoms) {
  for (;;) {
    cleargui();
    boxtitle("Select Nation");
    boxtextwidth = 225;
    int32_t line = 0;
    float widestname = 0;
    for (int32_t n = 0; n < NATIONROWS; n++) {
      const nationrow &r = nationdata[n];
      // NS_END closes the table before NATIONROWS is reached, whereas a free, excluded or unlisted
      // row is merely skipped.
      if (r.state == NS_END) {
        dbgprintf("selectnation, break at %d\n", n);
        break;
      }
      if (r.state == NS_FREE || n == excluded || !listed(n, mode)) continue;
      // Without mapallowedflag every listed nation can be picked. With it, the others still
      // appear, but faded and with the inert action.
      const bool allowed = !mapallowedflag || mapallowed[n];
      // Newline stays off while the flag is placed, so that the name lands on the same row. It
      // goes back on before the name, which then ends the row.
      boxnewline = 0;
      // Every row starts at the left edge, striped or not, so the flags form one column.
      if (line++ % 2) boxstripe(2, 0);
      else boxtab(0);
      boxspritesize(0, NATIONFLAGS, n + 1, 0, flagfit(n));
      boxtab(25);
      boxnewline = 1;
      int32_t t;
      if (allowed) {
        if (r.epithet[0])
          t = boxtext(NATIONACTION + n, "%s, %s", r.name, r.epithet);
        else
          t = boxtext(NATIONACTION + n, "%s", r.name);
      } else {
        t = boxtextfade(ACTION_INERT, "%s", r.name);
      }
      // A negative t is no index into boxitems, so it must be tested before the width is read.
      if (t >= 0 && boxitems[t].w > widestname) widestname = boxitems[t].w;
      boxhelp("%s", nationdescr("brief", n));
    }
    if (alloweveryone) boxtext(CH_EVERYONE, "<Everyone>");
    if (allowallies) boxtext(CH_ALLIES, "<Allies>");
    if (allowrandoms) {
      boxtext(CN_RANDOM, "<Random>");
      boxtext(CN_RANDOMLAND, "<Random land nation>");
      boxtext(CN_RANDOMWATER, "<Random water nation>");
    }
    if (allownone) boxtext(CH_NONE, "<None>");
    boxtext(CH_CANCELNATION, "Cancel");
    addshortcut(CH_CANCELNATION, 27);
    // A row is its flag column and its name: the box is as wide as the widest.
    setboxminw(widestname + 27);
    // The width is set back to 225 on each pass, so this has to follow the row loop, which finds
    // the widest name.
    if (boxtextwidth < boxminw) boxtextwidth = boxminw;
    showbox(-1, -1);
    const int32_t a = drawframe(1, BG_KEEP);
    // A negative code matches none of these tests and the chooser simply stays open.
    if (a >= NATIONACTION && a < NATIONACTION + int32_t{NATIONROWS}) return a - NATIONACTION;
    if (a == CH_CANCELNATION) return CN_CANCEL;
    if (a == CH_NONE) return CN_NONE;
    if (a == CH_EVERYONE) return CN_EVERYONE;
    if (a == CH_ALLIES) return CN_ALLIES;
    // The random codes serve as actions in the box as well, so they go back unchanged.
    if (a == CN_RANDOM || a == CN_RANDOMLAND || a == CN_RANDOMWATER) return a;
  }
}

int32_t nationsummary(int32_t n, int32_t showgod, int32_t cancel) {
  enum { OK = 1, CANCEL = 2, RANDOM = 3 };
  // n indexes several tables below, so a number outside the nation rows ends here.
  quitif(n < 0 || n >= NATIONROWS, "nationsummary: bad nation");
  const nationrow &r = nationdata[n];
  for (;;) {
    cleargui();
    if (r.epithet[0])
      boxtitle("%s, %s", r.name, r.epithet);
    else
      boxtitle("%s", r.name);
    boxtextwidth = 500;
    // The flag at both ends of the first row, inside the box and its row.
    boxnewline = 0;
    boxtab(0);
    boxspritesize(0, NATIONFLAGS, n + 1, 0, flagfit(n));
    // The second flag starts one font size in from the right edge; a font size of 15 puts it at
    // 485.
    boxtab(boxtextwidth - fontsize);
    boxnewline = 1;
    boxspritesize(0, NATIONFLAGS, n + 1, 0, flagfit(n));
    boxtext(0, "%s", nationdescr("era", n));
    boxvspace(1);
    boxtext(0, "%s", nationdescr("summary", n));
    if (showgod) {
      // Both sentences read the god's name and title from the records of kingdom n, so showgod
      // suits only a game whose records are filled in.
      if (isdisciple(n))
        boxtext(0, "%s follows %s, %s.", r.name, kingdom[n].name, orvanes[n].title);
      else
        boxtext(0, "%s worships the pretender %s, %s.", r.name, kingdom[n].name, orvanes[n].title);
    }
    boxtext(OK, "Ok");
    addshortcut(OK, 13);
    // RANDOM has no item in the box, only the key in both cases; the caller decides what the
    // result 2 leads to.
    addshortcut(RANDOM, 'R');
    addshortcut(RANDOM, 'r');
    if (cancel) {
      boxtext(CANCEL, "Cancel");
      addshortcut(CANCEL, 27);
    } else {
      // Without a Cancel item Escape acts as Ok, so the key still closes the page.
      addshortcut(OK, 27);
    }
    showbox(-1, -1);
    const int32_t a = drawframe(1, BG_KEEP);
    if (a == OK) return 1;
    if (a == RANDOM) return 2;
    if (a == CANCEL && cancel) return 0;
  }
}

int32_t selecterawindow(int32_t check) {
  enum { OK = 10, CANCEL = 11 };
  static const char *const names[3] = {"Early Ages", "Middle Ages", "Late Ages"};
  static const char *const keys[3] = {"early ages", "middle ages", "late ages"};
  static const int32_t letters[3] = {'e', 'm', 'l'};
  int32_t picked = 1;
  bool open[3];
  // With check set, an era is open only if at least two nations can be counted in it. This is
  // worked out once, before the loop.
  for (int32_t e = 0; e < 3; e++) open[e] = !check || countnations(e + 1) >= 2;
  // The default moves to the first open era: with the early ages closed and the middle ages open
  // it is 2.
  if (!open[0]) picked = open[1] ? 2 : open[2] ? 3 : 1;
  for (;;) {
    cleargui();
    boxtitle("Select Era");
    boxtextwidth = 350;
    for (int32_t e = 0; e < 3; e++) {
      beginsubbox(0);
      if (open[e]) {
        boxradio(e + 1, picked == e + 1, 0, "%s", names[e]);
        // Each open era answers to its letter and its digit, so 'm' and '2' both give action 2.
        // Closed eras get neither.
        addshortcut(e + 1, letters[e]);
        addshortcut(e + 1, '1' + e);
      } else {
        boxtextfade(ACTION_INERT, "%s", names[e]);
      }
      boxtext(0, "%s", descrdata[finddescr("%s", keys[e])]);
      endsubbox();
    }
    boxtext(OK, "Ok");
    addshortcut(OK, 13);
    boxtext(CANCEL, "Cancel");
    addshortcut(CANCEL, 27);
    showbox(-1, -1);
    const int32_t a = drawframe(1, BG_KEEP);
    // Choosing an era returns at once, so picked never changes in the loop and only serves Ok.
    if (a >= 1 && a <= 3 && open[a - 1]) return a;
    if (a == OK) return picked;
    if (a == CANCEL) return 0;
  }
}
