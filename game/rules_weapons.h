// Which weapons a unit fights with: natural ones of its type, those of the
// items in its slots, and the fallbacks when it has none.
#pragma once
#include <cstdint>

enum {
  W_FIST = 92,
  W_USELESSKICK = 346,
  W_HEADBUTT = 538,
  UASTEXTLEN = 100,  // the lost-weapon text with its NUL
};

// Lost natural weapons ("uas"): 1 when the unit's type has a known one, with
// the weapon lost, the weapon in its place (0 none), the flag, a spare word
// and the text (UASTEXTLEN bytes); absent outputs are skipped.
int32_t uas(int32_t unr, int32_t *lost, int32_t *replacement, int32_t *flag, int32_t *spare, char *text);
int32_t gmw(int32_t unr, int32_t n);         // n-th melee weapon ("get melee weapon"), 0 none
// The first max melee weapons into out, in gmw's order; their count.
int32_t getmelees(int32_t unr, int32_t *out, int32_t max);
int32_t getmissile(int32_t unr, int32_t n);  // n-th missile weapon, 0 none
// getmissile for n = 0 .. count - 1 at once, into out.
void getmissiles(int32_t unr, int32_t *out, int32_t count);
int32_t minweaponlen(int32_t unr);           // shortest melee weapon, 100 when none
