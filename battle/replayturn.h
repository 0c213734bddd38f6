// Fights every battle kept in a turn's turn files again from its replay
// record and counts the checksum slots that agree with the hosted battle.
#pragma once
#include <cstdint>

struct replaystats {
  int32_t battles = 0, equal = 0, differ = 0;
};

// Each battle once, from the first record of its seed in the nations' turn
// files of the turn; onbattle (may be null) hears of each after its fight.
replaystats replayturnbattles(const char *game, int32_t turn,
                              void (*onbattle)(int32_t seed, int32_t province, int32_t equal, int32_t differ));
