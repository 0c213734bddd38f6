// The movement phase: illegal moves dropped, friendly moves, armies that
// meet on a border, attack moves, then every battle the new positions bring
// about and the flight of the broken. host_move and fightbattles are
// declared with the other phases.
#pragma once
#include <cstdint>

// Battles one province may see in one fightbattles call; armies that never
// lose a side would otherwise fight on for ever.
enum { MAXBATTLESPERLAND = 250 };

// The draws of one border whose two sides move towards each other with
// these strengths: 0 they do not meet, 1 the army from the first side is
// stopped (ties too), 2 the army from the second.
int32_t borderclash(int32_t sab, int32_t sba);

// The battle fightbattles fights: host_battle, or a test's stand-in.
extern int32_t (*provincebattle)(int32_t lnr, int32_t castlemode, uint16_t messages, int32_t showland);
