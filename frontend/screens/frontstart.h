// What start-up asks of the front end's screens.
#pragma once
#include <cstdint>

void SetGraphicsQuality(int32_t level);  // sets and applies the graphics level; no window needed
