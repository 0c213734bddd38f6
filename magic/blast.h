// Area hits: every unit on the squares of an area is hit through hitunit.
#pragma once
#include <cstdint>

// The largest hitunit result over the victims, 0 none. The fourth argument
// is not used by the rules.
int32_t blastsquare(int32_t unr, int32_t x, int32_t y, int32_t ignored, int64_t dmg, int32_t area,
                    int32_t effect, uint32_t spec, uint32_t spechi, int32_t explspr, int32_t expllen,
                    int32_t pen, int32_t path, int32_t chained);
