// The independents' groups: one interpreter runs the recipes and guardian
// sets of gamedata/indepgroups.txt through the army creation helpers.
#pragma once
#include <cstdint>

// Runs group g (1..102, or a GUARD_ set) in the province with strength s.
void rungroup(int32_t g, int32_t lnr, int32_t s);
// The guardian sets of victory-point provinces.
void popvpsea(int32_t lnr, int32_t s);
void popvpmage(int32_t lnr, int32_t s);
void popvpevil(int32_t lnr, int32_t s);
void popvpwild(int32_t lnr, int32_t s);
void popvpgreat(int32_t lnr, int32_t s);

// A step's count rolled for strength s; 0 with *ok cleared when the text is
// not a count the steps may use.
int32_t rollcount(const char *text, int32_t s, int32_t *ok);
// Applies a step's path text to the commander: 1 done, 0 a bad text (then
// nothing changed).
int32_t setindeppaths(int32_t cnr, const char *text);
// First row of the group in the step table, -1 when it has none.
int32_t firstgroupstep(int32_t g);
