// The recruitment queues of the provinces: paying for them, removing from
// them, and turning them into commanders and units month by month.
#pragma once
#include <cstdint>

// Remove entry i of the commander (0..9) or unit (0..99) queue, giving back
// what was paid for it.
void rfcq(int32_t lnr, int32_t i);
void rfuq(int32_t lnr, int32_t i);
// Removes the entries the fort owner may no longer recruit here.
void checkqueues(int32_t lnr);
// Puts a new mage on research where he can research; 1 when he was.
int32_t autoresearch(int32_t cnr);
// For the player's new recruits: clears their mark and, with the setting
// on, puts them on research.
void autoorders(int32_t p);
// The turmoil rebate of a recruit's #chaosrec.
void chaosrebate(int32_t unr);
