// What a nation knows of a province, as a 16-bit mask of details.
#pragma once
#include <cstdint>
#include <vector>

enum : int32_t {
  IL_HOLDINGS = 0x1,
  IL_BATTLES = 0x4,
  IL_ECONOMY = 0x8,
  IL_ORVANE = 0x80,
  IL_SPREADS = 0x200,  // each neighbour gets IL_NAME | IL_HOLDINGS
  IL_CORPSES = 0x400,
  IL_NOTE = 0x1000,
  IL_NOTEDETAILS = 0x2000,
  IL_NAME = 0x4000,
};

// The mask, -1 once the game has a winner; 0 for a negative nation or lnr 0.
// fast skips the province's own commander scan and scouting notes.
int32_t infolevel(int32_t lnr, int32_t nation, int32_t fast);
// infolevel(lnr, nation, 1) & IL_NAME, for a pass over many provinces of one
// nation: spreads keeps what each neighbour gives (empty at the pass's start).
bool knowsname(int32_t lnr, int32_t nation, std::vector<int8_t> &spreads);
// Every province's cached level for the nation.
void updinfolevels(int32_t nation, int32_t fast);
int32_t isvalidnr(int32_t ignored, int32_t x);  // 1 when x >= 0

// A pass that asks infolevel about many provinces switches this on: it lists
// the scouting notes by province once, so each answer reads only its
// province's notes (the commanders are listed by province at all times).
// While on, no message may be created or moved. Answers are the same on and off.
void knowledgepass(int32_t on);

// The turn screens' rules that lower layers call through hooks, registered
// at start-up in every run mode.
void registerturnrules();
