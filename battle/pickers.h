// Random picks of a commander or unit in a province: each draws once when
// there is a candidate and never when there is none.
#pragma once
#include <cstdint>

// Commanders alive in lnr (-1: any province of the map) of the owner (-1
// any); mode below 1 skips those kept out of battle by their map order,
// below 0 also mages. -1 none.
int32_t randcom(int32_t lnr, int32_t owner, int32_t mode);
int32_t randallycom(int32_t lnr, int32_t player, int32_t notplayer, int32_t mode);  // allied, not notplayer
int32_t randenmcom(int32_t lnr, int32_t player, int32_t mode);  // owner not allied to player
int32_t randenmunit(int32_t lnr, int32_t player);               // a living unit not the player's
int32_t randomunit(int32_t lnr, int32_t owner, int32_t mnr);    // owner and type, -1 any
// A living unit of the squad in the battle province among at most 16, -1 none.
int32_t randinsquad(int32_t snr);
