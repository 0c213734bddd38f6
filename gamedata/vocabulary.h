// The game's fixed words for schools, paths, gems, scales and computer players.
#pragma once

extern const char *const schoolnames[8];   // spell schools
extern const char *const pathnames[10];    // paths 0..7, priest, unholy priest
extern const char *const pathletters[10];
extern const char *const magenames[10];
extern const char *const gemnouns[9];      // one gem of a kind
extern const char *const gemnames[9];      // the kind's stock
extern const char *const scalenames[6];    // positive side of each scale
extern const char *const scalenames2[6];   // negative side
extern const char *const ailevelnames[8];  // computer player levels
extern const char *const aitypenames[4];   // computer player personalities
