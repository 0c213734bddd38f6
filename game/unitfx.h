// A unit's own numbered abilities, in its four own slots.
#pragma once
#include <cstdint>

// Puts the ability into an own slot: with add set the value is added, else
// the larger of the old and new value is kept. The slot, or -1 when the unit
// is invalid or every slot holds another ability.
int32_t addunitfx(int32_t unr, int32_t id, int32_t value, uint32_t add);
