// A province's fort and the lower forts it includes.
#pragma once
#include <cstdint>

// Records in the province's list of earlier forts every fort type its fort includes.
void maxfort(int32_t lnr);
