// Which events happen: the requirement tests, the choice among the valid
// events of a class, and the "Random events" phase.
#include <cstdlib>
#include <cstring>

#include "battle/pickers.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "foundation/strings.h"
#include "ai/driver.h"
#include "game/landunits.h"
#include "game/msgs.h"
#include "game/names.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/rules_alliance.h"
#include "game/rules_calendar.h"
#include "game/rules_income.h"
#include "game/rules_links.h"
#include "game/rules_orvane.h"
#include "game/rules_abilities.h"
#include "game/rules_paths.h"
#include "game/rules_predicates.h"
#include "game/rules_recruit.h"
#include "game/rules_slots.h"
#include "game/sitelists.h"
#include "game/unitcounts.h"
#include "gamedata/events.h"
#include "gamedata/general.h"
#include "gamedata/sites.h"
#include "host/events.h"
#include "host/phases.h"
#include "host/progress.h"
#include "magic/spellevents.h"
#include "turn/orders.h"

namespace {

// Decides whether an event may happen in a province and picks one at random among those of a class
// that may. validevent walks an event's requirements through luck_req and makes the population,
// nation and follow-up checks; randomevent runs it over the whole table and draws from the
// survivors. rle is the phase itself: events left by spells, scripted events by province, up to
// four luck events per kingdom, then units that bring fortune. Testing an event can itself use
// random draws, so the order and number of tests affect later results.
bool luck_playing(int32_t k) { return k >= 0 && k < MAXKINGDOMS && static_cast<int16_t>(kingdom[k].controller) >= 1; }

bool luck_terrain(int32_t lnr, uint32_t flag, int32_t v) { return ((landgeo[lnr].terrain & flag) != 0) == (v != 0); }

// Slot by slot, the site slots of the province that hold the site.
bool luck_holds(int32_t lnr, int32_t site, int32_t found) {
  const landrec &l = land[lnr];
  for (int32_t s = 0; s < LANDSITES; s++) {
    if (l.sites[s] != site) continue;
    // found below 0 accepts either state, 0 wants an unknown site and 1 a known one. A mismatch
    // moves on, since another slot may hold the same site.
    if (found < 0 || (l.siteknown[s] != 0) == (found != 0)) return true;
  }
  return false;
}

// A living commander of the owner in the province passing the test.
template <class test>
bool luck_anycom(int32_t lnr, int32_t owner, test pass) {
  for (int32_t c = firstlandcom(lnr); c >= 0; c = nextlandcom(lnr, c)) {
    const int32_t u = com[c].unr;
    if (u >= 0 && unit[u].hp > 0 && unit[u].owner == owner && pass(c, u)) return true;
  }
  return false;
}

// Needs a province where the site is known and sitevalue is positive, or not positive when claimed
// is false. A site known nowhere fails both ways.
bool luck_throne(int32_t site, bool claimed) {
  for (int32_t p = firstsiteland(site); p >= 0 && p <= landcount; p = nextsiteland(site, p))
    if (luck_holds(p, site, 1) && (land[p].sitevalue > 0) == claimed) return true;
  return false;
}

// One requirement; v the value as written, vs the scaled one.
bool luck_req(int32_t lnr, int32_t evtnr, int32_t code, int32_t v, int32_t vs, int32_t owner, const char *sitename) {
  const landrec &l = land[lnr];
  const bool sea = (landgeo[lnr].terrain & TER_SEA) != 0;
  // Unlisted codes pass by the default case, among them 64, which validevent judges. Amounts such
  // as population, unrest, unit counts and defence are held against the scaled vs, the rest
  // against the exact v.
  switch (code) {
    case 1: return l.lab == v;
    case 2: return l.population >= vs;
    case 3: return iscoastal(lnr) == v;
    case 4: return l.temple == v;
    case 5: return v >= 1 ? !sea : sea;
    case 6: return l.unrest >= vs;
    case 7: return l.unrest <= vs;
    case 8: return countunits(lnr, owner) >= vs;
    case 9: return countunits(lnr, owner) <= vs;
    case 10:
      quitif(v > 7, "bad req_gem");
      return owner >= 0 && owner < MAXKINGDOMS && v >= 0 && kingdom[owner].gems[v] >= 1;
    case 11: {
      // A negative v passes whether or not a commander is found; 0 wants none and a positive v
      // wants one.
      const int32_t c = randcom(lnr, owner, 0);
      return c >= 0 ? v != 0 : v <= 0;
    }
    case 12: return l.orvane >= v && friendlyorv(owner, lnr) >= 1;
    case 13: return luck_terrain(lnr, TER_MOUNTAIN, v);
    case 14: return luck_terrain(lnr, TER_FOREST, v);
    case 15: return luck_terrain(lnr, TER_FARM, v);
    case 24: return luck_terrain(lnr, TER_SWAMP, v);
    case 25: return luck_terrain(lnr, TER_WASTE, v);
    case 30: return luck_terrain(lnr, TER_FRESHWATER, v);
    case 16: return !(l.orvane > v && friendlyorv(owner, lnr) > 0);
    case 17: return sea == (watnation(owner) != 0);
    case 18:
      quitif(v > 199, "bad req_nation");
      return luck_playing(v);
    case 19: return v == 1 ? friendlyorv(owner, lnr) >= 1 : v == 0 ? friendlyorv(owner, lnr) <= 0 : true;
    case 20: return gameturn >= v;
    case 21:
      quitif(v > 199, "bad req_fullowner");
      return l.owner == v && l.fortowner == v;
    case 22: return v < 0 || livingunits(v) == 0;
    case 27: return season() == v;
    case 28: return season() != v;
    case 29: {
      int32_t n = 0;
      for (int32_t s = 0; s < LANDSITES; s++) n += l.sites[s] <= 0;
      return n >= v;
    }
    case 31: return gameinfo.era == v;
    case 32: return gameinfo.era != v;
    case 34:
      return luck_anycom(lnr, owner, [](int32_t c, int32_t u) {
        return slotfor(u, unit[u].mnr, 0) != 0 && com[c].host_order == ORD_RESEARCH;
      });
    case 35: return luck_anycom(lnr, owner, [](int32_t c, int32_t) { return com[c].host_order == ORD_RESEARCH; });
    case 37: return ishomeland(lnr) == v;
    case 38: return gameturn <= v;
    case 39: case 40: case 41: case 42: case 43: case 44: case 45: case 46:
      return luck_anycom(lnr, owner, [code, v](int32_t c, int32_t) { return getpath(c, code - 39) >= v; });
    case 47:
      quitif(v > 199, "bad req_fornation");
      // The answer waits: validevent collects the nations of all entries with code 47, and one
      // match is enough.
      return true;
    case 49: case 50: case 51: case 52: case 62: case 63: {
      // The site name comes from the brackets in the event's text. An unknown name fails the event
      // even where v asks for the site to be absent.
      const int32_t site = sitename2nr(sitename);
      if (site < 1) {
        dbgprintf0("*** no site called %s (%.35s)\n", sitename, evtdata[evtnr].text ? evtdata[evtnr].text : "");
        return false;
      }
      if (code == 62 || code == 63) return luck_throne(site, code == 62);
      if (code == 52) {
        if (luck_holds(lnr, site, -1)) return true;
        for (int32_t i = 0; i < MAXNBR && landgeo[lnr].nbr[i] >= 1; i++)
          if (landgeo[lnr].nbr[i] < MAXLANDS && luck_holds(landgeo[lnr].nbr[i], site, -1)) return true;
        return false;
      }
      // 49 wants a known site, 50 an unknown one, 51 either, and v below 1 turns the answer round.
      // So 49 with v 0 also passes when the site is there but still unknown.
      const bool there = luck_holds(lnr, site, code == 49 ? 1 : code == 50 ? 0 : -1);
      return v >= 1 ? there : !there;
    }
    case 53: return random(100) < v;
    case 54: return l.defence >= vs;
    case 55: return l.defence <= vs;
    case 56: return l.poptype == v && homekingdom(lnr) == -1;
    case 57: return (l.fort > 0) == (v != 0);
    // schedule raises this count by the months of linger when it books an event, so v is not
    // purely a number of separate occurrences.
    case 58: return evthappen[evtnr] < v;
    case 59: return l.evtcode == v;
    case 60: return v < 0 || v > MAXMNR || mc(v, lnr, -1, 1, 1) <= 0;
    case 61: return v >= 0 && v <= MAXMNR && mc(v, lnr, -1, 1, 1) >= 1;
    case 65: return l.population <= vs;
    case 100: case 101: case 102: case 103: case 104: case 105: return getlandscale(lnr, code - 100) >= v;
    // Code 113 with v 2 needs scale 3 at -2 or lower, the mirror of 103, which needs 2 or higher.
    case 110: case 111: case 112: case 113: case 114: case 115: return getlandscale(lnr, code - 110) <= -v;
    default: return true;
  }
}

// The checks of a follow-up event on its effects.
bool luck_followup(int32_t lnr, const evtrow &e, int32_t owner) {
  // Positive values of effect 42 need ownsland, and of 14 to 19 controlsland. Effect 50 needs the
  // owner to hold the fort as well, and a negative value also needs at least 1 defence to be
  // there.
  for (int32_t i = 0; i < EVTEFFS && e.effkind[i] >= 1; i++) {
    const int32_t code = e.effkind[i], v = static_cast<int32_t>(e.effval[i]);
    if (code == 42 && v > 0 && !ownsland(owner, lnr)) return false;
    if (code >= 14 && code <= 19 && v > 0 && !controlsland(owner, lnr)) return false;
    if (code == 50 && (owner != land[lnr].fortowner || (v < 0 && land[lnr].defence < 1))) return false;
  }
  return true;
}

}  // namespace

int32_t eventrarityfactor() {
  // The setting divides every chance; a damaged value must not divide by zero.
  const int32_t r = gameinfo.eventrarity;
  return r < 1 ? 1 : r > 2 ? 2 : r;
}

int32_t validevent(int32_t lnr, int32_t evtnr) {
  quitif(lnr < 1 || lnr > landcount || lnr > MAXLNR, "validevent: bad lnr");
  quitif(evtnr < 0 || evtnr >= EVENTROWS, "validevent: bad evtnr");
  const evtrow &e = evtdata[evtnr];
  const landrec &l = land[lnr];
  const int32_t owner = l.owner;
  // Below 5 people only the two scripted classes pass unasked; others need a requirement 64, and
  // the first such entry decides by being positive.
  if (l.population < 5 && e.rarity != EVT_SCRIPTED && e.rarity != EVT_WORLDSCRIPTED) {
    bool ok = false;
    for (int32_t i = 0; i < EVTREQS && e.reqkind[i] >= 1; i++)
      if (e.reqkind[i] == 64) {
        ok = e.reqval[i] > 0;
        break;
      }
    if (!ok) return 0;
  }
  char text[2000], sitename[100] = "";
  mystrcpy(text, e.text ? e.text : "", sizeof text);
  between(sitename, text, sizeof sitename, '[', ']', 0);
  bool fornation = false, forme = false;
  for (int32_t i = 0; i < EVTREQS; i++) {
    const int32_t v = e.reqval[i];
    int32_t vs = v;
    // Values beyond 3 either way are scaled to between 75 and 124 percent, so 1000 becomes 750 to
    // 1240, while small ones stay exact. The draw is used up even when the requirement reads only
    // v, and the 64-bit product cannot overflow.
    if (v > 3 || v < -3) vs = static_cast<int32_t>(static_cast<int64_t>(v) * (75 + random(50)) / 100);
    const int32_t code = e.reqkind[i];
    if (code < 1) break;
    if (!luck_req(lnr, evtnr, code, v, vs, owner, sitename)) return 0;
    if (code == 47) fornation = true, forme |= v == owner;
  }
  if (evtnr > 0) {
    int32_t first = 0;
    for (int32_t i = 0; i < EVTREQS && e.reqkind[i] >= 1; i++)
      if (e.reqkind[i] == REQ_CODE) {
        first = e.reqval[i];
        break;
      }
    if (first != 0 && !luck_followup(lnr, e, owner)) return 0;
  }
  // With code 47 entries for 12 and 30, owner 30 passes and owner 5 fails; without such an entry
  // the owner is no bar.
  return fornation && !forme ? 0 : 1;
}

// Each valid event has the same chance, and -1 means there was none. cand is static and shared
// between calls, so nothing reached from validevent may call randomevent.
int32_t randomevent(int32_t lnr, int32_t rarity) {
  static int16_t cand[EVENTROWS];
  int32_t n = 0;
  for (int32_t r = 0; evtdata[r].rarity != EVT_END; r++) {
    quitif(r >= EVENTROWS - 1, "too many events");
    if (evtdata[r].rarity != rarity || !validevent(lnr, r)) continue;
    cand[n++] = static_cast<int16_t>(r);
    dbgprintf("valid randomevent: lnr %d, rarity %d, '%.20s'\n", lnr, rarity, evtdata[r].text);
  }
  if (n > 0) {
    const int32_t r = cand[random(n)];
    dbgprintf("randomevent: lnr %d, rarity %d, '%.20s'\n", lnr, rarity, evtdata[r].text);
    return r;
  }
  if (rarity != EVT_SCRIPTED && rarity != EVT_WORLDSCRIPTED) dbgprintf2("no randomevent: lnr %d, rarity %d\n", lnr, rarity);
  return -1;
}

int32_t landscount(int32_t kdm) {
  int32_t n = 0;
  for (int32_t l = 1; l <= landcount && l <= MAXLNR; l++) n += land[l].owner == kdm;
  return n;
}

int32_t findseer(int32_t kdm, int32_t lnr, int32_t factor) {
  for (int32_t u = firstlandunit(lnr); u >= 0; u = nextlandunit(lnr, u)) {
    if (unit[u].owner != kdm) continue;
    const int32_t ft = getunitfx(u, FX_FORTUNETELLER, 1);
    if (ft <= 0) continue;  // could never foresee: not tried, no draw
    // At factor 100 the value is a percentage: 10 beats draws of 0 to 9. Units are tried one by
    // one, so two such units give 19 percent together.
    if (ft * factor > random(100) * 100) return u;
  }
  return -1;
}

void rle() {
  for (int32_t i = 0; i <= spelleventcount && i < SPELLEVENTS; i++) {
    const int32_t e = findevtid(spelleventid[i]);
    const int32_t p = spelleventland[i];
    // A stale id or province of a ritual must not stop the turn: it is skipped.
    if (e < 0 || p < 1 || p > landcount || p > MAXLNR) {
      dbgprintf0("  unknown spell event id %d\n", spelleventid[i]);
      continue;
    }
    dbgprintf("rle: spellevent %d\n", e);
    processevent(p, e);
  }
  for (int32_t l = 1; l <= landcount && l <= MAXLNR; l++) {
    if (land[l].owner < 5) continue;
    waitscreen("");
    const int32_t e = randomevent(l, EVT_SCRIPTED);
    if (e < 0) continue;
    dbgprintf("rle: scriptevent %d\n", e);
    processevent(l, e);
  }
  for (int32_t p = 5; p < MAXKINGDOMS; p++) {
    if (!luck_playing(p)) continue;
    waitscreen("");
    for (int32_t k = 0; k < 4; k++) {
      // Read for each try: an event of an earlier try may have taken a
      // province or moved the capital's scales.
      const int32_t n = k == 0 ? 0 : landscount(p);
      const int32_t cap = kingdom[p].capital;
      const bool hascap = cap >= 1 && cap <= landcount && cap <= MAXLNR;
      const int32_t turmoil = hascap ? getlandscale(cap, 0) : 0, luck = hascap ? getlandscale(cap, 4) : 0;
      // With 10 provinces, neutral scales, factor 1 and turn 7 or later, the four tries have 15,
      // 32, 22 and 6 percent, the last being 12 halved.
      int32_t chance = k == 0 ? 15 : k == 1 ? 3 * n + 2 : k == 2 ? 2 * n + 2 : n + 2;
      chance += turmoil * turmoilevents + std::abs(luck) * luckevents;
      if (chance <= 3) chance = 3;
      // The cap comes after the floor of 3 and so wins over it: turn 1 allows at most 5 percent
      // and turn 0 nothing.
      if (chance >= 5 * gameturn) chance = 5 * gameturn;
      chance /= eventrarityfactor();
      if (k == 3) chance /= 2;
      if (random(100) >= chance) continue;
      const int32_t lnr = randownland(p);
      dbgprintf("rle: luckevent p%d, lnr%d\n", p, lnr);
      if (lnr < 1) continue;
      int32_t lk = getlandscale(lnr, 4) * misfortune;
      // A negative lk favours good events: -20 makes draws below 70 good. Where friendlyorv is
      // negative the kingdom loses that help, while a positive lk still counts against it.
      if (friendlyorv(p, lnr) < 0 && lk < 0) lk = 0;
      int32_t rarity;
      if (random(100) < 50 - lk) {
        rarity = random(100) < eventisrare ? EVT_RAREGOOD : EVT_GOOD;
      } else {
        rarity = random(100) < eventisrare ? EVT_RAREBAD : EVT_BAD;
        // The seer is tried before an event is chosen, so the message can be sent even if no bad
        // event would have been valid. Success ends this try.
        const int32_t seer = findseer(p, lnr, 100);
        if (seer >= 0) {
          t2msg(newmsg(-1, p, MSG_COMMANDER, u2c(seer)),
                "%s foresaw a great disaster and proper measures were taken to halt the unfortunate chain of events.",
                unitname(seer));
          continue;
        }
      }
      const int32_t e = randomevent(lnr, rarity);
      if (e < 0) continue;
      dbgprintf("rle: luckevent p%d, lnr%d, '%.20s'\n", p, lnr, evtdata[e].text);
      processevent(lnr, e);
    }
  }
  waitscreen("");
  for (int32_t u = firstlandunit(-1); u >= 0; u = nextlandunit(-1, u)) {
    const int32_t lnr = unit[u].lnr;
    if (lnr < 1 || lnr > landcount || lnr > MAXLNR) continue;
    const int32_t b = getunitfx(u, FX_BRINGFORTUNE, 1);
    // The size of b is the percent chance, and 0 never passes. Units with 0 draw as well, so
    // filtering them out first would shift the later draws.
    if (random(100) >= std::abs(b)) continue;
    int32_t rarity = random(100) < eventisrare ? EVT_RAREGOOD : EVT_GOOD;
    // Turning the sign has to give the matching bad class, so the EVT_ values of good and bad must
    // stay opposite. findseer is not asked here, so no seer halts these events.
    if (b < 0) rarity = -rarity;
    const int32_t e = randomevent(lnr, rarity);
    if (e >= 0) processevent(lnr, e);
  }
}

void hostluck() {
  dbgprintf2("host: luck\n");
  rle();
}
