// Armies that scatter without a fight.
#pragma once
#include <cstdint>

// Every living unit of kdm in lnr either deserts (killed) or flees its squad
// to land -9; the number affected, the two counts through fled and killed
// when given.
int32_t disperseunits(int32_t kdm, int32_t lnr, int32_t *fled, int32_t *killed);
