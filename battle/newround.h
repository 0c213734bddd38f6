// The start of one side's battle turn: recovery, lingering effects, auras,
// releases, morale tests and the rout of an army.
#pragma once
#include <cstdint>

extern int32_t spawncount78, spawncount86;  // battle turns the two spawning enchantments ran

void clearspawncounters();
// setup non-zero: the set-up, without tower fire and automatic spells;
// lasting non-zero: the aftermath's passes, also without auras.
void newround(int32_t side, int32_t setup, int32_t lasting);
void unitroundfx(int32_t unr);  // one turn of lingering effects on a live unit
void endbattlehp(int32_t unr);  // takes the battle-only hit points away
void endbattlehpall();
