// The movement phase: illegal moves dropped, friendly moves, armies that
// meet on a border, attack moves, then every battle the new positions bring
// about and the flight of the broken. host_move and fightbattles are
// declared with the other phases.
#pragma once
#include <cstdint>

// Battles one province may see in one fightbattles call; armies that never
// lose a side would otherwise fight on for ever.
enum { MAXBATTLESPERLAND = 250 };
