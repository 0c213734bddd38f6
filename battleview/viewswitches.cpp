/*
 * Holds the two display switches, both zero at program start.
 */
#include "battleview/viewswitches.h"

int32_t bvdisplay[2];
