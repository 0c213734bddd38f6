/*
 * Builds two boxes of controls and the shortcuts anew on each pass, runs one frame and hands back
 * its action. The toggle, slider and input work on the caller's values through pointers, while the
 * radio choice is applied here from the action code.
 */
#include "gui/testscreen.h"

#include "gfx/frame.h"
#include "gui/boxitems.h"
#include "gui/gui.h"
#include "gui/guidata.h"
#include "gui/layout.h"

void guitestscreen(guitestvalues *v) {
  cleargui();
  setboxmaxh(200);
  setscrollbox(0);  // the list comes back at its scroll position
  boxtitle("Scrolling list");
  for (int32_t r = 0; r < TS_ROWS; r++) boxtext(TS_ROW + r, "List row %d", r);
  showbox(40, 560);

  boxtitle("Controls");
  boxtext(TS_TEXT, "Plain and ##redred##def text");
  boxhelp("A text with a colour code");
  boxtoggle(TS_TOGGLE, &v->toggle, "A toggle");
  boxhelp("Switches the toggle");
  boxradio2(TS_RADIO1, v->radio == 0, "First choice");
  boxradio2(TS_RADIO2, v->radio == 1, "Second choice");
  boxslider(200, 0, 100, 1, &v->slider, 0.3f, 0.8f, 0.3f, 1, 1, 100);
  boxinput(v->input, sizeof v->input, 0, -1, "Name");
  boxsprite50(TS_SPRITE, 28, 35, 4);
  boxhelp("A sprite with a help text");
  beginsubbox(1);
  boxtext(TS_SUBBOX, "Inside the sub-box");
  endsubbox();
  showbox(400, 560);

  pophelp("The GUI test screen");
  addshortcut(TS_KEY, 'g');
  addshortcutctrl(TS_CTRLKEY, 'g');
  addshortcut(ACTION_EXIT, 27);
  addshortcut(ACTION_EXIT, 13);
}

void guitestreset() { resetboxscroll(0); }

int32_t guitestpass(guitestvalues *v, int32_t wait) {
  guitestscreen(v);
  const int32_t a = drawframe(wait, BG_BLACK);
  setboxscroll(0);
  // The radios were built from the old value, so a new choice shows on the next pass.
  if (a == TS_RADIO1) v->radio = 0;
  if (a == TS_RADIO2) v->radio = 1;
  return a;
}
