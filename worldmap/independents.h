// The independents of a province at new-game set-up.
#pragma once
#include <cstdint>

// Population type, independents of strength s (0: only the type and the
// guardians) and their formation, in province lnr.
void popl(int32_t lnr, int32_t s);
