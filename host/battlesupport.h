// What the host needs around every battle: immortals and returning mages put
// back at their capital, battle seeds that do not repeat, and the count of
// commanders and units of every type on each side, kept in the replays.
#pragma once
#include <cstdint>
#include <cstdio>

#include "game/records_numbers.h"

enum {
  LNR_DEADIMMORTAL = -6,  // a killed immortal waiting to return
  LNR_DISPERSED = -9,     // dispersed from a battle
  LNR_RETURNINGMAGE = -15,
  SEEDRING = 40,
  BATTLESIDES = 4,
};

// The last 40 battle seeds, the next slot to write at seedringpos.
extern uint32_t seedring[SEEDRING];
extern int32_t seedringpos;
void noteseed(uint32_t seed);        // puts the seed into the ring
int32_t seedused(uint32_t seed);     // 1 when it is one of the 40

// Plain units and commanders per side slot and monster type of the battle.
struct battlecountrec {
  int32_t units[BATTLESIDES][MAXMNR + 1];
  int32_t coms[BATTLESIDES][MAXMNR + 1];
};
extern battlecountrec battlecounts;

void returnimmortals();
// Counts the living units of kdm into side slot side, cleared first. Called
// while only the battle's units are in the unit table.
void countbattleunits(int32_t kdm, int32_t side);
void putbattlecounts(FILE *f);
// Finds the count block in the stream and reads it into the tables; false
// with the reason in gamefileerror when its check word is wrong. A stream
// that ends before the block leaves the tables empty.
bool getbattlecountfromvcr(FILE *f);
// Finds the replay of the seed in the nation's turn file of the game and
// reads its counts, giving back the two sides of its header: 1, or 0 with
// both tables empty when no replay has the seed or its counts are damaged.
// A turn file that cannot be opened gives 0 with the tables empty and the log
// line "gbc: failed to open trn file".
int32_t getbattlecount(int32_t pl, const char *gname, int32_t seed, int32_t *defender, int32_t *attacker);
void clearbattlesums();  // the 100 round checksums of the battle to 0
