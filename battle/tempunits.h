// Units made for one battle, units made for a squad within its leader's
// limits, and removing the battle's temporary units afterwards.
#pragma once
#include <cstdint>

// n units of the type (or monster tag) for the squad's leader, within his
// leadership; the last one made, -1 for n below 1 or a refused sneak.
int32_t newunits_comlimit(int32_t mnr, int32_t owner, int32_t n, int32_t lnr, int32_t snr);
// A temporary unit on the field near (x, y) in the squad (-1: a new one);
// the unit, -1 when none is made.
int32_t newtempunit(int32_t mnr, int32_t x, int32_t y, int32_t owner, int32_t snr);
// A temporary commander near (x, y), (-1, -1) the defender's column; -1 none.
int32_t ntc(int32_t mnr, int32_t x, int32_t y, int32_t owner);
// n temporary units in a new squad of the commander, not yet on the field;
// the squad, -1 none.
int32_t nt2c(int32_t cnr, int32_t mnr, int32_t n);
// Removes the temporary units in the province (or nowhere); with all set
// also the units that last one battle only (ability 409).
void ratu(int32_t lnr, int32_t all);
