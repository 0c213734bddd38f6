// The god's magic paths copied into its kingdom's record.
#pragma once
#include <cstdint>

// For kingdoms 5..199: the kingdom's nine path levels become its god's.
void storegodpaths(int32_t knr);
