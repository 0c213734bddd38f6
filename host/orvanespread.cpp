// The monthly spread of every god's orvane: the god, the capital, the
// prophet, temples, thrones, blood sacrifices, spreading units and the
// inquisition, all through one wandering point.
#include <algorithm>

#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_alliance.h"
#include "game/rules_kingdom.h"
#include "game/rules_orvane.h"
#include "game/rules_paths.h"
#include "host/events.h"
#include "host/orvane.h"
#include "host/phases.h"

namespace {

enum {
  SP_MAXORVANE = 10,
  SP_PLOPPMOVES = 1500,
  SP_ORD_BLOODSACRIFICE = 33,
  SP_NATT_INQUISITION = 41,
  SP_NATT_ORVBONUS = 42,
  SP_NATT_DYINGORV = 131,
  SP_NATT_SACRIFICEORV = 132,
  SP_FX_SPREADORV = 156,
  SP_FX_SACRIFICE = 216,
};

// gds scans every province; while the spread phase runs nothing it reads
// changes, so each kingdom's value is worked out once.
bool spreadgdscached = false;
int32_t spreadgdsval[MAXKINGDOMS];

// Outside the spread phase the value is worked out afresh, so plopp can be called from elsewhere
// without meeting stale numbers; -1 marks a kingdom not yet asked for.
int32_t spreadgds(int32_t k) {
  if (!spreadgdscached || k < 0 || k >= MAXKINGDOMS) return gds(k);
  if (spreadgdsval[k] < 0) spreadgdsval[k] = gds(k);
  return spreadgdsval[k];
}

// Lives as long as host_spreadorv runs. Clearing on entry discards the values of an earlier run.
struct spreadgdscache {
  spreadgdscache() {
    std::fill(spreadgdsval, spreadgdsval + MAXKINGDOMS, -1);
    spreadgdscached = true;
  }
  ~spreadgdscache() { spreadgdscached = false; }
};

// Ten percent per point of the leader's strength and never below 10: strength 7 gives 70, and from
// 10 on the point is certain to set out.
int32_t godchance(int32_t k) { return 10 * std::max(1, spreadgds(orvteamleader(k))); }

bool isdying(int32_t k) { return natattr(k, SP_NATT_DYINGORV) > 0; }
bool playing(int32_t k) { return kingdom[k].controller == CTRL_HUMAN || kingdom[k].controller == CTRL_AI; }
bool livingbody(int32_t cnr) {
  const int32_t u = com[cnr].unr;
  return u >= 0 && u < MAXUNITS && unit[u].hp > 0;
}

// Expects a commander already passed by livingbody, since u indexes unit unchecked. Gems are spent
// first, then refilled, and only then is it decided whether the order stands for another month.
void bloodsacrifice(int32_t cnr) {
  const int32_t u = com[cnr].unr, p = unit[u].owner, lnr = unit[u].lnr;
  quitif(p >= MAXKINGDOMS, "h_sd: bad p");
  if (p < 0) return;
  if (natattr2(p, SP_NATT_SACRIFICEORV) <= 0) {
    dbgprintf("Invalid blood sacrifice, %d\n", p);
    com[cnr].host_order = 0;
    return;
  }
  comrec &c = com[cnr];
  const int32_t priest = getpath(cnr, P_HOLY) + getunitfx(u, SP_FX_SACRIFICE, 1);
  // The lesser of carried gems and priest strength: 5 gems with strength 3 spend 3 and send out 3
  // points.
  const int32_t n = std::min<int32_t>(c.gems[P_BLOOD], priest);
  if (lnr >= 1 && n >= 1) {
    c.gems[P_BLOOD] = static_cast<int8_t>(c.gems[P_BLOOD] - n);
    const int32_t god = kingdom[p].god;
    const int32_t s = god >= 0 && god < MAXCOMS ? com[god].orvanestr : 0;
    for (int32_t i = 0; i < n; i++) plopp(p, lnr, 10 * s);
  }
  const bool inland = lnr >= 1 && lnr <= landcount;
  // Refills only a priest who has run out, from the kingdom's stock where there is a lab. take is
  // held to what int8_t can carry, and a negative stock counts as nothing.
  if (c.gems[P_BLOOD] <= 0 && inland && land[lnr].lab) {
    int16_t &stock = kingdom[p].gems[P_BLOOD];
    const int32_t take = std::clamp<int32_t>(std::min<int32_t>(stock, priest), 0, INT8_MAX - std::max<int32_t>(c.gems[P_BLOOD], 0));
    stock = static_cast<int16_t>(stock - take);
    c.gems[P_BLOOD] = static_cast<int8_t>(std::max<int32_t>(c.gems[P_BLOOD], 0) + take);
  }
  if (!(c.gems[P_BLOOD] > 0 && inland && land[lnr].temple)) c.host_order = 0;
}

void spreadgod(int32_t k) {
  const int32_t god = kingdom[k].god;
  if (god < 0 || god >= MAXCOMS) return;
  const int32_t u = com[god].unr;
  failif(u < 0, "god has no unit cnr%d comname=%s unr%d\n", god, com[god].name, u);
  if (u >= MAXUNITS || unit[u].hp <= 0) return;
  const int32_t lnr = unit[u].lnr;
  quitif(lnr >= MAXLANDS, "god has bad lnr");
  if (lnr < 1) return;
  const bool leads = orvteamleader(k) == k;
  // A team leader's god sends one certain point, then two more by chance unless the nation is
  // dying. The god of a kingdom that does not lead sends a single point by chance.
  plopp(k, lnr, leads ? 100 : godchance(k));
  if (!isdying(k) && leads)
    for (int32_t i = 0; i < 2; i++) plopp(k, lnr, godchance(k));
}

// Works directly on provinces whose fort owner is k, with no wandering point. With v = 2 and a
// temple inq is 3: friendly or empty orvane below 3 gains a point 60 percent of the time, foreign
// orvane loses one 90 percent of the time.
void inquisition(int32_t k) {
  const int32_t v = natattr2(k, SP_NATT_INQUISITION);
  if (v <= 0) return;
  dbgprintf2("  inquisition preaching for player %d\n", k);
  const int32_t tl = kingdom[k].teamleader;
  for (int32_t p = 1; p <= landcount; p++) {
    landrec &l = land[p];
    if (l.fortowner != k) continue;
    const int32_t inq = v + (l.temple ? 1 : 0);
    if (friendlyorv(k, p) >= 0 || l.orvane < 1) {
      if (l.orvane < inq && random(100) < 20 * inq) {
        failif(tl < 0, "pl: bad tl for %d", k);
        l.orvane++;
        l.orvowner = static_cast<int16_t>(tl);
      }
    } else if (random(100) < 30 * inq) {
      l.orvane--;
      if (l.orvane <= 0) l.orvowner = -1;
    }
  }
}

void spreadunits() {
  for (int32_t u = nextlivingunit(0); u >= 0 && u <= highestunit; u = nextlivingunit(u + 1)) {
    const unitrec &r = unit[u];
    if (r.owner >= MAXKINGDOMS || r.lnr < 1 || r.lnr > landcount) continue;
    const int32_t n = getunitfx(u, SP_FX_SPREADORV, 1);
    if (n < 1) continue;
    quitif(r.owner < 0, "fx_domi.: bad p");
    if (kingdom[r.owner].god < 0) continue;
    for (int32_t i = 0; i < n; i++) plopp(r.owner, r.lnr, godchance(r.owner));
  }
}

}  // namespace

int32_t orvteamleader(int32_t kdm) {
  if (kdm < 0 || kdm >= MAXKINGDOMS) return kdm;
  const int32_t t = kingdom[kdm].teamleader >= 0 ? kingdom[kdm].teamleader : kdm;
  failif(t < 0, "bad teamleader %d for %d\n", t, kdm);
  return t;
}

// The walk goes from neighbour to neighbour until the point settles, strikes foreign orvane once,
// or gives up. kdm only names the sender: strength, bonus and ownership are the team leader's.
void plopp(int32_t kdm, int32_t lnr, int32_t chance) {
  if (lnr < 1 || lnr > landcount || lnr >= MAXLANDS || kdm < 0 || kdm >= MAXKINGDOMS) return;
  const int32_t t = orvteamleader(kdm);
  const int32_t g = std::max(1, spreadgds(t));
  if (chance == PLOPP_GODCHANCE) chance = 10 * g;
  dbgprintf2("plopp %d %d %d %d\n", t, lnr, chance, g);
  const int32_t b = natattr2(t, SP_NATT_ORVBONUS);
  if (random(100) >= chance) return;
  int32_t c = lnr;
  for (int32_t moves = 0;; moves++) {
    landrec &l = land[c];
    if (l.orvowner >= 0 && l.orvowner != t) {
      // One strike ends the walk whether it hits or not. With b = 0, g = 6 and orvane 8 the chance
      // is (6 - 8 + 10) * 5 = 40 percent. A province brought to 0 loses its owner but is not
      // claimed by this point.
      if (random(100) < b + (g - l.orvane + 10) * 5) l.orvane--;
      if (l.orvane <= 0) {
        l.orvane = 0;
        l.orvowner = -1;
      }
      return;
    }
    // Empty land always takes the point. Otherwise orvane must be below g, and each level makes
    // settling harder: orvane 4 gives 18 percent, 9 gives 3, so points tend to drift on from
    // strong provinces.
    if (l.orvane < g && (l.orvane <= 0 || random(100) < (10 - l.orvane) * 3)) break;
    // Without this limit a point would wander forever once every province it can reach is the
    // team's and at strength g.
    if (moves >= SP_PLOPPMOVES) {
      dbgprintf("Orvane couldn't spread  start %d, end %d, t %d\n", lnr, c, moves);
      return;
    }
    const int32_t n = randnbor(c);
    if (n < 1) {
      dbgprintf("Orvane sucked into black hole at %d\n", c);
      return;
    }
    c = n;
  }
  land[c].orvane = static_cast<int16_t>(std::min<int32_t>(land[c].orvane + 1, SP_MAXORVANE));
  land[c].orvowner = static_cast<int16_t>(t);
}

void host_spreadorv() {
  dbgprintf2("host: spreadorv\n");
  spreadgdscache cache;
  for (int32_t c = 0; c <= highestcom && c < MAXCOMS; c++)
    if (com[c].host_order == SP_ORD_BLOODSACRIFICE && livingbody(c)) bloodsacrifice(c);
  for (int32_t k = FIRSTNATION; k < MAXKINGDOMS; k++) {
    if (!playing(k)) continue;
    spreadgod(k);
    const bool leads = orvteamleader(k) == k;
    const int32_t cap = kingdom[k].capital;
    if (cap >= 1 && cap <= landcount && land[cap].owner == k && leads && !isdying(k))
      for (int32_t i = 0; i < 2; i++) plopp(k, cap, godchance(k));
    const int32_t pr = kingdom[k].prophet;
    if (pr >= 0 && pr < MAXCOMS && livingbody(pr) && !isdying(k)) plopp(k, unit[com[pr].unr].lnr, godchance(k));
    inquisition(k);
  }
  for (int32_t p = 1; p <= landcount; p++) {
    const int32_t f = land[p].fortowner;
    if (land[p].temple && f >= 0 && f < MAXKINGDOMS && playing(f) && !isdying(f)) plopp(f, p, godchance(f));
  }
  if (gameinfo.victory != VIC_THRONES)
    for (int32_t p = 1; p <= landcount; p++) {
      const int32_t f = land[p].fortowner;
      if (f < 0 || f >= MAXKINGDOMS || !playing(f)) continue;
      // The masked bits are used as a number, so a value of 3 sends 3 points.
      for (int32_t i = 0; i < (land[p].lflags & LF_VPMASK); i++) plopp(f, p, godchance(f));
    }
  spreadunits();
  if (gameturn < 4)
    for (int32_t k = 0; k < MAXKINGDOMS; k++) {
      const int32_t cap = kingdom[k].capital;
      if (kingdom[k].controller < CTRL_HUMAN || cap < 1 || cap > landcount) continue;
      // Comes after all spreading, so foreign points cannot leave a capital without orvane in
      // turns below 4.
      land[cap].orvane = std::max<int16_t>(land[cap].orvane, 1);
      land[cap].orvowner = static_cast<int16_t>(orvteamleader(k));
    }
}
