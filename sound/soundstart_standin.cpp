// Stand-ins until the sound subsystem is written: audio never opens, so the
// run goes on without sound.
#include "sound/soundstart.h"

const int32_t mainmusic[3] = {-1, -1, -1};

int32_t sound_init(const char *, int32_t, const char *, const char *, const char *) { return 0; }
void sound_setvol(int32_t) {}
soundstandinrec soundstandin;

int32_t playsmp(int32_t sample, int32_t volume, int32_t pan, int32_t loop) {
  soundstandin.plays++;
  soundstandin = {soundstandin.plays, sample, volume, pan, loop};
  return -1;
}
