// Stand-in until the real one lands: no independents and no population type.
#include "worldmap/independents.h"

void popl(int32_t, int32_t) {}
