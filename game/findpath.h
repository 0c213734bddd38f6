// The province pathfinder: distances over the neighbour graph with the step
// costs of the movement rules, measured from the target outwards.
#pragma once
#include <cstdint>
#include "game/records_numbers.h"

enum { FINDPATHLIMIT = 2000, FINDPATHTOOFAR = 1600 };

// Distance of each province from the target of the last search, in
// hundredths of a month; 9999 unreached. Entry 0 is never touched.
extern int16_t aidist[MAXLANDS];

// The neighbour of from through which the kingdom's army with these move
// flags reaches to most cheaply, or 0 when there is none. ok is 1 when the
// whole way fits into this month; dist (may be null) gets the distance of
// the chosen neighbour from the target, 9999 when none.
int32_t findpath(int32_t knr, int32_t from, int32_t to, int32_t flags, int32_t *ok, int32_t *dist);
// Sets the province's distance to d and lowers the distances of the
// provinces around it, expanding only provinces nearer than limit.
void ai_setdist(int32_t knr, int32_t lnr, int32_t flags, int32_t d, int32_t limit);
// 1 when an army with these flags may step from one province into the
// neighbouring other this month.
int32_t passablestep(int32_t from, int32_t to, int32_t flags);
int32_t aistepcost(int32_t knr, int32_t from, int32_t to, int32_t flags);  // the step cost osmc gives
