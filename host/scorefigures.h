// The nine score figures of every kingdom in play, which the score screens,
// the graphs and the victory checks read.
#pragma once
#include <cstdint>

// Score figure slots of a kingdom record, in file order.
enum {
  SCORE_PROVINCES, SCORE_FORTS, SCORE_ORVANE, SCORE_ARMY, SCORE_GEMINC,
  SCORE_RESEARCH, SCORE_INCOME, SCORE_ORVPROVS, SCORE_THRONES,
};
enum { ARMYSCORELIMIT = 32000 };

// Stores the nine figures of every kingdom whose controller is not 0; each
// saturates at its limit instead of wrapping.
void updatescorefigures();
