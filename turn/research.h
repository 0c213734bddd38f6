// The research percentages of a kingdom, the points they give each school,
// and walking a kingdom's commanders.
#pragma once
#include <cstdint>

#include "game/records_numbers.h"

enum { RESEARCHSCHOOLS = 7 };  // researched schools; the eighth, divine, never is

// Brings the kingdom's seven percentages back to a sum of 100; keep is the
// school whose share stays as it is, -1 none.
void fixresearch(int32_t kingdom, int32_t keep);
// Points the kingdom's researching commanders give the school 0..6 this
// month at its percentages; any other school number the total. Leaves the
// seven shares in the share store.
int32_t calcresearch(int32_t kingdom, int32_t school);
// The same from a total already known.
int32_t calcresearchfrom(int32_t kingdom, int64_t total, int32_t school);
// Share of the school in the last calcresearch, 0 outside 0..6.
int32_t researchshare(int32_t school);
// The research points of every kingdom in one pass over the commanders.
void researchtotals(int64_t totals[MAXKINGDOMS]);
// Moves the school's percentage by step until its points change, or it
// reaches 0 or 100.
void tuneresearch(int32_t kingdom, int32_t school, int32_t step);
// Sets the school's percentage to what gives it about that many points.
void setresearchpoints(int32_t kingdom, int32_t school, int32_t points);

// The next living commander of the kingdom after cnr (the previous one
// before it), in province lnr or anywhere for -1, wrapping around the
// commander table; cnr itself when there is none.
int32_t nextkdmcom(int32_t kingdom, int32_t cnr, int32_t lnr);
int32_t prevkdmcom(int32_t kingdom, int32_t cnr, int32_t lnr);
