// Start positions of a new game: random layouts scored by csps, fine tuning
// by single moves and exchanges, and the clustering of allied nations.
#pragma once
#include <cstdint>

extern int32_t startland[200];  // each nation's start province (the trial layout while searching)
extern int32_t beststart[200];  // the best layout found so far

// The clock of the 90-second rule, in ms; tests put their own here.
extern uint32_t (*startposclock)();
// 1: a search running past 90 seconds counts every further trial twice. A
// fixed clock (clockfixed) turns the rule off too, so that a new game repeats
// whatever the machine's speed.
extern int32_t startpostimerule;
extern int32_t startpostrials;  // trials the last search made, both kinds

// Fills startland for every nation 5..199 under a human or computer
// controller; 1, or 0 when some nation found no start at all (nothing set).
int32_t findstartpos();
// The trial layout's score (higher is better), its smallest same-kind and
// any-kind distances between nations.
int32_t csps(int32_t *closest, int32_t *closestany);
int32_t legalstart(int32_t lnr, int32_t nation);  // 1 when the province suits the nation
// Path lengths between allied starts plus 100000 x the longest (lower is
// better); stops once the longest alone reaches limit. worst, a and b get
// the longest pair when all three are given.
int32_t clusterscore(int32_t *worst, int32_t *a, int32_t *b, int32_t limit);
void resetcontsize();  // forgets the region sizes that the search keeps
