// Mercenary companies: the monthly auction of their contracts, the return of
// losing bids, and the troops idle companies take on.
#pragma once
#include <cstdint>

// Every kingdom's bid on company b goes back to its gold, and the slot is
// freed.
void releasemercband(int32_t b);
// Kingdoms played by a human or a computer.
int32_t countplayers();
// Puts the unit into the first squad the commander leads, or into a fresh
// squad of the unit's owner when he leads none; 0 when no squad can be had.
int32_t addtosquad(int32_t unr, int32_t cnr);
// The phase "Recruit mercenaries".
void host_mercs(int32_t turn);
