// Stand-in until the blast engine lands: an area effect strikes nobody.
#include "magic/blast.h"

void blastsquare(int32_t, int32_t, int32_t, int32_t, int64_t, int32_t, int32_t, uint32_t, uint32_t, int32_t,
                 int32_t, int32_t, int32_t, int32_t) {}
