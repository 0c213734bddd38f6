// Stand-ins until the battle view's burning places and sprites land: there
// are no burning places and no sprites, so nothing happens.
#include "battleview/battlefx.h"

void catchfire(int32_t) {}
void unlinkbattlespr(int32_t) {}
