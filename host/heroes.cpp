/*
 * Brings heroes to nations and removes stranded units. host_heroes rolls once for each active
 * kingdom that still holds the fort of its capital; on success heroat draws a type with randhero,
 * checks it against the shared usedheroes list and creates the commander. host_offloners is
 * independent of this and kills plain units standing alone in foreign land.
 */
#include "host/heroes.h"

#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/commanders.h"
#include "game/landunits.h"
#include "game/msgs.h"
#include "game/names.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/rules_alliance.h"
#include "game/rules_predicates.h"
#include "game/units.h"
#include "gamedata/forts.h"
#include "gamedata/monsters.h"
#include "host/phases.h"

namespace {

// Nation attributes: hero1..hero6 come once per game, the two multiheroes
// again and again.
enum { NA_HERO1 = 139, NA_MULTIHERO1 = 145, NA_MULTIHERO2 = 146, HEROATTRS = 8 };

bool ismultihero(int32_t kdm, int32_t mnr) {
  return mnr == natattr(kdm, NA_MULTIHERO1) || mnr == natattr(kdm, NA_MULTIHERO2);
}

void heroat(int32_t p, int32_t c) {
  const int32_t h = randhero(p);
  // A hero who has already appeared is not drawn again, so a nation gets fewer arrivals as its
  // list is used up. Multiheroes are not recorded and can return.
  if (h < 0 || isusedhero(h)) return;
  if (!ismultihero(p, h)) {
    // A full list would otherwise stop the host of a long game for good.
    if (usedheroes.last >= MAXUSEDHEROES - 1) {
      dbgprintf("  used heroes list full, hero %d of %d does not appear\n", h, p);
      return;
    }
    usedheroes.mnr[++usedheroes.last] = static_cast<uint16_t>(h);
  }
  const int32_t n = newcom(h, p);
  if (n < 0) return;
  setunitlnr(com[n].unr, c);
  // A fort number beyond the table falls back to row 0, so that the message has a name to print.
  const int32_t fort = land[c].fort < FORTROWS ? land[c].fort : 0;
  t2msg(newmsg(-1, p, MSG_COMMANDER, n),
        "Suddenly %s the %s appeared at the gates of your %s and wanted to fight for your cause!", com[n].name,
        mondata[h].name, fortdata[fort].name);
}

}  // namespace

int32_t randhero(int32_t kdm) {
  for (;;) {
    // Nine results are possible, the ninth meaning no hero. Since empty attributes are redrawn, a
    // nation with one hero type gets it in half of the calls, and one with all eight in 8 of 9. A
    // negative kdm can only end in -1.
    const int32_t r = random(HEROATTRS + 1);
    if (r == HEROATTRS) return -1;
    const int32_t h = kdm >= 0 ? natattr(kdm, NA_HERO1 + r) : 0;
    if (h != 0) return h;
  }
}

int32_t isusedhero(int32_t mnr) {
  // The field last is the index of the newest entry, not a count, so it is included.
  for (int32_t i = 0; i <= usedheroes.last && i < MAXUSEDHEROES; i++)
    if (usedheroes.mnr[i] == mnr) return 1;
  return 0;
}

void host_heroes() {
  dbgprintf2("host: heroes\n");
  for (int32_t p = 0; p < MAXKINGDOMS; p++) {
    if (static_cast<int16_t>(kingdom[p].controller) <= 0) continue;
    // The capital comes from the kingdom record, which an orders file carries.
    const int32_t c = kingdom[p].capital;
    if (c < 1 || c > landcount || land[c].fortowner != p) continue;
    // The chance in percent is 3 minus the misfortune scale: 5 at a scale of -2, none at 3 or
    // more.
    if (random(100) < 3 - land[c].scales[SC_MISFORTUNE]) heroat(p, c);
  }
}

void host_offloners() {
  dbgprintf2("host: offloners\n");
  for (int32_t u = 0; u <= highestunit && u < MAXUNITS; u++) {
    const unitrec &r = unit[u];
    // Only units without a commander record and with snr -1 are considered.
    if (r.hp <= 0 || r.lnr < 0 || r.lnr > MAXLNR || r.snr != -1 || r.cnr >= 0) continue;
    const landrec &l = land[r.lnr];
    // Units in an ally's province are spared, and so are those where their own side still holds
    // the fort.
    if (allied(l.owner, r.owner) || l.fortowner == r.owner) continue;
    dbgprintf("%s is alone in enemy territory (%d), killing it.\n", unitname(u), r.lnr);
    killunit(u);
  }
}
