// The computer player's research and rituals: one school at a time, the
// researching mages, the release of its researchers, and the ritual each
// laboratory mage scores best.
#pragma once
#include <cstdint>

// Points of the ritual for the commander, 0 not worth casting; gems to put
// in and the target province come back through the pointers (third is 0).
int32_t evallabspell(int32_t cnr, int32_t spell, int32_t *gems, int32_t *target, int32_t *third);
