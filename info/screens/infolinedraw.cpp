/*
 * Turns prepared information lines into rows of the box being built, where a space line becomes a
 * gap and any other line a row of text with optional help, damage note and small picture.
 */
#include "info/screens/infolinedraw.h"

#include "gamedata/weapons.h"
#include "gui/boxitems.h"
#include "gui/guidata.h"
#include "info/screens/weapons.h"

void drawinfoline(const infoline &l) {
  if (l.kind == IL_SPACE) {
    // The value is in tenths, so 25 makes a gap of 2.5.
    boxvspace(static_cast<float>(l.value) / 10);
    return;
  }
  const float keep = fontsize;
  if (l.font > 0) setfontscale(l.font);
  setnewline(0);
  if (l.kind == IL_EMPTY) {
    boxtext(0, " ");
  } else if (l.r >= 0) {
    boxtextc(l.action, l.r, l.g, l.b, 1, "%s", l.text);
  } else {
    boxtext(l.action, "%s", l.text);
  }
  if (l.help[0]) boxhelp("%s", l.help);
  if (l.kind == IL_DAMAGE && l.value > 0 && l.value < WEAPONROWS) {
    const weaponrow &w = weapondata[l.value];
    boxhgap(5);
    // The 64-bit flags are passed as a low and a high 32-bit half.
    dmgtypehelp(0, w.dt, static_cast<int32_t>(w.dmg), static_cast<int32_t>(w.flags),
                static_cast<int32_t>(w.flags >> 32));
  }
  if (l.sprite >= 0) {
    boxhgap(5);
    boxspritescale(0, 27, l.sprite, 4, 0.5f);
  }
  setnewline(1);
  // Puts back the saved size, so the scale a caller has set, such as the 0.9 of miboxitems, holds
  // for the next line.
  if (l.font > 0) setfontsize(keep);
}

void drawinfolines(const infolines &l) {
  for (int32_t i = 0; i < l.n; i++) drawinfoline(l.line[i]);
}
