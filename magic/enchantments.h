// Finding enchantments by team. Creating and finding them is in game/enchantments.h.
#pragma once
#include <cstdint>

#include "game/enchantments.h"

// As findench, but the owner may be the kingdom or one on its team.
int32_t findenchally(int32_t kind, int32_t target, int32_t kingdom);
