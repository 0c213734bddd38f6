#include "host/progress.h"

#include <cstdio>
#include <cstring>

#include "foundation/strings.h"
#include "foundation/timers.h"
#include "game/settings.h"
#include "platform/signals.h"

waitscreenrec waitstate = {"", "Please Wait", "", 0, 0, 0, 0.75f, 0.4f};
progresshooks progress_hooks;

// What the last redraw took, in milliseconds. Where a frame takes longer
// than the frame interval (a software renderer), a step that calls often
// would otherwise redraw on nearly every call and spend its time drawing.
static uint32_t drawcost;

void startwaitscreen(const char *title, int32_t withtip) {
  if (textonly) return;
  if (withtip && progress_hooks.randomtip) progress_hooks.randomtip(waitstate.tip, WAITTIPLEN);
  if (progress_hooks.clearparticles) progress_hooks.clearparticles();
  mystrcpy(waitstate.title, title, WAITTITLELEN);
  // So that the next waitscreen draws at once.
  waitstate.lastredraw = timems() - 101;
  drawcost = 0;
  waitstate.tipshown = withtip;
  waitstate.active = 1;
}

void endwaitscreen() { waitstate.active = 0; }

void waitscreen(const char *text) {
  // Between two steps nothing is half done: a stop asked for meanwhile ends the run here.
  plat_stoppoint();
  bool forced = !strcmp(text, "refresh");
  if (text[0] && !forced && strcmp(text, waitstate.step)) {
    mystrcpy(waitstate.step, text, WAITSTEPLEN);
    if (textonly) {
      printf("%s\n", waitstate.step);
      fflush(stdout);
    }
  }
  if (!waitstate.active || textonly) return;
  int32_t elapsed = static_cast<int32_t>(timems() - waitstate.lastredraw);
  uint32_t interval = progress_hooks.frametime ? progress_hooks.frametime() : 0;
  // Drawing takes at most a tenth of the time.
  if (interval < 9 * drawcost) interval = 9 * drawcost;
  if (!forced && elapsed >= 0 && static_cast<uint32_t>(elapsed) <= interval) return;

  // At most a quarter second of pulse at once, so the text never jumps; a
  // clock that went back moves nothing.
  int32_t step = elapsed < 0 ? 0 : elapsed > 250 ? 250 : elapsed;
  waitstate.pulse += static_cast<float>(step) * waitstate.pulsespeed / 1000.0f;
  if (waitstate.pulse > 1.0f) {
    waitstate.pulse = 1.0f;
    waitstate.pulsespeed = -0.4f;
  } else if (waitstate.pulse < 0.3f) {
    waitstate.pulse = 0.3f;
    waitstate.pulsespeed = 0.4f;
  }
  const uint32_t before = timems();
  if (progress_hooks.draw)
    progress_hooks.draw(waitstate.title, waitstate.step, waitstate.pulse,
                        waitstate.tipshown ? waitstate.tip : nullptr);
  drawcost = timems() - before;
  waitstate.lastredraw += static_cast<uint32_t>(elapsed);
}
