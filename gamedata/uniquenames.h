// Personal names fixed for unique monster types: a commander of such a type
// always bears its name, whatever name list it would draw from.
#pragma once
#include <cstdint>

#include "gamedata/tables.h"

enum { UNIQUENAMEROWS = 400, UNIQUENAME_END = -1 };

struct uniquenamerow {
  int16_t mnr;  // monster type; -1 marks the END row
  char name[NAMELEN];
};
extern uniquenamerow uniquenames[UNIQUENAMEROWS];
