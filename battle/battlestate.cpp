#include "battle/battlestate.h"

int32_t batland = -1;
int32_t rightplayer;
int32_t leftplayer;
int32_t battleturn;
int32_t routedside = -1;
