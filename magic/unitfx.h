// A unit's own numbered abilities: the writer lives with the records.
#pragma once
#include "game/unitfx.h"
