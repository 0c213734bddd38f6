// Attack, defence and precision of a unit, and the attack and range of its weapons.
#pragma once
#include <cstdint>

// getdef modes
enum {
  DEF_NOSHIELD = 0,  // a shield only weighs: its encumbrance is taken off
  DEF_SHIELD = 1,
  DEF_ARMED = 2,     // shields and the defence of the melee weapons
  DEF_BARE = 3,      // no armor at all
};

int32_t getatt(int32_t unr);             // attack skill, at least 0
int32_t getdef(int32_t unr, int32_t mode);  // defence skill, at least 0
int32_t getprec(int32_t unr);            // precision, at least 0
// Attack with the n-th melee weapon ("get weapon attack"): the weapon's
// bonus, the wielder's skill, the cost of wielding several long weapons at
// once and of swinging in water.
int32_t gwa(int32_t unr, int32_t n);
int32_t getrange(int32_t unr);  // of the first missile weapon, 0 none
