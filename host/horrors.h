// Horrors: the monsters from beyond that hunt the commanders who dabble in
// dangerous magic.
#pragma once
#include <cstdint>

// A horror type for the victim unit (-1 none) of the class: -1 any, -2 at
// least a horror, -3 a doom horror, 0 or more that type. doom is set to 1
// for a doom horror, else 0.
int32_t randhorror(int32_t unr, int32_t cls, int32_t *doom);
