// Adding to a province's recruitment queues, paying at once, and emptying
// them with a refund.
#pragma once
#include <cstdint>

enum { SHIFTRECRUITS = 10 };  // a shifted click tries this many times

// Appends the unit (commander) type to the province's queue for the player
// and takes its gold: 1 queued, 0 when the gold, the queue's room, the
// holding of the countryside or the unrest does not allow it.
int32_t recruitunit(int32_t lnr, int32_t player, int32_t type);
int32_t recruitcom(int32_t lnr, int32_t player, int32_t type);
// The unit click, times attempts of it; how many were queued.
int32_t recruitunits(int32_t lnr, int32_t player, int32_t type, int32_t times);
// Empties both queues of the province, giving the gold of every entry back
// to the fort owner, and empties its resource pool.
void refundrecruits(int32_t lnr);
