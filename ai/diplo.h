// The war values between kingdoms as the computer players keep them.
#pragma once
#include <cstdint>

// Raises the war value of a towards b by amount and to at least floor,
// unless either is negative or the two are allied; the new value, else 0.
int32_t adddiplo(int32_t a, int32_t b, int32_t amount, int32_t floor);
