// The battle sprite and missile tables.
#pragma once
#include <cstdint>

void resetmissiles();
void resetbattlespr();
void agebattlespr();               // timed effect sprites age by one turn
void sprblastside(int32_t side);   // lasting area effects of the side blast again
