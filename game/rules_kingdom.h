// Questions about kingdoms: the orvane a god spreads, the status of a
// kingdom's units, its provinces and thrones, the nations of an era,
// mercenary bids and the research spent.
#pragma once
#include <cstdint>
#include "game/records_numbers.h"

// Research points from one level of a school to the next, by level plus the
// game's research speed.
enum { LEVELCOSTS = 14 };
extern const int32_t levelcost[LEVELCOSTS];

// The nations the map of the game being set up allows, when it names any;
// the map reader fills them.
extern int32_t mapallowedflag;
extern uint8_t mapallowed[MAXKINGDOMS];

int32_t gds(int32_t k);  // orvane strength that k's god spreads ("god spread")
uint64_t getkinben(int32_t k);  // OR of the first status word of k's living units on the map
// How many of them carry every bit of the low mask in the low word of that
// status word and of the high mask in its high word.
int32_t getkinben2(int32_t k, uint32_t lowmask, uint32_t highmask);
int32_t nbrench(int32_t unr);      // global enchantments in use that the unit cast
int32_t orvanesum(int32_t k);      // orvane strength + 10 over the provinces under k's orvane
int32_t nbrlandsof(int32_t k);     // provinces whose fort k holds
int32_t nbrthrones(int32_t k);     // throne levels of k's provinces, of all for -1
int32_t countnations(int32_t era); // playable nations of the era, the same name counted once
int32_t recmercs(int32_t k, int32_t lnr);  // k's bids on companies wanted in the province (-1 any)
int32_t resspent(int32_t k);       // research points k has spent
