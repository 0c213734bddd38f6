/*
 * Builds the list of types a province can recruit, and keeps the temple, army number and site
 * helpers beside it. createslist empties the shared slist and feeds it from the nation's lists,
 * fort attributes, population, sites and terrain. Each candidate goes through slau for units or
 * slac for commanders, which apply the temple and lab rules for the mode asked. The list holds one
 * result at a time, so a new call replaces the last.
 */
#include "game/rules_recruit.h"
#include "game/fxcodes.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_alliance.h"
#include "game/rules_predicates.h"
#include "game/sitelists.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "gamedata/population.h"
#include "gamedata/sites.h"

// The field last is the index of the final entry, not a count: -1 means empty.
slistrec slist;

namespace {

enum : uint32_t { NOLEADERBIT = 0x1000000 };

enum {
  NA_STARTSITE = 52,
  SF_UNIT = 11,
  SF_COM = 12,
  SF_HOMEUNIT = 29,  // in the capital only
  SF_HOMECOM = 30,
  SF_CLAIM = 276,    // what follows needs a claimed throne
  MAXARMYNR = 30000,
  ARMYNRDRAWS = 50000,
  NATTERRAINS = 10,  // occurrences of each terrain attribute looked at
};

// Nation attributes of the fort kinds: units, then commanders.
const int16_t seaunits[] = {189, 190, 191, 213, 214};
const int16_t seacoms[] = {186, 187, 188, 211, 212};
const int16_t coastunits[] = {160, 161, 162};
const int16_t coastcoms[] = {158, 159};
const int16_t landunits[] = {165, 166};
const int16_t landcoms[] = {163, 164};

// Terrain recruits of the nation: the terrain bits, the unit and the commander attribute.
struct terrainrecruit {
  uint32_t terrain;
  int16_t unitattr, comattr;
};
const terrainrecruit terrainrecruits[] = {
    {TER_FOREST, 294, 295},
    {TER_SWAMP, 296, 297},
    {TER_WASTE, 300, 301},
    {TER_CAVE, 302, 303},
    {TER_MOUNTAIN | TER_BORDERMOUNT, 298, 299},
};

int32_t recruitsea(int32_t lnr) { return (landgeo[lnr].terrain & TER_SEA) != 0; }

// The checks both admissions make first; 1 when the type may go on.
int32_t admissible(int32_t lnr, int32_t mnr) {
  // The sources pass on attribute values and list entries untested, so numbers that are no type
  // have to end here.
  if (mnr < 1 || mnr > MAXMNR) return 0;
  if (!canbeinland(mnr, lnr)) return 0;
  // Refuses duplicates and, once the list is full, drops further types silently, which keeps add
  // within the array.
  if (slistidx(mnr) >= 0 || slist.last >= SLISTLEN - 1) return 0;
  return 1;
}

// Makes no check of its own; call it only after admissible.
void add(int32_t mnr) { slist.mon[++slist.last] = (uint16_t)mnr; }

// Units or commanders, as the mode asks.
void addtype(int32_t lnr, int32_t mnr, int32_t mode) {
  if (mode < SL_COMS)
    slau(lnr, mnr, mode);
  else
    slac(lnr, mnr, mode);
}

void addnatattrs(int32_t nation, int32_t lnr, int32_t mode, const int16_t *units, int32_t nunits,
                 const int16_t *coms, int32_t ncoms) {
  if (mode < SL_COMS)
    for (int32_t i = 0; i < nunits; i++) slau(lnr, natattr(nation, units[i]), mode);
  else
    for (int32_t i = 0; i < ncoms; i++) slac(lnr, natattr(nation, coms[i]), mode);
}

void addpoptype(int32_t lnr, int32_t mode) {
  int32_t pt = land[lnr].poptype;
  if (pt >= POPTYPES) return;
  int32_t coms = 0;
  for (int32_t i = 0; i < POPLIST; i++) {
    int32_t m = poptypedata[pt].mon[i];
    if (m == -1) break;
    // In the population's list -2 separates units from the commanders after it, and -1 ends it.
    if (m == -2) {
      coms = 1;
      continue;
    }
    if (coms == (mode >= SL_COMS)) addtype(lnr, m, mode);
  }
}

void addsites(int32_t lnr, int32_t mode, int32_t capital) {
  const landrec &l = land[lnr];
  for (int32_t s = 0; s < LANDSITES; s++) {
    int32_t site = l.sites[s];
    // Sites not yet found offer nothing.
    if (site < 0 || site >= SITEROWS || !l.siteknown[s]) continue;
    const siterow &r = sitedata[site];
    for (int32_t i = 0; i < SITEFEATS && r.featid[i]; i++) {
      int32_t code = r.featid[i], v = r.featval[i];
      // Stops at the claim marker, so features listed before it are still offered without a claim.
      if (code == SF_CLAIM && l.sitevalue == 0) break;
      if (mode < SL_COMS) {
        if (code == SF_UNIT || (code == SF_HOMEUNIT && capital)) slau(lnr, v, mode);
      } else {
        if (code == SF_COM || (code == SF_HOMECOM && capital)) slac(lnr, v, mode);
      }
    }
  }
}

void addterrain(int32_t nation, int32_t lnr, int32_t mode) {
  uint32_t ter = landgeo[lnr].terrain;
  // A nation may carry the same attribute several times; k steps through those occurrences.
  for (int32_t k = 0; k < NATTERRAINS; k++)
    for (const terrainrecruit &t : terrainrecruits) {
      // Any shared bit is enough, so the last row serves mountains and border mountains alike.
      // Terrain recruits need no fort.
      if (!(ter & t.terrain)) continue;
      int32_t code = mode < SL_COMS ? t.unitattr : t.comattr;
      addtype(lnr, getnatattr(nation, code, -1, k), mode);
    }
}

void checklnr(int32_t lnr, const char *msg) { quitif(lnr < 0 || lnr > MAXLNR, msg); }

}  // namespace

int32_t slistidx(int32_t mnr) {
  for (int32_t i = 0; i <= slist.last && i < SLISTLEN; i++)
    if (slist.mon[i] == mnr) return i;
  return -1;
}

void slau(int32_t lnr, int32_t mnr, int32_t mode) {
  checklnr(lnr, "slau: bad lnr");
  if (!admissible(lnr, mnr)) return;
  // SL_UNITS lists plain types, and holy ones where a temple stands. SL_UNITSTEMPLE lists just the
  // holy types held back by the lack of one.
  if (mondata[mnr].flags & MF_HOLY) {
    if ((mode == SL_UNITS && land[lnr].temple) || (mode == SL_UNITSTEMPLE && !land[lnr].temple))
      add(mnr);
  } else if (mode == SL_UNITS) {
    add(mnr);
  }
}

// Works out whether the province has the buildings the type needs: a lab for magic, a temple for
// holy, both for a type that is both. The mode then picks the types that can be had or those that
// cannot.
void slac(int32_t lnr, int32_t mnr, int32_t mode) {
  checklnr(lnr, "slac: bad lnr");
  if (!admissible(lnr, mnr)) return;
  const monrow &m = mondata[mnr];
  int32_t magic = getsa(mnr, SA_SUMNOHOLY) > 0;
  int32_t holy = (m.flags & MF_HOLY) != 0;
  int32_t lab = land[lnr].lab != 0, temple = land[lnr].temple != 0;
  int32_t missing = mode == SL_COMSMISSING;
  int32_t have;
  if (magic && holy)
    have = lab && temple;
  else if (magic)
    have = lab;
  else if (holy)
    have = temple;
  else if (!(m.flags3 & NOLEADERBIT) || m.fxid[0] == AB_SPY)
    have = 1;
  else {
    // Most leaderless types are offered only to a human player.
    if (random(100) >= 95) {
      // A draw of 95 or more offers the type in each commander mode except SL_COMSMISSING, a lower
      // one in SL_COMS alone. As the draw is made anew on each call, two lists for the same
      // province can differ.
      if (!missing) add(mnr);
    } else if (mode == SL_COMS) {
      add(mnr);
    }
    return;
  }
  // Both values are 0 or 1, so this adds available types in the normal modes and unavailable ones
  // in SL_COMSMISSING.
  if (have != missing) add(mnr);
}

void addnatrecsection(int32_t nation, int32_t section, int32_t mode, int32_t lnr) {
  if (nation < 0 || nation >= NATIONROWS) return;
  // Types ahead of the first negative heading belong to section -1, the nation's own units.
  int32_t current = -1;
  for (int32_t i = 0; i < NATIONRECRUIT; i++) {
    int32_t m = nationdata[nation].recruit[i];
    if (m == NR_END) break;
    // Must follow the test for the end mark, which could otherwise be taken for a heading.
    if (m < 0) {
      current = m;
      continue;
    }
    if (current != section) continue;
    if (section == -1 || section == NR_FOREIGNUNITS)
      slau(lnr, m, mode);
    else
      slac(lnr, m, mode);
  }
}

// Looks only at fixed nation data: the recruit list in any section and the home recruits of the
// start sites. Buildings, population and terrain play no part.
int32_t natcanrecruit(int32_t mnr, int32_t nation) {
  if (mnr < 0 || nation < 0 || nation >= NATIONROWS) return 0;
  const nationrow &n = nationdata[nation];
  for (int32_t i = 0; i < NATIONRECRUIT && n.recruit[i] != NR_END; i++)
    if (n.recruit[i] == mnr) return 1;
  for (int32_t i = 0; i < NATIONATTRS && n.featid[i] > 0; i++) {
    if (n.featid[i] != NA_STARTSITE) continue;
    int32_t site = n.featval[i];
    if (site < 0 || site >= SITEROWS) continue;
    if (sitepair(site, SF_HOMEUNIT, mnr) || sitepair(site, SF_HOMECOM, mnr)) return 1;
  }
  return 0;
}

int32_t retzero2(int32_t) { return 0; }

void createslist(int32_t lnr, int32_t mode) {
  slist.last = -1;
  failif(lnr < 0 || lnr > landcount, "csl: bad lnr %d", lnr);
  int32_t nation = land[lnr].fortowner;
  quitif(nation < 0 || nation >= MAXKINGDOMS, "csl: bad player");
  dbgprintf2("    createslist lnr %d\n", lnr);
  int32_t coms = mode >= SL_COMS;
  int32_t sea = recruitsea(lnr), fort = land[lnr].fort > 0;
  // Without a fort only the foreign lists apply. With one, the main lists need a water nation in
  // the sea or a land nation on land; otherwise neither list is used, but the sources below still
  // are.
  if (!fort)
    addnatrecsection(nation, coms ? NR_FOREIGNCOMS : NR_FOREIGNUNITS, mode, lnr);
  else if ((watnation(nation) != 0) == (sea != 0))
    addnatrecsection(nation, coms ? NR_COMMANDERS : -1, mode, lnr);
  // The counts passed here must follow the lengths of the arrays; nothing checks them.
  if (fort && sea) addnatattrs(nation, lnr, mode, seaunits, 5, seacoms, 5);
  if (fort && iscoastal(lnr)) addnatattrs(nation, lnr, mode, coastunits, 3, coastcoms, 2);
  if (fort && !sea) addnatattrs(nation, lnr, mode, landunits, 2, landcoms, 2);
  int32_t capital = kingdom[nation].capital == lnr;
  // The capital offers no population types but adds the home recruits of its sites. Since
  // duplicates are refused, the order of these calls settles the order of the list.
  if (!capital) addpoptype(lnr, mode);
  addsites(lnr, mode, capital);
  addterrain(nation, lnr, mode);
  quitif(slist.last >= SLISTLEN, "slist overflow");
}

// Counts only provinces with a temple, credited to the fort's owner.
int32_t countlands(int32_t player) {
  int32_t n = 0;
  for (int32_t p = 1; p <= landcount; p++)
    if (land[p].temple > 0 && land[p].fortowner == player) n++;
  return n;
}

int32_t countalliedtemples(int32_t player) {
  int32_t n = 0;
  for (int32_t p = 1; p <= landcount; p++)
    if (land[p].temple > 0 && allied(land[p].fortowner, player)) n++;
  return n;
}

// Unlike ishomeland, it does not ask who controls the kingdom.
int32_t homekingdom(int32_t lnr) {
  if (lnr < 1) return -1;
  for (int32_t k = FIRSTNATION; k < MAXKINGDOMS; k++)
    if (kingdom[k].capital == lnr) return k;
  return -1;
}

int32_t armynrused(int32_t owner, int32_t nr) {
  for (int32_t c = 0; c <= highestcom; c++) {
    int32_t u = com[c].unr;
    // A number stays in use while at least one commander of this owner has it in follow.
    if (u >= 0 && u < MAXUNITS && unit[u].owner == owner && com[c].follow == nr) return 1;
  }
  return 0;
}

// Draws numbers in 1..30000 until one is unused by this owner, and stops the program after 50000
// failed draws. Each draw scans the commanders.
int32_t getfreearmynr(int32_t owner) {
  for (int32_t i = 0; i < ARMYNRDRAWS; i++) {
    int32_t nr = 1 + random(MAXARMYNR);
    if (!armynrused(owner, nr)) return nr;
  }
  quit("getfreearmynr");
  return -1;
}

int32_t addfeatnr(int32_t lnr, int32_t featnr) {
  checklnr(lnr, "addfeatnr: bad lnr");
  quitif(featnr >= SITEROWS, "addfeatnr: bad featnr");
  if (featnr < 1) return -1;
  landrec &l = land[lnr];
  int32_t s = 0;
  while (s < LANDSITES - 1 && l.sites[s] > 0) s++;
  setlandsite(lnr, s, featnr);
  // A site of level 0 is known at once; higher ones start hidden.
  l.siteknown[s] = sitedata[featnr].level < 1;
  return s;
}

int32_t addfeatname(int32_t lnr, const char *name) { return addfeatnr(lnr, sitename2nr(name)); }

// Returns 1 only when it changes something: a site already known gives 0, and of several hidden
// copies one is revealed per call.
int32_t revealsite(int32_t lnr, int32_t featnr) {
  checklnr(lnr, "revealsite: bad lnr");
  quitif(featnr >= SITEROWS, "revealsite: bad featnr");
  if (featnr < 1) return 0;
  landrec &l = land[lnr];
  for (int32_t s = 0; s < LANDSITES && l.sites[s] > 0; s++)
    if (l.sites[s] == featnr && !l.siteknown[s]) {
      l.siteknown[s] = 1;
      return 1;
    }
  return 0;
}
