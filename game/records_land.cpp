/*
 * Holds both province tables; landcount -1 makes a walk over 0..landcount empty.
 */
#include "game/records_land.h"

landrec land[MAXLANDS];
landgeorec landgeo[MAXLANDS];
int32_t landcount = -1;
