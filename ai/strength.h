// Strength estimates of monster types, commanders and provinces, beside the
// one of a single unit (unitstr).
#pragma once
#include <cstdint>

// The commander's unit and every living unit of his squads in his province.
int32_t comstr(int32_t cnr);
// Between aistrmemo(true) and aistrmemo(false) comstr works each commander's
// strength out once: for phases that give orders only, and change no unit,
// item or squad.
void aistrmemo(bool on);
// armymove, worked out once for each commander between the same calls.
uint32_t aiarmymove(int32_t cnr);
// Strength of a fresh unit of the type; 10 when no unit can be made.
int32_t monstr(int32_t mnr);
// monstr of a type named by a record or a mod: 0 for a number outside the
// monster table; measured once in a kingdom's turn.
int32_t aimonstr(int32_t mnr);
int32_t pdstr(int32_t lnr);       // value of the province's defence at the start of the turn
int32_t landstr(int32_t lnr);     // defence and the countryside owner's units there
int32_t landdefstr(int32_t lnr);  // defence and the owner's units that cannot leave
