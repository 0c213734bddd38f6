/*
 * Shows message, input, choice, bid and progress boxes and turns the action that drawframe reports
 * into a result. A dialog clears the GUI tables, adds its items, lays them out with showbox and
 * only then draws. Those that ask a question build the box anew and wait again when the action is
 * none of their answers. The progress box draws one frame and returns, leaving its items in place.
 * msgtimeout, inputpreset and the last progress text and time carry over between calls.
 */
#include "gui/dialogs.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "foundation/fatal.h"
#include "foundation/strings.h"
#include "foundation/timers.h"
#include "game/dialogs.h"
#include "gfx/frame.h"
#include "gfx/input.h"
#include "gui/boxitems.h"
#include "gui/gui.h"
#include "gui/guidata.h"
#include "gui/layout.h"

int32_t progresspercent;

namespace {

// Values repeat between dialogs, which does no harm: a box tests only its own, and cleargui comes
// before each box.
enum { MSGOK = 1, INPUTOK = 1, INPUTCANCEL = 2, CHOICE1 = 1, CHOICE2 = 2, CHOICECANCEL = 9, BIDPLUS = 1, BIDMINUS = 2 };

// Declares buf in the calling function, whose last named parameter must be fmt. Longer text is cut
// to DIALOGTEXT - 1 characters.
#define DLGFORMAT(buf, fmt)                  \
  char buf[DIALOGTEXT];                   \
  do {                                    \
    va_list ap;                           \
    va_start(ap, fmt);                    \
    vsnprintf(buf, sizeof buf, fmt, ap);  \
    va_end(ap);                           \
  } while (0)

int32_t messagebox(const char *text, bool left) {
  dbgprintf3("%s\n", text);
  cleargui();
  if (left) boxmarker(IT_LEFT);
  // Passed as an argument, so that a percent sign in the text is not read as a format.
  boxtext(0, "%s", text);
  boxvspace(4);
  if (left) boxmarker(IT_CENTRE);
  boxtext(MSGOK, "Ok");
  addshortcut(MSGOK, 27);
  addshortcut(MSGOK, 13);
  showbox(-1, -1);
  int32_t a = 0;
  if (!msgtimeout) {
    a = drawframe(1, BG_KEEP);
  } else {
    // The unsigned difference stays right when the clock wraps around. Running out of time leaves
    // the result at 0.
    const uint32_t start = timems();
    while (!a && timems() - start < static_cast<uint32_t>(msgtimeout)) a = drawframe(0, BG_KEEP);
  }
  // A timeout holds for one box only; the next one waits for an answer unless it is set again.
  msgtimeout = 0;
  return a;
}

}  // namespace

void registerdialoghooks() {
  dialog_hooks.msgbox = guimsgbox;
  dialog_hooks.inputbox = guiinputbox;
  dialog_hooks.showprogress = guishowprogress;
}

int32_t guimsgbox(const char *text) { return messagebox(text, false); }

int32_t msgboxleft(const char *fmt, ...) {
  DLGFORMAT(text, fmt);
  return messagebox(text, true);
}

void bigmsgbox(int32_t wait, const char *fmt, ...) {
  DLGFORMAT(text, fmt);
  cleargui();
  setboxtextw(400);
  boxtextlarge(0, "%s", text);
  showbox(-1, -1);
  if (!wait) {
    drawframe(0, BG_KEEP);
    return;
  }
  // Single frames that look at the buttons: a click on the box, which has
  // no action, never ends a waiting frame. A button held when the box opens
  // counts only once it was released.
  bool armed = false, clicked = false;
  // With a button held at the start, frames of 1, 0, 1, 0 do nothing, arm, note the click and
  // return, so the box ends on the release.
  for (;;) {
    drawframe(0, BG_KEEP);
    const int32_t b = framebuttons;
    if (!b) {
      if (clicked) return;
      armed = true;
    } else if (armed) {
      clicked = true;
    }
  }
}

int32_t guishowprogress(const char *title, int32_t percent, const char *text) {
  const uint32_t now = timems();
  // Within 100 ms a call with the same text is dropped, even if percent changed; a new text is
  // drawn at once. The comparison stops where the stored copy was cut, so a long text still
  // matches itself.
  if (now - progresstime < 100 && strncmp(text, progresstext, sizeof progresstext - 1) == 0) return 0;
  mystrcpy(progresstext, text, sizeof progresstext);
  progresstime = now;
  // The bar stays in the GUI tables after the call, re-laid out on idle
  // frames: it is bound to storage that outlives the call.
  progresspercent = percent;
  cleargui();
  setboxw(400);
  if (title && title[0]) boxtitle("%s", title);
  boxtext(0, "%s", text);
  boxslider(350, 0, 100, 1, &progresspercent, 0.15f, 0.9f, 0.3f, 0.5f, 3, 100);
  showbox(-1, -1);
  return drawframe(0, BG_KEEP);
}

// Returns 1 for Ok, 0 for Cancel with buf emptied, and -1 when a frame ends without an action and
// keepwaiting is 0. The field works on buf itself, so typed text survives a rebuild.
int32_t guiinputbox(const char *prompt, char *buf, int32_t n, int32_t cancel, int32_t keepwaiting) {
  for (;;) {
    cleargui();
    boxtitle("%s", prompt);
    boxinput(buf, n, INPUTOK, 0, "%s", "");
    boxvspace(3);
    boxtext(INPUTOK, "Ok");
    if (cancel) boxtext(INPUTCANCEL, "Cancel");
    showbox(-1, -1);
    const int32_t a = drawframe(1, BG_KEEP);
    // A preset serves one frame and must not turn up in the next box.
    inputpreset[0] = 0;
    if (a == INPUTCANCEL) {
      buf[0] = 0;
      return 0;
    }
    if (a == INPUTOK) return 1;
    if (a == 0 && !keepwaiting) return -1;
  }
}

int32_t maskedinputbox(const char *prompt, char *buf, int32_t n, int32_t cancel) {
  // The typed text stays in this buffer, which the box's field shows as
  // stars, and is wiped before the call returns.
  char typed[INPUTFIELD];
  // Neither the local buffer nor the caller's may be overrun, so the smaller size limits both
  // typing and the copy back.
  const int32_t len = n < INPUTFIELD ? n : INPUTFIELD;
  if (len < 1) return 0;
  typed[0] = 0;
  int32_t answer = -1;
  while (answer < 0) {
    cleargui();
    boxtitle("%s", prompt);
    boxinputmask(typed, len, INPUTOK);
    boxvspace(3);
    boxtext(INPUTOK, "Ok");
    if (cancel) boxtext(INPUTCANCEL, "Cancel");
    showbox(-1, -1);
    const int32_t a = drawframe(1, BG_KEEP);
    if (a == INPUTOK) answer = 1;
    else if (a == INPUTCANCEL && cancel) answer = 0;
  }
  if (answer) mystrcpy(buf, typed, len);
  else buf[0] = 0;
  // Unlike a plain memset, this is not optimised away although typed is not read again.
  explicit_bzero(typed, sizeof typed);
  cleargui();  // no area may point at the wiped buffer
  return answer;
}

int32_t inputbox1(const char *prompt, char *buf, int32_t length, int32_t cancel) {
  return inputbox(prompt, buf, length, cancel, 1);
}

int32_t cancelbox(const char *title, const char *text, const char *choice1, const char *choice2,
                  const char *choice3, int32_t cancel) {
  for (;;) {
    cleargui();
    boxtitle("%s", title);
    boxtext(0, "%s", text);
    boxtext(CHOICE1, "%s", choice1);
    // A null or empty choice gets no row.
    if (choice2 && choice2[0]) boxtext(CHOICE2, "%s", choice2);
    if (choice3 && choice3[0]) boxtext(CHOICE2, "%s", choice3);
    if (cancel) {
      boxvspace(5);
      boxtext(CHOICECANCEL, "Cancel");
    }
    showbox(-1, -1);
    const int32_t a = drawframe(1, BG_KEEP);
    // Tested first, as the line below would return Cancel's 9 as a choice.
    if (a == CHOICECANCEL) return 0;
    if (a >= 1) return a;
  }
}

// Only shows value and returns the step asked for: 1, -1, or 0 for Ok. The caller applies it and
// opens the panel again.
int32_t bidpanel(const char *title, const char *text, const char *help, int32_t value, int32_t plusok,
                 int32_t minusok) {
  for (;;) {
    cleargui();
    setboxminw(300);
    setboxtextw(300);
    boxtextlarge(0, "%s", title);
    boxvspace(4);
    boxtext(0, "%s", text);
    boxvspace(2);
    setfontscale(1.0f);
    setnewline(0);
    boxmarker(IT_LEFT);
    boxtab(120);
    boxtext(minusok ? BIDMINUS : 0, "%c", 247);
    boxtab(140);
    boxtext(0, "%d ", value);
    boxtab(175);
    boxtext(plusok ? BIDPLUS : 0, "%c", 245);
    setnewline(1);
    boxmarker(IT_CENTRE);
    // The first item since setnewline(0) to end a row, so it closes the one with the signs and the
    // value.
    boxvspace(3);
    setfontscale(0.9f);
    pophelp("%s", help);
    setfontscale(1.0f);
    boxtext(ACTION_EXIT, "Ok");
    addshortcut(ACTION_EXIT, 13);
    addshortcut(ACTION_EXIT, 27);
    // A step that is not allowed gets no keys, just as its sign above has action 0.
    if (plusok) {
      addshortcut(BIDPLUS, '+');
      addshortcut(BIDPLUS, 'u');
      addshortcut(BIDPLUS, k_up);
    }
    if (minusok) {
      addshortcut(BIDMINUS, '-');
      addshortcut(BIDMINUS, 'd');
      addshortcut(BIDMINUS, k_down);
    }
    showbox(-1, -1);
    const int32_t a = drawframe(1, BG_KEEP);
    if (a == ACTION_EXIT) return 0;
    if (a == BIDPLUS) return 1;
    if (a == BIDMINUS) return -1;
  }
}
