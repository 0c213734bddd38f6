// The computer players' wars: declaring them, their wearing off into truces,
// the provinces armies are drawn to, and taking over allies' wars.
#pragma once
#include <cstdint>

// Raises a's war value against b by delta, not below floor and never past
// what the signed byte holds; 0 and nothing done for a bad pair or allies.
int32_t adddiplo(int32_t a, int32_t b, int32_t delta, int32_t floor);
int32_t nbrwars(int32_t knr);  // kingdoms in play knr is at war with
// knr's provinces with a neighbour of the same sea-ness held by other
// (-1: by any human or computer player).
int32_t nbrborderlands(int32_t knr, int32_t other);
int32_t otsw(int32_t knr);        // "open to start war": 1 when it may start one now
int32_t declarewar(int32_t knr);  // the kingdom declared on, -1 none
void ai_pm(int32_t knr);
void sharewars(int32_t knr);
