// Units left without a leader after a battle scatter or die.
#pragma once
#include <cstdint>

enum { LNR_DISPERSED = -9 };  // the province of a scattered unit

// Every living unit of kdm in the province rolls its morale: it dies, or it
// leaves its squad and is scattered off the map. The units affected; fled
// and killed (when given) receive the two counts.
int32_t disperseunits(int32_t kdm, int32_t lnr, int32_t *fled, int32_t *killed);
