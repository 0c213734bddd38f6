/*
 * Defines the sprite counters, which start at zero until they are settled.
 */
#include "gamedata/tables.h"

spritecounter modspritecounters[2];
