// The research percentages of a kingdom and the points they give each school.
#pragma once
#include <cstdint>

enum { RESEARCHSCHOOLS = 7 };  // researched schools; the eighth, divine, never is

// Brings the kingdom's seven percentages back to a sum of 100; keep is the
// school whose share stays as it is, -1 none.
void fixresearch(int32_t kingdom, int32_t keep);
// Points the kingdom's researching commanders give the school 0..6 this
// month at its percentages; -1 all schools together.
int32_t calcresearch(int32_t kingdom, int32_t school);
