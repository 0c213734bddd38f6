/*
 * Handles what happens to commanders and units off the ordinary path of movement. setspecialland
 * dresses province 0 as a battleground, movetoland carries a commander and part of his squads
 * there or back, and the save and restore pairs put his battle orders aside meanwhile. Each pair
 * shares one static slot, so a save must be followed by its restore before the next save.
 * fleeunits empties the retreating province by sending units to neighbours that canfleeto accepts.
 * The two strength functions at the end just read the records.
 */
#include "host/planes.h"

#include <cstdio>
#include <cstring>

#include "ai/strength.h"
#include "battle/aftermath.h"
#include "battle/battlestate.h"
#include "battle/damage.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/armies.h"
#include "game/items_fx.h"
#include "game/landunits.h"
#include "game/msgs.h"
#include "game/names.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_alliance.h"
#include "game/rules_links.h"
#include "game/rules_move.h"
#include "game/rules_predicates.h"
#include "game/rules_squads.h"
#include "game/squadunits.h"
#include "game/units.h"
#include "turn/orders.h"

int32_t followbonus;

namespace {

enum {
  SQORD_GUARD = 4,  // squad order: guard the commander
  FX_GUARDLIMIT = 152,
  FX_STEALTHITEM = 214,
};

struct planerow {
  int32_t code;
  const char *name;
  uint32_t terrain;
  int8_t scales[NSCALES];  // turmoil, sloth, cold, death, misfortune, drain
};

const planerow planerows[] = {
    {PLANE_VOID, "The Void", 0, {0, 0, 0, 0, 0, -3}},
    {PLANE_INFERNO, "Inferno", TER_WASTE, {3, 0, -3, 3, 0, 0}},
    {PLANE_COCYTOS, "Cocytos", TER_WASTE, {3, 0, 3, 3, 0, 0}},
    {PLANE_ARENA, "The Arena", TER_FOREST, {0, 0, 1, -3, 0, 0}},
};

// A cnr of -1 marks the slot as empty, and the restore functions then do nothing.
struct savedorders {
  int32_t cnr = -1;
  uint8_t cord = 0, ctarg = 0;
  int16_t script[SCRIPTLEN] = {};
};
savedorders keptorders, keptretreat;

bool planebodyin(int32_t cnr, int32_t lnr) {
  int32_t u = com[cnr].unr;
  return u >= 0 && unit[u].hp > 0 && unit[u].lnr == lnr;
}

bool planehasbody(int32_t cnr) { return cnr >= 0 && cnr < MAXCOMS && com[cnr].unr >= 0; }

}  // namespace

// Province 0 is wiped first, so whatever is not set below, defence and population included, stays
// zero. A code found in planerows is a plane; those codes are negative and cannot clash with a
// province number.
void setspecialland(int32_t code) {
  killand(0);
  memset(&land[0], 0, sizeof land[0]);
  landrec &z = land[0];
  for (const planerow &p : planerows) {
    if (p.code != code) continue;
    snprintf(z.name, sizeof z.name, "%s", p.name);
    z.owner = 1;
    z.fortowner = 1;
    z.orvane = 0;
    z.orvowner = -1;
    memcpy(z.scales, p.scales, sizeof z.scales);
    // Terrain lives in landgeo, which the memset does not reach, so both branches must set it or
    // the previous fight's terrain would remain.
    landgeo[0].terrain = p.terrain;
    return;
  }
  quitif(code < 1 || code > landcount, "rep.land: bad lnr");
  const landrec &from = land[code];
  // Cut to the name field, as the copy's name always was.
  char name[LANDNAMELEN + 16];
  snprintf(name, sizeof name, "%.*s (special)", LANDNAMELEN - 1, from.name);
  memcpy(z.name, name, LANDNAMELEN - 1);
  z.name[LANDNAMELEN - 1] = 0;
  z.orvane = from.orvane;
  z.orvowner = from.orvowner;
  landgeo[0].terrain = landgeo[code].terrain;
  z.owner = from.owner;
  z.fortowner = from.owner;
  z.poptype = from.poptype;
  memcpy(z.scales, from.scales, sizeof z.scales);
}

void movetoland(int32_t cnr, int32_t from, int32_t to, int32_t mode) {
  // A unit follows when its roll reaches the threshold: half of them normally, and 30 in 100 when
  // followbonus is 20. The bonus is used up before the early returns, so a refused move also
  // spends it.
  const int32_t threshold = 50 + followbonus;
  followbonus = 0;
  if (cnr < 0 || cnr >= MAXCOMS) return;
  int32_t cu = com[cnr].unr;
  if (cu < 0 || cu >= MAXUNITS || unit[cu].hp <= 0 || unit[cu].lnr != from) return;
  dbgprintf2("  moving %s to land %d\n", comnamestr(cnr), to);
  quitif(cu > highestunit, "movetoland: bad unr");
  setunitlnr(cu, to);
  if (mode == 0) return;
  // The limit is shared by all the squads of the move. In mode 1 a commander without the item
  // effect has a limit of 5.
  const int32_t limit = mode == 2 ? 10000 : getitemfx(cnr, FX_GUARDLIMIT, 1) + 5;
  int32_t counted = 0;
  for (int32_t i = 0; i < COMSQUADS; i++) {
    const int32_t sq = com[cnr].snr[i];
    if (sq == -1 || (mode == 1 && com[cnr].sord[i] != SQORD_GUARD)) continue;
    for (int32_t u = firstsquadunit(sq); u >= 0 && counted < limit; u = nextsquadunit(sq, u)) {
      if (unit[u].lnr != from) continue;
      // Counted before the roll, so a unit that stays behind also uses up a place.
      counted++;
      if (random(100) >= threshold) setunitlnr(u, to);
    }
  }
}

void savecomorders(int32_t cnr) {
  // Emptied before the test, so that after a failed save the restore cannot hand an older
  // commander's orders to anyone.
  keptorders.cnr = -1;
  if (!planehasbody(cnr)) return;
  comrec &c = com[cnr];
  keptorders.cnr = cnr;
  keptorders.cord = c.cord;
  keptorders.ctarg = c.ctarg;
  memcpy(keptorders.script, c.script, sizeof keptorders.script);
  c.cord = 0;
  c.ctarg = 0;
  for (int16_t &s : c.script) s = -1;
}

void restorecomorders() {
  // The commander may have lost his body since the save; his record is then left alone.
  if (!planehasbody(keptorders.cnr)) return;
  comrec &c = com[keptorders.cnr];
  c.cord = keptorders.cord;
  c.ctarg = keptorders.ctarg;
  memcpy(c.script, keptorders.script, sizeof c.script);
}

void saveretreat(int32_t cnr) {
  keptretreat.cnr = -1;
  if (!planehasbody(cnr) || (com[cnr].cord != 7 && com[cnr].cord != 9)) return;
  keptretreat.cnr = cnr;
  keptretreat.cord = com[cnr].cord;
  com[cnr].cord = 0;
}

void restoreretreat() {
  if (planehasbody(keptretreat.cnr)) com[keptretreat.cnr].cord = keptretreat.cord;
}

int32_t canfleeto(int32_t unr, int32_t from, int32_t to) {
  if (unr < 0 || to < 1 || to > landcount) return 0;
  quitif(unr >= MAXUNITS, "canfleeto: bad unr");
  if (!allied(land[to].owner, unit[unr].owner)) return 0;
  if (landgeo[to].terrain & TER_SEA) {
    if (!canseeinsea(unr)) return 0;
  } else if (!canleavesea(unr)) {
    return 0;
  }
  // The neighbour must be reachable at a movement cost of at most 100. A from below 1 is no map
  // province, so the cost is not asked for.
  if (from >= 1 && osmc(unit[unr].owner, from, to, armymoveflags(unr)) > 100) return 0;
  return 1;
}

void fleeunits() {
  dbgprintf2("host: fleeunits\n");
  for (int32_t u = firstlandunit(LNR_RETREATING); u >= 0; u = nextlandunit(LNR_RETREATING, u)) {
    unitrec &r = unit[u];
    if (r.lnr != LNR_RETREATING) continue;
    // a1 holds the province the unit broke from. The commander number is taken now because it is
    // still needed at the end, when the unit may be dead.
    const int32_t o = r.a1, p = r.owner, c = u2c(u);
    failif(o < 0 || o > MAXLNR, "hfu: bad lnr %d", o);
    const bool fortheld = land[o].fort > 0 && land[o].fortowner == p;
    int32_t allowed[MAXNBR], n = 0;
    // The neighbour list ends at the first entry below 1.
    for (int32_t i = 0; i < MAXNBR && landgeo[o].nbr[i] >= 1; i++)
      if (canfleeto(u, o, landgeo[o].nbr[i])) allowed[n++] = landgeo[o].nbr[i];
    // Holders of the fort with an open way out go inside half the time; without a way out they go
    // in regardless. The roll is drawn only in the first case, and moving it would shift the
    // random numbers that follow.
    const bool stays = fortheld && n > 0 && random(100) < 50;
    if (n > 0 && !stays) {
      setunitlnr(u, allowed[random(n)]);
      r.order = 0;
      r.a1 = 0;
    } else if (fortheld) {
      setunitlnr(u, o);
      r.order = 0;
      r.a1 = 0;
    } else {
      if (c >= 0) t2msg(newmsg(-1, p, MSG_GENERAL, 0), "%s died when retreating into enemy territory.", comnamestr(c));
      dbgprintf2("  broken unit %d has been killed (nowhere to run)\n", u);
      // The unit is put back where it fought before it is struck, so that it dies in that
      // province. The blows stop once it is dead or has been moved elsewhere, and ten is the
      // limit.
      setunitlnr(u, o);
      for (int32_t k = 0; k < 10 && unit[u].hp > 0 && unit[u].lnr == o; k++) damage(u, 999, 8192, 0, 0);
      if (unit[u].hp > 0 && unit[u].lnr == o && o == batland) killunit(u);
    }
    if (c >= 0) com[c].host_order = 0;
  }
}

int32_t movestr(int32_t from, int32_t to) {
  int32_t s = 0;
  for (int32_t c = firstlandcom(from); c >= 0; c = nextlandcom(from, c)) {
    const uint8_t o = com[c].host_order;
    if ((o == ORD_MOVE || o == ORD_MOVEPATROL || o == ORD_SNEAKATTACK) && com[c]._a1 == to && planebodyin(c, from))
      s += comstr(c);
  }
  return s;
}

int32_t stealthstr(int32_t cnr) {
  quitif(cnr < 0 || cnr >= MAXCOMS, "stealthstr: bad cnr");
  const int32_t cu = com[cnr].unr;
  quitif(cu < 0 || cu >= MAXUNITS, "stealthstr: bad cnr");
  int32_t s = getstealth(cu);
  if (getitemfx(cnr, FX_STEALTHITEM, 1) >= 1 && com[cnr].host_order == ORD_UPRISING) s -= 25;
  const int32_t lnr = unit[cu].lnr, owner = unit[cu].owner;
  for (int32_t u = firstlandunit(lnr); u >= 0; u = nextlandunit(lnr, u)) {
    // Only units of his own squads in the same province weigh on him; other troops of his owner do
    // not.
    if (u == cu || unit[u].owner != owner || unit[u].snr == -1 || findsquadcom(unit[u].snr) != cnr) continue;
    int32_t st = getstealth(u);
    // A commander with stealth 60 leading units of 40, 40 and 0 ends at 60 - 1 - 1 - 100 = -42, so
    // a single unit without stealth usually spoils the sneak.
    if (st < 1)
      s -= 100;
    else if (st < 50)
      s -= 1;
  }
  dbgprintf2("  stealth str for %s = %d\n", comnamestr(cnr), s);
  return s;
}
