// Conditions that wear units down month by month: aging, madness and
// starvation, and the months of each siege.
#pragma once
#include <cstdint>

// Give a mad commander a random order of his own in place of his player's;
// nothing when his present order cannot be withdrawn.
void madorders(int32_t cnr);
void tartarorders(int32_t cnr);
