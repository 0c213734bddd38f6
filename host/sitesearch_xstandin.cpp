// Stand-in until the real one lands: the searcher's own kingdom only, no allies.
#include <algorithm>

#include "game/records_land.h"
#include "gamedata/sites.h"
#include "host/sitesearch.h"

// Raises the level of p alone and sets the known flag directly, without sitefound, so sites
// revealed here add no laboratory, temple or fort.
int32_t setsiteknown(int32_t p, int32_t lnr, int32_t path, int32_t level) {
  if (p < 0 || p >= MAXKINGDOMS || lnr < 0 || lnr >= MAXLANDS || path < 0 || path >= NPATHS) return 0;
  landrec &l = land[lnr];
  // Keeps the larger of the old and new level, with the new one limited to what a byte holds.
  l.searched[p][path] = (uint8_t)std::max<int32_t>(l.searched[p][path], std::clamp(level, 0, 255));
  int32_t n = 0;
  for (int32_t s = 0; s < LANDSITES && l.sites[s] > 0; s++) {
    const int32_t f = l.sites[s];
    if (f >= SITEROWS || l.siteknown[s] || sitedata[f].path != path || sitedata[f].level > level) continue;
    l.siteknown[s] = 1;
    n++;
  }
  return n;
}
