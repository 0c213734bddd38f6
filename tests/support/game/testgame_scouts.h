// Scenario "scouts": a hidden ranger of A scouting C's province, a raider
// of C striking A's land, and B's commander becoming prophet. C is played
// by a human here, so that both sides of the raid get a turn file.
#pragma once
#include <cstdint>

#include "tests/support/game/fixturegame.h"

inline constexpr int32_t SCOUTPROV = 11;   // C's, watched by A's ranger
inline constexpr int32_t RAIDEDPROV = 6;   // A's, raided from SCOUTPROV
inline constexpr int32_t RANGERTYPE = 648;  // a stealthy wanderer
inline constexpr int32_t RAIDERTYPE = 1127;  // a chieftain who leads raids
inline constexpr int32_t NEWPROPHET = 5;   // commander: B's Bertil

void scoutsscenario();
