// What casting a spell costs its caster.
#pragma once
#include <cstdint>

// Gems the caster spends on the spell with that many available and the
// path boost; conservative casters spend fewer. The fatigue through the
// last argument when given.
int32_t spellcost(int32_t cnr, int32_t spell, int32_t gems, int32_t boost, int32_t conservative,
                  int32_t *fatigue);
