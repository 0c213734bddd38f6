// Magic sites. Their feat codes share one number space with nation and
// population type attributes, apart from the unit attributes.
#pragma once
#include <cstdint>

#include "gamedata/tables.h"

enum { SITEROWS = 2000, SITEFEATS = 16, SITE_ENDPATH = 99 };

struct siterow {
  char name[NAMELEN];
  int16_t path;    // 0..8, -1 none; 99 marks the END row
  int16_t level;   // search level needed; 0 found at once
  int16_t rarity;  // -1..13; 11..13 are thrones
  uint16_t featid[SITEFEATS];  // 0 ends
  int32_t featval[SITEFEATS];
  int32_t loc;  // where it may be placed
};
extern siterow sitedata[SITEROWS];

int32_t sitename2nr(const char *name);  // -1 when none; a null name is fatal
