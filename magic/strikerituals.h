// Rituals that strike units or commanders in a distant province without a
// battle: arrows, storms and bolts, the luring forest, a plague, a fortress
// that shatters, a horror seed, the silver cord, the whirlwind, the mind
// hunt, and the breaking of a rival's all-seeing eyes.
#pragma once
#include <cstdint>

#include "magic/rituals.h"

enum {
  ENCH_ALLSEEING = 15,  // global enchantment: the all-seeing eyes
  ENCH_STORMS = 16,     // global enchantment: storms that blow spells off course
};

void ritarrows(ritcast &c);      // effect 40
void ritstorm(ritcast &c);       // effect 41
void ritbolts(ritcast &c);       // effect 91
void ritlure(ritcast &c);        // effect 94
void ritplague(ritcast &c);      // effect 64
void ritshatter(ritcast &c);     // effect 70
void rithorrorseed(ritcast &c);  // effect 102
void ritsilvercord(ritcast &c);  // effect 113
void ritwhirlwind(ritcast &c);   // effect 49
void ritmindhunt(ritcast &c);    // effect 57
void ritblindeyes(ritcast &c);   // effect 22

// Where a whirlwind flight from start toward home comes down: each step
// stops with the chance in percent, else goes on to the neighbour nearest
// home along the path flags.
int32_t flightland(int32_t start, int32_t home, int32_t stop, int32_t flags);
