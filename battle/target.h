// Target search and the battle orders that squads and commanders take from
// their army set-up.
#pragma once
#include <cstdint>

// Army set-up orders of squads (sord) and commanders (cord).
enum {
  SO_ATTACK = 1,
  SO_FIRE = 2,
  SO_FLYATK = 3,
  SO_GUARD = 4,
  SO_SPELLS = 5,
  SO_HOLDATTACK = 6,
  SO_RETREAT = 7,
  SO_FIREKEEP = 9,  // fire and keep distance
  SO_BEHIND = 10,   // stay behind troops
};
// Target kinds (starg, ctarg); any other value: any enemy.
enum {
  TK_COMMANDERS = 1,
  TK_ARCHERS = 2,
  TK_CAVALRY = 3,
  TK_FLIERS = 4,
  TK_CLOSEST = 5,
  TK_HORROR = 6,
  TK_MAGES = 7,
  TK_LARGE = 8,
  TK_REAR = 9,
};
// Unit battle orders given here.
enum {
  UO_RETREAT = 3,
  UO_FIRE = 4,
  UO_ROUTED = 5,
  UO_FOLLOW = 8,  // guard or follow the unit in a1
  UO_HOLD = 9,
  UO_FIREKEEP = 11,
  UO_ATTACK = 12,
  UO_HOLDATTACK = 13,
  UO_BEHIND = 14,
  UO_ADVANCE = 15,  // attack at a limited pace, for squads in line
};

// A unit for the player to aim at by kind, or -1. unr is the acting unit (-1
// allowed but for closest and the range modes); mode 0 any, 1 fire with
// friendly-fire care, 2 fire without, 3 random fire with care in range, 4
// random fire in range.
int32_t gettarget(int32_t player, int32_t kind, int32_t unr, int32_t mode);
void po(int32_t player);   // pre-orders of the player's squads after set-up
void roo(int32_t player);  // drops stale orders at the start of the player's turn
void ensureorder(int32_t unr);  // before the unit acts
void cro(int32_t unr);          // an order for the squad of a unit that has none
int32_t giveselford(int32_t cnr);  // a commander's own order; 1
// The order for the unit's squad, or the unit alone for a commander or a squadless unit.
void putgrouporder(int32_t unr, uint8_t order, int32_t a1, int32_t a2, int32_t a3);
