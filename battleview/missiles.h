// Missiles: arrows, bolts, spell projectiles and pictures on a square that
// fly from one square to another and blast their target on landing. They are
// battle rules: each one made draws twice from the game generator, and the
// flights advance in fixed 5 ms steps, so they land in the same order shown
// or hidden and at any speed.
#pragma once
#include <cstdint>

#include "battleview/battlespr.h"  // VISFXBASE

enum {
  MAXMISSILES = 2000,
  MS_LANDED = 10000,  // timer of a landed missile whose blast is pending
  MS_GROUND = 10001,  // timer from here: on the ground, + ms since landing
};

// High word of flags: the blessings whose blasts follow the weapon's.
constexpr uint64_t MSF_FIREBLESSED = 0x80000ull << 32;
constexpr uint64_t MSF_DEATHBLESSED = 0x100000ull << 32;

struct missilerec {
  int16_t x0, y0;            // start square
  int16_t x1, y1;            // target square
  uint16_t mirror;           // 1 when x1 > x0: drawn mirrored
  int16_t jitterx, jittery;  // place within the target square in 1/32, -3..3
  uint16_t arc;              // the flight follows an arc
  int16_t spr;               // flying picture: sprite, VISFXBASE + effect, negative none
  int16_t frames;            // frames of the flying sprite
  uint16_t animclock;        // ms of flight since the animation wrapped
  int16_t weapon;            // blasts at landing, 0 none
  int16_t spell;             // blasts at landing, 0 none
  int16_t spellpower;
  int16_t landspr;  // after landing: -1 none, < 1000 sprite, < 10000 fading sprite, else effect
  int16_t linger;   // time on the ground in units of 20 ms
  float fxtimer;    // emission timer of effect pictures
  int16_t side;     // credited with the blast, -1 the caster's owner
  int32_t speed;    // ms of flight per 5 ms step, 1..3
  uint64_t flags;   // ORed into the weapon's special flags at the blast
  int32_t timer;    // -1 free, 0..9999 flying (ms), then MS_LANDED, MS_GROUND..
  int32_t caster;   // shooter or caster, -1 none
};

extern missilerec missile[MAXMISSILES];
extern int32_t lastmissile;  // highest index in use, -1 empty

void resetmissiles();
// A missile without weapon, spell, side or caster; its index, or -1 when the
// list is full (then the generator is not drawn from).
int32_t addms(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t arc, int32_t spr, int32_t frames,
              int32_t landspr, int32_t linger, int32_t speed);
// A missile with every field given; flagslo and flagshi are the two words of flags.
int32_t addmw(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t arc, int32_t spr, int32_t frames,
              int32_t landspr, int32_t linger, int32_t caster, int32_t weapon, int32_t spell, int32_t side,
              int32_t speed, uint32_t flagslo, uint32_t flagshi);
// A spell projectile of the unit's spell from its square to (x1, y1).
void addmvspl(int32_t unr, int32_t spell, int32_t spellpower, int32_t x1, int32_t y1, int32_t side);
// A picture shown at once on a square for linger x 20 ms.
void addsqfx(int32_t x, int32_t y, int32_t kind, int32_t linger);
// The same on a unit's figure.
void addunitsqfx(int32_t unr, int32_t kind, int32_t linger);
// One tick of dt ms for missile ms in phase 1..3 of a step; 1 while it is busy.
int32_t tickspr(int32_t ms, int32_t dt, int32_t draw, int32_t phase);
// Flies every missile to its end; 0 when there was none, else 1.
int32_t battlewait();
// Where nothing is shown or emitted, a step in which no missile lands only
// counts time: takes at once the whole steps of battlewait before the next
// landing (with nothing in flight, those until the last picture on the
// ground is gone), each missile as far as its ticks would have taken it, the
// animation clock aside (it only picks a picture). The number of steps
// taken, 0 when a missile lands in the next step.
int64_t skipquietsteps();
