// The computer players' battles and agents: breaking sieges, storming
// breached forts, attacks on neighbouring provinces, sneaking, seduction,
// corruption, luring and assassination, and the arena.
#pragma once
#include <cstdint>

// Hands treasury gems to a mage who leaves a laboratory province, the want
// times the multiplier; a purse never passes what its byte holds.
void aigivegems(int32_t cnr, int32_t multiplier);
void ai_breaksiege(int32_t knr);
void ai_stormcastle(int32_t knr);
void ai_attack(int32_t knr);
void ai_sneak(int32_t knr);
// A neighbour of lnr to sneak into, hostile ones thrice as likely; lnr when none.
int32_t sneaktarget(int32_t knr, int32_t lnr, int32_t flags);
void ai_assassinate(int32_t knr);
void ai_arena(int32_t knr);
