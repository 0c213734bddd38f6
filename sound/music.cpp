/*
 * Picks music tracks by random draw from a generator of its own and loads them through the mixer.
 * Two tables of sample numbers feed every choice but the battle's. Main-thread picks draw under
 * the audio lock, while randomtrack draws without taking it because its caller already holds it.
 */
#include "sound/music.h"

#include <SDL/SDL.h>

#include "foundation/fatal.h"
#include "foundation/random.h"
#include "sound/mixer.h"

const int32_t maintracks[MAINTRACKS] = {90, 91, 92, 93, 95, 96, 97};
const int32_t chaintracks[CHAINTRACKS] = {55, 56, 57, 58, 59, 61, 62, 63, 64, 66, 67, 68, 69, 71, 72, 73, 74, 75};

static uint32_t sndstate = 0x2545f491u;

// Zero gets the default, as a xorshift generator never leaves state 0.
void sndseed(uint32_t seed) { sndstate = seed ? seed : 0x2545f491u; }

int32_t sndrandom(int32_t n) { return xorshiftdraw(sndstate, n); }

// A draw of the main thread: the callback may draw at the same time.
static int32_t lockedrandom(int32_t n) {
  SDL_LockAudio();
  int32_t r = sndrandom(n);
  SDL_UnlockAudio();
  return r;
}

int32_t mainmusic(int32_t era) {
  dbgprintf("mainmusic era %d\n", era);
  if (era == 0) return maintracks[lockedrandom(3)];
  // Starting at index 1 leaves out track 90, which mainmusic gives only to era 0.
  return maintracks[1 + lockedrandom(MAINTRACKS - 1)];
}

int32_t musicpick2() { return lockedrandom(2) ? 60 : 94; }

int32_t musicplaying(int32_t) {
  for (int32_t t : maintracks)
    if (issmpplaying(t)) return 1;
  for (int32_t t : chaintracks)
    if (issmpplaying(t)) return 1;
  return 0;
}

int32_t randomtrack(int32_t current) {
  for (;;) {
    int32_t t = sndrandom(100) < 50 ? maintracks[sndrandom(MAINTRACKS)] : chaintracks[sndrandom(CHAINTRACKS)];
    if (t != current) return t;
  }
}

void fetchmusic() {
  // Each track's fetch asks for all the music again: once is enough.
  static int32_t fetching = 0;
  if (fetching) return;
  fetching = 1;
  for (int32_t t : maintracks) sound_fetch(t);
  for (int32_t t : chaintracks) sound_fetch(t);
  // Cleared so that a call after freesamples loads the music again.
  fetching = 0;
}
