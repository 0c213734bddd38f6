// Missile fire of a unit, and where a shot lands.
#pragma once
#include <cstdint>

enum { MAXWEAPONCHAIN = 20 };  // links of a weapon's chain of secondary effects

constexpr uint32_t WL_ANYWEATHER = 0x800000;  // fires in storms and under water
constexpr uint32_t WL_SHOT = 0x40000000;      // marks a hit as a missile's

uint32_t weaponlo(int32_t w);  // the low and high words of a weapon's flags
uint32_t weaponhi(int32_t w);

// The landing square of the last shot, -1 before one.
extern int32_t hitx, hity;

// Fires the unit's missile weapons at the square: -2 when none could fire,
// else the result of the last one fired (0 or more).
int32_t shoot(int32_t unr, int32_t x, int32_t y);
// Fires the missile weapon of slot 0..7 at the square; its hits, 0 none.
int32_t fireweapon(int32_t unr, int32_t slot, int32_t x, int32_t y);
// One shot of the weapon at the square: 1 made, 0 refused.
int32_t ssq(int32_t unr, int32_t w, int32_t x, int32_t y);
// Where a shot of precision p from (sx, sy) at (tx, ty) lands (hitx, hity)
// and a random unit there, -1 none.
int32_t hitwhere(int32_t p, int32_t sx, int32_t sy, int32_t tx, int32_t ty, int32_t range);
// The next weapon of a shot's chain after cur, 0 none: a negative secondary
// effect always, a positive one only after a hit (result 1 or more). used
// holds the n weapons of the chain so far; a repeat or a chain too long ends it.
int32_t nextinchain(int32_t cur, int32_t result, const int32_t *used, int32_t n);
