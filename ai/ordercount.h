// Counting commanders of a province by their map order.
#pragma once
#include <cstdint>

// Living commanders in the province whose order is the given one and, when
// attr is not 0, whose unit's value of that ability is at least threshold.
int32_t nbrcomsorder(int32_t lnr, int32_t order, int32_t attr, int32_t threshold);
int32_t nbrorders(int32_t lnr, int32_t order);  // nbrcomsorder without an ability test
