// Rituals of wealth and knowledge: gems into gold, corpses into gems, site
// searches, a raised fortress, a nation's secrets, a called event, a wish.
#pragma once
#include <cstdint>

#include "magic/rituals.h"

enum {
  FX_ALCHEMIST = 132,  // item ability: percent more gold from gems
  GOLDCAP = 2000000000,  // a treasury holds no more gold than this
};

void ritalchemy(ritcast &c);     // effect 117
void ritravens(ritcast &c);      // effect 75
void ritsitesearch(ritcast &c);  // effect 48
void ritfortress(ritcast &c);    // effect 63
void ritspynation(ritcast &c);   // effect 115
void ritcallevent(ritcast &c);   // effect 42
