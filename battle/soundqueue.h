// Sounds of missiles leaving their launchers, played after a short random
// delay so that a volley sounds spread out. The delays come from a generator
// of the queue's own, never from the game's or the runtime's, so sound has no
// part in a battle's course or a hosted game's files.
#pragma once
#include <cstdint>

enum { SOUNDQUEUE = 30 };

struct queuedsound {
  int16_t sample;  // -1 free
  int16_t volume;
  int16_t pan;
  int32_t due;  // timems of playing
};
extern queuedsound soundqueue[SOUNDQUEUE];
extern int32_t soundqueuelast;  // -1 empty
extern int32_t soundskip;       // sounds queued since the last one dropped

// The screens register how a sample is played; unset: nothing is heard.
extern void (*battleplaysmp)(int32_t sample, int32_t volume, int32_t pan);

void emptysoundqueue();
void queuesound(uint16_t sample, uint16_t volume, uint16_t pan);
int32_t dosoundqueue();  // plays what is due; 1 when anything was
int32_t fxvolume(int32_t x, int32_t y);
int32_t fxpan(int32_t x, int32_t y);
