/*
 * Holds small shared tables and the functions that reset them, each filling its table with the
 * value that means empty there: 0, -1 or NONE16.
 */
#include "game/records_tables.h"
#include <cstring>

uint16_t spellbook[MAXKINGDOMS][SPELLBOOKLEN];
researchrec research[MAXKINGDOMS];
int16_t scorelist[HOFLEN];
int8_t warmatrix[MAXKINGDOMS][MAXKINGDOMS];
char natpassword[MAXKINGDOMS][PASSWORDLEN];
char masterpassword[PASSWORDLEN];
int8_t acceptedpassword[MAXKINGDOMS];
eventcalrec eventcal;
uint16_t evthappen[MAXEVENTS];
uint8_t itemsinplay[MAXITEMS];
// Static storage would start last at 0, which is a valid index, so -1 is given here to make both
// records empty before any reset runs.
usedheroesrec usedheroes = {-1, {}};
endstatsrec endstats = {-1, {}};

void clearspellbooks() {
  // 0 is a valid spell number, so the end mark has to be NONE16.
  for (auto &book : spellbook)
    for (auto &s : book) s = NONE16;
}

void clearresearch() { memset(research, 0, sizeof research); }

void clearscorelist() {
  // 0 is a commander number too, so zeroing would list commander 0 in every place.
  for (auto &c : scorelist) c = -1;
}

// At 0 a pair is neither at war nor allied.
void clearwarmatrix() { memset(warmatrix, 0, sizeof warmatrix); }

void clearpasswords() {
  memset(natpassword, 0, sizeof natpassword);
  memset(masterpassword, 0, sizeof masterpassword);
}

void clearacceptedpasswords() { memset(acceptedpassword, 0, sizeof acceptedpassword); }

void cleareventcal() { memset(eventcal.event, 0, sizeof eventcal.event); }

void clearevthappen() { memset(evthappen, 0, sizeof evthappen); }

void clearitemsinplay() { memset(itemsinplay, 0, sizeof itemsinplay); }

void clearusedheroes() {
  usedheroes.last = -1;
  memset(usedheroes.mnr, 0, sizeof usedheroes.mnr);
}

void clearendstats() {
  endstats.last = -1;
  memset(endstats.series, 0, sizeof endstats.series);
}
