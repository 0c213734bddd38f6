// Scripted draws: puts the game generator into a state from which the next
// draws fall where a test wants them, so that a rule's branches can be
// reached on purpose.
#pragma once
#include <cstdint>
#include <vector>

// random(n) must give a value in lo..hi.
struct wantdraw {
  int32_t n, lo, hi;
};
// Seeks the skip-th state (0 the first) from which the draws follow the
// script and leaves the generator there; false when none was found.
bool scriptdraws(const std::vector<wantdraw> &script, int32_t skip = 0);
