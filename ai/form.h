// The computer players' armies: squads of a commander and their battle set-up.
#pragma once
#include <cstdint>

// The squad of the commander's slot 0..4, a free one of his owner stored
// there first when the slot is empty; -1 for a bad commander or slot.
int32_t getcomsquad(int32_t cnr, int32_t slot);
// Random battle positions and orders for his squads, and his own place.
void aisetbatorders(int32_t cnr);
// Sorts the units of the commander's five squads into squads by kind.
void splitsquads(int32_t cnr);
// scpo: sets his battle script and his own battle order and target by his type.
void scpo(int32_t cnr);
// fc: fills the commander with every free unit of his owner in his province he can lead.
void fc(int32_t cnr);
// cfc: fills him as fc does, with only the free units that share his sea abilities.
void cfc(int32_t cnr);
// The army-forming phase of the computer player's turn.
void ai_form(int32_t knr);
