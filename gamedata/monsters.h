// Monster types and their magic skills.
#pragma once
#include <cstdint>

#include "gamedata/tables.h"

enum { MONROWS = 7001, SPELLABROWS = 4000, MONFX = 24, MONWEAPONS = 10, MONARMORS = 3 };

struct monrow {
  char name[NAMELEN];
  int32_t spr;      // unit sprite; 1000 and more: sheet label * 1000 + offset; -1 marks the END row
  int16_t ap;       // battle action points
  int16_t mapmove;  // 10: moves by teleport
  int16_t size;     // 1..6
  int16_t hp;
  int16_t prot;  // natural protection
  int16_t str;
  int16_t enc;
  int16_t prec;
  int16_t att;
  int16_t def;
  int16_t mr;
  int16_t mor;
  uint16_t fxid[MONFX];  // numbered abilities, 0 ends; the first matching slot counts
  int32_t fxval[MONFX];
  int16_t weapons[MONWEAPONS];  // 0 ends
  int16_t armors[MONARMORS];    // 0 ends
  int16_t gcost;  // below 5000 the price; else a computed price plus gcost - 10000
  int16_t rcost;
  uint64_t flags;   // abilities (heal 0x1, mounted 0x2, ... bluntres 0x100000000 ...)
  uint32_t flags3;  // leadership and kind
};
extern monrow mondata[MONROWS];

// One magic skill row of a monster type. key 0..8 a path,
// 50..52 a level in a random path of a group, 56 a level counted only in the
// sums, 128 and above a random-path mask with bit 7 + p for path p.
struct spellabrow {
  int16_t mnr;  // owner type; a negative number ends the table
  int32_t key;
  int32_t value;  // levels, or for a mask the chance (below 200), 2 levels (200..299), 3 (300+)
};
extern spellabrow spellab[SPELLABROWS];
enum { SA_SUMNOHOLY = 53, SA_SUM = 55, SA_RANDOMSUM = 57, SA_MASK = 128 };

// Personal names that mods fix for a monster type; empty at start.
extern char fixednames[MONROWS][NAMELEN];

// The last monster type in use: the row before the END row until mods add
// types; the second copy is the one the statistics read.
extern int32_t highestmon;
extern int32_t statshighestmon;

int32_t monnr(const char *name);  // first type of that name (A-Z folded), -1 when none
int32_t getsa(int32_t mnr, int32_t key);  // a magic skill of a type; 53, 55, 57 are sums
int32_t lastbuiltinmon();  // the row before the END row
int32_t monsprnext();      // one more than the largest sprite number before the END row
