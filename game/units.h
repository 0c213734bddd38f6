// Creation and removal of units.
#pragma once
#include <cstdint>

// newunit modes
enum {
  NU_NORMAL = 0,
  NU_SAMPLE = 1,  // a sample for the screens: no unique reuse, fixed age, no home, no random affliction
  NU_NOAGE = 2,   // as normal but without catching up on age (newcom does that itself)
};

// Set by the screens that build sample units: newcom then makes sample units
// and rolls no random paths.
extern uint16_t previewmode;

// A new unit of the type for the owner, or -1 with a warning when the table is
// full. A unique type brings back its one unit instead. Province, home and
// squad are -1 for the caller to set.
int32_t newunit(int32_t mnr, int32_t owner, int32_t mode);
int32_t newunit1(int32_t mnr, int32_t owner);  // newunit in mode NU_NORMAL
// The slot newunit gives the next type that is not unique, -1 when the table is full.
int32_t newunitslot();
// n units in the province and squad, home the province; the last one made,
// -1 for n below 1.
int32_t newunits(int32_t mnr, int32_t owner, int32_t n, int32_t lnr, int32_t snr);
// As newunits, but temporary units with the experience.
int32_t newunitsx(int32_t mnr, int32_t owner, int32_t n, int32_t lnr, int32_t snr, int32_t xp);
int32_t newunitsx0(int32_t mnr, int32_t owner, int32_t n, int32_t lnr, int32_t snr);
// Kills the unit outright with every death effect; 1 when it is dead.
int32_t killunit(int32_t unr);
void fullammo(int32_t unr);  // refills the eight ammunition counters
