// How many units a commander can lead, of the three leadership kinds, and
// cutting off those above the limits.
#pragma once
#include <cstdint>

// Leadership bits of a monster type's flags3; none of the five ordinary ones
// is an ordinary leader, none of the magic or undead ones is none of that kind.
enum : uint32_t {
  LEAD_MAGICPOOR = 0x8,
  LEAD_MAGICOK = 0x10,
  LEAD_MAGICGOOD = 0x20,
  LEAD_MAGICEXPERT = 0x40,
  LEAD_MAGICSUPERIOR = 0x80,
  LEAD_UNDEADPOOR = 0x100,
  LEAD_UNDEADOK = 0x200,
  LEAD_UNDEADGOOD = 0x400,
  LEAD_UNDEADEXPERT = 0x800,
  LEAD_UNDEADSUPERIOR = 0x1000,
  LEAD_NONE = 0x1000000,
  LEAD_POOR = 0x2000000,
  LEAD_GOOD = 0x4000000,
  LEAD_EXPERT = 0x8000000,
  LEAD_SUPERIOR = 0x10000000,
};

// Leadership kind a unit needs.
enum { LK_ORDINARY = 0, LK_UNDEAD = 1, LK_MAGIC = 2 };
int32_t leaderkind(int32_t mnr);

// Capacity for ordinary units; the undead and magic capacities through the
// outputs when given.
int32_t maxcomunits(int32_t cnr, int32_t *undead, int32_t *magic);
int32_t leadership(int32_t cnr);  // units he leads in his province, all kinds
int32_t overleader(int32_t cnr);  // 1 when every capacity is reached
// Cuts the units above each capacity out of their squads, the lowest-numbered
// keeping their places ("enforce leadership limits").
void enfll(int32_t cnr);
