// Scenario "battle": armies on the move into a defended and an undefended
// enemy province, two armies meeting on a border, leaderless troops in an
// enemy province, a breached fort stormed, a sneak and a Move Patrol.
#pragma once
#include <cstdint>

#include "tests/support/game/fixturegame.h"

inline constexpr int32_t BATSIEGE = FIXBESIEGED;  // A's relief army breaks C's siege of A's fort
inline constexpr int32_t BATRELIEFFROM = 6;
inline constexpr int32_t BATEMPTY = 12;     // C's province without defence or units
inline constexpr int32_t BATRAIDFROM = 13;  // A's, where the raiders and the border army start
inline constexpr int32_t BATCLASHC = 14;    // C's; its army crosses towards 13 as A's crosses towards it
inline constexpr int32_t BATSTORMED = 11;   // C's breached fort, besieged and stormed by B
inline constexpr int32_t BATSNEAKTO = 3;    // the independents' province A's scout sneaks into
inline constexpr int32_t BATLEADERLESS = 2; // A's province with a lone soldier of C (the fixture's)
inline constexpr int32_t BATPATROLTO = 4;   // B's, where B's army goes on a Move Patrol

// The commanders of the scenario's armies (filled by maketestgame).
struct battlecoms {
  int32_t relief, raider, borderA, borderC, stormer, keeper, sneaker, patroller;
};
extern battlecoms batcoms;

void battlescenario();
