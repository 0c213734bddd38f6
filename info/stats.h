// The statistics history: eight figures of every nation per turn, kept for
// at most 250 turns, and the yearly grants of what each nation may see of it.
#pragma once
#include <cstdint>

// Series of the history, in the order of the graphs and of the scores page.
enum {
  ST_PROVINCES = 0,
  ST_FORTS = 1,
  ST_INCOME = 2,
  ST_GEMINCOME = 3,
  ST_RESEARCH = 4,
  ST_ORVANE = 5,
  ST_ARMYSIZE = 6,
  ST_VICTORYPOINTS = 7,
};

// Records every kingdom's figures at the turn's slot (turns of 250 and more
// share slot 249); a kingdom not in play gets zeros.
void recordstats(int32_t turn);
// Raises what the nations may see of each other up to the turn: allies, the
// score-graph setting, the all-seeing enchantment, revealing sites, the end
// of the game. Nothing below turn 1.
void grantinfo(int32_t turn);
// The host's end-statistics step: the figures of the turn, then the grants.
void host_updateendstats(int32_t turn);
