// Units left without a leader after a battle scatter or die.
#pragma once
#include <cstdint>

// Every living unit of kdm in the province rolls its morale: it dies, or it
// leaves its squad and is scattered off the map (LNR_DISPERSED). The units affected; fled
// and killed (when given) receive the two counts.
int32_t disperseunits(int32_t kdm, int32_t lnr, int32_t *fled, int32_t *killed);
