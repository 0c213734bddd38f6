// Name lists: the personal names of commanders by name type, and the
// province names by terrain. Each list is closed by an entry "end"; a null
// entry counts as the end too.
#pragma once
#include <cstdint>

enum { NAMELISTS = 200, NAMELISTLEN = 1500 };
extern const char *namelist[NAMELISTS][NAMELISTLEN];

enum { PROVNAMELISTS = 8, PROVNAMELEN = 256 };
enum {
  PN_PLAIN = 0,
  PN_FARM = 1,
  PN_SWAMP = 2,
  PN_FOREST = 3,
  PN_MOUNTAIN = 4,  // mountains and caves
  PN_UNDERGROUND = 5,
  PN_SEA = 6,
  PN_DEEPSEA = 7,
};
extern const char *provnamelists[PROVNAMELISTS][PROVNAMELEN];
// Highest index of each province list (its "end" entry minus 1); the game
// reset counts them.
extern int32_t provnamehigh[PROVNAMELISTS];

// The position of the list's first "end" entry (or null) minus 1.
int32_t namelisthigh(const char *const *list, int32_t len);
