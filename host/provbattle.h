// One battle in one province while a turn is hosted: who attacks and who
// defends, the bystanders set aside, the seed and the replays, the fight,
// the outcome messages and the province handed to the victor.
#pragma once
#include <cstdint>

enum { LNR_SETASIDE = -8 };  // present in the battle province but not fighting

// A kingdom that gets the next battle's replay besides the two sides, -1
// none; host_battle takes it and resets it.
extern int16_t battlewitness;
// While set every eligible player gets the replay.
extern uint16_t battleforall;
// Battles fought in this hosting; each reseeds the generator from the clock
// plus this count, so two battles within one second do not share a stream.
extern int32_t hostbattlecount;
// The start of a hosting: no seeds used, no battles fought.
void beginhostbattles();

// castlemode 0 field, 1 storming a fort, 2 a third party against a
// besieger, 3 anybody but the owner attacks (no fort). messages 0: the
// caller reports. showland names the place, negative the battle province.
// 0 no battle, else the seed, -1 when none was drawn.
int32_t host_battle(int32_t lnr, int32_t castlemode, uint16_t messages, int32_t showland);
