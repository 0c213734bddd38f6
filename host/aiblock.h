// The computer player's own block, after the orders body in the AI phase's
// temporary files: what the orders-file fields do not carry (the kingdom's
// war row, the commanders' role marks and the letters its turn wrote), so
// that a turn played in the host and one played in a child hand over the
// same bytes. Only the AI phase reads it.
#pragma once
#include <cstdint>
#include <cstdio>
#include <vector>

// Before a kingdom's turn: which message slots are in use, so that the
// block knows the letters the turn writes.
void aiblockbegin();
// units, when given, lists in rising numbers every unit p may own.
void putaiblock(int32_t p, FILE *f, const std::vector<int32_t> *units = nullptr);
// Checked whole before anything is taken; false with the reason in
// gamefileerror. Letters go into the message store as new messages of p.
// units, when given, lists every unit p owns.
bool getaiblock(int32_t p, FILE *f, const std::vector<int32_t> *units = nullptr);
// In the host after a kingdom's turn: the messages it wrote are taken out
// again, as if a child had written them; the block brings them back.
void aiblockundo();
