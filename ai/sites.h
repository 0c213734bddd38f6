// The computer player's magic sites and thrones: searching provinces,
// entering known sites, claiming thrones.
#pragma once
#include <cstdint>

// 1 when some path level of the commander, counted at most 3, is above the
// level his kingdom has searched the province with in that path.
int32_t cansearchmore(int32_t cnr, int32_t lnr);
