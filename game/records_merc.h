// Mercenary companies in play and the band rows already used.
#pragma once
#include <cstdint>
#include "game/records_numbers.h"
#include "gamedata/mercs.h"  // MERCPRICES: a company copies its band's price words

enum { MERCNAMELEN = 100, MAXBANDS = 100 };

struct mercrec {
  char name[MERCNAMELEN];  // the band's name
  int16_t leader;          // the company's commander, -1 = free slot
  int16_t employer;        // hiring kingdom, -1 none
  int16_t minpay;          // least winning bid in gold
  int16_t prices[MERCPRICES];  // seven (nation, price percent) pairs and a spare word
  int16_t monthsleft;      // of the present contract, 0 when idle
  int16_t minmen;          // fewest troops before the company disbands
  int16_t trooptype;       // monster type of the troops
  int16_t nrunits;         // full strength
  int16_t recrate;         // recruitment chance of an idle company, percent
};

extern mercrec merc[MAXMERCS];
extern uint8_t usedbands[MAXBANDS];  // per band row of the built-in table: already put up for hire

void clearmercs();  // every company to 0 with no leader, and no band used
