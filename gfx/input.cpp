/*
 * Turns SDL's event stream into state that the frame loop can ask for. pollevents empties the
 * event queue; key presses become codes in keyqueue, read with getkey, and held keys are marked in
 * keydowntab. Mouse presses are also latched, so a click that begins and ends between two polls is
 * still reported, at the place where it happened. mousex, mousey and mousebuttons use up that
 * latch, so each is meant to be read once per frame.
 */
#include "gfx/input.h"

#include <SDL.h>

#include <cstring>

#include "foundation/fatal.h"
#include "foundation/timers.h"
#include "game/settings.h"
#include "gfx/window.h"

uint8_t keydowntab[KEYTABSIZE];
uint16_t keyqueue[KEYQUEUESIZE];
int32_t highestkey = -1;

int16_t k_up, k_down, k_right, k_left, k_ins, k_del, k_home, k_end, k_pgup, k_pgdn, k_print;
int16_t k_lshift, k_rshift, k_lctrl, k_rctrl, k_alt, k_altgr;
int16_t k_kp0, k_kp1, k_kp2, k_kp3, k_kp4, k_kp5, k_kp6, k_kp7, k_kp8, k_kp9, k_kpdot;
int16_t k_enter, k_esc, k_bksp, k_tab;
int16_t k_f1, k_f2, k_f3, k_f4, k_f5, k_f6, k_f7, k_f8, k_f9, k_f10, k_f11, k_f12;

namespace {

// buttons is what is held now, latched what was held at any press since the last mousebuttons
// call. wheel is a running count that is never reset, so readers compare it with an earlier value.
struct mouserec {
  int32_t x, y;            // window pixels, y from the top
  int32_t pressx, pressy;  // -1 when no press is pending
  int32_t buttons, latched;
  int32_t wheel;
  uint32_t lastpress, prevpress;
  int32_t presses;
};
mouserec mouse = {0, 0, -1, -1, 0, 0, 0, 0, 0, 0};

}  // namespace

// The k_ codes are all 0 until this has run.
void fillkeycodes() {
  k_up = SDLK_UP, k_down = SDLK_DOWN, k_right = SDLK_RIGHT, k_left = SDLK_LEFT;
  k_ins = SDLK_INSERT, k_del = SDLK_DELETE, k_home = SDLK_HOME, k_end = SDLK_END;
  k_pgup = SDLK_PAGEUP, k_pgdn = SDLK_PAGEDOWN, k_print = SDLK_PRINT;
  k_lshift = SDLK_LSHIFT, k_rshift = SDLK_RSHIFT, k_lctrl = SDLK_LCTRL, k_rctrl = SDLK_RCTRL;
  k_alt = SDLK_LALT, k_altgr = SDLK_MODE;
  k_kp0 = SDLK_KP0, k_kp1 = SDLK_KP1, k_kp2 = SDLK_KP2, k_kp3 = SDLK_KP3, k_kp4 = SDLK_KP4;
  k_kp5 = SDLK_KP5, k_kp6 = SDLK_KP6, k_kp7 = SDLK_KP7, k_kp8 = SDLK_KP8, k_kp9 = SDLK_KP9;
  k_kpdot = SDLK_KP_PERIOD;
  k_enter = SDLK_RETURN, k_esc = SDLK_ESCAPE, k_bksp = SDLK_BACKSPACE, k_tab = SDLK_TAB;
  k_f1 = SDLK_F1, k_f2 = SDLK_F2, k_f3 = SDLK_F3, k_f4 = SDLK_F4, k_f5 = SDLK_F5, k_f6 = SDLK_F6;
  k_f7 = SDLK_F7, k_f8 = SDLK_F8, k_f9 = SDLK_F9, k_f10 = SDLK_F10, k_f11 = SDLK_F11, k_f12 = SDLK_F12;
}

// Picks out the cases where the key symbol wins over the typed value; 0 leaves the choice to
// keycode. Symbol '5' with typed value 29 gives '5', while 'a' with 97 gives 0.
int32_t keychar(int32_t sym, int32_t uni) {
  // The digits but 9 keep their symbol where the typed value is a control character.
  if (sym >= '0' && sym <= '8' && (uni == 0 || (uni >= 27 && uni <= 31) || uni == 127)) return sym;
  if (uni > 1000 || uni < 0) return sym;
  return 0;
}

static int32_t ismodifierkey(int32_t sym) {
  return sym == SDLK_CAPSLOCK || (sym >= SDLK_RSHIFT && sym <= SDLK_LMETA) || sym == SDLK_MODE;
}

// The typed value is used when there is one and no Ctrl, Alt, Meta or Mode is held. Shift+A with
// value 65 gives 65, but Ctrl+A with value 1 gives the symbol 'a', 97. A modifier pressed alone
// gives 0, which keydown does not queue.
int32_t keycode(int32_t sym, int32_t uni, int32_t mod) {
  int32_t code = keychar(sym, uni);
  if (!code) {
    const int32_t held = mod & (KMOD_CTRL | KMOD_ALT | KMOD_META | KMOD_MODE);
    if ((uni & 0x7f) == 0 || held)
      code = ismodifierkey(sym) ? 0 : sym;
    else
      code = uni;
  }
  // Here the case of letters follows the shift keys marked in keydowntab, not the typed value:
  // with shift held 97 becomes 65, without it 65 becomes 97.
  if (shiftbug) {
    const int32_t shift = keydowntab[SDLK_LSHIFT] || keydowntab[SDLK_RSHIFT];
    if (shift && code >= 'a' && code <= 'z') code -= 32;
    else if (!shift && code >= 'A' && code <= 'Z') code += 32;
  }
  return code;
}

// A key that modeswitchkey takes is neither queued nor marked as held. When the queue is full the
// new code is dropped, but the key still counts as held.
void keydown(int32_t sym, int32_t uni, int32_t mod) {
  if (modeswitchkey(sym, mod)) return;
  const int32_t code = keycode(sym, uni, mod);
  if (sym < 1 || sym >= KEYTABSIZE) return;
  if (code != 0 && highestkey < KEYQUEUESIZE - 1) keyqueue[++highestkey] = static_cast<uint16_t>(code);
  keydowntab[sym] = 1;
}

// Takes the oldest code and moves the rest down. With three queued, highestkey is 2, which is also
// the number left to move. An empty queue gives -1.
int32_t getkey() {
  if (highestkey < 0) return -1;
  const int32_t code = keyqueue[0];
  memmove(keyqueue, keyqueue + 1, static_cast<size_t>(highestkey) * sizeof keyqueue[0]);
  highestkey--;
  return code;
}

int32_t haskey() { return highestkey >= 0; }

void clearkeys() { highestkey = -1; }

void clearkeydowntab() { memset(keydowntab, 0, sizeof keydowntab); }

// SDL 1.2 reports wheel steps as button presses, so they arrive here too. They change the count
// but set no button bit.
static void buttondown(const SDL_MouseButtonEvent &b) {
  if (b.button == SDL_BUTTON_LEFT) mouse.buttons |= 1;
  if (b.button == SDL_BUTTON_RIGHT) mouse.buttons |= 2;
  if (b.button == SDL_BUTTON_MIDDLE) mouse.buttons |= 4;
  if (b.button == SDL_BUTTON_WHEELUP) mouse.wheel++;
  if (b.button == SDL_BUTTON_WHEELDOWN) mouse.wheel--;
  mouse.latched |= mouse.buttons;
  mouse.pressx = b.x;
  mouse.pressy = b.y;
  mouse.prevpress = mouse.lastpress;
  mouse.lastpress = timems();
  mouse.presses++;
}

void pollevents() {
  int32_t resizew = 0, resizeh = 0, resized = 0;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_ACTIVEEVENT:
        if (e.active.state & SDL_APPACTIVE) appactivity(e.active.gain);
        // A key released while another window has the focus may never be reported, and would
        // otherwise stay marked as held.
        clearkeydowntab();
        break;
      case SDL_KEYDOWN:
        keydown(e.key.keysym.sym, e.key.keysym.unicode, e.key.keysym.mod);
        break;
      case SDL_KEYUP: {
        const int32_t sym = e.key.keysym.sym;
        if (sym >= 1 && sym < KEYTABSIZE) keydowntab[sym] = 0;
        break;
      }
      case SDL_MOUSEMOTION:
        mouse.x = e.motion.x;
        mouse.y = e.motion.y;
        break;
      case SDL_MOUSEBUTTONDOWN:
        buttondown(e.button);
        break;
      case SDL_MOUSEBUTTONUP:
        // Every bit goes, not only the released button's.
        mouse.buttons = 0;
        break;
      case SDL_QUIT:
        quit("");
        break;
      case SDL_VIDEORESIZE:
        resizew = e.resize.w;
        resizeh = e.resize.h;
        resized = 1;
        break;
      default:
        break;
    }
  }
  // Only the last size counts: dragging the window edge can queue many resize events, and they end
  // in a single windowresized call.
  if (resized) windowresized(resizew, resizeh);
}

// A pending press answers once with its own position, so a click lands where it was made even if
// the mouse has moved on since. mousey does the same with its own half.
int32_t mousex() {
  if (mouse.pressx >= 0) {
    const int32_t x = mouse.pressx;
    mouse.pressx = -1;
    return x;
  }
  return mouse.x;
}

int32_t mousey() {
  int32_t y = mouse.y;
  if (mouse.pressy >= 0) {
    y = mouse.pressy;
    mouse.pressy = -1;
  }
  // SDL counts y from the top, the GUI from the bottom: in a window 600 high, 10 becomes 590. With
  // badmouse set and fsstate 0 the value is passed on unflipped.
  if (badmouse && fsstate == 0) return y;
  return scrh - y;
}

// The latched buttons are reported for one call even if they are up again by now; the call after
// it gives the current state.
int32_t mousebuttons() {
  if (mouse.latched) {
    const int32_t b = mouse.latched;
    mouse.latched = 0;
    return b;
  }
  return mouse.buttons;
}

int32_t mousewheel() { return mouse.wheel; }

// Compares the times of the last two presses, which must be at most 250 ms apart.
int32_t isdoubleclick() { return mouse.presses >= 2 && mouse.lastpress - mouse.prevpress < 251; }

// The latch has to go too, or the next mousebuttons call would still report the press.
void clearmousebuttons() { mouse.buttons = mouse.latched = 0; }

void hidecursor(int32_t flag) { SDL_ShowCursor(flag ? SDL_DISABLE : SDL_ENABLE); }

void warpmouse(int32_t x, int32_t y) { SDL_WarpMouse(static_cast<uint16_t>(x), static_cast<uint16_t>(y)); }

void requestquit() { quit(""); }
