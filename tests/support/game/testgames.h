// Small games of the shipped nations and monster types only, which the
// program hosts as they are: the shape of the fixture game (twenty
// provinces, three nations with gods and armies, two humans with orders
// files) with every made-up type replaced by one of its nation's own.
#pragma once
#include <cstdint>

#include "tests/support/game/fixturegame.h"

// Scenario "economy": recruitment queues with repeat marks, paid and unpaid
// entries, holy recruits in a temple province, and researching mages.
inline constexpr int32_t ECOHOLYPROV = 6;    // A's province with a temple and holy recruits
inline constexpr int32_t ECOMAGEA = FIXSCOUTA;  // A's researching mage
inline constexpr int32_t ECOMAGEB = 5;       // B's researching mage

// The names maketestgame knows, ended by a null.
extern const char *const testgamescenarios[];

// Builds the scenario in the tables (cleargame first); false for a name it
// does not know.
bool maketestgame(const char *scenario);
// Writes the tables as the game directory gname under savepath, as
// writefixturegame does.
void writetestgame(const char *gname);
