// A port for a test's server: one nobody listens on now, from the system.
#pragma once
#include <cstdint>

int32_t freeport();  // 0 when the system gave none
