#include "battle/soundqueue.h"

#include "battle/battlestate.h"
#include "foundation/random.h"
#include "foundation/timers.h"
#include "game/settings.h"

queuedsound soundqueue[SOUNDQUEUE];
int32_t soundqueuelast = -1;
int32_t soundskip;
void (*battleplaysmp)(int32_t sample, int32_t volume, int32_t pan);

static bool isfree(const queuedsound &q) { return q.sample == -1; }

void emptysoundqueue() {
  for (queuedsound &q : soundqueue) q.sample = -1;
  soundqueuelast = -1;
}

// The delays' own generator: the runtime one also serves turn keys and
// populations, so a draw for a sound there would change a hosted game.
static uint32_t delaystate = 0x9e3779b9u;

static int32_t delayrandom(int32_t n) { return xorshiftdraw(delaystate, n); }

void queuesound(uint16_t sample, uint16_t volume, uint16_t pan) {
  int32_t delay = delayrandom(275) * 100 / (bgspeed > 0 ? bgspeed : 100);
  int32_t e = 0;
  while (e < SOUNDQUEUE && !(isfree(soundqueue[e]) || e > soundqueuelast)) e++;
  if (e >= SOUNDQUEUE) return;
  soundskip++;
  // While two or more wait, every second new sound is dropped.
  if (e >= 2 && soundskip <= 1) return;
  if (e > soundqueuelast) soundqueuelast = e;
  soundqueue[e] = {(int16_t)sample, (int16_t)volume, (int16_t)pan, (int32_t)(timems() + (uint32_t)delay)};
  soundskip = 0;
}

int32_t dosoundqueue() {
  // Nothing waits: no clock to read (a hidden battle asks in every step).
  if (soundqueuelast < 0) return 0;
  int32_t now = timems();
  int32_t any = 0;
  for (int32_t i = 0; i <= soundqueuelast && i < SOUNDQUEUE; i++) {
    queuedsound &q = soundqueue[i];
    if (isfree(q) || q.due > now) continue;
    if (bgvisible && battleplaysmp) battleplaysmp(q.sample, q.volume, q.pan);
    q.sample = -1;
    any = 1;
  }
  while (soundqueuelast >= 0 && isfree(soundqueue[soundqueuelast])) soundqueuelast--;
  return any;
}

int32_t fxvolume(int32_t, int32_t) { return fxvol; }
int32_t fxpan(int32_t, int32_t) { return 128; }
