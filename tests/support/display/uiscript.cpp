/*
 * Plays a list of steps against the user interface, one frame at a time. Starting a script puts a
 * function on the window's swap hook, which at each call checks whether the current step's box is
 * up and then either waits or pushes that step's input events. Progress is kept in one global
 * state, so only one script can run at once. A failure leaves the screen as an exception within
 * the test process, while in a forked child it goes to a file and ends the process.
 */
#include "tests/support/display/uiscript.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "gfx/frame.h"
#include "gfx/window.h"
#include "gui/guiareas.h"
#include "gui/guidata.h"
#include "tests/support/display/vdisplay.h"

// May be left empty. It is also called on the frames after the last step.
std::function<void()> uieveryframe;

namespace {

// A type of its own, so that uirun catches script failures and lets other exceptions through.
struct uifailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct runstate {
  uiscript s;
  size_t step = 0;
  int32_t waited = 0;      // frames the current step waited
  int32_t sincelast = 0;   // frames since the last input
  int32_t upfor = 0;       // frames the current step's box was up
  int32_t frames = 0;
  int32_t releasectrl = 0; // Ctrl to let go at the next frame
  // Decides how fail ends the script: by exception, or by file and exit code.
  bool inprocess = true;
  std::string failfile;
};
runstate run;

bool itemtextis(int32_t b, const std::string &text) {
  // The range is cut at highestitem and negative indexes are skipped, so a box without items
  // matches nothing.
  for (int32_t i = boxes[b].first; i <= boxes[b].last && i <= highestitem; i++)
    if (i >= 0 && text == boxitems[i].text) return true;
  return false;
}

[[noreturn]] void fail(const std::string &why) {
  if (run.inprocess) throw uifailure(why);
  if (FILE *f = fopen(run.failfile.c_str(), "w")) {
    fputs(why.c_str(), f);
    fclose(f);
  }
  fflush(nullptr);
  _exit(UIFAILCODE);
}

// The click of a button at the middle of an area, in window pixels.
void clickarea(int32_t a, int32_t button) {
  const guiarea &g = guiareas[a];
  const int32_t x = static_cast<int32_t>((g.x + g.w * 0.5f) * scrw / vscrw);
  // Areas count y from the bottom and the window from the top. With both heights 600, an area at y
  // 100 and 20 high has its middle at 110 and is clicked at 599 - 110 = 489.
  const int32_t y = scrh - 1 - static_cast<int32_t>((g.y + g.h * 0.5f) * scrh / vscrh);
  pushmotion(x, y);
  pushbutton(button, true, x, y);
  pushbutton(button, false, x, y);
}

// A capital is sent as its lower-case key with Shift but keeps its own character: A becomes key a
// with text A. Codes from 256 up are keys without a character and send 0.
void typechar(int32_t c, int32_t mod) {
  int32_t sym = c;
  if (c >= 'A' && c <= 'Z') sym = c - 'A' + 'a', mod |= KMOD_LSHIFT;
  pushkey(sym, c < 256 ? c : 0, mod, true);
  pushkey(sym, c < 256 ? c : 0, mod, false);
}

// One step may combine several inputs, carried out in this order: check, key, typed text, click by
// action, click by text. n counts from 0, so the messages add 1.
void act(const uistep &st, size_t n) {
  if (st.check) st.check();
  if (st.key) {
    if (st.mod & KMOD_CTRL) {
      pushkey(SDLK_LCTRL, 0, KMOD_LCTRL, true);
      // Ctrl stays down until the next call of onswap, so it is still held when the key is
      // handled.
      run.releasectrl = 1;
    }
    typechar(st.key, st.mod);
  }
  // The cast keeps bytes above 127 from turning into negative key codes.
  for (char c : st.type) typechar(static_cast<unsigned char>(c), 0);
  if (st.action) {
    const int32_t a = findarea(st.action);
    if (a < 0) fail("step " + std::to_string(n + 1) + ": no area of action " + std::to_string(st.action) + " in " + uiboxesseen());
    clickarea(a, st.button);
  }
  if (!st.text.empty()) {
    int32_t a = -1;
    // Takes the first area with exactly this text; areas without height are skipped.
    for (int32_t i = 0; i <= highestarea && a < 0; i++)
      if (guiareas[i].h > 0 && st.text == guiareas[i].text) a = i;
    if (a < 0) fail("step " + std::to_string(n + 1) + ": no area showing \"" + st.text + "\" in " + uiboxesseen());
    clickarea(a, st.button);
  }
}

void onswap() {
  captureframe();
  run.frames++;
  if (run.releasectrl) {
    pushkey(SDLK_LCTRL, 0, 0, false);
    run.releasectrl = 0;
  }
  // All steps are done. Within the test process the screen must now return within leaveframes
  // frames, while a forked program simply runs on.
  if (run.step >= run.s.steps.size()) {
    if (uieveryframe) uieveryframe();
    if (run.inprocess && ++run.waited > run.s.leaveframes)
      fail("the screen did not return after the last step; seen: " + uiboxesseen());
    return;
  }
  if (uieveryframe) uieveryframe();
  run.sincelast++;
  const uistep &st = run.s.steps[run.step];
  const bool up = st.box.empty() || uiboxup(st.box);
  // Counts frames in a row, starting again from 0 whenever the box is gone.
  run.upfor = up ? run.upfor + 1 : 0;
  // Skips the step without any input when its box is missing and the one named in unless is up
  // instead. sincelast is kept, as nothing was pushed.
  if (!up && !st.unless.empty() && run.sincelast >= run.s.gap && uiboxup(st.unless)) {
    run.step++;
    run.waited = 0;
    run.upfor = 0;
    return;
  }
  // Acts once the gap since the last input has passed and the box has been up for more than
  // st.frames frames: 0 allows the first frame, 3 needs the fourth in a row.
  if (!up || run.sincelast < run.s.gap || run.upfor <= st.frames) {
    if (++run.waited > run.s.waitframes)
      fail("step " + std::to_string(run.step + 1) + ": \"" + st.box + "\" was not up within " +
           std::to_string(run.s.waitframes) + " frames; seen: " + uiboxesseen());
    return;
  }
  // Taken before the input, so the picture shows what the step found.
  if (run.s.shots) savescreen(run.s.name + "_" + std::to_string(run.step + 1));
  // Kept for the messages of act, because run.step moves on before act is called.
  const size_t n = run.step;
  run.step++;
  run.waited = 0;
  run.sincelast = 0;
  run.upfor = 0;
  act(st, n);
}

void start(const uiscript &s, bool inprocess, const std::string &failfile) {
  run = runstate{};
  run.s = s;
  run.inprocess = inprocess;
  run.failfile = failfile;
  // Starts with the gap already served, so the first step need not wait for it.
  run.sincelast = s.gap;
  beforeswap_hook = onswap;
}

}  // namespace

void uifail(const std::string &why) { fail(why); }

uistep uikey(const std::string &box, int32_t key, int32_t mod) {
  uistep s;
  s.box = box, s.key = key, s.mod = mod;
  return s;
}
uistep uitype(const std::string &box, const std::string &text) {
  uistep s;
  s.box = box, s.type = text;
  return s;
}
uistep uiclick(const std::string &box, int32_t action, int32_t button) {
  uistep s;
  s.box = box, s.action = action, s.button = button;
  return s;
}
uistep uiclicktext(const std::string &box, const std::string &text) {
  uistep s;
  s.box = box, s.text = text;
  return s;
}
uistep uicheck(const std::string &box, std::function<void()> check) {
  uistep s;
  s.box = box, s.check = std::move(check);
  return s;
}

// A box is known by its title or by the exact text of one of its items.
bool uiboxup(const std::string &box) {
  for (int32_t b = 0; b <= highestbox; b++)
    if (box == boxes[b].title || itemtextis(b, box)) return true;
  // A screen without boxes (the credits) is known by its texts.
  return highestbox < 0 && uihastext(box);
}

bool uihastext(const std::string &text) {
  for (int32_t i = 0; i <= highestarea; i++)
    if (guiareas[i].h > 0 && text == guiareas[i].text) return true;
  return false;
}

std::string uiboxesseen() {
  std::string seen;
  for (int32_t b = 0; b <= highestbox; b++) {
    std::string name = boxes[b].title;
    // A box without a title is named by its first item.
    if (name.empty() && boxes[b].first >= 0 && boxes[b].first <= highestitem) name = boxitems[boxes[b].first].text;
    seen += (seen.empty() ? "\"" : ", \"") + name + "\"";
  }
  return seen.empty() ? "no box" : seen;
}

std::string uirun(const uiscript &s, const std::function<void()> &screen) {
  // The earlier hook is put back at the end, also after a script failure.
  void (*was)() = beforeswap_hook;
  start(s, true, "");
  std::string why;
  try {
    screen();
    // A screen that returns with steps left counts as a failure too.
    if (run.step < run.s.steps.size())
      why = "the screen returned before step " + std::to_string(run.step + 1) + " (\"" + run.s.steps[run.step].box + "\")";
  } catch (const uifailure &e) {
    why = e.what();
  }
  if (!why.empty() && s.shots) savescreen(s.name + "_failed");
  // Ctrl may still be down when the screen ended before another frame came, and would otherwise
  // stay so for the next screen.
  if (run.releasectrl) pushkey(SDLK_LCTRL, 0, 0, false);
  beforeswap_hook = was;
  return why;
}

// The hook is not put back here; it stays until the process ends or another script replaces it.
void uiinstall(const uiscript &s, const std::string &failfile) { start(s, false, failfile); }

// A step counts as done as soon as its input begins, so a check already sees its own step
// included.
int32_t uistepsdone() { return static_cast<int32_t>(run.step); }
int32_t uiframes() { return run.frames; }
