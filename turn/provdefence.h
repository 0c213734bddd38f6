// Buying and selling province defence one point at a time.
#pragma once
#include <cstdint>

enum { MAXDEFENCE = 100 };

// 1 when the nation holds the province and its fort, so it may change the defence.
int32_t candefend(int32_t nation, int32_t lnr);
// The highest defence that buying reaches: a tenth of the population (the
// population field), or MAXDEFENCE for a nation that fortifies beyond it
// where a fort stands; 0 where the nation may not change the defence.
int32_t defencelimit(int32_t nation, int32_t lnr);
// 1 when one more point may be bought: the gold exceeds the level, and the
// level is below a tenth of the population unless the nation fortifies
// beyond it and a fort stands.
int32_t defenceplus(int32_t nation, int32_t lnr);
// 1 when a point bought this turn may be sold back.
int32_t defenceminus(int32_t nation, int32_t lnr);
// One point bought or sold at its price; 1 done, 0 not allowed.
int32_t buydefence(int32_t nation, int32_t lnr);
int32_t selldefence(int32_t nation, int32_t lnr);
