// The independents' group recipes and guardian sets as one list of steps,
// read in order by the group interpreter of the world map. Not changed by mods.
#pragma once
#include <cstdint>

enum { INDEPSTEPROWS = 1200 };

// Groups: 1..102 the recipes, then the five guardian sets.
enum {
  INDEPGROUPS = 102,
  GUARD_SEA = 103,
  GUARD_MAGE = 104,
  GUARD_EVIL = 105,
  GUARD_WILD = 106,
  GUARD_GREAT = 107,
  INDEPLASTGROUP = 107,
};

// What a step does; see the interpreter for the operation behind each.
enum {
  IS_CMDR = 1,       // a lone commander of type mon
  IS_GANG = 2,       // a commander of type lead with count units of type mon
  IS_GUARD = 3,      // a bodyguard squad of count units for the last commander
  IS_SQUAD = 4,      // another squad for the last commander
  IS_UNITS = 5,      // more units in his first squad
  IS_BOOST = 6,      // gems and items by power n
  IS_ITEM = 7,       // the item text with n percent chance
  IS_NAME = 8,       // his name
  IS_PATH = 9,       // magic path levels as "D5 S2", or "N+1" for one more
  IS_ORDER = 10,     // his own battle order: cast spells
  IS_SITE = 11,      // the site text into the province
  IS_SITEFOUND = 12, // the same, found at once
  IS_DRAW = 13,      // random(n) decides the conditional steps that follow
};

struct indepsteprow {
  int16_t grp;           // -1 marks the END row
  int8_t op;             // IS_ above
  int16_t from, below;   // runs only when from <= the last draw < below; below 0 always
  int16_t n;             // draw sides, boost power, item chance
  const char *count;     // dice of s, as "(s/2)D5", "D(s/2)-1", "2s"
  int16_t mon;           // monster type of the commander or the units
  const char *monname;   // its name in the monster table
  int16_t mrand;         // above 0: mon + random(mrand), drawn after the count
  int16_t lead;          // leader type of a gang
  const char *leadname;
  const char *text;      // item, name, site or paths
};
extern indepsteprow indepsteps[INDEPSTEPROWS];
