// Mercenary companies between their contracts.
#pragma once
#include <cstdint>

// Every bid on company b goes back to its bidder and the slot is freed.
void releasemercband(int32_t b);
