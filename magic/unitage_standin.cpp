// Stand-in until ageing lands: the years pass without effect.
#include "magic/unitage.h"

void ageunit(int32_t, int32_t, int32_t) {}
