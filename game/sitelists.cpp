/*
 * Keeps a sorted province list for each site number, beside a table of what each slot is currently
 * listed under. A single change uses that table to take out the slot's old entry before putting in
 * the new one, while a relisting rebuilds both from the province records. Queries read the lists
 * alone, and the check holds records, table and lists against each other.
 */
#include "game/sitelists.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "foundation/fatal.h"
#include "game/records_land.h"
#include "gamedata/sites.h"

namespace {

// One entry per slot holding the site, so a province with the site twice is
// listed twice; each list stays sorted by province.
std::vector<int16_t> siteholders[SITEROWS];
int16_t listedsite[MAXLANDS][LANDSITES];  // what each slot is listed under, 0 none

bool sitelistable(int32_t lnr, int32_t featnr) { return lnr >= 1 && lnr <= MAXLNR && featnr >= 1 && featnr < SITEROWS; }

void sitelist_put(int32_t lnr, int32_t featnr) {
  if (!sitelistable(lnr, featnr)) return;
  std::vector<int16_t> &v = siteholders[featnr];
  // Goes in after equal entries: 7 put into 3, 7, 9 gives 3, 7, 7, 9.
  v.insert(std::upper_bound(v.begin(), v.end(), static_cast<int16_t>(lnr)), static_cast<int16_t>(lnr));
}

void sitelist_take(int32_t lnr, int32_t featnr) {
  if (!sitelistable(lnr, featnr)) return;
  std::vector<int16_t> &v = siteholders[featnr];
  auto it = std::lower_bound(v.begin(), v.end(), static_cast<int16_t>(lnr));
  quitif(it == v.end() || *it != lnr, "setlandsite: lists broken");
  // Erases one entry only, so a second slot of the province with the same site stays listed.
  v.erase(it);
}

}  // namespace

void setlandsite(int32_t lnr, int32_t slot, int32_t featnr) {
  quitif(lnr < 0 || lnr >= MAXLANDS, "setlandsite: bad lnr");
  quitif(slot < 0 || slot >= LANDSITES, "setlandsite: bad slot");
  quitif(featnr < 0 || featnr >= SITEROWS, "setlandsite: bad featnr");
  // The old number comes from listedsite, not from the record, because the lists were filled from
  // it; this has to run before listedsite is overwritten below.
  sitelist_take(lnr, listedsite[lnr][slot]);
  land[lnr].sites[slot] = static_cast<int16_t>(featnr);
  listedsite[lnr][slot] = static_cast<int16_t>(featnr);
  sitelist_put(lnr, featnr);
}

void relistsites() {
  // The first relisting comes before any province is written: the empty
  // lists describe the zeroed table, whose records need not be read.
  static bool whole = false;
  if (!whole) {
    whole = true;
    return;
  }
  for (std::vector<int16_t> &v : siteholders) v.clear();
  for (int32_t l = 0; l < MAXLANDS; l++)
    for (int32_t s = 0; s < LANDSITES; s++) {
      const int32_t f = land[l].sites[s];
      // A number outside the table counts as none, as it does in checksitelists.
      listedsite[l][s] = static_cast<int16_t>(f >= 1 && f < SITEROWS ? f : 0);
      if (l >= 1) sitelist_put(l, listedsite[l][s]);  // rising order keeps each list sorted
    }
}

int32_t firstsiteland(int32_t featnr) {
  if (featnr < 1 || featnr >= SITEROWS || siteholders[featnr].empty()) return -1;
  return siteholders[featnr].front();
}

int32_t nextsiteland(int32_t featnr, int32_t lnr) {
  if (featnr < 1 || featnr >= SITEROWS) return -1;
  const std::vector<int16_t> &v = siteholders[featnr];
  // Passes every repeat of lnr: in 4, 4, 9 the province after 4 is 9. lnr itself need not be
  // listed, so a walk can go on after its province has lost the site.
  auto it = std::upper_bound(v.begin(), v.end(), static_cast<int16_t>(lnr));
  return it == v.end() ? -1 : *it;
}

void checksitelists() {
  static int32_t counts[SITEROWS];
  for (int32_t &n : counts) n = 0;
  for (int32_t l = 1; l <= MAXLNR; l++)
    for (int32_t s = 0; s < LANDSITES; s++) {
      const int32_t f = land[l].sites[s];
      const int32_t listed = f >= 1 && f < SITEROWS ? f : 0;
      if (listedsite[l][s] != listed) {
        char why[100];
        snprintf(why, sizeof why, "checkgame: site of land %d slot %d not listed", l, s);
        quit(why);
      }
      if (listed) counts[listed]++;
    }
  for (int32_t f = 1; f < SITEROWS; f++) {
    const std::vector<int16_t> &v = siteholders[f];
    bool same = static_cast<int32_t>(v.size()) == counts[f];
    for (size_t i = 0; same && i < v.size(); i++) {
      int32_t l = v[i], s = 0;
      while (s < LANDSITES && listedsite[l][s] != f) s++;
      // Equal neighbours are allowed, since a province with the site in two slots has two entries.
      same = s < LANDSITES && (i == 0 || v[i - 1] <= v[i]);
    }
    if (!same) {
      char why[100];
      snprintf(why, sizeof why, "checkgame: province list of site %d broken", f);
      quit(why);
    }
  }
}
