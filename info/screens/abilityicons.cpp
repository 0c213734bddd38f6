/*
 * Lays out a unit's row of ability icons in two passes over the same code, and shows the separate
 * random magic box. abilityrow resets the shared state rs, runs abilityicons once to count, takes
 * a spacing from iconspacing, and runs it again to place the icons. The adders read rs.measuring
 * to tell the passes apart, so they depend on abilityrow having set it.
 */
#include "info/screens/abilityicons.h"

#include <cstdarg>
#include <cstdio>
#include <memory>

#include "foundation/strings.h"
#include "gfx/frame.h"
#include "gui/boxitems.h"
#include "gui/guidata.h"
#include "gui/layout.h"
#include "info/abilityrow.h"

namespace {

enum { RANDEXIT = 9 };

// The row's state, valid during one abilityrow.
struct rowstate {
  // count is the number of icon places found while measuring, and spacing the step from one icon
  // to the next. x is where the next icon goes.
  int32_t measuring = 0, count = 0, spacing = ROWSPACING;
  float x = 0;
} rs;

// One record is allocated on first use and reused by later calls, which keeps it off the stack.
// Its contents last until the next abilityicons call fills it again.
iconrow &scratchrow() {
  static auto r = std::make_unique<iconrow>();
  return *r;
}

void helpif(const char *text) {
  if (text && text[0]) boxhelp("%s", text);
}

void placecopies(const rowicon &r) {
  for (int32_t k = 0; k < r.copies; k++) {
    if (rs.measuring) {
      rs.count++;
      continue;
    }
    boxtab(rs.x);
    boxsprite30(r.action, r.sheet, r.sprite, 4);
    helpif(r.help);
    // Copies of one icon overlap at 10 apart, and the last one moves on by the full spacing. Three
    // copies at spacing 30 stand at 0, 10 and 20, and the next icon starts at 50.
    rs.x += k + 1 < r.copies ? 10.0f : static_cast<float>(rs.spacing);
  }
}

}  // namespace

void textrows(int32_t icon, int32_t copies, const char *fmt, ...) {
  rowicon r{};
  r.sheet = RESSHEET;
  r.sprite = static_cast<int16_t>(icon);
  r.action = 200 + icon;
  r.copies = static_cast<int16_t>(copies);
  r.small = -1;
  // A null fmt leaves the help empty, and helpif then adds none. The text is cut to fit first the
  // local buffer and then r.help.
  if (fmt) {
    char text[2000];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    tidytext(text, 0);
    mystrcpy(r.help, text, sizeof r.help);
  }
  placecopies(r);
}

void abilityicons(int32_t unr, int32_t mnr, int32_t randmagic) {
  iconrow &row = scratchrow();
  abilityiconlist(unr, mnr, randmagic, row);
  for (int32_t i = 0; i < row.coms; i++) {
    const rowicon &r = row.icon[i];
    if (rs.measuring) {
      // The first row.coms icons carry a number beside them, so each counts as two places here and
      // moves x by 10 more than the spacing below.
      rs.count += 2;
      continue;
    }
    boxtab(rs.x);
    boxsprite30(r.action, r.sheet, r.sprite, 4);
    helpif(r.help);
    boxtextsmall(r.action, "%d ", r.small);
    helpif(r.help);
    rs.x += static_cast<float>(rs.spacing + 10);
  }
  if (row.coms > 0 && !rs.measuring) rs.x += 8;
  for (int32_t i = row.coms; i < row.n; i++) placecopies(row.icon[i]);
}

void abilityrow(int32_t unr, int32_t mnr, int32_t randmagic) {
  rs = rowstate{};
  rs.measuring = 1;
  abilityicons(unr, mnr, randmagic);
  // The spacing depends on the finished count, so it must be worked out between the passes. A
  // count of 0 skips the second pass and leaves the current box row untouched.
  rs.spacing = iconspacing(rs.count);
  rs.measuring = 0;
  rs.x = 0;
  if (rs.count > 0) {
    setnewline(0);
    abilityicons(unr, mnr, randmagic);
    setnewline(1);
  }
}

void randommagicbox(int32_t mnr) {
  randmagicrow rows[RANDMAGICROWS];
  const int32_t n = randommagicrows(mnr, rows, RANDMAGICROWS);
  for (;;) {
    cleargui();
    boxtitle("Random magic");
    setboxminw(360);
    setboxtextw(360);
    boxmarker(IT_LEFT);
    setfontscale(0.85f);
    setnewline(0);
    boxtext(0, "Possible paths");
    boxtab(150);
    boxtext(0, "Level");
    boxtab(200);
    boxtext(0, "Chance");
    setnewline(1);
    boxrule();
    boxvspace(2);
    for (int32_t i = 0; i < n; i++) {
      setnewline(0);
      if (i % 2 == 0) {
        boxtab(0);
        boxbar(0, 360, 0.7f, 0.3f, 0.2f, 0.4f);
        boxoverlay1();
      }
      float at = 2;
      for (int32_t p = 0; p < 9; p++) {
        // Bit p of paths stands for path p, so a value of 5 shows sprites 98 and 100.
        if (!(rows[i].paths & (1u << p))) continue;
        boxtab(at);
        const int32_t icon = boxspritesize(0, MISCSHEET, 98 + p, 4, 16);
        // The next path's icon starts after this one, however large the pictures are.
        at += icon >= 0 && boxitems[icon].w > 16 ? boxitems[icon].w + 1 : 16;
      }
      boxtab(150);
      boxtext(0, "+%d", randmagiclevel(rows[i].chance));
      boxtab(200);
      boxtext(0, "%d percent", randmagicpercent(rows[i].chance));
      setnewline(1);
    }
    boxvspace(4);
    setfontscale(1.0f);
    boxmarker(IT_CENTRE);
    boxtext(RANDEXIT, "Exit");
    addshortcut(RANDEXIT, 27);
    addshortcut(RANDEXIT, 13);
    showbox(-1, -1);
    if (drawframe(1, BG_KEEP) == RANDEXIT) return;
  }
}
