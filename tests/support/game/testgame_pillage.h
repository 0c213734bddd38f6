// Scenario "pillage": an army of B pillaging B's own province, A handing a
// province to B's god standing there, lone units in enemy, independent and
// allied land, and commanders with kills for the hall of fame.
#pragma once
#include <cstdint>

#include "tests/support/game/fixturegame.h"

inline constexpr int32_t PILLAGEPROV = 4;    // B's, thinly peopled
inline constexpr int32_t PILLAGEPOP = 200;   // its population in tens
inline constexpr int32_t PILLAGER = 5;       // commander: B's Bertil with his squad, order pillage
inline constexpr int32_t RELQPROV = 6;       // A's, handed to B
inline constexpr int32_t RELQCOM = FIXSCOUTA;  // A's Wren, order relinquish
inline constexpr int32_t LONEALLY = 6;       // unit: A's soldier alone in B's province 10, lives
inline constexpr int32_t LONEALLYPROV = 10;
inline constexpr int32_t LONEINDEP = 5;      // unit: A's soldier alone in independent province 12, dies
inline constexpr int32_t LONEINDEPPROV = 12;
inline constexpr int32_t LONEENEMY = FIXCINAPROV;  // C's soldier alone in A's province 2, dies
inline constexpr int32_t LONEENEMYPROV = 2;

// Changes the fixture game (of the shipped types) into the scenario.
void pillagescenario();

// Puts the living soldiers LONEENEMY and LONEINDEP alone in their hostile
// provinces. A leaderless soldier standing in unallied land when battles are
// fought is scattered there, so the test calls this after the last battles
// of the month, before the loners are counted.
void placeloners();
