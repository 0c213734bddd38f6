// Stand-in until province defence lands: the province raises nobody.
#include "battle/provdefence.h"

void autodef(int32_t, int32_t) {}
