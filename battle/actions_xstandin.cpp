// Stand-in until the real one lands: every unit stands still.
#include "battle/actions.h"
#include "battle/grid.h"

int16_t exeord(int32_t) { return 0; }
void leavebattle(int32_t unr) { rmfromsq(unr); }
