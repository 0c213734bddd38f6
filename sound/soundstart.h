// What start-up asks of the sound subsystem. sound_setvol and playsmp are
// called in text-only runs too, where no audio is open.
#pragma once
#include <cstdint>

extern const int32_t mainmusic[3];  // samples of the title music tracks

// Opens audio on the device (1..6): non-zero when it opened, 0 on failure.
int32_t sound_init(const char *appname, int32_t device, const char *datadir, const char *imagepath,
                   const char *role);
void sound_setvol(int32_t percent);  // master volume
// Plays a sample (volume 0..255, pan 0..255): its channel, or -1.
int32_t playsmp(int32_t sample, int32_t volume, int32_t pan, int32_t loop);

// What the stand-in keeps until sound is written: the samples asked for.
struct soundstandinrec {
  int32_t plays;
  int32_t sample, volume, pan, loop;  // of the last one
};
extern soundstandinrec soundstandin;
