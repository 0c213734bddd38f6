// The orders of a human player's file checked against what the turn's own
// screens allow: an order no turn can give is refused, and the player reads
// which in his messages.
#pragma once
#include <cstdint>

#include "game/records_numbers.h"

// What the host had before any orders file was read: the forge orders it
// set, the squads, the items, the gems kind by kind, the defence, the forts
// in construction and the gems every commander carries.
void takeorderbase();
// Right after nation k's orders file was taken.
void checkorders(int32_t k);

// The gems of kingdom k that its orders cannot explain, kind by kind
// against the base: an exchange that alchemy's rate does not allow, in gems.
int64_t unexplainedgems(int32_t k);
// Takes back from the stock up to n of the gems of the kinds that rose
// beyond alchemy's rate; answers how many were taken.
int64_t takeexchangedgems(int32_t k, int64_t n);
// Carried gems above the base, then province defence above the base, taken
// back: gems in kv's units (10 a gem), defence in gold. Each answers what
// it took.
int64_t dropcarriedgems(int32_t k, int64_t amount);
int64_t dropbuiltdefence(int32_t k, int64_t amount);

// "Message from Host" to a human player about an order of his refused.
void tellrefused(int32_t k, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
