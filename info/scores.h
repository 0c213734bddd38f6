// The scores page of --scoredump: the latest figures of every nation in play.
#pragma once
#include <cstdint>

// Writes "<save>/<game>/scores.html" for the turn; 1, or 0 (logged) when the
// page cannot be written.
int32_t writescores(const char *gname, int32_t turn);
