// The information box of a spell or an active enchantment.
#pragma once
#include <cstdint>

// The closing action, 0 when no spell is known.
int32_t spellinfo(int32_t spell, int32_t ench);
