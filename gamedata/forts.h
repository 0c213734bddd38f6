// Fort types and their additions. Not changed by mods.
#pragma once
#include <cstdint>

enum { FORTROWS = 50 };
enum : uint32_t { FORT_ADDITION = 0x10000, FORT_ROADS = 0x20000 };
// The look of the castle on the battle map.
enum : uint32_t {
  FORT_STONE = 0x1,        // stone walls and towers instead of palisades
  FORT_TOWERS15 = 0x4,     // wall towers every 15 cells (0x2 means the same)
  FORT_TOWERS10 = 0x8,
  FORT_TOWERS5 = 0x10,
  FORT_GATETOWERS = 0x400,
  FORT_KELP = 0x4000,      // kelp walls, no towers
};
// Who may build the type where. Stone walls (FORT_STONE) make a full
// fortress, which the gate house, the towers, the killing ground and roads
// need.
enum : uint32_t {
  FORT_NOSEA = 0x20,
  FORT_LINE0 = 0x40,        // FORT_LINE0 << line: belongs to fort line 0..3
  FORT_LINE1 = 0x80,
  FORT_LINE2 = 0x100,
  FORT_LINE3 = 0x200,
  FORT_NEEDPREV1 = 0x800,   // needs type ft - 1 built in the province before
  FORT_NEEDPREV2 = 0x1000,  // ft - 2
  FORT_NEEDPREV3 = 0x2000,  // ft - 3
  FORT_SEAONLY = 0x8000,
};

struct fortrow {
  const char *name;
  int16_t picture;  // map picture; -1 marks the END row
  int16_t admin;
  int16_t defence;
  int16_t supply;  // supply storage
  int16_t cost;    // gold
  int16_t months;  // to build
  uint32_t flags;
};
extern fortrow fortdata[FORTROWS];
