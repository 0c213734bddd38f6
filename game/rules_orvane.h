// Whose orvane holds a province, seen from one kingdom.
#pragma once
#include <cstdint>

// 1 under the kingdom's own orvane or its team leader's, -1 under a foreign
// one, 0 under none; 0 for a negative kingdom or province.
int32_t friendlyorv(int32_t knr, int32_t lnr);
