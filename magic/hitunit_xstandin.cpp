// Stand-in until the real one lands: a hit does nothing.
#include "magic/hitunit.h"

int32_t hitunit(int32_t, int32_t, int64_t, int32_t, uint32_t, uint32_t, int32_t, int32_t, int32_t) { return 0; }
