#include "info/screens/msglist.h"

#include <cstdarg>
#include <cstdio>

#include "foundation/fatal.h"
#include "gfx/frame.h"
#include "gui/boxitems.h"
#include "gui/guidata.h"
#include "gui/layout.h"

enum { CONFIRMYES = 1, CONFIRMCANCEL = 2 };

int32_t confirmbox(const char *fmt, ...) {
  char text[5000];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(text, sizeof text, fmt, ap);
  va_end(ap);
  for (;;) {
    cleargui();
    boxtitle("Confirmation");
    boxtext(0, "%s", text);
    boxvspace(4);
    boxtext(CONFIRMYES, "Yes");
    boxtext(CONFIRMCANCEL, "Cancel");
    addshortcut(CONFIRMYES, 'y');
    addshortcut(CONFIRMYES, 13);
    addshortcut(CONFIRMCANCEL, 'n');
    addshortcut(CONFIRMCANCEL, 27);
    showbox(-1, -1);
    const int32_t a = drawframe(1, BG_KEEP);
    if (a == CONFIRMYES) return 1;
    if (a == CONFIRMCANCEL) return 0;
  }
}

// A stand-in until the message list is written: it is left at once.
int32_t viewmsgs(int32_t pl, const char *gname) {
  dbgprintf("viewmsgs %d %s: not built yet\n", pl, gname);
  return -1;
}
