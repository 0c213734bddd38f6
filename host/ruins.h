// Commanders exploring ruin sites: the traps that strike them, the treasures
// they find and the adventure itself.
#pragma once
#include <cstdint>

// A trap of the level strikes the commander's unit; its text is appended to
// the message (an index, -1 none).
void h_rndt(int32_t cnr, int32_t level, int32_t message);
// A treasure of the level for the commander, told in the message: the gold
// found, for the caller to pay; 0 when it was a magic item or nothing.
int32_t h_rndt2(int32_t cnr, int32_t level, int32_t message);
// The adventure of the commander in the ruin site, entered entries times
// before: traps, treasures and a monster, then experience and gold for a
// survivor.
void host_par(int32_t cnr, int32_t site, int32_t entries);
