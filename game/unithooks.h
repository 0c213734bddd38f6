// Calls from unit and commander creation into the battle engine and magic,
// which live in a higher layer and register these when they start. An unset
// hook falls back to what the game layer can do alone (see each member).
#pragma once
#include <cstdint>

struct unithooks {
  // Deals damage with every death effect; 1 when the unit is dead after it.
  // Unset: the unit's hit points become 0, without death effects.
  int32_t (*damage)(int32_t vic, int64_t amount, int32_t spec, int32_t spechi, int32_t hitloc);
  // Brings the unit's age and its old-age afflictions up to date. Unset: nothing.
  void (*catchupage)(int32_t unr, int32_t mode);
  // Recomputes what a commander's unit gets from his items. Unset: nothing.
  void (*getiba)(int32_t cnr);
  // Gives the commander a magic item; the slot, or a negative refusal. Unset: refused.
  int32_t (*getitem)(int32_t cnr, int32_t item);
};
extern unithooks unit_hooks;
