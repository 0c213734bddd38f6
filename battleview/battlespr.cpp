/*
 * Keeps the battle's sprites in slots that are free when kind is negative, with lastbattlespr
 * bounding the walks over them. newbattlespr takes a slot, and two clocks can free it:
 * agebattlespr counts side turns, ticksprites plays frames. Both end with shrinklast, which pulls
 * the bound back to the last slot in use.
 */
#include "battleview/battlespr.h"

#include <algorithm>

#include "battle/battlemap.h"
#include "battle/battlestate.h"
#include "battleview/heightfield.h"
#include "battleview/landings.h"
#include "battleview/refresh.h"
#include "foundation/fatal.h"
#include "foundation/random.h"

battlesprrec battlespr[MAXBATTLESPR];
int32_t lastbattlespr = -1;

void resetbattlespr() { lastbattlespr = -1; }

static bool inuse(int32_t s) { return s >= 0 && s <= lastbattlespr && battlespr[s].kind >= 0; }

static void shrinklast() {
  while (lastbattlespr >= 0 && battlespr[lastbattlespr].kind < 0) lastbattlespr--;
}

// The slot comes back still marked free, so the caller must set kind before asking again or it
// gets the same slot twice. Gaps below lastbattlespr are filled first.
int32_t freebattlespr() {
  int32_t s = 0;
  while (s <= lastbattlespr && battlespr[s].kind >= 0) s++;
  if (s >= MAXBATTLESPR) return -1;
  lastbattlespr = std::max(lastbattlespr, s);
  battlespr[s] = {};
  battlespr[s].kind = -1;
  battlespr[s].frames = 1;
  battlespr[s].frametime = 50;
  battlespr[s].timer = -1;
  battlespr[s].repeat = 1;
  battlespr[s].side = -1;
  battlespr[s].unit = -1;
  return s;
}

int32_t newbattlespr(int32_t x, int32_t y, int32_t kind, int32_t frames, int32_t repeat) {
  int32_t s = freebattlespr();
  if (s < 0) {
    dbgprintf("*** warning: Out of battlespr!\n");
    return -1;
  }
  battlesprrec &b = battlespr[s];
  b.x = static_cast<int16_t>(x), b.y = static_cast<int16_t>(y);
  b.kind = static_cast<int16_t>(kind);
  b.frames = static_cast<int16_t>(frames);
  b.repeat = static_cast<int16_t>(repeat);
  // Loops start out of step with each other: the effects' generator, since
  // the runtime one makes game numbers and turn keys.
  if (repeat) b.timer = static_cast<int16_t>(fxrandom(50));
  return s;
}

void unlinkbattlespr(int32_t unr) {
  if (unr < 0) return;
  for (int32_t s = 0; s <= lastbattlespr; s++)
    if (battlespr[s].kind >= 0 && battlespr[s].unit == unr) battlespr[s].unit = -1;
}

void sprblast(int32_t lnr, int32_t slot) {
  if (!inuse(slot) || battlespr[slot].effect == 0) return;
  // ticksprites frees a non-repeating sprite after its last frame, which would let the animation
  // decide how long the effect lasts.
  quitif(!battlespr[slot].repeat, "non repeating effect sprite");
  lastingblast(lnr, slot);
}

void agebattlespr() {
  for (int32_t s = 0; s <= lastbattlespr; s++) {
    battlesprrec &b = battlespr[s];
    if (b.kind < 0) continue;
    // A lifetime of 2 survives one call and goes at the next; one left at the default 0 goes at
    // the first.
    if (--b.lifetime <= 0) b.kind = -1;
  }
  shrinklast();
}

int32_t ticksprites(int32_t dt) {
  dt = std::min(dt, 50);
  for (int32_t s = 0; s <= lastbattlespr; s++) {
    battlesprrec &b = battlespr[s];
    if (b.kind < 0) continue;
    bool emit = false;
    b.timer = static_cast<int16_t>(b.timer - dt);
    if (b.timer < 1) {
      if (b.kind < VISFXBASE) {
        // At most one frame passes per call, and time beyond it is dropped as the timer restarts
        // in full.
        b.frame++;
        b.timer = b.frametime;
      } else {
        b.timer = static_cast<int16_t>(40 + fxrandom(20));
        emit = true;
      }
    }
    if (b.frame >= b.frames) {
      if (!b.repeat) {
        b.kind = -1;
        continue;
      }
      b.frame = 0;
    }
    // Timers, frames and freeing above run while hidden too; only the output stops here, and an
    // emission due then is lost.
    if (!bgvisible) continue;
    float x = b.x + bgorigin.x, y = b.y + bgorigin.y, h = hfheight(x, y);
    if (b.kind < VISFXBASE) {
      if (bvwindow_hooks.queuesprite) bvwindow_hooks.queuesprite(b.kind + b.frame, 4, x, h, y, 0, 0, 1.0f);
    } else if (emit && bvwindow_hooks.visfx) {
      bvwindow_hooks.visfx(b.kind - VISFXBASE, x, h + 0.35f, y);
    }
  }
  shrinklast();
  return lastbattlespr >= 0;
}
