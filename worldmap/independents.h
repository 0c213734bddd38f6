// The independents of a new game: population type, group and guardians of
// each province by era and terrain, and their default battle formation.
#pragma once
#include <cstdint>

// Populates the province with kingdom 0's independents of strength s.
void popl(int32_t lnr, int32_t s);
// The chooser of one row of the terrain table (gamedata/popchooser.txt).
void popterrain(int32_t row, int32_t lnr, int32_t s);
// The terrain class (PT_ in gamedata/popchooser.h); a coastal land province
// draws for the coast class.
int32_t popclass(int32_t lnr, int32_t era);
// The chooser row of the era (1..3) and terrain class, -1 none.
int32_t chooserrow(int32_t era, int32_t terrain);
// Entries of a chooser list, -1 when the text is not a list.
int32_t chooserentries(const char *list);
// Entry k of the list: 1 with group, population type and quartering; 0 for
// a dash entry; -1 when k or the text is bad.
int32_t chooserentry(const char *list, int32_t k, int32_t *group, int32_t *poptype, int32_t *quarter);
// Default battle formation of the owner's living commanders in the province.
void indepformation(int32_t owner, int32_t lnr);
