// The hall of fame: the most accomplished commanders of the game, who
// become heroes while they stay famous.
#pragma once
#include <cstdint>

// Hall-of-fame score: kills / 5 + 2 x (melee kills + 4 x deaths) +
// experience, one less for commander 0; -1 for a free or dead record's
// missing body, pretenders, kingdoms' gods and owners above 199.
int32_t hofscore(int32_t cnr);
// Sorts the fifteen entries by hofscore, best first; equal scores keep
// their order.
void sorthof();
// Makes the commander a hero of a kind that fits him; the kind.
int32_t becomehero(int32_t cnr);
