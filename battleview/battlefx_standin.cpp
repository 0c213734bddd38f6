// Stand-in until the battlefield's burning places land: there are none, so
// nothing catches fire.
#include "battleview/battlefx.h"

void catchfire(int32_t) {}
