/*
 * Thin helpers over event polling, shortcuts and sound playback: waitrelease blocks, while waitkey
 * draws a single frame and returns whatever action it yields.
 */
#include "frontend/screens/waitcue.h"

#include "game/settings.h"
#include "gfx/frame.h"
#include "gfx/input.h"
#include "gui/guidata.h"
#include "platform/clock.h"
#include "sound/soundstart.h"

void waitrelease() {
  while (mousebuttons()) {
    plat_sleepms(1);
    pollevents();
  }
}

int32_t waitkey() {
  addshortcut(1, ' ');
  addshortcut(1, 13);
  addshortcut(1, 27);
  return drawframe(0, BG_KEEP);
}

void soundcue(int32_t sample) {
  if (sounddev != 0) playsmp(sample, 255, 128, 0);
}
