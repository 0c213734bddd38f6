// Scenario "duel": A and C alone (B has left the game), both human, each
// with its orvane in its capital; A's large army camps next to C's capital,
// whose walls are nearly down, and the orders script carries it into the
// province and over the walls.
#pragma once
#include <cstdint>

inline constexpr int32_t DUELARMY = 30;  // troops of A's marching army
inline constexpr int32_t DUELGUARD = 3;   // troops guarding C's capital
inline constexpr int32_t DUELCAMP = 11;   // A's province beside C's capital

// Builds the scenario on the fixture game with shipped types.
void duelscenario();
