// What start-up asks of the sound subsystem. sound_setvol and playsmp are
// called in text-only runs too, where no audio is open.
#pragma once
#include <cstdint>


// Opens audio on the device (1..6): non-zero when it opened, 0 on failure.
int32_t sound_init(const char *appname, int32_t device, const char *datadir, const char *imagepath,
                   const char *role);
void sound_setvol(int32_t percent);  // master volume
// Plays a sample (volume 0..255, pan 0..255): its channel, or -1.
int32_t playsmp(int32_t sample, int32_t volume, int32_t pan, int32_t loop);
// Every channel playing the sample (-1 all): volume and target 0..255 (a
// volume of -1 keeps the channel's), fade per second towards the target.
void smpfade(int32_t sample, int32_t volume, int32_t target, float fade);
// The first music track of the era; era 0 is the title menu's music.
int32_t mainmusic(int32_t era);
int32_t musicplaying();  // 1 while a music track plays

// What the stand-in keeps until sound is written: the samples asked for.
struct soundstandinrec {
  int32_t plays;
  int32_t sample, volume, pan, loop;  // of the last one
};
extern soundstandinrec soundstandin;
