// Battle sprites: animations and particle emitters standing on squares,
// some carrying a lasting area effect that blasts their square at their
// side's turns. Their slots, effects and lifetimes are battle rules; their
// animation is display only and runs only while the battle is shown.
#pragma once
#include <cstdint>

enum {
  MAXBATTLESPR = 4000,
  VISFXBASE = 10000,  // kinds from here are visual effect kinds, below sprites
};

struct battlesprrec {
  int16_t x, y;       // battlefield square
  int16_t kind;       // sprite number, or VISFXBASE + effect kind; -1 free
  int16_t frames;     // animation frames
  int16_t frametime;  // ticks of 5 ms per frame
  int16_t frame;      // current frame
  int16_t timer;      // ticks left in the frame, or until the next emission
  int16_t repeat;     // 1 loops, 0 is freed after its last frame
  int16_t side;       // side whose turn applies the lasting effect, -1 none
  int16_t effect;     // effect code of the lasting blast, 0 none
  int16_t lifetime;   // side turns left; freed at 0 or below
  int32_t unit;       // the caster, -1 none or dead
  int32_t damage;     // of the lasting blast
  int32_t special;    // special flags of the lasting blast
};

extern battlesprrec battlespr[MAXBATTLESPR];
extern int32_t lastbattlespr;  // highest slot in use, -1 none

void resetbattlespr();
int32_t freebattlespr();  // a slot with the defaults, -1 when all are taken
// A slot showing kind on (x, y), -1 with a warning when none is left.
int32_t newbattlespr(int32_t x, int32_t y, int32_t kind, int32_t frames, int32_t repeat);
void unlinkbattlespr(int32_t unr);  // the unit's sprites forget their caster
// The lasting blast of a sprite on its square, in province lnr.
void sprblast(int32_t lnr, int32_t slot);
// At the start of a side's turn every sprite lives one turn less; those at 0
// go, and the highest slot shrinks past them.
void agebattlespr();
// The animation by dt ticks of 5 ms (at most 50); 1 while any sprite is in use.
int32_t ticksprites(int32_t dt);
