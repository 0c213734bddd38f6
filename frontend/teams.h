// Teams of disciple games.
#pragma once
#include <cstdint>

#include "game/rules_alliance.h"

// 1 when k leads itself and some other kingdom 5..199 names it as leader.
int32_t isteamleader(int32_t k);
// Kingdoms 5..199 under k's team leader, k included; 1 when the leader is below 5.
int32_t teamsize(int32_t k);
