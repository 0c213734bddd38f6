// Nations. The kingdom number of a player is its nation's row number: 0 the
// independents, 1..4 the special monsters, playable nations from 5.
#pragma once
#include <cstdint>

#include "gamedata/tables.h"

enum { NATIONROWS = 200, NATIONATTRS = 60, NATIONRECRUIT = 42, NATIONGODS = 64 };
enum { NS_END = -999, NS_FREE = -998 };  // states that mark rows
// Section markers of the recruitment list.
enum { NR_COMMANDERS = -2, NR_FOREIGNUNITS = -3, NR_FOREIGNCOMS = -4, NR_END = -1 };

struct nationrow {
  char name[NAMELEN];
  char epithet[NAMELEN];
  char tag[5];
  char stem[65];  // file stem of the nation's game files
  int16_t state;  // -999 END row, -998 free row, else in use
  float color[3];  // red, green, blue 0..1
  float secondarycolor[3];
  int16_t era;  // 1 early, 2 middle, 3 late, 0 not offered
  int32_t featid[NATIONATTRS];  // feat codes; 0 or below ends
  int32_t featval[NATIONATTRS];
  int32_t recruit[NATIONRECRUIT];  // units, -2 commanders, -3 foreign units, -4 foreign commanders, -1
  int32_t pretenders[NATIONGODS];  // 0 ends; negative: a removed type
};
extern nationrow nationdata[NATIONROWS];
