// The input pass: hover, help, animation, keys, presses, scrollbar drags
// and the wheel, in that order, giving the frame's action code.
#include <cmath>
#include <cstring>

#include "foundation/fatal.h"
#include "foundation/timers.h"
#include "game/settings.h"
#include "gfx/input.h"
#include "gui/boxitems.h"
#include "gui/gui.h"
#include "gui/guiareas.h"
#include "gui/guitex.h"
#include "gui/layout.h"

// Time of the last change of hovered area; helpandsound sets it, so with popups off it stays as it
// was.
uint32_t hoverstart;

namespace {

// Position of the last hit test in whole units; the start value keeps the first pass from taking
// the pointer as unmoved.
int32_t lastpx = -100000, lastpy = -100000;
// The start value -2 differs from every index and from -1, so the first frame is examined even
// with nothing hovered.
int32_t helparea = -2;      // the hovered area last examined for help
int32_t hoverstartarea = -2;
int32_t soundarea = -1;     // the hovered area of the last frame, for the hover sound
// The pointer's y in the last pass of a middle drag; a pass without the middle button resets it.
int32_t middleanchor = -1;  // -1 none
int32_t lastwheel;
// Holds the dragged area's index between savesbardrag and restoresbardrag.
int32_t keptdrag = -1;

// A symbol of 0 or outside the table reads as not held, so unset key names do no harm.
bool down(int32_t sym) { return sym > 0 && sym < KEYTABSIZE && keydowntab[sym]; }
bool ctrlheld() { return down(k_lctrl) || down(k_rctrl); }
bool altheld() { return down(k_alt) || down(k_altgr); }

void sound(int32_t which) { playguisound(guisounds[which].sample, guisounds[which].volume); }

// Moves box 0's scroll value by d, clamped; the knob follows.
void scrollby(float d) {
  const int32_t sa = guiframe.scrollarea;
  if (sa < 0) return;
  guiarea &g = guiareas[sa];
  // The sum is cut to a whole number before clamping: scroll 30 moved by -40 gives -10, then lo.
  int32_t v = static_cast<int32_t>(boxes[0].scroll + d);
  if (v > g.hi) v = g.hi;
  if (v < g.lo) v = g.lo;
  boxes[0].scroll = v;
  placeknob();
  // With no hovered area the next pass must hit-test again, even if the pointer stays still while
  // the rows move under it.
  guiframe.hoverarea = -1;
}

bool isinput(int32_t i) { return guiareas[i].h > 0 && (guiareas[i].type == IT_INPUT || guiareas[i].type == IT_INPUTML); }

// Taking the focus empties the buffer, whether it came by click or by Tab.
void focus(int32_t i) {
  guiframe.focusinput = i;
  quitif(!guiareas[i].ptr, "bad input pointer");
  static_cast<char *>(guiareas[i].ptr)[0] = 0;
  guiframe.cursorpos = 0;
}

// Keypad keys become the characters they stand for, k_kp0 + 7 giving '7'; the > 0 tests ignore key
// symbols that are not set.
int32_t inputchar(int32_t key) {
  if (key >= k_kp0 && key <= k_kp9 && k_kp0 > 0) return '0' + key - k_kp0;
  if (key == k_kpdot && k_kpdot > 0) return '.';
  return key;
}

// One key typed into the focused input; an action or 0.
int32_t typekey(int32_t key) {
  guiarea &g = guiareas[guiframe.focusinput];
  char *buf = static_cast<char *>(g.ptr);
  quitif(!buf, "bad input pointer");
  int32_t len = static_cast<int32_t>(strlen(buf));
  const bool ml = g.type == IT_INPUTML;
  if (key == 13) {
    // An input's u carries the action Enter gives; 0 means it has none of its own.
    const int32_t enter = static_cast<int32_t>(g.u);
    if (enter) return enter;
    if (ml) {
      // Enter adds two newlines and needs room for the terminator too: with hi 100, a text of 97
      // still fits and one of 98 stays unchanged.
      if (len + 2 < g.hi) buf[len] = '\n', buf[len + 1] = '\n', buf[len + 2] = 0;
      guiframe.cursorpos = static_cast<int32_t>(strlen(buf));
      return 0;
    }
    // A one-line input without its own action falls back to the first shortcut bound to Enter.
    for (int32_t s = 0; s <= highestshortcut; s++)
      if (shortcuts[s].action && shortcuts[s].key == 13) return shortcuts[s].action;
    return 0;
  }
  if (key == 9) {
    // Tab looks behind the current input first and then wraps round from area 0.
    int32_t next = -1;
    for (int32_t i = guiframe.focusinput + 1; i <= highestarea && next < 0; i++)
      if (isinput(i)) next = i;
    for (int32_t i = 0; i <= highestarea && next < 0; i++)
      if (isinput(i)) next = i;
    if (next >= 0) focus(next);
    return 0;
  }
  if (key == 127 || key == 8 || (key == k_del && k_del > 0) || (key == k_bksp && k_bksp > 0)) {
    // Alt removes a whole word: trailing blanks go first, then letters back to the next blank, so
    // "one two " becomes "one ".
    if (!altheld()) {
      if (len > 0) buf[--len] = 0;
    } else {
      while (len > 0 && (buf[len - 1] == ' ' || buf[len - 1] == '\n')) buf[--len] = 0;
      while (len > 0 && buf[len - 1] != ' ' && buf[len - 1] != '\n') buf[--len] = 0;
    }
    guiframe.cursorpos = len;
    return 0;
  }
  // These keys are swallowed here; otherwise the low byte of their codes would be appended as
  // text.
  const int16_t skip[] = {k_left, k_right, k_up, k_down, k_home, k_end, k_ins, k_esc};
  for (int16_t s : skip)
    if (key == s) return 0;
  // hi counts the terminator, so an input with hi 8 takes at most 7 characters.
  if (key == 27 || len + 1 >= g.hi) return 0;
  buf[len] = static_cast<char>(inputchar(key) & 0xff);
  buf[len + 1] = 0;
  guiframe.cursorpos = len + 1;
  return 0;
}

int32_t matchshortcut(int32_t key) {
  // Ctrl is tested before Alt, so with both held only the Ctrl form matches. The first matching
  // table entry wins.
  const int32_t want = ctrlheld() ? key + SHORTCUT_CTRL : altheld() ? key + SHORTCUT_ALT : key;
  for (int32_t s = 0; s <= highestshortcut; s++)
    if (shortcuts[s].action && shortcuts[s].key == want) return shortcuts[s].action;
  return 0;
}

void helpandsound() {
  const int32_t h = guiframe.hoverarea;
  // An unchanged area is skipped unless a recheck was asked for, or no help is shown although a
  // general one exists.
  if (h == helparea && (guiframe.helpshown >= 0 || guiframe.generalhelp < 0) && !guiframe.helprecheck) return;
  // Leaving before helparea is updated also silences the hover sound, and the area is examined
  // once popups are on again.
  if (!popups) return;
  helparea = h;
  guiframe.helprecheck = 0;
  // A recheck of the same area must not restart the hover time, hence the separate index.
  if (h != hoverstartarea) hoverstart = timems(), hoverstartarea = h;
  if (h >= 0 && guiareas[h].help >= 0) guiframe.helpshown = guiareas[h].help;
  else guiframe.helpshown = guiframe.generalhelp;
  // Moving off to nothing is silent but still recorded below, so coming back to the same area
  // sounds again.
  if (h != soundarea && h != -1) sound(0);
  soundarea = h;
}

// A left press on the hovered area: its action or 0.
int32_t leftpress(guiarea &g, int32_t index) {
  switch (g.type) {
    case IT_SLIDER: {
      quitif(!g.ptr, "bad int slider pointer");
      // The slider has a margin of 5 at each end: at width 110 a click at 30 gives 25 / 100 =
      // 0.25. With lo 0 and hi 10 that stores 2, the fraction being cut.
      float f = g.w > 10 ? (clickoffx - 5) / (g.w - 10) : 0;
      // Written as a negation so that a NaN also becomes 0.
      if (!(f >= 0)) f = 0;
      if (f > 1) f = 1;
      g.u = f;
      *static_cast<int32_t *>(g.ptr) = static_cast<int32_t>(f * (g.hi - g.lo) + g.lo);
      return 0;
    }
    case IT_SLIDERF: {
      quitif(!g.ptr, "bad float slider pointer");
      float f = g.w > 0 ? clickoffx / g.w : 0;
      if (!(f >= 0)) f = 0;
      if (f > 1) f = 1;
      g.u = f;
      *static_cast<float *>(g.ptr) = f * (g.hi - g.lo) + g.lo;
      return 0;
    }
    case GA_SCROLLBAR:
      quitif(!g.ptr, "bad scrollbar pointer");
      // Only the drag starts here; the knob itself moves in the drag step of guievent, later in
      // the same pass.
      guiframe.dragarea = index;
      return 0;
    case IT_TOGGLE: {
      quitif(!g.ptr, "bad toggle pointer");
      sound(2);
      int32_t &v = *static_cast<int32_t *>(g.ptr);
      v = v == 0 ? 1 : 0;
      return g.action;
    }
    case IT_RADIO:
      sound(2);
      // All live radio areas form a single group, whatever box they are in.
      for (int32_t i = 0; i <= highestarea; i++)
        if (guiareas[i].h > 0 && guiareas[i].type == IT_RADIO) guiareas[i].u = 0;
      g.u = 1;
      return g.action;
    case IT_INPUT:
      focus(index);
      return 0;
    default:
      // Actions -3 and -4 are scroll steps handled here and never reach the caller.
      if (g.action == -3 || g.action == -4) {
        sound(1);
        scrollby(g.action == -3 ? -40.0f : 40.0f);
        return 0;
      }
      sound(1);
      // An inert area can be hovered and clicks audibly, but reports no action.
      return g.action == ACTION_INERT ? 0 : g.action;
  }
}

}  // namespace

int32_t areaat(float x, float y, int32_t withaction) {
  int32_t best = -1;
  float bestscore = 99999;
  for (int32_t i = 0; i <= highestarea; i++) {
    const guiarea &g = guiareas[i];
    if (g.h <= 0) continue;
    if (withaction && g.action == 0) continue;
    if (x < g.x || y < g.y || x > g.x + g.w || y > g.y + g.h) continue;
    // The nearest centre wins, less the priority: an area 60 away with prio 500 scores -440 and
    // beats one 35 away with prio 0. On a tie the lower index stays.
    const float score = std::fabs(x - (g.x + g.w * 0.5f)) + std::fabs(y - (g.y + g.h * 0.5f)) - g.prio;
    if (score < bestscore) bestscore = score, best = i;
  }
  return best;
}

int32_t hoveraction() { return guiframe.hoveraction; }

// A nonzero flag blocks presses until a pass with no button down clears it.
void setclicklock(int32_t flag) { guiframe.pressed = flag; }

// The kept index goes too, so a later restore cannot revive the drag.
void clearsbardrag() { guiframe.dragarea = keptdrag = -1; }
void savesbardrag() { keptdrag = guiframe.dragarea; }
void restoresbardrag() { guiframe.dragarea = keptdrag; }

int32_t mouseinbox(float x, float y) {
  if (highestbox < 0) return 0;
  const box &b = boxes[0];
  // The margin is 15 to the left and below but 30 to the right and above: a box at x 100 of width
  // 200 covers 85 to 330.
  return x >= b.x - 15 && y >= b.y - 15 && x <= b.x + b.w + 30 && y <= b.y + b.h + 30;
}

// Returns the first nonzero action found, or 0. An early return skips the later steps; lastwheel
// then stays old, so wheel movement is still seen by a later pass.
int32_t guievent(float dt, float x, float y, int32_t wheel, int32_t buttons, int32_t rightclicks) {
  // 1. Hover.
  guiframe.hoveraction = -1;
  const int32_t px = static_cast<int32_t>(x), py = static_cast<int32_t>(y);
  if (!(px == lastpx && py == lastpy && guiframe.hoverarea >= 0)) {
    guiframe.hoverarea = areaat(x, y, 1);
    if (guiframe.hoverarea >= 0) {
      guiframe.hoveraction = guiareas[guiframe.hoverarea].action;
    } else {
      // The second test, without the action filter, tells an inactive area (action 0) from empty
      // space (-1).
      const int32_t any = areaat(x, y, 0);
      guiframe.hoveraction = any >= 0 ? guiareas[any].action : -1;
    }
    lastpx = px, lastpy = py;
  }
  // 2. Released buttons end the click lock and a drag.
  if (!buttons) guiframe.pressed = 0, guiframe.dragarea = -1;
  // 3, 4.
  helpandsound();
  animateareas(dt);
  // 5. Keys.
  for (int32_t key = getkey(); key >= 0; key = getkey()) {
    // The focus is only an index, so its range and type are checked again before use.
    if (guiframe.focusinput >= 0 && guiframe.focusinput <= highestarea && isinput(guiframe.focusinput)) {
      const int32_t a = typekey(key);
      if (a) return a;
    } else if (key != 0) {
      const int32_t a = matchshortcut(key);
      if (a) {
        // A shortcut has no click position; zeroes keep an earlier press's offsets from being
        // taken for it.
        clickoffx = clickoffy = 0;
        return a;
      }
    }
    if (guiframe.scrollarea >= 0) {
      if (key == k_pgup) scrollby(-400);
      else if (key == k_pgdn) scrollby(400);
      else if (key == k_up) scrollby(-15);
      else if (key == k_down) scrollby(15);
    }
  }
  // 6. Release shortcuts.
  for (int32_t s = 0; s <= highestshortcut; s++) {
    const shortcut &sc = shortcuts[s];
    // A negative key fires while that key is up: -32 acts in any pass that finds key 32 not held.
    if (sc.action && sc.key < 0 && !down(-sc.key)) {
      clickoffx = clickoffy = 0;
      return sc.action;
    }
  }
  // Read only now, because a scroll by key has set it to -1; a press then waits for the next pass.
  const int32_t h = guiframe.hoverarea;
  quitif(h > highestarea, "gui: bad puar");
  // 7. Left press.
  if (buttons == 1 && !guiframe.pressed && h >= 0) {
    guiarea &g = guiareas[h];
    // Locked before the action runs, so a held button acts once.
    guiframe.pressed = 1;
    // The sliders in leftpress read clickoffx, so the offsets must be set first.
    clickoffx = x - g.x, clickoffy = y - g.y;
    const int32_t a = leftpress(g, h);
    if (a) return a;
  }
  // 8. Right press.
  if (buttons == 2 && !guiframe.pressed && h >= 0 && rightclicks) {
    guiarea &g = guiareas[h];
    guiframe.pressed = 1;
    clickoffx = x - g.x, clickoffy = y - g.y;
    const uint16_t t = g.type;
    const bool control = t == IT_SLIDER || t == IT_SLIDERF || t == GA_SCROLLBAR || t == IT_TOGGLE ||
                         t == IT_RADIO || t == IT_INPUT;
    if (!control && g.action != 0) {
      sound(1);
      // A right click reports the negated action, 12 becoming -12.
      return g.action == ACTION_INERT ? 0 : -g.action;
    }
  }
  // 9. Knob drag.
  if (guiframe.dragarea >= 0) {
    const int32_t sa = guiframe.scrollarea;
    quitif(sa < 0, "bad scrollbargui");
    box &b = boxes[0];
    const guiarea &g = guiareas[sa];
    float f = b.track > 0 ? (b.top - y) / b.track : 0;  // an empty track has no position
    if (!(f >= 0)) f = 0;
    if (f > 1) f = 1;
    // With top 500, track 200 and y 450, f is 0.25; lo 40 and hi 440 then give 140.
    int32_t v = static_cast<int32_t>(f * (g.hi - g.lo) + g.lo + 0.5f);
    if (v > g.hi) v = g.hi;
    if (v < g.lo) v = g.lo;
    b.scroll = v;
    // The knob is placed from f, not from the rounded scroll value, so it follows the pointer
    // evenly.
    b.knoby = b.top - b.track * f;
    guiareas[sa].y = b.knoby - g.h * 0.5f;
    guiframe.hoverarea = -1;
  }
  // 10. Middle drag.
  if ((buttons & 4) && guiframe.scrollarea >= 0) {
    // The first pass only sets the anchor. After that each unit moves the content by 2: from 300
    // down to 290 scrolls by 20.
    if (middleanchor >= 0 && middleanchor != py) {
      scrollby(2.0f * static_cast<float>(middleanchor - py));
    }
    middleanchor = py;
  } else if (!(buttons & 4)) {
    middleanchor = -1;
  }
  // 11. Wheel.
  if (guiframe.scrollarea >= 0 && wheel != lastwheel) scrollby(-40.0f * static_cast<float>(wheel - lastwheel));
  // Kept up to date without a scrollbar too, so earlier turns cause no jump when one appears.
  lastwheel = wheel;
  return 0;
}
