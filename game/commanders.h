// Creation and removal of commanders.
#pragma once
#include <cstdint>

// What the random paths of the last commander made would be worth; summed
// also in preview mode, where no path is rolled.
extern int32_t randpathcost;

// A new commander of the type for the owner with his unit, or -1 when no unit
// or no commander slot is left. A unique type whose unit is already a
// commander answers that commander.
int32_t newcom(int32_t mnr, int32_t owner);
int32_t newcomslot();  // the slot newcom gives a new commander, -1 when the table is full
void ccm(int32_t cnr);     // the magic paths of a new commander from his type's skill rows
int32_t enc(int32_t cnr);  // the starting item of special commanders; 1 when one was given
// Frees the commander record and takes his unit off the map, without death effects.
void killcom(int32_t cnr);
