/*
 * Rates units for sieges and decides which allied kingdom leads one. The province sums divide by
 * ten only after adding, so small contributions are not lost one by one. host_changesieger
 * compares plain unitstr totals instead and moves the province's owner field, which siegestr reads
 * to pick whose units count.
 */
#include "host/siege.h"

#include <cstddef>
#include <vector>

#include "foundation/fatal.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_alliance.h"
#include "game/rules_predicates.h"
#include "game/rules_squads.h"
#include "game/rules_unitstats.h"
#include "game/unitstr.h"
#include "gamedata/monsters.h"
#include "host/phases.h"

namespace {

bool typeflies(int32_t unr) { return (mondata[unit[unr].mnr].flags & MF_FLYING) != 0; }

// The map order that decides whether the unit joins in: its own as a
// commander, else its squad leader's; -1 without a leader.
int32_t leaderorder(int32_t unr, squadleadermemo &leaders) {
  const unitrec &u = unit[unr];
  int32_t c = u.cnr >= 0 ? u.cnr : (u.snr >= 0 ? leaders.of(u.snr) : -1);
  return c < 0 ? -1 : com[c].host_order;
}

}  // namespace

int32_t siegeunitstr(int32_t unr) {
  quitif(unr < 0 || unr >= MAXUNITS, "siegeunitstr: bad unr");
  int32_t s = getstr(unr);
  // Strength counts squared: 10 gives 10 points and 20 gives 40, while 3 gives 0 after the
  // division. Flying adds 10, as much as one point of siege bonus.
  return s * s / 10 + (typeflies(unr) ? 10 : 0) + 10 * getunitfx(unr, AB_SIEGEBONUS, 1);
}

int32_t desiegeunitstr(int32_t unr) {
  quitif(unr < 0 || unr >= MAXUNITS, "desiegeunitstr: bad unr");
  int32_t v;
  // Units for which ismor50 holds count 1 whatever their strength or flight, though a castle
  // defence bonus is still added.
  if (ismor50(unr)) {
    v = 1;
  } else {
    int32_t s = getstr(unr);
    v = s * s / 10 + (typeflies(unr) ? 10 : 0);
  }
  return v + 10 * getunitfx(unr, AB_CASTLEDEF, 1);
}

int32_t siegestr(int32_t lnr) {
  quitif(lnr < 0 || lnr > MAXLNR, "siegestr: bad lnr");
  const int32_t owner = land[lnr].owner;
  int32_t sum = 0;
  squadleadermemo leaders;
  for (int32_t u = firstlandunit(lnr); u >= 0; u = nextlandunit(lnr, u))
    if (unit[u].owner == owner && leaderorder(u, leaders) == 0) sum += siegeunitstr(u);
  sum /= 10;
  dbgprintf2("  siege str in land %s = %d\n", land[lnr].name, sum);
  return sum;
}

int32_t desiegestr(int32_t lnr) {
  quitif(lnr < 0 || lnr > MAXLNR, "desiegestr: bad lnr");
  const int32_t owner = land[lnr].fortowner;
  int32_t sum = 0;
  for (int32_t u = firstlandunit(lnr); u >= 0; u = nextlandunit(lnr, u)) {
    const unitrec &r = unit[u];
    // Only commanders are held to their order here. Squad members and units without a leader
    // count, unlike in siegestr, where a missing leader shuts a unit out.
    if (r.owner != owner || (r.cnr >= 0 && com[r.cnr].host_order != 0)) continue;
    sum += desiegeunitstr(u);
  }
  sum /= 10;
  dbgprintf2("  desiege str in land %s = %d\n", land[lnr].name, sum);
  return sum;
}

void host_changesieger() {
  dbgprintf2("host: changesieger\n");
  // The strengths of every owner in one province, from one walk of its units.
  std::vector<int32_t> str(MAXKINGDOMS, 0);
  for (int32_t lnr = 1; lnr <= landcount; lnr++) {
    landrec &l = land[lnr];
    if (l.fort <= 0 || allied(l.owner, l.fortowner)) continue;
    for (int32_t u = firstlandunit(lnr); u >= 0; u = nextlandunit(lnr, u))
      if (unit[u].owner >= 0 && unit[u].owner < MAXKINGDOMS) str[static_cast<size_t>(unit[u].owner)] += unitstr(u);
    const int32_t b = l.owner;
    int32_t s = b >= 0 && b < MAXKINGDOMS ? str[static_cast<size_t>(b)] : 0;
    for (int32_t k = 5; k < MAXKINGDOMS; k++) {
      if (k == b || !allied(b, k)) continue;
      const int32_t ks = str[static_cast<size_t>(k)];
      // With strength 10 for the owner, 15 is not enough (30 against 30) but 16 is. s then becomes
      // 16, so a later ally needs 25 (50 against 48).
      if (2 * ks <= 3 * s) continue;
      dbgprintf2("  Changing siege owner in %d, %d->%d\n", lnr, l.owner, k);
      l.owner = static_cast<int16_t>(k);
      s = ks;
    }
    // Clears just the entries this province filled, so the next one starts from zeros without
    // wiping the whole vector.
    for (int32_t u = firstlandunit(lnr); u >= 0; u = nextlandunit(lnr, u))
      if (unit[u].owner >= 0 && unit[u].owner < MAXKINGDOMS) str[static_cast<size_t>(unit[u].owner)] = 0;
  }
}
