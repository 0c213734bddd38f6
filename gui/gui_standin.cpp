// Stand-in until the GUI toolkit is written: no area is drawn and nothing
// is clicked; the frame driver's calls are counted.
#include "gui/gui.h"

#include <cstdarg>
#include <cstdio>

guistandinrec guistandin;

int32_t guievent(float, float, float, int32_t, int32_t, int32_t) {
  guistandin.events++;
  const int32_t a = guistandin.nextaction;
  guistandin.nextaction = 0;
  return a;
}

void guiinput(int32_t, int32_t) { guistandin.draws++; }
void guisparks() {}
void drawapop() {}

void showboxes() { guistandin.layouts++; }

void clearguiareas() { guistandin.areas = 0; }

int32_t mouseinbox(float, float) { return 0; }

void guitextc(int32_t, float, float, float, float, float, float, float, const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(guistandin.lasttext, sizeof guistandin.lasttext, fmt, ap);
  va_end(ap);
  guistandin.areas++;
}
