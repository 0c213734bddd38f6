// Units that stir up or eat their province, and healers curing their
// companions' afflictions and diseases.
#pragma once
#include <cstdint>

enum {
  FX_UNREST = 223,       // unrest a unit causes a month, in tenths
  FX_EATPEOPLE = 288,    // people a unit eats a month, in tens
  CURE_AFFLICTION = 354,  // curedisease kinds: one affliction of a living unit
  CURE_DISEASE = 355,     // the disease
  CURE_GRINDER = 356,     // the disease, and a death gem for the healer
};

// The owner's units in the province, visited in shuffled order, are cured
// until count of them are helped; the number helped. 0 for a bad province,
// owner or count.
int32_t curedisease(int32_t healer, int32_t lnr, int32_t owner, int32_t kind, int32_t count);
