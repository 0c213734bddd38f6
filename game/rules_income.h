// Gold, resources, supply and gems that kingdoms draw from provinces. All
// values are computed afresh on each call from the record tables.
#pragma once
#include <cstdint>
#include <vector>
#include "game/records_numbers.h"

// Gem income per path (fire .. blood, holy) of the kingdom of the last visinc.
extern int32_t gemincome[NPATHS];

int32_t gbi(int32_t p);             // base gold income of the province
int32_t gi(int32_t p, int32_t k);   // the gold kingdom k draws from it
int32_t getkinc(int32_t k);         // k's whole monthly gold income
int32_t landkinc(int32_t k);        // the part of it from k's provinces
// getkinc with the units' part from a list that holds every unit k owns.
int32_t getkincof(int32_t k, const std::vector<int32_t> &units);
// The part from the units, for every kingdom at once (MAXKINGDOMS entries).
void unitgold(int32_t *out);
int32_t ownsland(int32_t k, int32_t p);      // 1 when k collects the province's gold
int32_t controlsland(int32_t k, int32_t p);  // 1 when k, holding the fort, collects its gems
int32_t gbr(int32_t p, int32_t k);  // base resources
int32_t grd(int32_t p);             // administration of the owner's forts next to p
int32_t gr(int32_t p, int32_t k);   // resources k may use in the province
int32_t rq(int32_t p);              // resource cost of the recruitment queues
// Supply value; withlines adds the fort's storage and the supply lines.
int32_t getsupply(int32_t p, int32_t k, int16_t withlines);
// The best supply line that reaches p through k's provinces from a fort of k,
// never stepping back to from or from2.
int32_t supline(int32_t p, int32_t k, int32_t from, int32_t from2, int32_t depth, int32_t maxdepth);
// Supply the units of k (and with allies set, of its allies) use in p.
int32_t calcsupplyusage(int32_t p, int32_t k, int32_t allies);
int32_t supplyusage(int32_t p, int32_t k);  // as k sees it
int32_t visinc(int32_t k);                  // fills gemincome; answers the holy income
int32_t getgeminc(int32_t k, int32_t path);
// The income of every gem kind added, from one visinc.
int64_t allgeminc(int32_t k);
int32_t nop();  // 0
