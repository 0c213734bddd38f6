/*
 * Builds the whole box anew and draws it once per call, so the step text pulses only if the caller
 * keeps calling with a changing alpha.
 */
#include "frontend/screens/progressbox.h"

#include "gfx/frame.h"
#include "gui/boxitems.h"
#include "gui/guidata.h"
#include "gui/layout.h"

void drawwaitbox(const char *title, const char *step, float alpha, const char *tip) {
  cleargui();
  setboxminw(400);
  setboxtextw(400);
  boxtitle("%s", title);
  boxtextc(0, -1, -1, -1, alpha, "%s", step);
  boxvspace(4);
  if (tip) {
    boxmarker(IT_LEFT);
    boxtext(0, "Tip of the turn:");
    boxtext(0, "%s", tip);
    boxvspace(2);
  }
  showbox(-1, -1);
  drawframe(0, BG_NEBULA);
}
