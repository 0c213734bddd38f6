// The small shared tables: spellbooks, research, hall of fame, war matrix,
// passwords, event calendar and counts, items in play, used heroes, end statistics.
#pragma once
#include <cstdint>
#include "game/records_numbers.h"

enum {
  SPELLBOOKLEN = 1000,
  NSCHOOLS = 8,
  HOFLEN = 15,
  PASSWORDLEN = 50,
  EVENTCALLEN = 1000,   // turn slots of the event calendar
  MAXEVENTS = 2000,
  MAXUSEDHEROES = 200,
  STATSERIES = 8,
  STATTURNS = 250,      // turns above 249 use slot 249
};

extern uint16_t spellbook[MAXKINGDOMS][SPELLBOOKLEN];  // spells known, ended by 65535

struct researchrec {
  int16_t level[NSCHOOLS];    // per school
  int16_t points[NSCHOOLS];   // towards the next level
  uint16_t alloc[NSCHOOLS];   // allocation percent, sum 100
};
extern researchrec research[MAXKINGDOMS];

extern int16_t scorelist[HOFLEN];  // hall of fame: commanders, -1 empty; hofsize of them count
extern int8_t warmatrix[MAXKINGDOMS][MAXKINGDOMS];  // [a][b]: above 0 war (10 just declared), -1 allied

extern char natpassword[MAXKINGDOMS][PASSWORDLEN];  // "" = none
extern char masterpassword[PASSWORDLEN];
extern int8_t acceptedpassword[MAXKINGDOMS];  // 1: the nation's password was typed right in this run

struct eventcalrec {
  int32_t event[EVENTCALLEN];  // world event scheduled for the turn, 0 none
  int32_t lnr[EVENTCALLEN];    // its province
};
extern eventcalrec eventcal;

extern uint16_t evthappen[MAXEVENTS];  // how often each random event has happened
extern uint8_t itemsinplay[MAXITEMS];  // copies of each magic item in play, at most 125

struct usedheroesrec {
  int32_t last;                  // last index, -1 empty
  uint16_t mnr[MAXUSEDHEROES];   // hero types already seen
};
extern usedheroesrec usedheroes;

struct endstatsrec {
  int16_t last;  // last turn index recorded, -1 none
  uint16_t series[STATSERIES][STATTURNS][MAXKINGDOMS];
};
extern endstatsrec endstats;

void clearspellbooks();      // every entry 65535
void clearresearch();        // all 0
void clearscorelist();       // every entry -1
void clearwarmatrix();       // all 0
void clearpasswords();       // nation passwords and the master password
void clearacceptedpasswords();
void cleareventcal();        // event numbers 0; the provinces keep their values
void clearevthappen();
void clearitemsinplay();
void clearusedheroes();      // last -1
void clearendstats();        // last -1, all series 0
