// The pages of key help.
#pragma once
#include <cstdint>

void keyhelp(int32_t page);
