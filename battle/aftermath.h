// What the battle's aftermath keeps during the battle, and the item and
// death rules that damage calls.
#pragma once
#include <cstdint>

enum { SHAPEUNDOLEN = 100 };
struct shapeundorec {
  int32_t unr;
  int32_t mnr;  // the type before the change
};
extern shapeundorec shapeundo[SHAPEUNDOLEN];
extern int32_t shapeundolast;  // -1 empty

void eir(int32_t unr, int32_t mode);  // enforces the item slot rules after a change of body
void loseallitems(int32_t cnr);       // drops every item, loses the gems
void prophetdied(int32_t unr);        // the death of a unit that may be a commander
