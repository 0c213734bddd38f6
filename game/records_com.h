// The commander record: what a leading unit has beyond its body in the unit table.
#pragma once
#include <cstdint>
#include "game/records_numbers.h"

enum { COMNAMELEN = 36, COMSQUADS = 5, COMITEMS = 16, SCRIPTLEN = 5 };

struct comrec {
  char name[COMNAMELEN];  // NUL-ended
  int32_t unr;            // the body, -1 = free slot
  int32_t snr[COMSQUADS];  // squads led, -1 none
  int16_t items[COMITEMS];  // magic item per slot, 0 none
  int32_t _a1, _a2, _a3, _a4;  // map order arguments
  int16_t kills;           // killed by the commander and his troops
  int16_t script[SCRIPTLEN];  // per battle round: spell above 0, action 0 or below, -1 none
  int16_t heroab;          // hall-of-fame ability kind, 0 none
  int16_t herolvl;
  int16_t follow;          // group link of the army-following commands
  int16_t meleekills;      // kills by his own melee attacks
  uint8_t spare;           // always 0
  int8_t orvanestr;        // a pretender's orvane strength 1..10
  uint8_t paths[NPATHS];   // magic path levels 0..100
  uint8_t host_order;      // map order of this month, 0 none
  int8_t gems[NPATHS];     // carried gems; the blood entry counts blood slaves
  int8_t deaths;           // times struck down
  int8_t sxpos[COMSQUADS];  // battle set-up column per squad
  int8_t sypos[COMSQUADS];  // battle set-up row per squad
  uint8_t sord[COMSQUADS];  // battle order per squad
  uint8_t starg[COMSQUADS];  // battle target per squad
  int8_t cxpos, cypos;     // his own set-up position
  uint8_t cord, ctarg;     // his own battle order and target
  uint8_t sqstate[COMSQUADS];  // formation per squad in the army set-up
  // Run-time fields, reset by the readers.
  int16_t spellpos;        // position in the battle script
  int32_t viewmark;        // province-view marker, 0 or 1
  uint8_t castround;       // cast a spell this round
  uint8_t battlefx[NPATHS];  // values taken from the abilities at battle start
};

extern comrec com[MAXCOMS];
extern int32_t highestcom;  // highest commander slot in use, -1 when none

// Empties one slot; the squad set-up (sxpos, sypos, sord, starg) keeps its
// values. Nothing for a negative number.
void clearcom(int32_t cnr);
void clearcoms();  // every slot, and highestcom -1
