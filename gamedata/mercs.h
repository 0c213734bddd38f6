// Mercenary bands that may be put up for hire.
#pragma once
#include <cstdint>

#include "gamedata/tables.h"

enum { MERCROWS = 100, MERCPRICES = 15, MERCITEMS = 4, MERC_ENDLEVEL = 99 };

struct mercrow {
  uint8_t eramask;  // 1 early, 2 middle, 4 late
  int8_t level;     // 0..2; 99 marks the END row
  char name[NAMELEN];
  char bossname[NAMELEN];
  int32_t com;   // leader type
  int32_t unit;  // troop type
  int32_t nrunits;
  int32_t minmen;
  int32_t minpay;
  int32_t xp;  // of the troops; the leader gets twice this
  int32_t natprices[MERCPRICES];  // seven (nation, price percent) pairs and a spare word
  int32_t randequip;  // power 0..3 of the leader's random items
  char items[MERCITEMS][NAMELEN];  // the leader's items; empty ends
  int16_t recrate;
};
extern mercrow mercdata[MERCROWS];
