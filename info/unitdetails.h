// What the detailed statistics box says about one statistic of a unit: the
// type's basic value, every modifier that applies now and the current value.
#pragma once
#include <cstdint>

#include "info/infolines.h"

enum {
  DS_HP = 0,
  DS_AP = 1,
  DS_STR = 2,
  DS_ATT = 3,
  DS_MR = 4,
  DS_PROT = 5,
  DS_ENC = 6,
  DS_FATIGUE = 7,
  DS_PREC = 8,
  DS_DEF = 9,
  DS_MORALE = 10,
  DS_LEADERSHIP = 11,
  DSSTATS = 12,
  DSLINES = 48,
};

// The box's title and description key; empty for an unknown index.
const char *dstitle(int32_t index);
struct dslists {
  infolines basic, mods, current;
};
// The lines of the statistic of the unit (unr -1: the type's basic line only).
// A modifier line whose value is part of the total has counts set.
void dslines(int32_t unr, int32_t mnr, int32_t index, dslists &out);
// The basic value of the statistic for the type, 0 for those without one.
int32_t dsbasic(int32_t mnr, int32_t index);
