// Loss of hit points, and the changes of body that follow from them.
#pragma once
#include <cstdint>

// Deals damage with every death effect; 1 when the unit is dead after it.
int32_t damage(int32_t vic, int64_t amount, int32_t spec, int32_t spechi, int32_t hitloc);
int32_t shapechange(int32_t unr);  // 1 when the unit took the shape of its attribute 193
void shrinkgrow(int32_t unr);      // type steps by hit points
void swalloweffect(int32_t unr);   // one turn of digestion for a swallowed unit
void communion(int32_t unr);       // ends the unit's battle enchantments
