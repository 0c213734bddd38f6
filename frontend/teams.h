// Teams of disciple games, the distance of the battlefield grid and the
// consistency check of the unit table that new game creation runs between
// its steps. isdisciple lives with the alliance rules of the game layer.
#pragma once
#include <cstdint>

#include "game/rules_alliance.h"

// 1 when k leads itself and some other kingdom 5..199 names it as leader.
int32_t isteamleader(int32_t k);
// Kingdoms of k's team that are in play or a special side (controller read
// as signed 1 or more), k included; only k itself when its leader is below 5.
int32_t teamhumans(int32_t k);
// Kingdoms 5..199 under k's team leader, k included; 1 when the leader is below 5.
int32_t teamsize(int32_t k);
// Steps between two battlefield squares: diagonal steps save at most four.
int32_t griddist(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Stops on a unit table past its end; with level 1 or more also checks every
// commander's body link and every unit's type.
void checkunits(int32_t level);
