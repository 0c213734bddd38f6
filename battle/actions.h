// What one unit does in one battle tick: its battle order read and handed to
// the order's handler, which steps, flies, strikes, fires or leaves.
#pragma once
#include <cstdint>

// Battle orders of units not named in battle/target.h.
enum {
  UO_NONE = 0,  // hold: strike an adjacent enemy only
  UO_MOVE = 1,  // to the square a1, a2
  UO_STRIKE = 2,  // the unit a1, else one of squad a2
  UO_FLY = 6,   // to the square a1, a2, then attack squad a3
};
// The uncontrolled behaviours of ord_s: from the type's flags, berserk,
// rage and confusion.
enum { BH_HUNT = 1, BH_HORROR = 2, BH_WANDER = 3, BH_BERSERK = 4, BH_WILD = 5 };

int32_t exeord(int32_t unr);  // non-zero when the unit acted
int32_t ord_n(int32_t unr);
int32_t ord_m(int32_t unr, int32_t x, int32_t y);
int32_t ord_a(int32_t unr, int32_t a1, int32_t a2);
int32_t ord_r(int32_t unr);
int32_t ord_b(int32_t unr);
int32_t ord_fly(int32_t unr, int32_t x, int32_t y);
int32_t ord_flyatt(int32_t unr, int32_t a1, int32_t a2);
int32_t ord_g(int32_t unr, int32_t a1);
int32_t ord_w(int32_t unr, int32_t a1, int32_t a2);  // keeps distance; 0 when it did not move
int32_t o_fat(int32_t unr);                          // holds and fires at random
int32_t ord_rear(int32_t unr);                       // stays behind the own troops
int32_t ord_ad(int32_t unr, int32_t a1, int32_t a2);  // attacks with a limited advance
int32_t order_fire(int32_t unr, int32_t a1, int32_t a2);
int32_t ord_s(int32_t unr, int32_t behaviour);  // uncontrolled
int32_t ord_pause(int32_t unr);                 // loses its turn
void leavebattle(int32_t unr);  // off the field for the rest of the battle
