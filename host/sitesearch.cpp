/*
 * Turns search orders into discovered sites. host_search takes each living searching commander
 * through all paths with setsiteknown, which records the search level for allied kingdoms and
 * calls sitefound for each site within reach; sitefound sets the known flag and adds buildings to
 * the province. The flags belong to the province and not to a kingdom, so a site found once is
 * skipped by later searches, whoever makes them.
 */
#include "host/sitesearch.h"

#include <algorithm>

#include "foundation/fatal.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_alliance.h"
#include "game/rules_forts.h"
#include "game/rules_paths.h"
#include "gamedata/sites.h"
#include "host/forts.h"
#include "host/phases.h"
#include "turn/orders.h"

void sitefound(int32_t lnr, int32_t slot) {
  if (lnr < 0 || lnr > MAXLNR || slot < 0 || slot >= LANDSITES) return;
  landrec &l = land[lnr];
  l.siteknown[slot] = 1;
  const int32_t s = l.sites[slot];
  if (s < 1 || s >= SITEROWS) return;
  const siterow &r = sitedata[s];
  bool gavefort = false;
  // The feature list ends at the first id of 0, and order matters: a fort option takes effect only
  // if an earlier entry of the same row has just built a fort.
  for (int32_t i = 0; i < SITEFEATS && r.featid[i] != 0; i++) {
    const int32_t v = r.featval[i];
    switch (r.featid[i]) {
      case SITEFX_LAB: l.lab = 1; break;
      case SITEFX_TEMPLE: l.temple = 1; break;
      case SITEFX_FORT:
        // An existing fort is left alone, and fort numbers outside 1 to 49 are ignored;
        // addscoutinfo quits on 50 and above.
        if (l.fort == 0 && v >= 1 && v < 50) {
          l.fort = static_cast<uint8_t>(v);
          l.defleft = static_cast<int16_t>(fortdef(v, lnr));
          gavefort = true;
        }
        break;
      case SITEFX_FORTOPT:
        if (gavefort) addfortopt(lnr, v);
        break;
      default: break;
    }
  }
}

int32_t setsiteknown(int32_t p, int32_t lnr, int32_t path, int32_t level) {
  if (p < 0 || lnr < 0 || path < 0 || p >= MAXKINGDOMS || lnr > MAXLNR || path >= NPATHS) return 0;
  landrec &l = land[lnr];
  const uint8_t lv = static_cast<uint8_t>(std::clamp(level, 0, 255));
  // Levels are only raised, so a weaker mage searching later leaves a better result in place.
  for (int32_t k = FIRSTNATION; k < MAXKINGDOMS; k++)
    if (allied(k, p) && l.searched[k][path] < lv) l.searched[k][path] = lv;
  int32_t n = 0;
  for (int32_t s = 0; s < LANDSITES && l.sites[s] > 0; s++) {
    const int32_t f = l.sites[s];
    // The site's level must not exceed the searcher's: level 2 reaches sites up to level 2, and a
    // level 3 site stays hidden.
    if (f >= SITEROWS || l.siteknown[s] || sitedata[f].path != path || sitedata[f].level > level) continue;
    sitefound(lnr, s);
    n++;
  }
  return n;
}

void host_search() {
  dbgprintf2("host: search\n");
  for (int32_t c = 0; c <= highestcom && c < MAXCOMS; c++) {
    if (com[c].host_order != ORD_SEARCH) continue;
    const int32_t u = com[c].unr;
    if (u < 0) continue;
    quitif(u > 159999 || u >= MAXUNITS, "host_se: bad u");
    const int32_t p = unit[u].owner, lnr = unit[u].lnr;
    quitif(p < 0 || p >= MAXKINGDOMS, "host_se: bad p");
    // Records freed by a death keep their order byte: only the living search.
    if (unit[u].hp <= 0 || lnr < 1 || lnr > landcount) continue;
    // setsiteknown returns only a number, so the flags from before the search are kept to tell
    // which names are new for the message.
    uint8_t before[LANDSITES];
    std::copy(land[lnr].siteknown, land[lnr].siteknown + LANDSITES, before);
    int32_t found = 0;
    for (int32_t path = 0; path < NPATHS; path++) found += setsiteknown(p, lnr, path, getpath(c, path));
    const landrec &l = land[lnr];
    const int32_t m = newmsg(-1, p, MSG_COMMANDER, c);
    if (found == 0) {
      t2msg(m,
            "%s has searched %s for magic sites, but none was found.\n\nEither there are no more magic sites here, or "
            "a more skilled mage is required to reveal them.",
            com[c].name, l.name);
    } else if (found == 1) {
      t2msg(m, "%s has found a magic site in %s.\n\n", com[c].name, l.name);
      t2msg(m, "\n\nThe site found was:\n\n");
    } else {
      t2msg(m, "%s has found %d magic sites in %s.\n\n", com[c].name, found, l.name);
      t2msg(m, "\n\nThe sites found were:\n\n");
    }
    for (int32_t s = 0; s < LANDSITES && l.sites[s] > 0; s++)
      if (l.siteknown[s] && !before[s] && l.sites[s] < SITEROWS) t2msg(m, "%s\n\n", sitedata[l.sites[s]].name);
    rho(c);
  }
}
