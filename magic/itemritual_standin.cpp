// Stand-in until the item spells of the magic rules land: no item grants a ritual.
#include "magic/itemritual.h"

int32_t itemritual(int32_t, int32_t) { return 0; }
