/*
 * Holds the battle view's display state and turns the engine's show and wait calls into frames. A
 * frame is refresh: the clock values first, then the scene, the view and the emptying of the
 * sprite queue through the window's hooks. The tick calls measure from lastframetime, which the
 * view behind the hook sets and not this code.
 */
#include "battleview/refresh.h"

#include "battle/battlestate.h"
#include "battleview/battlespr.h"
#include "battleview/burning.h"
#include "foundation/timers.h"
#include "game/reset.h"
#include "game/settings.h"

int32_t battlepaused = 0;
uint32_t lastframetime = 0;
int32_t animframe = 0;
float pulse = 0;
int32_t msgviewmode = 0, msgscroll = 0;
int32_t teamsquares = 0, showgrid = 0, showobjects = 1, visblock = 0, freemove = 0;
bvsquare hoversquare = {-1, -1};
int32_t clickconsumed = 0;

bvwindowhooks bvwindow_hooks = {};

void bgframeclock() {
  uint32_t t = timems();
  // At t 1300 the step is 5 & 3 = 1, and pulse is on its falling half: (1024 - 276) / 1024, about
  // 0.73.
  animframe = static_cast<int32_t>((t >> 8) & 3);
  uint32_t p = t & 1023;
  if (t & 1024) p = 1024 - p;
  pulse = static_cast<float>(p) / 1024.0f;
}

// A limit of 1 or less gives 1000 ms, so there is no division by zero.
int32_t frametime() { return 1000 / (maxfps > 1 ? maxfps : 1); }

static void refresh() {
  bgframeclock();
  if (bvwindow_hooks.drawbattlefield) bvwindow_hooks.drawbattlefield();
  if (bvwindow_hooks.battleview) bvwindow_hooks.battleview();
  if (bvwindow_hooks.clearspritequeue) bvwindow_hooks.clearspritequeue();
}

void bgshow() {
  if (bgvisible) refresh();
}

// The clock going backwards counts as a frame time passed.
static void showafter(int32_t interval) {
  if (!bgvisible) return;
  uint32_t now = timems();
  if (now < lastframetime || now - lastframetime >= static_cast<uint32_t>(interval)) refresh();
}

void bgshowtick() { showafter(frametime()); }

void bgshowslow() { showafter(5 * frametime()); }

void bgwait(int32_t ms) {
  if (ms < 0) return;
  uint32_t start = timems();
  for (;;) {
    uint32_t now = timems();
    // A clock that went backwards ends the wait, as the unsigned difference would be huge.
    if (now < start || now - start >= static_cast<uint32_t>(ms)) return;
    if (bgvisible)
      refresh();
    else
      mysleep(static_cast<int32_t>(static_cast<uint32_t>(ms) - (now - start)));
  }
}

void bvquit() {
  bgvisible = 0;
  // The view repeats its frame while paused, so the pause must end for the engine to see
  // quitbattle.
  battlepaused = 0;
  quitbattle = 1;
  if (bvwindow_hooks.quitsound) bvwindow_hooks.quitsound();
}

void bvskipround() {
  skiptoturn = battleturn + 1;
  bgvisible = 0;
  if (bvwindow_hooks.clearparticles) bvwindow_hooks.clearparticles();
}

void registerbattleview() {
  reset_hooks.battlesprites = resetbattlespr;
  reset_hooks.burninglist = [] { lastburn = -1; };
}
