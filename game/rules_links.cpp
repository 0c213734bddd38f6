/*
 * Finds who leads a unit, counts what stands in a province, and keeps two caches of such counts. A
 * unit carries one squad number and a commander lists several, so leadership is the match between
 * the two and no direct pointer exists. The first cache holds the units each commander leads and
 * is used only while comunitscacheon is set. The second holds each province's army as one player
 * knows it: cachearmysizes fills it from his own units and scout reports, and the cached readers
 * answer from it until it is filled again.
 */
#include "game/rules_links.h"
#include "foundation/fatal.h"
#include "game/landunits.h"
#include "game/msgs.h"
#include "game/rules_alliance.h"
#include "game/rules_squads.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_numbers.h"
#include "game/records_unit.h"
#include "game/squads.h"
#include "game/squadunits.h"
#include "gamedata/monsters.h"

#include <utility>

int32_t comunitscacheon;
armysizerec armysizecache[MAXLANDS];
// The player whose view armysizecache holds; another player's view needs a new cachearmysizes.
int32_t armycacheplayer = -1;
int32_t armyviewflags;

// Stands in the first of a commander's three counts alone; the other two mean nothing while it is
// there.
enum { NOTCACHED = 65535 };
static uint16_t comunitscache[MAXCOMS][3];

constexpr uint64_t BEN_COMMASTER = 0x20000000;

static const char *typename_of(int32_t unr) {
  if (unr < 0 || unr >= MAXUNITS) return "no unit";
  int32_t m = unit[unr].mnr;
  if (m < 0 || m > MAXMNR) return "bad type";
  return mondata[m].name;
}

static int32_t hp_of(int32_t unr) { return unr >= 0 && unr < MAXUNITS ? unit[unr].hp : 0; }

// Fields of records outside their tables read as -1.
void unit2combroken(int32_t unr, int32_t c) {
  int32_t inrange = c >= 0 && c < MAXCOMS;
  int32_t deaths = inrange ? com[c].deaths : -1;
  int32_t cu = inrange ? com[c].unr : -1;
  dbgprintf("---------- unit2com -----------\n");
  dbgprintf("unr%d cnr%d (deaths%d) unr%d\n", unr, c, deaths, cu);
  dbgprintf("highestunit %d highestcom %d\n", highestunit, highestcom);
  dbgprintf("unr%d (hp%d) type %s -> cnr%d\n", unr, unit[unr].hp, typename_of(unr), c);
  dbgprintf("cnr%d unr%d (hp%d) type %s\n", c, cu, hp_of(cu), typename_of(cu));
  failf("unit2com inconsistency");
}

int32_t c2u(int32_t cnr) {
  if (cnr < 0) return -1;
  quitif(cnr >= MAXCOMS, "c2u: bad cnr");
  return com[cnr].unr;
}

static int32_t ledby(const comrec &c, int32_t snr) {
  // Empty slots hold -1 as well, so without this a unit in no squad would belong to every
  // commander with a free slot.
  if (snr == -1) return 0;
  for (int32_t s : c.snr)
    if (s == snr) return 1;
  return 0;
}

// The lowest record that either is the unit itself or lists its squad wins; -1 when there is none.
int32_t unitcom(int32_t unr) {
  quitif(unr < 0 || unr >= MAXUNITS, "unitcom: bad unr");
  int32_t snr = unit[unr].snr;
  for (int32_t c = 0; c <= highestcom; c++) {
    if (com[c].unr == unr) return c;
    if (com[c].unr >= 0 && ledby(com[c], snr)) return c;
  }
  return -1;
}

// A commander counts as his own unit. Provinces are not compared, so a unit left elsewhere still
// belongs to him.
int32_t isunitofcom(int32_t unr, int32_t cnr) {
  if (unr < 0 || cnr < 0) return 0;
  quitif(unr >= MAXUNITS, "isunitofcom: bad unr");
  quitif(cnr >= MAXCOMS, "isunitofcom: bad cnr");
  if (com[cnr].unr == unr) return 1;
  if (com[cnr].unr < 0 || unit[unr].snr == -1) return 0;
  return ledby(com[cnr], unit[unr].snr);
}

// Prefers a living unit; failing that, the first dead record of the type, or -1.
int32_t findunittype(int32_t mnr) {
  int32_t first = -1;
  for (int32_t i = 0; i <= highestunit; i++) {
    if (unit[i].mnr != mnr) continue;
    if (unit[i].hp > 0) return i;
    if (first < 0) first = i;
  }
  return first;
}

static int32_t matches(const unitrec &u, int32_t lnr, int32_t owner) {
  return u.hp > 0 && (lnr == -1 || u.lnr == lnr) && (owner == -1 || u.owner == owner);
}

int32_t countunits(int32_t lnr, int32_t owner) {
  int32_t n = 0;
  for (int32_t i = firstlandunit(lnr); i >= 0; i = nextlandunit(lnr, i)) n += matches(unit[i], lnr, owner);
  return n;
}

int32_t sumunitsizes(int32_t lnr, int32_t owner) {
  int32_t n = 0;
  for (int32_t i = firstlandunit(lnr); i >= 0; i = nextlandunit(lnr, i)) {
    const unitrec &u = unit[i];
    if (matches(u, lnr, owner) && u.mnr >= 0 && u.mnr <= MAXMNR) n += mondata[u.mnr].size;
  }
  return n;
}

// One pass serves all kingdoms; out needs MAXKINGDOMS entries. Units with an owner or type out of
// range add to none.
void armysizes(int64_t *out) {
  for (int32_t k = 0; k < MAXKINGDOMS; k++) out[k] = 0;
  for (int32_t i = 0; i <= highestunit && i < MAXUNITS; i++) {
    const unitrec &u = unit[i];
    if (u.hp > 0 && u.owner >= 0 && u.owner < MAXKINGDOMS && u.mnr >= 0 && u.mnr <= MAXMNR)
      out[u.owner] += mondata[u.mnr].size;
  }
}

int32_t countcoms(int32_t lnr, int32_t owner) {
  int32_t n = 0;
  for (int32_t c = firstlandcom(lnr); c >= 0; c = nextlandcom(lnr, c)) {
    int32_t u = com[c].unr;
    if (u >= 0 && u < MAXUNITS && matches(unit[u], lnr, owner)) n++;
  }
  return n;
}

// Turning the cache on forgets the counts of an earlier use. While it stays on, a change to a
// commander's squads shows only after clearcomunits.
void setscoutflag(int32_t on) {
  comunitscacheon = on;
  if (on) clearcomunits(-1);
}

void clearcomunits(int32_t cnr) {
  if (cnr == -1) {
    for (auto &e : comunitscache) e[0] = NOTCACHED;
  } else if (cnr >= 0 && cnr < MAXCOMS) {
    comunitscache[cnr][0] = NOTCACHED;
  }
}

// Counts only units in the commander's own province and never himself. The ordinary count is the
// answer, the other two go through the outputs when given.
int32_t comunits(int32_t cnr, int32_t *undead, int32_t *magic) {
  quitif(cnr < 0 || cnr > highestcom, "comunits: bad cnr");
  uint16_t *cached = comunitscache[cnr];
  if (comunitscacheon && cached[0] != NOTCACHED) {
    if (undead) *undead = cached[1];
    if (magic) *magic = cached[2];
    return cached[0];
  }
  const comrec &c = com[cnr];
  quitif(c.unr < 0 || c.unr >= MAXUNITS, "comunits: bad unr");
  int32_t lnr = unit[c.unr].lnr;
  int32_t n[3] = {0, 0, 0};  // ordinary, undead, magic
  auto kindof = [](const unitrec &u) {
    uint32_t f3 = u.mnr >= 0 && u.mnr <= MAXMNR ? mondata[u.mnr].flags3 : 0;
    return (f3 & MF3_NEEDUNDEADLDR) ? 1 : (f3 & MF3_MAGICBEING) ? 2 : 0;
  };
  // Each squad slot counts its living units beside him, from the squad's own
  // list: a crowded province is not walked for every transfer into it. A
  // number no kingdom's squads use walks the province.
  for (int32_t s : c.snr) {
    if (s == -1) continue;
    if (s >= 0 && s < (TEMPSQUADKDM + 1) * SQUADSPERKDM) {
      for (int32_t i = firstsquadunit(s); i >= 0; i = nextsquadunit(s, i))
        if (i != c.unr && unit[i].lnr == lnr) n[kindof(unit[i])]++;
      continue;
    }
    for (int32_t i = firstlandunit(lnr); i >= 0; i = nextlandunit(lnr, i)) {
      const unitrec &u = unit[i];
      if (i != c.unr && u.hp >= 1 && u.lnr == lnr && u.snr == s) n[kindof(u)]++;
    }
  }
#ifndef NDEBUG
  // Debug builds count again by walking the province and stop when the squad lists disagree. The
  // walk adds one for every matching slot, as the slot loop above does.
  int32_t walked[3] = {0, 0, 0};
  for (int32_t i = firstlandunit(lnr); i >= 0; i = nextlandunit(lnr, i)) {
    const unitrec &u = unit[i];
    if (i == c.unr || u.hp < 1 || u.lnr != lnr || u.snr == -1) continue;
    for (int32_t s : c.snr)
      if (s == u.snr) walked[kindof(u)]++;
  }
  for (int32_t k = 0; k < 3; k++)
    failif(walked[k] != n[k], "comunits: commander %d leads %d of kind %d here, the squads gave %d", cnr, walked[k], k,
           n[k]);
#endif
  if (comunitscacheon)
    for (int32_t k = 0; k < 3; k++) cached[k] = (uint16_t)n[k];
  if (undead) *undead = n[1];
  if (magic) *magic = n[2];
  return n[0];
}

// Looks at the slots alone: a listed squad answers 1 even if it has no unit left.
int32_t comunits2(int32_t cnr) {
  quitif(cnr < 0 || cnr > highestcom, "comunits: bad cnr");
  quitif(com[cnr].unr < 0, "comunits: bad unr");
  for (int32_t s : com[cnr].snr)
    if (s != -1) return 1;
  return 0;
}

// Counts the other living commanders in his province that have the bit, whoever owns them.
int32_t commasters(int32_t cnr) {
  quitif(cnr < 0 || cnr >= MAXCOMS, "commasters: bad cnr");
  int32_t me = com[cnr].unr;
  if (me < 0 || me >= MAXUNITS) return 0;
  int32_t lnr = unit[me].lnr;
  int32_t n = 0;
  for (int32_t c = firstlandcom(lnr); c >= 0; c = nextlandcom(lnr, c)) {
    int32_t u = com[c].unr;
    if (c == cnr || u < 0 || u >= MAXUNITS) continue;
    if (unit[u].hp > 0 && unit[u].lnr == lnr && (unit[u].ben & BEN_COMMASTER)) n++;
  }
  return n;
}

static int32_t incache(int32_t lnr) { return lnr >= 1 && lnr <= landcount; }

int32_t cachedarmysize(int32_t lnr) { return incache(lnr) ? armysizecache[lnr].total : 0; }

int32_t cachedcomcount(int32_t lnr) { return incache(lnr) ? armysizecache[lnr].coms : 0; }

// A province outside the cache gives type 0 with count 0, while a cached one without a type has
// -1, so the counts tell whether there is anything.
void cachedarmies(int32_t lnr, int32_t *type1, int32_t *count1, int32_t *type2, int32_t *count2) {
  armysizerec none = {};
  const armysizerec &a = incache(lnr) ? armysizecache[lnr] : none;
  *type1 = a.type1;
  *count1 = a.count1;
  *type2 = a.type2;
  *count2 = a.count2;
}

// Counts living units that are in no squad and are not commanders; -1 leaves out the test on
// province, owner or type.
int32_t countunitsf(int32_t lnr, int32_t owner, int32_t mnr) {
  int32_t n = 0;
  const bool anywhere = lnr == -1;
  if (!anywhere && (lnr < 0 || lnr >= MAXLANDS)) return 0;
  const int32_t first = anywhere ? 0 : firstlandunit(lnr);
  // The same loop steps through the whole table for -1 and along the province's list otherwise.
  for (int32_t i = first; i >= 0 && i <= highestunit; i = anywhere ? i + 1 : nextlandunit(lnr, i)) {
    const unitrec &u = unit[i];
    if (u.hp <= 0 || u.snr != -1 || (!anywhere && u.lnr != lnr)) continue;
    if ((mnr != -1 && u.mnr != mnr) || (owner != -1 && u.owner != owner)) continue;
    if (u2c(i) < 0) n++;
  }
  return n;
}

namespace {

struct scoutreport {
  int32_t total, type[2], count[2];
};

// The report's words: total, main type, -, main count, second count, second
// type. A type outside the unit table (a damaged or foreign report) is none.
scoutreport readreport(const msgrec &m, int32_t lnr, bool ally) {
  scoutreport r = {m.data[0], {m.data[1], m.data[5]}, {m.data[3], m.data[4]}};
  // An ally's report without a main count puts the whole total on the main type.
  if (ally && r.count[0] == 0) r.count[0] = r.total;
  if (ally) dbgprintf("scoutally lnr %d, %d*%d, %d*%d\n", lnr, r.count[0], r.type[0], r.count[1], r.type[1]);
  for (int32_t k = 0; k < 2; k++)
    if (r.type[k] <= 0 || r.type[k] > MAXMNR) {
      if (r.type[k] > MAXMNR || r.type[k] < 0) dbgprintf("scout report lnr %d: no unit type %d\n", lnr, r.type[k]);
      // The count goes with the type, but the report's total keeps those units.
      r.type[k] = -1, r.count[k] = 0;
    }
  return r;
}

// Adds a report to an entry that keeps only the two largest types; types pushed out remain in the
// total. Counts of types already listed are summed first, then unlisted ones compete for second
// place.
void merge(armysizerec &a, const scoutreport &r) {
  a.total += r.total;
  bool used[2] = {false, false};
  for (int32_t k = 0; k < 2; k++) {
    if (r.type[k] < 0) continue;
    if (r.type[k] == a.type1) a.count1 += r.count[k], used[k] = true;
    else if (r.type[k] == a.type2) a.count2 += r.count[k], used[k] = true;
  }
  if (!used[0] && r.type[0] >= 0 && r.count[0] > a.count2) a.type2 = r.type[0], a.count2 = r.count[0];
  // Must come before the second type is compared, so that it meets the smaller count. Entry 5 and
  // 3 with a report of 12 and 8: 12 replaces 3, the swap gives 12 and 5, and 8 replaces 5.
  // Unswapped, 8 would lose to 12.
  if (a.count2 > a.count1) std::swap(a.type1, a.type2), std::swap(a.count1, a.count2);
  if (!used[1] && r.type[1] >= 0 && r.count[1] > a.count2) a.type2 = r.type[1], a.count2 = r.count[1];
}

}  // namespace

// His own provinces and forts are counted from the units, allied ones come from an ally's report
// and the rest from a scout's. The flag 0x2000 adds the ally's report to his own provinces, 0x1000
// his own units to allied ones.
void cachearmysizes(int32_t pl) {
  dbgprintf("Cache army sizes for player %d\n", pl);
  armycacheplayer = pl;
  for (int32_t lnr = 1; lnr <= landcount && lnr < MAXLANDS; lnr++) {
    armysizerec &a = armysizecache[lnr];
    a = {0, 0, -1, 0, -1, 0};
    a.coms = static_cast<int16_t>(countcoms(lnr, pl));
    const landrec &l = land[lnr];
    bool own = false;
    int32_t report = -1;  // message kind to merge
    if (l.owner == pl || l.fortowner == pl) {
      own = true;
      if (armyviewflags & 0x2000) report = MSG_ALLYSCOUT;
    } else if (allied(pl, l.owner) || allied(pl, l.fortowner)) {
      report = MSG_ALLYSCOUT;
      own = armyviewflags & 0x1000;
    } else {
      report = MSG_SCOUT;
    }
    // Comes before the merge, which adds the report to these numbers.
    if (own) a.total = armycomp(pl, lnr, &a.type1, &a.count1, &a.type2, &a.count2);
    if (report >= 0) {
      const int32_t m = report == MSG_SCOUT ? sctmsg(pl, lnr) : sctmsg8(pl, lnr);
      if (m >= 0) merge(a, readreport(msg[m], lnr, report == MSG_ALLYSCOUT));
    }
    // The merge can leave a larger second type: 12 and 5 meeting a reported second of 20 become 12
    // and 20.
    if (a.count2 > a.count1) std::swap(a.type1, a.type2), std::swap(a.count1, a.count2);
  }
}
