// The close of a battle: last rounds of lasting effects, temporary units
// removed, survivors cleaned up, dispersed units retreating or dying; and the
// items and records of commanders who die.
#pragma once
#include <cstdint>

enum {
  DROPPEDITEMS = 50,
  ITEMFORANY = 65535,    // owner of a dropped item anybody may find
  LNR_RETREATING = -10,  // retreating after a battle; the host moves it on
  LNR_DEADKEPT = -7,     // a dead commander whose record stays in use
  AFTERROUNDS = 10,      // last pairs of round starts
  AFTERSTEPS = 90,       // steps of lasting effects
};

struct droppeditem {
  uint16_t item;
  uint16_t owner;  // ITEMFORANY: anybody
};
extern droppeditem droppeditems[DROPPEDITEMS];
extern int16_t droppedlast;  // -1 empty

struct shapeundorec {
  int32_t unr;
  int32_t mnr;  // the type before the change
};
enum { SHAPEUNDOLEN = 100 };
extern shapeundorec shapeundo[SHAPEUNDOLEN];
extern int32_t shapeundolast;  // -1 empty

void aftermath();
// Enforces the item slot rules after a change of body; what no longer fits
// goes by mode: 1 onto the battlefield list, 2 into the laboratory.
void eir(int32_t unr, int32_t mode);
void dropitem(int32_t item, int32_t owner);
void removeitemflags(int32_t cnr, int32_t item);  // the item's masks leave the bearer's unit
void loseallitems(int32_t cnr);  // all items dropped, carried gems lost
void prophetdied(int32_t unr);   // the death of a unit that may be a commander
