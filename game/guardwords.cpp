/*
 * Holds the guard words, which are zero until setguardwords has run.
 */
#include "game/guardwords.h"

int32_t guardword1, guardword2, guardword3, guardword4, guardword5;

void setguardwords() { guardword1 = guardword2 = guardword3 = guardword4 = guardword5 = GUARDVALUE; }
