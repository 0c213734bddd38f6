// The letters screen.
#pragma once
#include <cstdint>

// Writing letters until Exit.
void msgscreen(int32_t pl);
