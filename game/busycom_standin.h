// Stand-in for the busy-commander rule of province ownership, which is not
// written yet: it reports nobody as kept out of battle. Replace it by the real
// call when that lands.
#pragma once
#include <cstdint>

int32_t standin_isbusycom(int32_t unr);
