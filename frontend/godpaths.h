// The kingdom's copy of its pretender's magic paths.
#pragma once
#include <cstdint>

// Nations 5..199 with a pretender commander: the nine path levels of the
// god become the kingdom's; anything else is left alone.
void storegodpaths(int32_t knr);
