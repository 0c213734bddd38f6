// Deployment: where each commander and squad stands at the start of a
// battle, the formations, and the walks that find a free square.
#pragma once
#include <cstdint>

enum { MAXWALK = 1000 };  // tries of the random walk before the field is scanned

// Places near (x, y) on the unit's half of the field (right: the defender's).
void deploy_side(int32_t unr, int32_t x, int32_t y, uint16_t right);
// Places near (x, y) anywhere on the field.
void dnf(int32_t unr, int32_t x, int32_t y);
// Formations round the square (x, y) of the squad's first unit.
void linedep(int32_t unr, int32_t x, int32_t y, int32_t right, int32_t sparse, int32_t depth);
void boxdep(int32_t unr, int32_t x, int32_t y, int32_t right, int32_t mask);
void boxdep0(int32_t unr, int32_t x, int32_t y, int32_t right);  // box
void boxdep1(int32_t unr, int32_t x, int32_t y, int32_t right);  // skirmish: every other square
int32_t autoplace(int32_t player, int32_t lnr, int32_t right);  // deploys one side; 1
void cms(int32_t player);  // the side's squadless soldiers into one new squad
void css(int32_t player);  // carried blood slaves become units following their master
