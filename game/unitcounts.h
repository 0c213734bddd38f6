// Living units counted by monster type, province and owner. Sneaking armies
// and illusions are left out unless the caller counts hidden units.
#pragma once
#include <cstdint>

enum { MC_ANYWHERE = -1, MC_ONMAP = -2 };  // province arguments of mc and tmc

// Type -1 any; province -1 anywhere, -2 any map province (1 and above);
// owner -1 any; with base set, types are compared by their base form.
int32_t mc(int32_t mnr, int32_t lnr, int32_t owner, int32_t hidden, int32_t base);
// As mc over owners allied to the kingdom (-1 any) other than the excluded one.
int32_t tmc(int32_t mnr, int32_t lnr, int32_t ally, int32_t hidden, int32_t base, int32_t excluded);
// Living units of the province's owner there that are not hidden.
int32_t ownertroops(int32_t lnr);
