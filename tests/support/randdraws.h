// Counting the game generator's draws that an operation takes.
#pragma once
#include <cstdint>

#include "foundation/random.h"

// How many draws lead from before to the present state (the state stays).
int32_t drawssince(randstate before);
