// Stand-in until the computer player's role picks are written: no roles change.
#include "ai/dedicated.h"

void dedicatedcoms(int32_t) {}
