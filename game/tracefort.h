// Whether a province is connected, through provinces of its holder's allies,
// to a fort, a laboratory or units with an ability of that player: the
// income, gem and ownership rules ask it.
#pragma once
#include <cstdint>

// 1 when lnr has, or reaches, a fort held by the player (wantfort), a
// laboratory whose fort he holds (wantlab) or his living units with the
// ability (ability not 0). The walk passes only provinces whose countryside
// an ally holds, and seas for a nation that may cross them.
int32_t tracefort(int32_t player, int32_t lnr, int32_t wantfort, int32_t wantlab, int32_t ability);
// One step of the walk; tracefort clears the visited marks first.
int32_t traceland(int32_t player, int32_t lnr, int32_t wantfort, int32_t wantlab, int32_t ability);
