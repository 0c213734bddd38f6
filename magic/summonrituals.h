// Rituals that bring new beings into the world: summoned units and
// commanders, unique beings, hosts, titans, distant bands, cross-breeds,
// animals of the land, a reborn hero, a raised captain and converts.
#pragma once
#include <cstdint>

#include "magic/rituals.h"

enum {
  UNIQUETRIES = 1000,    // draws of a unique being before no one answers
  FX_JINNLAMP = 155,     // item ability: the lamp a jinn is bound from
  FX_CROSSBREEDER = 431, // item ability: extra cross-bred beasts
};

void ritsummonunits(ritcast &c);           // effect 1
void ritsummoncom(ritcast &c);             // effect 21
void rituniquebeing(ritcast &c, int32_t effect);  // effects 89 (here) and 114 (far)
void rituniquemonster(ritcast &c);         // effect 93
void rithostrises(ritcast &c);             // effect 100
void rittitangate(ritcast &c);             // effect 76
void ritfarband(ritcast &c);               // effect 37
void ritfarbeing(ritcast &c);              // effect 119
void ritfartempband(ritcast &c);           // effect 38
void ritcrossbreed(ritcast &c);            // effect 35
void ritlandanimals(ritcast &c);           // effect 68
void ritrebirth(ritcast &c);               // effect 26
void ritmakecaptain(ritcast &c);           // effect 39
void ritconversion(ritcast &c);            // effect 92

// The animal the land of the terrain word gives; draws as effect 68 does.
int32_t landanimaltype(uint32_t terrain);
