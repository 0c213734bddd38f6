// The computer player's gems: surplus back to the treasury, alchemy, and
// empowerment of its laboratory mages.
#pragma once
#include <cstdint>

// knr's mage with the highest level in the path (other than excluded)
// standing at one of its laboratories; -1 none.
int32_t bestlabmage(int32_t knr, int32_t path, int32_t excluded);
