/*
 * Repairs commanders' squads and orders, settles whether a scrying mage is caught, and picks the
 * arena contestants. The functions keep no state between calls and change the global com and unit
 * tables directly. Those that take a commander number leave quietly when it is out of range, and
 * the searches over commanders go through tidyhasbody before they index unit.
 */
#include "host/armytidy.h"

#include <utility>
#include <vector>

#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_links.h"
#include "game/rules_paths.h"
#include "game/rules_predicates.h"
#include "game/rules_squads.h"
#include "game/squadunits.h"

namespace {

enum {
  SQ_FIXED = 3,        // squad state: position fixed
  ORD_DEATHMATCH = 49,  // map order: enter the arena
  FX_ARENAFIGHTER = 239,
  BO_GUARDCOM = 4,
  BO_HOLDATTACK = 6,
  BO_STAYBEHINDTROOPS = 10,
  BT_COMMANDERS = 1,
  BT_MAGES = 7,
};

// Guards com[cnr].unr as an index into unit. It does not look at hit points, so callers that need
// a living commander test hp themselves.
bool tidyhasbody(int32_t cnr) {
  return cnr >= 0 && cnr < MAXCOMS && com[cnr].unr >= 0 && com[cnr].unr < MAXUNITS;
}

void tidyshuffle(std::vector<int32_t> &v) {
  int32_t n = static_cast<int32_t>(v.size());
  for (int32_t i = 0; i < n; i++) std::swap(v[i], v[random(n)]);
}

}  // namespace

void clearbadorders(int32_t cnr) {
  if (cnr < 0 || cnr >= MAXCOMS) return;
  comrec &c = com[cnr];
  if (c.cord == BO_HOLDATTACK || c.cord == BO_GUARDCOM) c.cord = 0;
  if (c.ctarg == BT_COMMANDERS || c.ctarg == BT_MAGES) c.ctarg = 0;
  for (uint8_t o : c.sord)
    if (o == BO_STAYBEHINDTROOPS) c.cord = 0;
}

void fixundisc(int32_t cnr) {
  if (cnr < 0 || cnr >= MAXCOMS) return;
  comrec &c = com[cnr];
  for (int32_t s = 0; s < COMSQUADS; s++)
    if (c.snr[s] >= 0 && squadundisc(c.snr[s])) c.sqstate[s] = SQ_FIXED;
}

// With 3 mindless and 10 others the 3 leave; with 5 and 5 mindlessgo is false, so the others
// leave. A squad of one kind only is skipped.
void splitmor50(int32_t cnr) {
  if (cnr < 0 || cnr >= MAXCOMS) return;
  for (int32_t s = 0; s < COMSQUADS; s++) {
    int32_t snr = com[cnr].snr[s];
    if (snr < 0) continue;
    int32_t mindless = squadmor50(snr), others = squadcount(snr) - mindless;
    if (mindless < 1 || others < 1) continue;
    bool mindlessgo = mindless < others;
    for (int32_t u = firstsquadunit(snr); u >= 0; u = nextsquadunit(snr, u))
      if ((ismor50(u) != 0) == mindlessgo) setunitsnr(u, -1);
  }
}

int32_t astralcord(int32_t cnr, int32_t lnr, int32_t msg) {
  if (!tidyhasbody(cnr) || highestcom < 0) return 0;
  int32_t mu = com[cnr].unr, owner = unit[mu].owner, catcher = -1;
  for (int32_t c = 0; c <= highestcom && c < MAXCOMS; c++) {
    if (!tidyhasbody(c)) continue;
    const unitrec &u = unit[com[c].unr];
    if (u.hp <= 0 || u.lnr != lnr || u.owner == owner) continue;
    // The path level times 40 is the chance in percent: 40 at level 1, 80 at level 2, certain from
    // level 3. The first success ends the search, so one catcher at most is reported.
    if (getpath(c, 4) * 40 > random(100)) {
      catcher = c;
      break;
    }
  }
  if (catcher < 0) return 0;
  unit[mu].aff |= AFF_FEEBLEMINDED;
  const char *name = com[cnr].name, *cname = com[catcher].name;
  if (msg < 0) msg = newmsg(-1, owner, MSG_COMMANDER, cnr);
  t2msg(msg, "A hostile mage discovered %s's astral cord and severed it. %s became feeble minded and will probably "
             "never fully recover.", name, name);
  t2msg(newmsg(-1, unit[com[catcher].unr].owner, MSG_COMMANDER, catcher),
        "%s discovered a hostile mage scrying upon your land. %s severed the astral cord of the mage called %s. This "
        "will probably render the enemy insane for life.", cname, cname, name);
  return 1;
}

int32_t arenacount() {
  std::vector<int32_t> units;
  for (int32_t c = 0; c <= highestcom && c < MAXCOMS; c++)
    if (tidyhasbody(c) && unit[com[c].unr].hp > 0) units.push_back(com[c].unr);
  bool entered[MAXKINGDOMS] = {};
  int32_t n = 0;
  // Both passes share entered. Holders of the ability are taken in pass 0, so in pass 1 a
  // commander without it gets in only if his owner has no contestant yet. The shuffle makes the
  // choice among equals random.
  for (int32_t pass = 0; pass < 2; pass++) {
    tidyshuffle(units);
    for (int32_t u : units) {
      int32_t c = u2c(u);
      quitif(c < 0, "cap:c");
      int32_t owner = unit[u].owner;
      if (owner < 0 || owner >= MAXKINGDOMS || com[c].host_order != ORD_DEATHMATCH) continue;
      bool fighter = getunitfx(u, FX_ARENAFIGHTER, 1) >= 1;
      if (fighter != (pass == 0)) continue;
      if (!entered[owner]) {
        entered[owner] = true;
        n++;
      } else {
        dbgprintf("%s is disqualified from the arena\n", com[c].name);
        com[c].host_order = 0;
      }
    }
  }
  return n;
}
