// The music: long samples of the mixer that chain into each other, the
// first track of the title menu, the turn screens and the battles. Every
// choice draws from the mixer's own generator, never from one a game uses.
#pragma once
#include <cstdint>

enum { MAINTRACKS = 7, CHAINTRACKS = 18 };
extern const int32_t maintracks[MAINTRACKS];
extern const int32_t chaintracks[CHAINTRACKS];

int32_t mainmusic(int32_t era);  // era 0 the title menu
int32_t musicpick2();            // the battle's track
// 1 while a track of the two tables plays (the battle tracks do not count).
// The argument is not used.
int32_t musicplaying(int32_t unused = 0);
// A track other than current; on the audio thread, with the audio lock held.
int32_t randomtrack(int32_t current);
void fetchmusic();

// The mixer's generator: 0..n-1. Its state is shared by the main and the
// audio thread, so outside the callback it is drawn under the audio lock.
int32_t sndrandom(int32_t n);
void sndseed(uint32_t seed);
