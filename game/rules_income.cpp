/*
 * Computes the gold, resources, supply and gems a kingdom draws from its provinces, and the gold
 * its units bring. Province formulas start from a base value and apply scales, enchantments, sites
 * and unrest one after another in whole numbers, so their order matters. Kingdom totals loop over
 * the provinces and count those whose income can be collected, through a fort, a collecting unit
 * or a traced connection to a fort. Gem income is the one result kept in shared state: each
 * computation clears and refills the same table, whichever kingdom it is for.
 */
#include "game/rules_income.h"
#include "game/fxcodes.h"
#include "foundation/fatal.h"
#include "game/monflags.h"
#include "game/records_ench.h"
#include "game/records_gameinfo.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/enchantments.h"
#include "game/landunits.h"
#include "game/rules_abilities.h"
#include "game/rules_alliance.h"
#include "game/rules_costs.h"
#include "game/rules_forts.h"
#include "game/rules_orvane.h"
#include "game/rules_predicates.h"
#include "game/tracefort.h"
#include "gamedata/general.h"
#include "gamedata/monsters.h"

int32_t gemincome[NPATHS];

namespace {

enum {
  // feat codes of sites and nations
  FT_GOLD = 13,
  FT_RES = 14,
  FT_ORVANEGOLD = 59,  // gold rises with the sway of the countryside owner's god
  FT_IDEALCOLD = 73,
  FT_CASTLEPROD = 136,
  FT_NODEATHSUPPLY = 170,
  FT_TRADECOAST = 267,
  // unit abilities
  FX_SUPPLYSIZE = 307,
  FX_TAXCOLLECTOR = 342,
  FX_GEMCOLLECTOR = 343,
  FX_RESOURCES = 407,
  FX_GOLD = 452,
  NOTDEATHKINGDOM = 45,  // the death scale does not touch its gold
  SUPLINEDEPTH = 5,
};

// Global and province enchantments the income rules know.
enum {
  EN_STORMS = 16,
  EN_FRESHWATERBANE = 18,
  EN_SWAYGOLD = 27,
  EN_MISERY = 33,
  EN_SWAYRES = 35,
  EN_DARKNESS = 56,
  EN_PROSPERITY = 95,
};

int32_t clamp3(int32_t v) { return v < -3 ? -3 : v > 3 ? 3 : v; }
int32_t absv(int32_t v) { return v < 0 ? -v : v; }
int32_t imax(int32_t a, int32_t b) { return a > b ? a : b; }
int32_t imin(int32_t a, int32_t b) { return a < b ? a : b; }
int32_t pct(int32_t v, int32_t percent) { return v * percent / 100; }

int32_t issea(int32_t p) { return (landgeo[p].terrain & TER_SEA) != 0; }

// Order and productivity help only in the kingdom's own or an unclaimed orvane.
int32_t scale(int32_t k, int32_t p, int32_t s) {
  int32_t v = clamp3(getlandscale(p, s));
  // Only the helpful, negative side is dropped; turmoil and sloth above 0 count whoever holds the
  // sway.
  if (v < 0 && (s == SC_TURMOIL || s == SC_SLOTH) && friendlyorv(k, p) < 0) return 0;
  return v;
}

int32_t globalench(int32_t kind) { return findench(kind, -1, -1); }

// Darkness over the whole world spares only the deep sea and the caves.
int32_t darkened(int32_t p) {
  return globalench(EN_DARKNESS) >= 0 && !(landgeo[p].terrain & (TER_DEEPSEA | TER_CAVE));
}

// The owner of a global enchantment, or -1 with a warning when no kingdom
// owns it: its bonus then goes to nobody.
int32_t enchowner(int32_t e, const char *warning) {
  int32_t o = ench[e].eowner;
  if (o >= 0 && o < MAXKINGDOMS) return o;
  dbgprintf("*** Warning: %s (owner %d)\n", warning, o);
  return -1;
}

void checkp(int32_t p, const char *msg) { quitif(p < 0 || p > MAXLNR, msg); }

int32_t nbrof(int32_t p, int32_t i) { return landgeo[p].nbr[i]; }

}  // namespace

int32_t gbi(int32_t p) {
  checkp(p, "gbi: bad lnr");
  const landrec &l = land[p];
  // Richness is a percentage applied before the gold of sites, which it leaves alone: at 150 a
  // value of 80 becomes 120, then the sites are added.
  int32_t inc = (l.population * 10 / poppergold + l.baseinc) * gameinfo.richness / 100;
  inc += gf2orv(p, FT_GOLD, 1, 0);
  return imax(inc, 0);
}

int32_t gi(int32_t p, int32_t k) {
  failif(p < 0 || p > landcount, "gi: bad lnr %d(%d)", p, landcount);
  const landrec &l = land[p];
  int32_t b = gbi(p), inc = b;
  int32_t ideal = natattr(k, FT_IDEALCOLD);
  int32_t admin = fortadmin(p);
  if (l.fort > 0 && l.fortowner == k) {
    // Administration counts at half its value: 50 adds 50 * 100 / 200 = 25 to a base of 100. Both
    // fort bonuses are taken from the base, so they do not compound.
    inc += admin * b / 200;
    int32_t t = natattr(k, FT_TRADECOAST);
    if (t != 0 && iscoastal(p)) inc += t * b / 100;
  }
  // From here each percentage works on the result of the one before and drops the fraction.
  inc = pct(inc, l.tax);
  inc = pct(inc, 100 - scale(k, p, SC_TURMOIL) * turmoilincome);
  if (k != NOTDEATHKINGDOM) inc = pct(inc, 100 - clamp3(getlandscale(p, SC_DEATH)) * deathincome);
  inc = pct(inc, 100 - scale(k, p, SC_SLOTH) * slothincome);
  // The distance from the nation's ideal counts, so too warm costs as much as too cold.
  inc = pct(inc, 100 - absv(clamp3(getlandscale(p, SC_COLD)) - ideal) * coldincome);

  uint32_t ter = landgeo[p].terrain;
  int32_t onland = !(ter & TER_SEA);
  if (onland && (ter & TER_FRESHWATER) && globalench(EN_FRESHWATERBANE) >= 0) inc = pct(inc, 70);
  if (onland && globalench(EN_STORMS) >= 0) inc = pct(inc, 80);
  int32_t e = globalench(EN_SWAYGOLD);
  if (e >= 0 && l.orvane > 0) {
    int32_t o = enchowner(e, "gi: no one owns the sway gold");
    // The sway must be friendly to the enchantment's owner, not to k. A sway of 5 doubles the
    // gold, and 10 or more triples it.
    if (o >= 0 && friendlyorv(o, p) > 0) inc += inc * imin(l.orvane, 10) / 5;
  }
  if (findench(EN_PROSPERITY, p, -1) >= 0) inc += pct(inc, 25);
  if (globalench(EN_MISERY) >= 0) inc += inc / 10;
  if (darkened(p)) inc = pct(inc, 10);

  int32_t g = gf2orv(p, FT_ORVANEGOLD, 1, 1);
  if (g > 0 && onland) {
    // The larger of feat and sway sets the strength. A strength of 4 gives 104 percent when the
    // province's owner also holds the sway, otherwise (20 - 4) * 5 = 80 percent. Above 20 the
    // second form turns negative, which the floor of 0 further down catches.
    int32_t v = imax(g, l.orvane);
    if (l.owner == l.orvowner)
      inc = pct(inc, 100 + v);
    else
      inc = pct(inc, (20 - v) * 5);
  }
  // Unrest equal to unresthalfinc halves the gold, and twice that leaves a third. Negative unrest
  // counts as none.
  inc = inc * unresthalfinc / (imax(l.unrest, 0) + unresthalfinc);
  inc = imax(inc, 0);

  // A besieged fort keeps its administration's share of the gold.
  if (l.owner == k) {
    // With an administration of 30 and 200 gold, the owner outside gets 140 and the holder of the
    // fort 60.
    if (l.fort <= 0 || l.fortowner == k) return inc;
    return pct(inc, 100 - admin);
  }
  if (l.fortowner == k) return pct(inc, admin);
  return 0;
}

int32_t ownsland(int32_t k, int32_t p) {
  checkp(p, "ownsland: bad lnr");
  const landrec &l = land[p];
  if (l.owner != k && l.fortowner != k) return 0;
  // A standing fort held by k is enough by itself. Without one, a tax collecting unit in the
  // province or a traced connection to a fort must bring the gold in.
  if (l.fortowner == k && l.fort > 0) return 1;
  if (landfxsum(p, k, FX_TAXCOLLECTOR, 0) > 0) return 1;
  return tracefort(k, p, 1, 0, 0) ? 1 : 0;
}

int32_t controlsland(int32_t k, int32_t p) {
  checkp(p, "controlsland: bad lnr");
  const landrec &l = land[p];
  // Unlike gold, gems go only to the fortowner, so owning the land alone gives nothing. After that
  // a lab, a gem collector or a traced connection is enough.
  if (l.fortowner != k) return 0;
  if (l.lab) return 1;
  if (landfxsum(p, k, FX_GEMCOLLECTOR, 0) > 0) return 1;
  return tracefort(k, p, 0, 1, 0) ? 1 : 0;
}

int32_t landkinc(int32_t k) {
  quitif(k >= MAXKINGDOMS, "getkinc: bad player");
  if (k < 0) return 0;
  int32_t total = 0;
  for (int32_t p = 1; p <= landcount; p++)
    if (ownsland(k, p)) total += gi(p, k);
  return total;
}

namespace {

// A unit's part of its owner's gold: the living on the map bring it.
int32_t goldofunit(int32_t i) {
  const unitrec &u = unit[i];
  return u.hp > 0 && u.lnr >= 1 ? getunitfx(i, FX_GOLD, 1) : 0;
}

// getkinc with the units' part from among (every unit when none).
int32_t kincover(int32_t k, const std::vector<int32_t> *among) {
  int32_t total = landkinc(k);
  if (k < 0) return 0;
  eachunitof(among, [&](int32_t i) {
    // The owner must be checked here because the walk without a list meets the units of every
    // kingdom.
    if (unit[i].owner == k) total += goldofunit(i);
  });
  return total;
}

}  // namespace

// One pass over the units serves all kingdoms; out[k] plus landkinc(k) equals getkinc(k). Units
// whose owner is no kingdom are skipped, which also keeps the index inside the array.
void unitgold(int32_t *out) {
  for (int32_t k = 0; k < MAXKINGDOMS; k++) out[k] = 0;
  for (int32_t i = 0; i <= highestunit; i++) {
    const int32_t o = unit[i].owner;
    if (o >= 0 && o < MAXKINGDOMS) out[o] += goldofunit(i);
  }
}

int32_t getkinc(int32_t k) { return kincover(k, nullptr); }

int32_t getkincof(int32_t k, const std::vector<int32_t> &units) { return kincover(k, &units); }

int32_t gbr(int32_t p, int32_t k) {
  checkp(p, "gbr: bad lnr");
  const landrec &l = land[p];
  int32_t r = l.baseres * gameinfo.resources / 100;
  r = pct(r, resourcemult);
  int32_t e = globalench(EN_SWAYRES);
  if (e >= 0) {
    int32_t o = enchowner(e, "gbr: no one owns the sway resources");
    // A sway of 3 adds 3/5 of the resources; from 5 on they double. The enchantment's owner must
    // hold the sway itself.
    if (o >= 0 && l.orvowner == o && l.orvane > 0) r += imin(l.orvane, 5) * r / 5;
  }
  if (darkened(p)) r = pct(r, 10);
  r = pct(r, 100 - scale(k, p, SC_SLOTH) * slothresources);
  r = unresthalfres * r / (imax(l.unrest, 0) + unresthalfres);
  // Site resources come after the scales and unrest, which therefore do not touch them.
  r += gf2orv(p, FT_RES, 1, 0);
  // A nearly empty province cannot work all it has: 40 people leave 40 percent, and nobody leaves
  // 0.
  if (l.population < 100) r = pct(r, l.population);
  return r;
}

int32_t grd(int32_t p) {
  checkp(p, "grd: bad lnr");
  int32_t owner = land[p].owner, sea = issea(p), d = 0;
  for (int32_t i = 0; i < MAXNBR; i++) {
    int32_t n = nbrof(p, i);
    if (n < 1) break;
    if (n > MAXLNR) continue;
    const landrec &ln = land[n];
    // A neighbour's fort counts only when the owner of p holds both that land and its fort, and
    // both provinces lie on the same side of the shore.
    if (ln.owner == owner && ln.fortowner == owner && ln.fort > 0 && issea(n) == sea) d += fortadmin(n);
  }
  return d;
}

// A fort uses its own province's resources plus a share from unfortified neighbours, while a
// province without a fort keeps what the forts around it leave over. Both sides rest on grd, so a
// change to the sharing must be made in both branches.
int32_t gr(int32_t p, int32_t k) {
  checkp(p, "gr: bad lnr");
  const landrec &l = land[p];
  if (l.fort > 0) {
    int32_t v = gbr(p, k) * (100 + natattr(l.fortowner, FT_CASTLEPROD)) / 100 +
                landfxsum(p, k, FX_RESOURCES, 1);
    int32_t a = fortadmin(p);
    int32_t owns = l.owner == k, holds = l.fortowner == k;
    if (owns && holds) {
      int32_t sea = issea(p);
      for (int32_t i = 0; i < MAXNBR; i++) {
        int32_t n = nbrof(p, i);
        if (n < 1) break;
        if (n > MAXLNR || land[n].owner != k || land[n].fort > 0 || issea(n) != sea) continue;
        int32_t r = gbr(n, k);
        // Several forts around a province share what it gathers.
        int32_t d = grd(n);
        // Neighbouring administrations of 150 in total cut 30 resources to 20, of which a fort
        // with 50 then gathers 10. Together the forts cannot draw more than the province has.
        if (d > 100) r = r * 100 / d;
        v += a * r / 100;
      }
      return imax(v, 2);
    }
    // While land and fort are in different hands each side gets half, and neighbours add nothing.
    if (owns || holds) return v / 2;
    return 0;
  }
  if (l.owner != k) return 0;
  int32_t r = gbr(p, k), d = grd(p);
  if (d >= 100) return 0;
  // With 60 administration around it, a province with 40 resources keeps 40 * 40 / 100 = 16. Below
  // 50 the forts make no difference and half is usable, at least 2.
  if (d >= 50) return (100 - d) * r / 100;
  return imax(r / 2, 2);
}

int32_t rq(int32_t p) {
  if (p < 0) return 0;
  checkp(p, "rq: bad lnr");
  const landrec &l = land[p];
  int32_t sum = 0;
  // The stored length is also held against the array size, so a larger value cannot read past the
  // queue.
  for (int32_t i = 0; i < l.uqlen && i < UQUEUELEN; i++) {
    quitif(l.uqueue[i] > MAXMNR, "rq: bad m in uque");
    sum += getrescost(l.uqueue[i]);
  }
  for (int32_t i = 0; i < l.cqlen && i < CQUEUELEN; i++) {
    quitif(l.cqueue[i] > MAXMNR, "rq: bad m in cque");
    sum += getrescost(l.cqueue[i]);
  }
  return sum;
}

int32_t getsupply(int32_t p, int32_t k, int16_t withlines) {
  checkp(p, "gs: bad lnr");
  const landrec &l = land[p];
  // v is the supply for a thousand people, which death and cold then change by percentages.
  int32_t v = 4 * supplymult;
  if (natattr(k, FT_NODEATHSUPPLY) <= 0) v -= deathsupply * clamp3(getlandscale(p, SC_DEATH)) * v / 100;
  v -= absv(clamp3(getlandscale(p, SC_COLD)) - natattr(k, FT_IDEALCOLD)) * coldsupply * v / 100;
  int32_t pop = l.population;
  // People beyond the first thousand count half: 1000 give 10 + v and 3000 give 10 + 2 * v. Both
  // formulas meet at 1000, so supply does not jump there.
  int32_t s = pop < 1000 ? 10 + v * pop / 1000 : 10 + v * (pop + 1000) / 2000;
  if (!withlines) return s;
  if (l.fortowner == k && l.owner != k) {
    // Besieged: the fort lives on its stores, shared among the besieged armies.
    if (l.fort <= 0) return 0;
    int32_t f = fortsupply(p);
    return l.supplysplit >= 2 ? f / l.supplysplit : f;
  }
  if (l.owner == k && l.fortowner != k)
    return s - fortadmin(p) * s / 200 + supline(p, k, 0, 0, 1, SUPLINEDEPTH);
  return s + supline(p, k, 0, 0, 1, SUPLINEDEPTH);
}

int32_t supline(int32_t p, int32_t k, int32_t from, int32_t from2, int32_t depth, int32_t maxdepth) {
  quitif(p < 1 || p > landcount, "supline: bad lnr");
  const landrec &l = land[p];
  int32_t v = l.fort > 0 && l.fortowner == k ? 4 * fortadmin(p) : 0;
  // The fort's value fades with distance: an administration of 30 is worth 120 in the province
  // itself, 60 one step away and 40 two steps away.
  if (depth >= 2) v /= depth;
  if (depth >= maxdepth) return v;
  for (int32_t i = 0; i < MAXNBR; i++) {
    int32_t n = nbrof(p, i);
    if (n <= 0) break;
    quitif(n > landcount, "msl: bad nbor");
    // The last two provinces are barred to avoid stepping straight back. Longer circles can still
    // occur and end only through maxdepth.
    if (land[n].owner != k || n == from || n == from2) continue;
    // The best single line counts; lines from several forts do not add up.
    v = imax(v, supline(n, k, p, from, depth + 1, maxdepth));
  }
  return v;
}

int32_t calcsupplyusage(int32_t p, int32_t k, int32_t allies) {
  if (p < 0) return 0;
  int32_t sum = 0;
  for (int32_t i = firstlandunit(p); i >= 0; i = nextlandunit(p, i)) {
    const unitrec &u = unit[i];
    if (u.hp <= 0 || u.lnr != p) continue;
    if (u.owner != k && !(allies && allied(u.owner, k))) continue;
    if (u.mnr < 0 || u.mnr > MAXMNR || (mondata[u.mnr].flags & MF_NEEDNOTEAT)) continue;
    int32_t z = getunitfx(i, FX_SUPPLYSIZE, 1);
    if (z < 1) z = mondata[u.mnr].size;
    // The sum is kept in half points so that the smallest units can use half a point: size 1 adds
    // 1, size 3 adds 4. The supply bonus is doubled to match, and the final division brings
    // everything back to whole points.
    sum += imax(2 * z - 2, 1) - 2 * getunitfx(i, AB_SUPPLYBONUS, 1);
  }
  return sum / 2;
}

int32_t supplyusage(int32_t p, int32_t k) {
  checkp(p, "supplyusage: bad lnr");
  const landrec &l = land[p];
  // The owner's view adds a stored figure to a fresh count of its own units. An ally of the owner
  // sees only the other stored figure.
  if (l.owner == k) return calcsupplyusage(p, k, 0) + (int32_t)l.supplyuse[1];
  if (allied(l.owner, k)) return (int32_t)l.supplyuse[0];
  if (l.fortowner == k) return calcsupplyusage(p, k, 0);
  return 0;
}

namespace {

// Global enchantments that add gems to their owner's income.
struct gembonus {
  int16_t kind;
  int16_t bonus[NPATHS];  // per path
  const char *warning;    // when no kingdom owns it
};
const gembonus gembonuses[] = {
    {17, {20, 0, 0, 0, 0, 0, 0, 0, 0}, "visinc: no one owns pyre"},
    {49, {0, 20, 0, 0, 0, 0, 0, 0, 0}, "visinc: no one owns gate"},
    {48, {0, 0, 0, 20, 0, 0, 0, 0, 0}, "visinc: no one owns well"},
    {54, {0, 0, 0, 0, 5, 0, 0, 0, 0}, "visinc: no one owns focus"},
    {33, {0, 0, 0, 0, 0, 21, 0, 0, 0}, "visinc: no one owns misery"},
    {82, {0, 0, 0, 0, 0, 3, 6, 0, 0}, "visinc: no one owns cw"},
    {46, {0, 0, 0, 0, 0, 0, 10, 0, 0}, "visinc: no one owns oak"},
    {47, {1, 3, 15, 1, 5, 1, 1, 0, 1}, "visinc: no one owns maelstrom"},
};

}  // namespace

int32_t visinc(int32_t k) {
  for (int32_t &g : gemincome) g = 0;
  if (k < 0) return 0;
  for (int32_t p = 1; p <= landcount; p++) {
    if (land[p].fortowner != k) continue;
    if (landfxsum(p, k, FX_GEMCOLLECTOR, 0) <= 0 && !tracefort(k, p, 0, 1, 0)) continue;
    // Site feats 1 to NPATHS are the gem paths, one above their index in the table.
    for (int32_t i = 0; i < NPATHS; i++) gemincome[i] += gf2orv(p, i + 1, 1, 0);
  }
  for (const gembonus &b : gembonuses) {
    int32_t e = globalench(b.kind);
    if (e < 0) continue;
    // A missing owner comes back as -1 and never matches, since k is at least 0 here. These
    // bonuses need no province.
    if (enchowner(e, b.warning) != k) continue;
    for (int32_t i = 0; i < NPATHS; i++) gemincome[i] += b.bonus[i];
  }
  return gemincome[NPATHS - 1];
}

int32_t getgeminc(int32_t k, int32_t path) {
  if (k < 0 || path < 0 || path >= NPATHS) return 0;
  // This refills the whole table, so after one visinc it is cheaper to read several paths from
  // gemincome directly.
  visinc(k);
  return gemincome[path];
}

int64_t allgeminc(int32_t k) {
  // For a negative k the table is left cleared, so the total is 0.
  visinc(k);
  int64_t gems = 0;
  for (int32_t g = 0; g < NGEMS; g++) gems += gemincome[g];
  return gems;
}

int32_t nop() { return 0; }
