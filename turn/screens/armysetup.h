// The army setup and the province defence screens.
#pragma once
#include <cstdint>

// Army setup of the province (-1 with dest: the units moving to dest).
void tu(int32_t player, int32_t lnr, int32_t cnr, int32_t dest);
// Buying province defence.
void provdefence(int32_t nation, int32_t lnr);

extern float tuzoom;             // the army set-up's scale, 0.4..1.0
extern int32_t hideresearchers;  // the army set-up leaves out researching commanders
