// Stand-in until the real one lands: no sound is ever queued.
#include "battle/soundqueue.h"

int32_t dosoundqueue() { return 0; }
