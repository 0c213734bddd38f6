// Commanders' battle scripts at the start of their side's turn.
#pragma once
#include <cstdint>

enum {
  SCRIPTDONE = 100,  // spellpos of a commander whose script is over
  SHAPEUNDO = 100,   // shape changes one battle can undo
};

void compturn(int32_t side);
