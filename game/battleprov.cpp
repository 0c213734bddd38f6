/*
 * Defines the one shared battle province, starting outside any battle.
 */
#include "game/battleprov.h"

int32_t batland = -1;
