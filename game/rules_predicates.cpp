/*
 * Answers questions about provinces and units by reading the shared records, and changes none of
 * them. Province questions combine terrain bits with enchantment lookups, and getlandscale also
 * adds the season. Unit questions combine the type's flags from monflags, the unit's own ben, ben2
 * and aff bits and the values of getunitfx. A number out of range mostly gives 0, so callers need
 * not test it first; nativeter stops on a bad type and getstealth on a bad unit.
 */
#include "game/rules_predicates.h"
#include "game/fxcodes.h"
#include <cstring>
#include "foundation/fatal.h"
#include "game/enchantments.h"
#include "game/monflags.h"
#include "game/provlinks.h"
#include "game/records_com.h"
#include "game/records_ench.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_alliance.h"
#include "game/rules_calendar.h"
#include "game/rules_links.h"
#include "game/rules_orvane.h"
#include "gamedata/monsters.h"

uint16_t weathersnow, weatherrain;

// Enchantment kinds the predicates look for; G_ global, L_ on the province.
enum {
  L_STORM = 1,
  L_RAIN = 7,
  G_STORM = 16,
  L_LIGHT = 21,
  G_COLD41 = 41,  // strength S: colder and deadlier as S falls below 1000
  G_HEAT = 44,
  G_DARK = 56,
  G_WATERSIGHT = 59,
  L_FOG1 = 70,
  L_FOG2 = 71,
  L_DARK = 77,
  G_MISFORTUNE = 90,
  L_GROWTH = 94,
  L_DIM1 = 97,
  L_DIM2 = 98,
};

enum {
  FX_STEALTHY = 108,
  FX_WATERBREATHING = 110,
  FX_STEALTHBONUS = 390,
};

enum { FEAT_SACREDSEESEA = 54 };
// Being negative, this number fails isprov, so the province questions built on that test answer 0
// for a unit there.
enum { VOIDLNR = -11 };

constexpr uint64_t BEN_BLESSED = 0x1, BEN_FIRESAFE1 = 0x400, BEN_COLDSAFE = 0x1000,
                   BEN_ELEMSAFE = 0x2000, BEN_FLYING = 0x20000, BEN_ETHEREAL = 0x8000000,
                   BEN_FLOATING = 0x8ull << 32;
constexpr uint64_t BEN2_COLDSAFE = 0x8000, BEN2_ELEMSAFE = 0x10000;

// Bounds the index by the array size, not by landcount, and lets province 0 through; onmap is the
// stricter test.
static int32_t isprov(int32_t p) { return p >= 0 && p <= MAXLNR; }
static int32_t seaprov(int32_t p) { return isprov(p) && (landgeo[p].terrain & TER_SEA); }
static int32_t localench(int32_t kind, int32_t p) { return findench(kind, p, -1) >= 0; }
static int32_t globalench(int32_t kind) { return findench(kind, -1, -1) >= 0; }

// A sea province has no storm even while the global one is in force.
int32_t isstorm(int32_t p) {
  if (!isprov(p) || seaprov(p)) return 0;
  return globalench(G_STORM) || localench(L_STORM, p);
}

int32_t issnow(int32_t p) {
  if (!isprov(p) || seaprov(p)) return 0;
  // The flag names no province, so while it is set each land province gives the same answer.
  return weathersnow != 0;
}

int32_t israin(int32_t p) {
  if (!isprov(p) || seaprov(p)) return 0;
  return localench(L_RAIN, p) || weatherrain != 0;
}

int32_t isfog(int32_t p) {
  if (!isprov(p) || seaprov(p)) return 0;
  return localench(L_FOG1, p) || localench(L_FOG2, p);
}

// The order decides: L_LIGHT beats everything, then the two sources of utter darkness, then the
// causes of level 1. A cave under G_DARK gives 2, and with L_LIGHT on the province 0.
int32_t landdarkness(int32_t p) {
  if (!isprov(p)) return 0;
  if (localench(L_LIGHT, p)) return 0;
  if (localench(L_DARK, p) || globalench(G_DARK)) return 2;
  if (localench(L_DIM2, p)) return 1;
  if (landgeo[p].terrain & (TER_DEEPSEA | TER_CAVE | TER_OTHERPLANE)) return 1;
  if (localench(L_DIM1, p)) return 1;
  return 0;
}

// Leaves out province 0 because a 0 ends a neighbour list.
static int32_t onmap(int32_t p) { return p >= 1 && p <= landcount && p <= MAXLNR; }

int32_t iscoastal(int32_t p) {
  if (!onmap(p) || seaprov(p)) return 0;
  const landgeorec &g = landgeo[p];
  for (int32_t i = 0; i < MAXNBR && g.nbr[i]; i++)
    if (onmap(g.nbr[i]) && seaprov(g.nbr[i])) return 1;
  return 0;
}

// Takes the largest region, not the sum: sea neighbours in regions of 4 and 30 provinces give 30.
// Without a sea neighbour it is 0.
int32_t coastseasize(int32_t p) {
  if (!onmap(p) || seaprov(p)) return 0;
  int32_t best = 0;
  const landgeorec &g = landgeo[p];
  for (int32_t i = 0; i < MAXNBR && g.nbr[i]; i++) {
    if (!onmap(g.nbr[i]) || !seaprov(g.nbr[i])) continue;
    int32_t n = contsize(g.nbr[i]);
    if (n > best) best = n;
  }
  return best;
}

// Searches a's list only, so the answer is the same both ways round only if the map lists the
// border on both sides.
int32_t isnbor(int32_t a, int32_t b) {
  if (!onmap(a) || !onmap(b)) return 0;
  const landgeorec &g = landgeo[a];
  for (int32_t i = 0; i < MAXNBR && g.nbr[i]; i++)
    if (g.nbr[i] == b) return 1;
  return 0;
}

int32_t nbrpasses(int32_t p) {
  if (p < 1 || p > MAXLNR) return 0;
  int32_t n = 0;
  const landgeorec &g = landgeo[p];
  for (int32_t i = 0; i < MAXNBR && g.nbr[i]; i++)
    if (getnborspec(p, g.nbr[i]) & BORDER_RIVER) n++;
  return n;
}

int32_t ishomeland(int32_t p) {
  if (p < 0) return 0;
  // Kingdoms below FIRSTNATION are skipped, and a capital whose kingdom is run by neither a human
  // nor the AI does not count.
  for (int32_t k = FIRSTNATION; k < MAXKINGDOMS; k++) {
    uint16_t c = kingdom[k].controller;
    if (kingdom[k].capital == p && (c == CTRL_HUMAN || c == CTRL_AI)) return 1;
  }
  return 0;
}

int32_t foundsites(int32_t p) {
  if (p < 0 || p > landcount || p > MAXLNR) return 0;
  int32_t n = 0;
  // The slots are filled from the front, and the first one without a site ends the count.
  for (int32_t s = 0; s < LANDSITES && land[p].sites[s] > 0; s++) n += land[p].siteknown[s] != 0;
  return n;
}

// The arguments found and unfound choose which state counts: both set accept either, both 0 accept
// nothing. A copy in the wrong state does not end the search, as a later slot may hold the same
// site.
int32_t landsite(int32_t p, int32_t site, int32_t found, int32_t unfound) {
  if (!isprov(p) || site < 1) return 0;
  for (int32_t s = 0; s < LANDSITES && land[p].sites[s] > 0; s++) {
    if (land[p].sites[s] != site) continue;
    int32_t known = land[p].siteknown[s] != 0;
    if ((found && known) || (unfound && !known)) return 1;
  }
  return 0;
}

int32_t nativeter(int32_t unr) {
  if (unr < 0 || unr > highestunit || unr >= MAXUNITS) return 0;
  const unitrec &u = unit[unr];
  if (u.lnr < 0 || u.lnr > landcount || u.lnr > MAXLNR) return 0;
  quitif(u.mnr < 0 || u.mnr > MAXMNR, "nativeter: bad mnr");
  uint64_t f = mondata[u.mnr].flags;
  uint32_t t = landgeo[u.lnr].terrain;
  // One terrain with its matching survival is enough: in a swampy forest a unit with forest
  // survival alone counts as native.
  return ((t & TER_WASTE) && (f & MF_WASTESURVIVAL)) || ((t & TER_SWAMP) && (f & MF_SWAMPSURVIVAL)) ||
         ((t & TER_FOREST) && (f & MF_FORESTSURVIVAL)) ||
         ((t & TER_MOUNTAIN) && (f & MF_MOUNTAINSURVIVAL));
}

static int32_t clamp3(int32_t v) { return v < -3 ? -3 : v > 3 ? 3 : v; }

int32_t getlandscale(int32_t p, int32_t s) {
  if (!isprov(p) || s < 0 || s >= NSCALES) return 0;
  int32_t v = land[p].scales[s];
  if (s == SC_COLD) {
    // A negative gameturn leaves the season out.
    if (gameturn >= 0) {  // the middle month of summer and of winter counts twice
      if (season() == SEASON_SUMMER) v -= month() == 4 ? 2 : 1;
      if (season() == SEASON_WINTER) v += month() == 10 ? 2 : 1;
    }
    int32_t e = findench(G_COLD41, -1, -1);
    if (e >= 0) v += -1 - (1000 - ench[e].strength) / 2;
    if (globalench(G_HEAT)) v += 2;
    // The sea limit comes after every other shift of the cold scale. Deep sea is fixed at 0 and
    // other sea kept within -1..1, so a stored 3 in winter reads 1 there.
    if (seaprov(p)) {
      if (landgeo[p].terrain & TER_DEEPSEA)
        v = 0;
      else
        v = v < -1 ? -1 : v > 1 ? 1 : v;
    }
  }
  // The lookup is tied to the province's owner. An unowned province is kept out because its
  // negative owner could match the -1 that globalench passes when it names no owner.
  if (s == SC_MISFORTUNE && land[p].owner >= 0 && findench(G_MISFORTUNE, -1, land[p].owner) >= 0)
    v -= 2;
  if (s == SC_DEATH) {
    int32_t e = findench(G_COLD41, -1, -1);
    // Whole sixths only: strength 995 adds nothing, 994 adds 1 and 982 adds 3.
    if (e >= 0) v += (1000 - ench[e].strength) / 6;
    if (localench(L_GROWTH, p)) v -= 2;
  }
  // Limiting waits until all shifts are added. A stored death of 3 with 3 more from the
  // enchantment and 2 off for growth is 4 and reads 3; limiting earlier would give 1.
  return clamp3(v);
}

int32_t unrestscale(int32_t p) {
  if (!isprov(p)) return 0;
  // Each full 15 unrest adds one step: stored -1 with unrest 44 gives -1 + 2 = 1. The stored value
  // is limited first, so one beyond the range cannot swallow or exaggerate the effect of unrest.
  return clamp3(clamp3(land[p].scales[SC_TURMOIL]) + land[p].unrest / 15);
}

static int32_t isunit(int32_t unr) { return unr >= 0 && unr < MAXUNITS; }
// Also demands that the slot lies within the used part of the array, where isunit only guards the
// index.
static int32_t inplay(int32_t unr) { return unr >= 0 && unr <= highestunit && unr < MAXUNITS; }

// Gives no flags for a bad unit or type, so a plain flag test answers no. Tests that negate a
// flag, such as isliving, must check the unit themselves.
uint64_t monflags(int32_t unr) {
  if (!isunit(unr)) return 0;
  int32_t m = unit[unr].mnr;
  return m >= 0 && m <= MAXMNR ? mondata[m].flags : 0;
}

static int32_t fx(int32_t unr, int32_t attr) { return getunitfx(unr, attr, 1); }

int32_t isundead(int32_t unr) { return (monflags(unr) & MF_UNDEAD) != 0; }
int32_t isdemon(int32_t unr) { return (monflags(unr) & MF_DEMON) != 0; }
int32_t isanimal(int32_t unr) { return (monflags(unr) & MF_ANIMAL) != 0; }
int32_t isimmobile(int32_t unr) { return (monflags(unr) & MF_IMMOBILE) != 0; }
int32_t islifeless(int32_t unr) { return (monflags(unr) & MF_INANIMATE) != 0; }

int32_t ismor50(int32_t unr) {
  if (!isunit(unr)) return 0;
  int32_t m = unit[unr].mnr;
  return m >= 0 && m <= MAXMNR && mondata[m].mor == 50;
}

int32_t ismindlesslifeless(int32_t unr) { return ismor50(unr) && islifeless(unr); }

int32_t isethereal(int32_t unr) {
  if (!isunit(unr)) return 0;
  return (monflags(unr) & MF_ETHEREAL) || (unit[unr].ben & BEN_ETHEREAL);
}

int32_t isfloating(int32_t unr) {
  if (!isunit(unr)) return 0;
  return (monflags(unr) & MF_FLOAT) || (unit[unr].ben & BEN_FLOATING);
}

// Only ethereal and inanimate units are ruled out; undead and demons without those flags still
// count as living.
int32_t isliving(int32_t unr) {
  if (!isunit(unr)) return 0;
  if (unit[unr].ben & BEN_ETHEREAL) return 0;
  return !(monflags(unr) & (MF_ETHEREAL | MF_INANIMATE));
}

int32_t isvisible(int32_t unr) {
  if (!isunit(unr)) return 0;
  return !(unit[unr].ben2 & BEN2_PRETENDER) && !(unit[unr].ben & BEN_PROPHET);
}

int32_t notblind(int32_t unr) { return isunit(unr) && fx(unr, AB_SEESALL) < 1; }

int32_t headlost(int32_t unr) { return isunit(unr) && (unit[unr].aff & AFF_LOSTHEAD) != 0; }

int32_t invoid(int32_t unr) {
  if (!isunit(unr)) return 0;
  int32_t l = unit[unr].lnr;
  // The void is either the special number or province 0, the latter only when the map gives it
  // that name.
  int32_t there = l == VOIDLNR || (l == 0 && strcmp(land[0].name, "The Void") == 0);
  return there && fx(unr, AB_VOIDSANITY) < 1;
}

int32_t canfly(int32_t unr) {
  if (!isunit(unr)) return 0;
  uint64_t f = monflags(unr);
  // Teleporters are settled before sea and storm are looked at, so neither grounds them.
  if (f & MF_TELEPORT) return 1;
  int32_t p = unit[unr].lnr;
  // Under water only the type's own flying counts, and only with an amphibian or aquatic type;
  // flight from a spell or an ability is ignored.
  if (seaprov(p)) return (f & MF_FLYING) && (f & (MF_AMPHIBIAN | MF_AQUATIC));
  // A storm grounds every other flyer without one of the two storm abilities. Off the map both
  // seaprov and isstorm give 0, so a unit there is judged as on calm land.
  if (isstorm(p) && fx(unr, AB_STORMPOWER) < 1 && fx(unr, AB_STORMIMMUNE) < 1) return 0;
  return (f & MF_FLYING) || (unit[unr].ben & BEN_FLYING) || fx(unr, AB_FLY) > 0;
}

int32_t canburn(int32_t unr) {
  if (!isunit(unr)) return 0;
  const unitrec &u = unit[unr];
  if (u.ben & (BEN_ETHEREAL | BEN_FIRESAFE1 | BEN_ELEMSAFE)) return 0;
  if (monflags(unr) & (MF_ETHEREAL | MF_COLDAURA | MF_FIRERES)) return 0;
  if (u.ben2 & BEN2_ELEMSAFE) return 0;
  // A unit in no valid province passes as if on land.
  return !seaprov(u.lnr);
}

// The counterpart of canburn for cold, but without the sea test: a unit under water can still be
// affected.
int32_t canaffect(int32_t unr) {
  if (!isunit(unr)) return 0;
  const unitrec &u = unit[unr];
  if (u.ben & (BEN_ETHEREAL | BEN_COLDSAFE | BEN_ELEMSAFE)) return 0;
  if (monflags(unr) & (MF_ETHEREAL | MF_COLDRES | MF_HEATAURA)) return 0;
  if (u.ben2 & (BEN2_ELEMSAFE | BEN2_COLDSAFE)) return 0;
  return 1;
}

int32_t isspecialunit(int32_t unr) {
  if (!isunit(unr)) return 0;
  const unitrec &u = unit[unr];
  // Any one of the tests is enough. Fatigue of 99 does not count by itself.
  if (u.fatigue >= 100) return 1;
  if (u.aff & (0x40ull | 0x4000 | 0x10000 | 0x20000 | 0x20000000 | (1ull << 36))) return 1;
  return fx(unr, AB_NOFIGHT) > 0 || fx(unr, AB_STONEDEF) > 0;
}

int32_t getstealth(int32_t unr) {
  quitif(unr < 0 || unr >= MAXUNITS, "gs: bad unr");
  uint64_t f = monflags(unr);
  // Illusion raises the base from 40 to 65 only for a type that is already stealthy.
  int32_t s = (f & MF_STEALTHY) ? ((f & MF_ILLUSION) ? 65 : 40) : 0;
  s += fx(unr, FX_STEALTHY);
  // The bonus improves stealth but cannot create it: 40 with a bonus of 20 gives 60, while a unit
  // at 0 stays at 0.
  if (s > 0) s += fx(unr, FX_STEALTHBONUS);
  return s;
}

// A pretender god is sacred only in a kingdom that follows another's god.
static int32_t sacredby(int32_t unr, int32_t mark) {
  if (!inplay(unr)) return 0;
  const unitrec &u = unit[unr];
  // Tested before the mark, so a pretender's own blessed bit or holy type cannot make it sacred.
  if (u.ben2 & BEN2_PRETENDER) return isdisciple(u.owner);
  return mark || (u.ben & BEN_PROPHET) != 0;
}

// The argument is worked out before sacredby runs its own check, so inplay has to guard the array
// access here too.
int32_t issacred(int32_t unr) { return sacredby(unr, inplay(unr) && (unit[unr].ben & BEN_BLESSED)); }

int32_t issacred2(int32_t unr) { return sacredby(unr, (monflags(unr) & MF_HOLY) != 0); }

int32_t isholy(int32_t unr) {
  if (!isunit(unr)) return 0;
  int32_t c = u2c(unr);
  // Holy levels and prophethood count only for a unit that has a commander record; the type's flag
  // below serves all units.
  if (c >= 0 && (com[c].paths[8] > 0 || (unit[unr].ben & BEN_PROPHET))) return 1;
  return (monflags(unr) & MF_HOLY) != 0;
}

int32_t canleavesea(int32_t unr) {
  if (!inplay(unr)) return 0;
  return !(monflags(unr) & MF_AQUATIC) || fx(unr, AB_LEAVESEA) > 0;
}

int32_t canbesea(int32_t mnr) {
  if (mnr < 0 || mnr > MAXMNR) return 0;
  return (mondata[mnr].flags & (MF_AMPHIBIAN | MF_AQUATIC | MF_POORAMPHIBIAN)) != 0;
}

int32_t canbeinland(int32_t mnr, int32_t p) {
  // A negative province accepts every type, even a bad one, as this comes before the type check.
  if (p < 0) return 1;
  if (mnr < 0 || mnr > MAXMNR) return 0;
  if (seaprov(p)) return canbesea(mnr);
  return !(mondata[mnr].flags & MF_AQUATIC);
}

int32_t canseeinsea(int32_t unr) {
  if (!inplay(unr)) return 0;
  const unitrec &u = unit[unr];
  // The order matters: a type at home in the sea passes before the damage test, which in turn
  // overrides all the aids below.
  if (canbesea(u.mnr)) return 1;
  if (fx(unr, AB_UWDAMAGE) >= 100) return 0;
  if (fx(unr, FX_WATERBREATHING) > 0 || fx(unr, AB_SEACARRY) > 0 || globalench(G_WATERSIGHT)) return 1;
  // The last resort covers holy units only, and only in a province that friendlyorv accepts for
  // their owner.
  return isholy(unr) && natattr(u.owner, FEAT_SACREDSEESEA) > 0 && u.lnr >= 0 &&
         friendlyorv(u.owner, u.lnr) > 0;
}

int32_t shapekind(int32_t unr) {
  if (!isunit(unr)) return 0;
  uint64_t a = unit[unr].aff;
  int32_t n = (a & AFF_BLIND) ? 1 : 0;
  if (a & AFF_CRIPPLED) n = n + 1;
  // These two count as one affliction together: a unit that is blind, feeble minded and demented
  // gives 2.
  if (a & (AFF_FEEBLEMINDED | AFF_DEMENTIA)) n++;
  static const uint64_t one[] = {AFF_MUTE,     AFF_LIMP,       AFF_WEAKENED, AFF_FRIGHT,
                                 AFF_CHESTWOUND, AFF_NEVERHEAL, AFF_LOSTPART, AFF_LOSTHEAD,
                                 AFF_DISEASED};
  for (uint64_t b : one) n += (a & b) != 0;
  // Eyes and arms add their own values, so each can raise the result by more than one.
  return n + getownfx(unr, AB_LOSTEYES) + getownfx(unr, AB_LOSTARMS);
}
