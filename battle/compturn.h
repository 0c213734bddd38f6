// Commanders' battle scripts at the start of their side's turn.
#pragma once
#include <cstdint>

enum {
  SCRIPTDONE = 100,  // spellpos of a commander whose script is over
};

void compturn(int32_t side);
