// Stand-in until the real one lands: no lasting effects, no bonuses.
#include "battle/newround.h"

void unitroundfx(int32_t) {}
void endbattlehp(int32_t) {}
