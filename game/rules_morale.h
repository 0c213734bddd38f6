// Squad morale modifiers from the leader, the squad count, standards,
// formations and mixing, with a cache for the callers that ask for many.
#pragma once
#include <cstdint>

enum { MORALECACHE = 128 };

void setsqcache(int32_t on);  // on empties the cache, off stops reading it
void clearsqcache();          // empties it; after squads change
int32_t getmorale(int32_t snr);  // morale modifier of the squad
// The modifier explained, "None" when nothing applies; empty without leader.
void moralebonustext(int32_t snr, char *buf, int32_t size);
int32_t iss(int32_t cnr);         // leadership quality 1..8 ("is leader skill"), 2 ordinary
int32_t commorbonus(int32_t cnr); // iss - 2
