// Commanders build and pull down labs, temples and forts, then every
// besieged fort loses or regains defence and both sides hear how it goes.
#include <cstddef>
#include <vector>

#include "foundation/fatal.h"
#include "game/landunits.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_forts.h"
#include "game/rules_predicates.h"
#include "game/unitcounts.h"
#include "gamedata/forts.h"
#include "host/forts.h"
#include "host/phases.h"
#include "host/siege.h"
#include "turn/buildmenus.h"
#include "turn/orders.h"

namespace {

// Carries out building orders and then settles the month's sieges. host_build passes each living
// commander on the map to build, where labs, temples and demolitions take effect at once while
// forts gain a month of work in buildfort. Only after all orders does siege adjust the defence of
// every standing fort, so it sees forts finished or pulled down this month. A last pass clears the
// first fort option where no fort is left.
enum { ORD_DEMOLISHFORT = 44, ORD_DEMOLISHLAB = 45, ORD_DEMOLISHTEMPLE = 64 };

void tell(int32_t k, int32_t lnr, const char *fmt) {
  // The texts name the province once.
  t2msg(newmsg(-1, k, MSG_PROVINCE, lnr), fmt, land[lnr].name);
}

// One month of work on the province's fort; advanced marks the provinces
// that already had theirs this month.
void buildfort(int32_t c, int32_t lnr, int32_t p, std::vector<char> &advanced) {
  landrec &l = land[lnr];
  const int32_t f = l.fortinconstr;
  dbgprintf2("com %d building fort nbr %d\n", c, f);
  // Tested every month, as the province may have changed since the work began. A plan that is no
  // longer allowed loses its progress.
  if (!isfortrow(f) || !canbuildfort(p, lnr, f)) {
    dbgprintf("*** warning: build bad f\n");
    l.fortinconstr = 0;
    l.constrturns = 0;
    com[c].host_order = 0;
    return;
  }
  // Several builders in one province add a single month between them. The others return here with
  // their order kept.
  if (advanced[static_cast<size_t>(lnr)]) return;
  advanced[static_cast<size_t>(lnr)] = 1;
  if (l.constrturns < 255) l.constrturns++;
  // With a fort of 3 months the counter reaches 1 and 2 and returns, then 3 completes it.
  if (l.constrturns < fortdata[f].months) return;
  // An addition is added to the fort that stands there. Any other row replaces the fort and starts
  // with full defence.
  if (fortdata[f].flags & FORT_ADDITION) {
    addfortopt(lnr, f);
  } else {
    l.fort = static_cast<uint8_t>(f);
    l.defleft = static_cast<int16_t>(fortdef(f, lnr));
  }
  l.constrturns = 0;
  l.fortinconstr = 0;
  // All builders in the province are released, so those handled later this month do not start on a
  // project that is gone.
  for (int32_t b = firstlandcom(lnr); b >= 0; b = nextlandcom(lnr, b))
    if (com[b].host_order == ORD_BUILDFORT) com[b].host_order = 0;
}

void build(int32_t c, std::vector<char> &advanced) {
  const int32_t u = com[c].unr;
  const int32_t lnr = unit[u].lnr, p = unit[u].owner;
  landrec &l = land[lnr];
  switch (com[c].host_order) {
    case ORD_BUILDLAB:
      l.lab = 1;
      com[c].host_order = 0;
      break;
    case ORD_BUILDTEMPLE:
      // Only a sacred commander raises the temple, but the order is used up either way.
      if (issacred2(u)) l.temple = 1;
      com[c].host_order = 0;
      break;
    case ORD_BUILDFORT:
      buildfort(c, lnr, p, advanced);
      break;
    case ORD_DEMOLISHFORT:
      // Pulling down a fort takes both the fort and the countryside. For labs and temples the fort
      // is enough.
      if (p == l.fortowner && p == l.owner) l.fort = 0;
      com[c].host_order = 0;
      break;
    case ORD_DEMOLISHLAB:
      if (p == l.fortowner) l.lab = 0;
      com[c].host_order = 0;
      break;
    case ORD_DEMOLISHTEMPLE:
      if (p == l.fortowner) l.temple = 0;
      com[c].host_order = 0;
      break;
  }
}

void siege(int32_t lnr) {
  landrec &l = land[lnr];
  const int32_t full = fortdef(l.fort, lnr);
  // Without a besieger the defence returns to full in one month.
  if (l.owner == l.fortowner) {
    l.defleft = static_cast<int16_t>(full);
    return;
  }
  const int32_t a = siegestr(lnr), b = desiegestr(lnr);
  // With 200 left, 50 repaired and 120 torn down, 130 remain. The result is kept between 0 and the
  // full defence.
  int32_t left = l.defleft + b - a;
  if (left > full) left = full;
  if (left < 0) left = 0;
  l.defleft = static_cast<int16_t>(left);
  const int32_t troops = ownertroops(lnr);
  // The breach is announced only when the besieger has troops there to use it.
  if (left == 0 && troops > 0) {
    tell(l.owner, lnr, "The entrance to the fortification in %s has been breached. We can storm the fort any time now.");
    tell(l.fortowner, lnr,
         "The entrance to the fortification in %s has been breached. The enemy might storm the fort any time now.");
  } else if (left == fortdata[l.fort].defence) {
    tell(l.owner, lnr, "The fortification in %s is unharmed, we need more men to breach it.");
    tell(l.fortowner, lnr, "We are under siege in %s, but the enemy cannot harm our walls.");
  } else if (troops > 0) {
    tell(l.owner, lnr,
         a <= b ? "The defenders of the fort in %s are repairing the fort faster than we can tear it down. We need "
                  "more men in order to breach it."
                : "We have started to destroy the gate at the fort in %s. But we need more time to succeed.");
    tell(l.fortowner, lnr, "We are under siege in %s and our walls are damaged.");
  }
}

}  // namespace

void host_build() {
  dbgprintf2("host: build\n");
  // Made anew for each call, so the limit of one month of work per province lasts for this phase
  // only.
  std::vector<char> advanced(static_cast<size_t>(MAXLANDS), 0);
  for (int32_t c = 0; c <= highestcom && c < MAXCOMS; c++) {
    const int32_t u = com[c].unr;
    if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].lnr < 1 || unit[u].lnr > MAXLNR) continue;
    build(c, advanced);
  }
  for (int32_t lnr = 1; lnr <= landcount; lnr++)
    if (land[lnr].fort > 0 && land[lnr].fort < FORTROWS) siege(lnr);
  for (int32_t lnr = 1; lnr <= landcount; lnr++)
    if (land[lnr].fort == 0) land[lnr].fortopts[0] = 0;
}
