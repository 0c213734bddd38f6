// What casting a spell costs its caster.
#pragma once
#include <cstdint>

// Gems to put into the spell, with that many available and extra casting
// levels, so that it costs less fatigue; conservative casters spend fewer.
// toodear, when given, is set to 1 when the spell's own gems exceed the
// caster's level, else 0.
int32_t spellcost(int32_t cnr, int32_t spell, int32_t gems, int32_t extralevels, int32_t conservative,
                  int32_t *toodear);
