// The spell event queue: events that rituals ask for, fired by the land
// events of the turn and emptied by the host at the start of every turn.
#pragma once
#include <cstdint>

enum { SPELLEVENTS = 100 };  // entries the queue holds at most

extern int32_t spelleventcount;                // index of the last entry, -1 empty
extern int32_t spelleventid[SPELLEVENTS];      // spell event id of each entry
extern int32_t spelleventland[SPELLEVENTS];    // province the entry's event happens in

void clearspellevents();  // count -1
// Appends one entry while there is room; 1 when added, 0 when full.
int32_t addspellevent(int32_t id, int32_t lnr);
