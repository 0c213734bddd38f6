// Rituals that make a commander in a distant province fight a battle he did
// not seek: a huge monster, a manifestation that picks its own victim,
// winged abductors, a dream of the Void, a nightmare and the souls of the
// slain.
#pragma once
#include <cstdint>

#include "magic/rituals.h"

enum {
  HORRORDRAWS = 1000,  // draws of the horror list before a nightmare gives up
  MON_WINGEDBEAST = 1199,
  MON_SLAINSOUL = 547,
  SA_NOFLOATING = 710, // spell attribute: the monster cannot reach floating victims
};

void ritbehemoth(ritcast &c);    // effect 50
void ritmanifest(ritcast &c);    // effect 62
void ritsnatchers(ritcast &c);   // effect 98
void ritdreamplane(ritcast &c);  // effect 110
void ritnightmare(ritcast &c);   // effect 52
void ritvengeance(ritcast &c);   // effect 53

// A horror of the nightmare list that fits the province's terrain, drawn as
// effect 52 draws; -1 when HORRORDRAWS draws found none.
int32_t nightmarehorror(int32_t lnr);
