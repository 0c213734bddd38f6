// Counting the game generator's draws that an operation takes.
#pragma once
#include <cstdint>

struct randstate {
  int32_t pos, shift, mix;
  bool operator==(const randstate &o) const { return pos == o.pos && shift == o.shift && mix == o.mix; }
};
randstate nowrand();
// How many draws lead from before to the present state (the state stays).
int32_t drawssince(randstate before);
