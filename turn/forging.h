// Whether a commander can forge an item and at what gem cost, and the forge
// order an item choice gives.
#pragma once
#include <cstdint>

enum { SCHOOL_CONSTRUCTION = 3 };

// Main-path and secondary-path gems of the last canforge call.
extern int32_t forgecost[2];

// 1 can forge and the treasury holds the gems; -1 paths or construction
// research too low; -2 a unique artifact already in the world; -3 too few
// gems; -4 restricted to other nations; 0 for a negative commander or an
// item number that names no row of the item table.
int32_t canforge(int32_t cnr, int32_t item);

// The result of choosing an item in the forge screen: 1 the commander's
// order is now forge (monthly with monthly set) and the gems have left the
// treasury; -2, -3 the refusals of canforge; -5 a second artifact this month
// while artifact forging is limited; 0 nothing to forge.
int32_t giveforgeorder(int32_t cnr, int32_t item, int32_t monthly);
