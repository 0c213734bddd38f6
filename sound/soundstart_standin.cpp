// Stand-ins until the sound subsystem is written: audio never opens, so the
// run goes on without sound.
#include "sound/soundstart.h"

#include "foundation/fatal.h"

int32_t sound_init(const char *, int32_t, const char *, const char *, const char *) { return 0; }
void sound_setvol(int32_t) {}
soundstandinrec soundstandin;

int32_t playsmp(int32_t sample, int32_t volume, int32_t pan, int32_t loop) {
  soundstandin.plays++;
  soundstandin = {soundstandin.plays, sample, volume, pan, loop};
  return -1;
}

void smpfade(int32_t, int32_t, int32_t, float) {}

// No music plays, so the first track of each kind is as good as any and no
// generator is drawn from.
int32_t mainmusic(int32_t era) {
  dbgprintf("mainmusic era %d\n", era);
  return era == 0 ? 90 : 91;
}

int32_t musicplaying() { return 0; }
