// The monthly care of units and the return of the countryside to its fort.
#pragma once
#include <cstdint>

// One unit's month: disease, homesickness and other wasting, natural
// healing, recovery from afflictions, the blessing mark, and the end of its
// passing attributes.
void healunit(int32_t unr);
