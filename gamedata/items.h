// Magic items.
#pragma once
#include <cstdint>

#include "gamedata/tables.h"

enum { ITEMROWS = 1000, ITEMFX = 10, MAXCANDIDATES = 1000 };

// Construction levels with a meaning of their own.
enum { CL_UNFORGEABLE = 6, CL_NOITEM = 98, CL_END = 99, CL_DELETED = 100 };

enum { FX_RESTRICTED = 278 };  // value: the only nation + 100

struct itemrow {
  char name[NAMELEN];
  int8_t constlevel;  // forgeable from construction research 2 * constlevel
  int8_t mainpath;
  uint8_t secondarypath;  // 255 none
  int8_t mainlevel;
  int8_t secondarylevel;
  int8_t type;  // 1 one-handed, 2 and 3 two-handed, 4 shield, 5 body, 6 helmet, 7 boots, 8 misc
  int16_t spr;
  int16_t weapon;  // weapon row the item is, 0 none
  int16_t armor;   // armor row the item is, 0 none
  char spell[NAMELEN];      // a spell the bearer may cast
  char autospell[NAMELEN];  // cast by the item itself in battle
  uint16_t fxid[ITEMFX];    // 0 ends
  int32_t fxval[ITEMFX];
  uint64_t ben;   // OR-ed into the bearer's unit fields of the same names
  uint64_t ben2;
  uint64_t aff;  // the curse bit 0x8000 keeps the item on
};
extern itemrow itemdata[ITEMROWS];

extern const char *const itemslotnames[7];

int32_t mitemnr(const char *name);  // 0 when none
// A random item of that construction level (-1 any) carrying the attribute
// (0 any), never one restricted to a nation; 0 when there is none.
int32_t randmitem(int32_t level, int32_t attribute);
int32_t randmitemlvl(int32_t level);
int32_t itemsprmax();  // the largest sprite number before the END row
