/*
 * Two empty bodies: both calls return without changing any unit.
 */
#include "game/creation_standins.h"

void standin_healafflicts(int32_t) {}

void standin_addafflict(int32_t, int32_t) {}
