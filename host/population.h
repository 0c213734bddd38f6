// Killing part of a province's population, leaving corpses behind.
#pragma once
#include <cstdint>

// Kills up to n (tens of people) of the province, at most all of them; all but
// nocorpsepct percent of the dead become corpses. The number killed; 0 for a
// negative province.
int32_t killpop(int32_t lnr, int32_t n, int32_t nocorpsepct);
// Kills pct percent (0..100) of the population, rounded up.
int32_t popkillpct(int32_t lnr, int32_t pct, int32_t nocorpsepct);
