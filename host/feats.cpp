// The monthly feats of provinces: what the nation whose orvane holds a
// province and the magic sites in it do there, and the eaters of the dead.
#include <algorithm>

#include "foundation/fatal.h"
#include "foundation/random.h"
#include "foundation/strings.h"
#include "game/afflictions.h"
#include "game/armies.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_alliance.h"
#include "game/rules_hp.h"
#include "game/rules_orvane.h"
#include "game/rules_predicates.h"
#include "game/unitfx.h"
#include "gamedata/general.h"
#include "gamedata/nations.h"
#include "gamedata/sites.h"
#include "host/events.h"
#include "host/orvane.h"
#include "host/orvaneeffects.h"
#include "host/ownership.h"
#include "host/phases.h"
#include "host/population.h"
#include "host/provbattle.h"
#include "host/voidunits.h"
#include "magic/hitunit.h"
#include "magic/summon.h"

namespace {

// Applies the effects that provinces suffer or enjoy from the nation whose orvane holds them, from
// their magic sites and from eaters of the dead. Two of the phases walk the provinces and pass
// pairs of code and value to one dispatcher, which applies simple effects itself and hands the
// larger summoning feats to helpers. The orvane phase first updates corpses and population, so the
// national feats work on the new numbers. The third phase walks living units instead and feeds the
// eaters from the same corpse pools that some summoning feats use up. Results are written straight
// into the land and unit records.
enum {
  FT_FEAT_CLAIM = 276,
  FT_FX_HORRORMARK = 261,
  FT_FX_APPETITE = 236,
  FT_FX_CORPSEHEAL = 237,
  FT_FX_EATEN = 238,
  FT_EATER1 = 994,
  FT_EATER2 = 995,
  FT_EATER3 = 996,
  FT_EATERFREE = 997,
  FT_EATERKINGDOM = 2,  // the side the eater of the dead joins when it breaks free
};

// Bits of a unit's aff field: code 71 sets the first, and the second keeps a unit from being
// healed by code 70.
constexpr uint64_t FT_FEAT_CURSED = 0x2, FT_FEAT_NOHEAL = 0x4;
constexpr const char *FT_EATERNAME = "The Eater of the Dead";

// random(100) yields 0 to 99, so a v of 100 or more succeeds every time and a v of 0 or less never
// does.
bool featchance(int32_t v) { return random(100) < v; }
bool featsea(int32_t lnr) { return (landgeo[lnr].terrain & TER_SEA) != 0; }
bool featforest(int32_t lnr) { return !featsea(lnr) && (landgeo[lnr].terrain & TER_FOREST); }
// Takes 64 bits so that callers can add and multiply without wrapping before the clamp. The bounds
// themselves must fit in 16 bits.
int16_t featclamp(int64_t v, int32_t lo, int32_t hi) { return static_cast<int16_t>(std::clamp<int64_t>(v, lo, hi)); }

// A count of 0 or less creates nothing, so callers may pass a computed count unchecked.
void featunits(int32_t lnr, int32_t q, int32_t type, int32_t n) {
  if (n > 0) popgang(type, -1, n, q, lnr);
}
void featleader(int32_t lnr, int32_t q, int32_t type) { popgang(-1, type, 0, q, lnr); }

// Takes one corpse, from the first pool before the second; false when none.
bool takecorpse(landrec &l) {
  for (int16_t &c : l.corpses)
    if (c > 0) {
      c--;
      return true;
    }
  return false;
}

// The next unit is found from u after f has run, so f must leave u in a state from which
// nextlandunit can go on.
template <class F>
void eachlanding(int32_t lnr, F f) {
  for (int32_t u = firstlandunit(lnr); u >= 0; u = nextlandunit(lnr, u)) f(u);
}

// Strikes the units the test picks with chance v; tells the owner of the
// last one struck.
template <class F>
void holystrike(int32_t lnr, int32_t v, uint32_t spec, F picks, const char *text) {
  // Stays negative when nobody is struck, which suppresses the message. The owner is noted before
  // the hit, since the hit may kill the unit.
  int32_t last = -2;
  eachlanding(lnr, [&](int32_t u) {
    if (!picks(u) || !featchance(v)) return;
    last = unit[u].owner;
    hitunit(-1, u, 10, EF_DAMAGE, spec, 0, 1, P_HOLY, 0);
  });
  if (last >= 0) t2msg(newmsg(-1, last, MSG_PROVINCE, lnr), text, land[lnr].name);
}

void featscale(int32_t lnr, int32_t sc, int32_t step, const char *name) {
  if (sc < 0 || sc >= NSCALES) {
    // Mods can patch any value in; a bad one does nothing.
    dbgprintf("%s: bad scale %d in %d\n", name, sc, lnr);
    return;
  }
  int8_t &s = land[lnr].scales[sc];
  // Half the time nothing happens; otherwise the scale moves by step and stops at -3 or 3.
  if (random(100) < 50) s = static_cast<int8_t>(std::clamp(s + step, -3, 3));
}

// True for units that the fever of code 59 spares: those of a resistant kind, and the pretenders
// and sacred units of p's own team.
bool nofever(int32_t u, int32_t p) {
  if (monflags(u) & (MF_COLDBLOOD | MF_SWAMPSURVIVAL | MF_INANIMATE)) return true;
  return allied(unit[u].owner, p) && ((unit[u].ben2 & BEN2_PRETENDER) || issacred2(u));
}

// Makes three tries, or four with a temple. With orvane 7 and a death scale of 2 each roll
// succeeds 5 times in 10. New units go to the province's owner q, while p steers the choice of
// manikin.
void carrion(int32_t p, int32_t lnr) {
  landrec &l = land[lnr];
  const int32_t q = l.owner, s = l.orvane;
  const int32_t n = l.temple ? 4 : 3;
  for (int32_t i = 0; i < n; i++) {
    const int32_t death = l.scales[SC_DEATH], drain = l.scales[SC_DRAIN];
    // takecorpse comes last because it changes the pool: a corpse is spent only after the roll and
    // the sea test have passed.
    if (random(10) < s - death && !featsea(lnr) && takecorpse(l))
      featunits(lnr, q, random(100) < 1 - drain - death ? 314 : 313, 1);
    if (random(10) < s - death && featforest(lnr)) {
      int32_t m = randmanikin(p, lnr, 2 - drain - death);
      // The corpse-made types are not given out here, where no corpse is paid; 715 or 716 takes
      // their place.
      if (m == 313 || m == 314) m = 715 + random(2);
      featunits(lnr, q, m, 1);
    }
  }
  // With orvane 7 and death 2 the chance is 2 * 5 + 10, or 20%, and both forest and temple are
  // required.
  if (random(100) < 2 * (s - l.scales[SC_DEATH]) + 10 && featforest(lnr) && l.temple) featunits(lnr, q, 1093, 1);
}

// A roll of 90..95 (or 20..22 for spirits) for a capital or a fortress.
int32_t strongroll(int32_t p, int32_t lnr, int32_t capchance, int32_t fortchance, int32_t base, int32_t range) {
  // p can be a fort owner outside the kingdom range, so it is checked before it is used as an
  // index. A capital with a fort gets both rolls: chances of 90 and 66 give 96.6% in total.
  if (p >= 0 && p < MAXKINGDOMS && kingdom[p].capital == lnr && random(100) < capchance) return base + random(range);
  if (land[lnr].fort && random(100) < fortchance) return base + random(range);
  return -1;
}

void longdead(int32_t p, int32_t lnr) {
  const landrec &l = land[lnr];
  const int32_t q = l.owner, s = l.orvane;
  const bool sea = featsea(lnr);
  // Orvane 7 without a temple gives 3 + 2 = 5, then 875 / 100 = 8 tries. With a temple and a
  // richness of 100 it is 13, then 22.
  int32_t n = s / 2 + 2 + (l.temple ? 8 * gameinfo.richness / 100 : 0);
  n = n * 175 / 100;
  for (int32_t i = 0; i < n; i++) {
    // Higher orvane opens more of the cases below; max keeps the range at least 1 when s is 0 or
    // less. A strong roll replaces the result with 90 to 95, of which 95 has no case and falls to
    // the default, as does anything from 11 up.
    int32_t r = random(std::max(1, s));
    const int32_t strong = strongroll(p, lnr, 90, 66, 90, 6);
    if (strong >= 0) r = strong;
    switch (r) {
      case 0:
        if (random(100) < 50 && !sea) featunits(lnr, q, 198, 1);
        break;
      case 1:
      case 3: featunits(lnr, q, 197, 1); break;
      case 2: case 4: case 6: case 7: case 9: case 10:
        featunits(lnr, q, 191 + random(6), 1);
        if (random(100) < 3) featleader(lnr, q, 190);
        break;
      case 5:
      case 8:
        if (random(100) < 50 && !sea) featunits(lnr, q, 189, 1);
        if (random(100) < 1) featleader(lnr, q, 188);
        break;
      case 90:
      case 91: featunits(lnr, q, 186, 1); break;
      case 92: case 93: case 94:
        featunits(lnr, q, random(3) <= 1 ? 1657 + random(2) : 187, 1);
        if (random(100) < 1) featleader(lnr, q, 260);
        break;
      default:
        if (random(100) < 50 && !sea) featunits(lnr, q, 184, 1);
        break;
    }
  }
}

// The rolls are made one after another, so the real chances are 20%, 12% and 6.8%, leaving 61.2%
// for 673.
int32_t spirittype() {
  if (random(100) < 20) return 2336;
  if (random(100) < 15) return 2337;
  if (random(100) < 10) return 2338;
  return 673;
}

void spirits(int32_t p, int32_t lnr) {
  landrec &l = land[lnr];
  const int32_t q = l.owner, s = l.orvane;
  // The added roll rounds up by chance: orvane 6 with a temple gives 1 or 2 tries equally often. A
  // temple means fewer tries but better ones, since without it r stays 0 and each try needs a
  // corpse.
  int32_t n = l.temple ? (s + random(4)) / 4 : (s + random(2)) / 2;
  if (l.fort) n += dn(3);
  for (int32_t i = 0; i < n; i++) {
    int32_t r = 0;
    if (l.temple) {
      r = strongroll(p, lnr, 85, 85, 20, 3);
      if (r < 0) r = random(6);
      // Rolled last, so it can override even a strong roll.
      if (random(100) < 5) r = 40;
    }
    switch (r) {
      case 0:
        if (takecorpse(l)) featunits(lnr, q, 674, 1);
        break;
      case 1:
      case 2: featunits(lnr, q, !featsea(lnr) ? 675 : random(100) < 50 ? 2339 : 2340, 1); break;
      case 3: featunits(lnr, q, random(100) < 40 ? 442 : 676, 1); break;
      case 4: featunits(lnr, q, 566, 1); break;
      case 5:
        // This unit is paid for with people, so an empty province yields none.
        if (l.population > 0) {
          featunits(lnr, q, 677, 1);
          killpop(lnr, 10, 100);
        }
        break;
      case 20:
      case 21:
        if (random(100) < 10) {
          featunits(lnr, p, 682, 1);
          const int32_t t = spirittype();
          featunits(lnr, q, t, drn(6));
        } else {
          featunits(lnr, q, 673, drn(6));
        }
        break;
      case 22: featunits(lnr, q, 672, drn(6)); break;
      case 40: featleader(lnr, q, 681); break;
      default: break;
    }
  }
}

// Four independent rolls' worth of summoning would be wrong to expect: there are three kinds of
// gang and one leader, each with its own chance. The caller ensures that p owns the province and
// holds its orvane at 1 or more.
void madness(int32_t lnr) {
  const landrec &l = land[lnr];
  const int32_t q = l.owner, s = l.orvane, pop = l.population;
  const bool sea = featsea(lnr);
  // With orvane 5 and a drain scale of 0 this is 50 in 500, or 10%.
  if (random(500) < 5 * (2 * s - l.scales[SC_DRAIN])) {
    int32_t count = 0;
    // voidhorror also fills count, so it needs its own statement: inside the next call, count
    // might be read before it was set.
    const int32_t type = voidhorror(ndn(s / 3 + 4, 2), &count);
    featunits(lnr, q, type, count);
  }
  // Orvane 5 in a populous province with a temple gives 5 + 5 + 5 = 15 in 75, or 20%. With neither
  // people nor temple the chance is zero.
  const int32_t c = std::min(s, pop) + (l.temple ? s + (pop > 0 ? s : 0) : 0);
  if (random(75) < c) {
    int32_t leader;
    if (sea) leader = 1639;
    else if (iscoastal(lnr) && random(100) < 50) leader = 1575;
    else leader = random(100) < 50 ? 1564 : 1640;
    featleader(lnr, q, leader);
  }
  static const int32_t seamad[3] = {1565, 1566, 1568}, seadream[3] = {1571, 1572, 1574};
  // Half the population caps the chance: with orvane 5 and a population of 60 it is 30%, not 50%,
  // and an empty province gets none. The roll below is capped in the same way.
  if (random(100) < std::min(10 * s, pop / 2)) {
    const int32_t n = ndrn(8, 2);
    featunits(lnr, q, sea ? seamad[random(3)] : iscoastal(lnr) ? 1576 : 962, n);
  }
  if (random(100) < std::min(5 * (l.scales[SC_SLOTH] + s), pop / 2)) {
    const int32_t n = ndrn(8, 2);
    featunits(lnr, q, sea ? seadream[random(3)] : 1570, n);
  }
}

}  // namespace

// Applies one feat for p, the orvane's owner in the national pass and the fort's owner in the site
// pass. The meaning of v depends on the code: a chance, an amount or a scale number. Unknown codes
// do nothing.
void dofeat(int32_t p, int32_t lnr, int32_t code, int32_t v) {
  quitif(lnr > MAXLNR, "dofeat: bad lnr");
  if (lnr < 0 || lnr > landcount) return;
  landrec &l = land[lnr];
  const int32_t s = l.orvane, o = l.orvowner, q = l.owner;
  // holder demands that p itself owns the orvane; friendly is judged by friendlyorv and
  // landrelation instead.
  const bool holder = o == p && s >= 1;
  const bool friendly = friendlyorv(p, lnr) >= 1 && landrelation(p, lnr) >= 1;
  switch (code) {
    case 19:
      dbgprintf2("  changing morale in lnr %d\n", lnr);
      l.unrest = featclamp(int64_t{l.unrest} - v, 0, 500);
      break;
    case 21:
      dbgprintf2("  disease in lnr %d\n", lnr);
      eachlanding(lnr, [&](int32_t u) {
        if (featchance(v)) unit[u].aff |= AFF_DISEASED;
      });
      break;
    case 277:
      dbgprintf2("  orvane in lnr %d\n", lnr);
      plopp(p, lnr, PLOPP_GODCHANCE);
      break;
    case 67:
      dbgprintf2("  undead kill in lnr %d\n", lnr);
      holystrike(lnr, v, 0x4001080, isundead,
                 "Your undead troops in %s are being killed by a holy force native to this province.");
      break;
    case 68:
      dbgprintf2("  demon/undead kill in lnr %d\n", lnr);
      holystrike(lnr, v, 4232, [](int32_t u) { return isundead(u) || isdemon(u); },
                 "Your undead and demonic troops in %s are being struck by holy fire.");
      break;
    case 24:
      dbgprintf2("  horror marking in lnr %d\n", lnr);
      eachlanding(lnr, [&](int32_t u) {
        if (!ismor50(u) && featchance(v)) addunitfx(u, FT_FX_HORRORMARK, 1, 1);
      });
      break;
    case 71:
      dbgprintf2("  cursing in lnr %d\n", lnr);
      eachlanding(lnr, [&](int32_t u) {
        if (featchance(v)) unit[u].aff |= FT_FEAT_CURSED;
      });
      break;
    case 70:
      dbgprintf2("  healing in lnr %d\n", lnr);
      eachlanding(lnr, [&](int32_t u) {
        if (!(unit[u].aff & FT_FEAT_NOHEAL) && featchance(v)) healafflict(u);
      });
      break;
    // Here v is the number of the scale, not a chance.
    case 32: featscale(lnr, v, 1, "incscale"); break;
    case 31: featscale(lnr, v, -1, "decscale"); break;
    case 168:
      eachlanding(lnr, [&](int32_t u) {
        // Allies are judged against the orvane's owner o, not against p, and the others get more
        // the stronger the orvane is.
        if (featchance(v)) addfx309(u, allied(unit[u].owner, o) ? drn(6) + 1 : drn(6) + s, -1);
      });
      break;
    case 35:
      // A population of 2000 with orvane 5 and v 10 gives 100. The product is formed in 64 bits
      // and capped at the population before it is narrowed.
      if (holder) killpop(lnr, static_cast<int32_t>(std::min<int64_t>(int64_t{l.population} * s * v / 1000, l.population)), 50);
      break;
    case 37:
      if (holder) l.unrest = featclamp(int64_t{l.unrest} + int64_t{s} * v, 0, 500);
      break;
    case 59:
      if (!holder || featsea(lnr)) break;
      eachlanding(lnr, [&](int32_t u) {
        // Orvane 6 gives each unit that is not spared a chance of 6 in 75, or 8%.
        if (!nofever(u, p) && random(75) < s) unit[u].aff |= AFF_DISEASED;
      });
      break;
    case 69:
      if (friendly) carrion(p, lnr);
      break;
    case 36:
      if (friendly) longdead(p, lnr);
      break;
    case 287:
      if (friendly) spirits(p, lnr);
      break;
    case 167:
      if (q == p && holder) madness(lnr);
      break;
    default: break;
  }
}

void host_orvanefx() {
  dbgprintf2("host: orvanefx\n");
  for (int32_t p = 1; p <= landcount; p++) {
    landrec &l = land[p];
    if (l.population < 0) l.population = 0;
    // A tenth of the corpses rots away, rounded so that small pools empty: 15 becomes 13 and 1
    // becomes 0.
    for (int16_t &c : l.corpses) c = static_cast<int16_t>(std::max<int32_t>(c, 0) * 9 / 10);
    const int64_t d = l.scales[SC_DEATH], pop = l.population;
    int64_t k = 0;
    // The random part turns the lost fraction into a chance. A product of 25000 means 2.5, so k is
    // 2 or 3 equally often. A negative death scale mirrors this, since division truncates toward
    // zero, and the negative k makes the population grow.
    if (d >= 1) k = (random(10000) + d * pop * deathdeath) / 10000;
    else if (d < 0) k = (d * pop * deathdeath - random(10000)) / 10000;
    // A growing population stops at the field's limit rather than wrap.
    l.population = featclamp(pop - k, 0, INT16_MAX);
    const int32_t o = l.orvowner;
    if (o < 0 || o >= MAXKINGDOMS || l.orvane < 1) continue;
    if (kingdom[o].controller != CTRL_HUMAN && kingdom[o].controller != CTRL_AI) continue;
    const nationrow &r = nationdata[o];
    // The first feat id of 0 ends the nation's list.
    for (int32_t i = 0; i < NATIONATTRS && r.featid[i] != 0; i++) dofeat(o, p, r.featid[i], r.featval[i]);
  }
}

void host_featfx() {
  dbgprintf2("host: featfx (highestland %d)\n", landcount);
  for (int32_t p = 1; p <= landcount; p++) {
    const int32_t f = land[p].fortowner;
    // The site list ends at the first entry below 1, while a number beyond the table is merely
    // skipped.
    for (int32_t s = 0; s < LANDSITES && land[p].sites[s] >= 1; s++) {
      const int32_t site = land[p].sites[s];
      if (site >= SITEROWS) continue;
      const siterow &r = sitedata[site];
      for (int32_t i = 0; i < SITEFEATS; i++) {
        const int32_t code = static_cast<int16_t>(r.featid[i]);
        // A claim code in an unclaimed site ends the list, so feats before it work at once and
        // those after it wait until sitevalue is at least 1.
        if (code < 1 || (code == FT_FEAT_CLAIM && land[p].sitevalue < 1)) break;
        dofeat(f, p, code, r.featval[i]);
      }
    }
  }
}

namespace {

void eatermsg(int32_t u, int32_t lnr, const char *text) {
  t2msg(newmsg(-1, unit[u].owner, MSG_PROVINCE, lnr), "%s", text);
}

// The message goes out before the owner changes, so it reaches the kingdom that loses the eater.
// The battle comes last, when the eater already stands on its new side.
void eaterbreaksfree(int32_t u, int32_t lnr) {
  setunitmnr(u, FT_EATERFREE);
  eatermsg(u, lnr, "The eater of the dead has grown too powerful and it is now impossible to control.");
  unit[u].owner = FT_EATERKINGDOM;
  const int32_t c = Commanderize(u);
  if (c >= 0) mystrcpy(com[c].name, FT_EATERNAME, COMNAMELEN);
  host_battle(lnr, 2, 1, lnr);
}

// Moves 100 of the eaten count to a new eater in a random neighbour, or in the same province when
// there is none. A parent at 251 drops to 151 and must feed again before the next spawning.
void eaterspawns(int32_t u, int32_t lnr) {
  addunitfx(u, FT_FX_EATEN, -100, 1);
  int32_t n = randnbor(lnr);
  if (n < 1) n = lnr;
  const int32_t c = popcom(FT_EATERFREE, n);
  if (c >= 0) {
    mystrcpy(com[c].name, FT_EATERNAME, COMNAMELEN);
    addunitfx(com[c].unr, FT_FX_EATEN, 100, 1);
  }
  host_battle(lnr, 2, 1, lnr);
}

}  // namespace

void host_deadeater() {
  dbgprintf2("host: deadeater\n");
  for (int32_t u = nextlivingunit(0); u >= 0 && u <= highestunit; u = nextlivingunit(u + 1)) {
    const int32_t lnr = unit[u].lnr;
    if (lnr < 1 || lnr > landcount) continue;
    const int32_t a = getunitfx(u, FT_FX_APPETITE, 1);
    if (a < 1) continue;
    landrec &l = land[lnr];
    // Negative pools count as empty, and the first pool is used up before the second. An appetite
    // of 10 with pools of 4 and 20 eats 10 and leaves 0 and 14.
    const int32_t c0 = std::max<int32_t>(l.corpses[0], 0), c1 = std::max<int32_t>(l.corpses[1], 0);
    const int32_t e = std::min(a, c0 + c1);
    addunitfx(u, FT_FX_EATEN, e, 1);
    const int32_t first = std::min(e, c0);
    l.corpses[0] = static_cast<int16_t>(c0 - first);
    l.corpses[1] = static_cast<int16_t>(c1 - (e - first));
    if (unit[u].hp < getmaxhp(u))
      setunithp(u, featclamp(int64_t{unit[u].hp} + int64_t{e} * getunitfx(u, FT_FX_CORPSEHEAL, 1), 1, INT16_MAX));
    const int32_t total = getownfx(u, FT_FX_EATEN);
    dbgprintf("Deadeater %d eaten %d\n", u, total);
    const int32_t type = unit[u].mnr;
    // The else keeps an eater to one stage of growth per pass, however much it has eaten.
    if (type == FT_EATER1 && total >= 51) {
      setunitmnr(u, FT_EATER2);
      eatermsg(u, lnr, "The eater of the dead is growing in power and it is starting to look really promising.");
    } else if (type == FT_EATER2 && total >= 101) {
      setunitmnr(u, FT_EATER3);
      eatermsg(u, lnr,
               "The eater of the dead is growing in power and if it continues to grow at this rate it will soon "
               "become impossible to control.");
    }
    // The type is read again, so an eater that has just reached the third stage can already break
    // free in this pass.
    const int32_t now = unit[u].mnr;
    const bool breaks = (now == FT_EATER3 && total >= 151 && random(100) < 20) ||
                        (now == FT_EATERFREE && unit[u].owner != FT_EATERKINGDOM && random(100) < 20);
    if (breaks) eaterbreaksfree(u, lnr);
    // Everything but total is read anew, because the battle after breaking free may have killed
    // the eater. One that survives it with 251 or more eaten spawns at once.
    if (unit[u].hp > 0 && unit[u].mnr == FT_EATERFREE && unit[u].owner == FT_EATERKINGDOM && total >= 251) eaterspawns(u, lnr);
  }
}
