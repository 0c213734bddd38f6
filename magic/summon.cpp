/*
 * Turns summoning codes into monster types, counts the extra beings a caster's items add, raises
 * units to commanders, moves armies and removes items. dosummon resolves a code through codetype
 * and then adjusts the type to the province and the owner, while summonbonus works on the raw
 * code, before anything is drawn. The rest edits the shared unit, commander and kingdom tables in
 * place, so the links between a unit, its squad and its commander have to be kept consistent at
 * both ends.
 */
#include "magic/summon.h"

#include <cstring>

#include "foundation/fatal.h"
#include "foundation/random.h"
#include "foundation/strings.h"
#include "game/commanders.h"
#include "game/items_fx.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/msgs.h"
#include "game/names.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_linkrepair.h"
#include "game/rules_links.h"
#include "game/rules_montypes.h"
#include "game/rules_predicates.h"
#include "game/squadunits.h"
#include "gamedata/items.h"
#include "gamedata/monsters.h"
#include "host/horrors.h"
#include "magic/spells.h"

namespace {

enum {
  T_SUMWATERELEM = 408,  // 408..413; the ice shapes are 423 on
  T_SUMICE = 423,
  T_SUMPLACEHOLDER = 13,  // the body a new commander record comes with
  FX_SUMSEA = 428,
  FX_SUMLAND = 427,
  FX_SUM460 = 460,
  FX_SUMTAG = 457,
  FX_SUMUNDEAD = 365,
};

bool summonland(int32_t lnr) { return lnr >= 0 && lnr <= MAXLNR; }

// A province off the map gives false, so codetype then still asks rndundead instead of reporting
// that corpses are lacking.
bool summonnocorpses(int32_t lnr) { return summonland(lnr) && land[lnr].corpses[0] < 1 && land[lnr].corpses[1] < 1; }

// Codes of 0 and up already are types. Only the horror codes hand comflag on, so the caller must
// have set it beforehand.
int32_t codetype(int32_t owner, int32_t lnr, int32_t code, int32_t *comflag) {
  if (code >= 0) return code;
  switch (code) {
    case -1: return summonnocorpses(lnr) ? -1 : rndundead(owner, lnr, 10, 100, 0);
    case -2: return rndindepmnr(owner, 10);
    case -3: return 1539 + random(3);
    case -4: return rndindepmnr2(owner, 10);
    case -5: return randanimal(lnr, 250);
    case -6: return randhorror(-1, -1, comflag);
    case -7: return randhorror(-1, -2, comflag);
    case -8: return randhorror(-1, -3, comflag);
    case -9: {
      bool sea = summonland(lnr) && (landgeo[lnr].terrain & TER_SEA);
      return randmonflags(0, 0, sea ? FX_SUMSEA : FX_SUMLAND, 1, 9999);
    }
    case -10: return foulspawntype(1000);
    case -11: return foulspawntype(0);
    case -12: return foulspawntype(30);
    case -13: return randmonflags(0, 0, FX_SUM460, 1, 9999);
  }
  // The tag is the negated code: -1500 draws among monsters with tag 1500. Codes from -14 to -999
  // match nothing and end as the bad code 0.
  if (code < -999) {
    int32_t t = randmonflags(0, 0, FX_SUMTAG, -code, -code);
    if (t > 0) return t;
    dbgprintf0("*** No montag %d\n", -code);
    return 0;
  }
  dbgprintf0("*** Bad summondmg %d\n", code);
  return 0;
}

// The item ability that adds beings for this code, 0 for none. The random undead and independent
// codes count as undead here, and so do types whose names begin with Longdead or Soulless.
int32_t bonusability(int32_t code) {
  switch (code) {
    case 361: case 362: return 101;
    case 259: return 102;
    case 394: return 169;
    case 534: return 154;
    case 532: case 982: return 249;
    case 520: case 522: case 523: case 565: case 579: case 2196: return 270;
    case -1: case -2: case -4: return FX_SUMUNDEAD;
  }
  if (code < 0 || code > MAXMNR) return 0;
  const char *n = mondata[code].name;
  if (!strncmp(n, "Longdead", 8) || !strncmp(n, "Soulless", 8) || !strcmp(n, "Ghoul")) return FX_SUMUNDEAD;
  return 0;
}

bool telemobile(int32_t u, int32_t force) { return force || !(mondata[unit[u].mnr].flags & MF_IMMOBILE); }

}  // namespace

int32_t dosummon(int32_t owner, int32_t lnr, int32_t code, int32_t *comflag) {
  int32_t flag = 0;
  int32_t t = codetype(owner, lnr, code, &flag);
  // In cold of 2 or more the constant is added as an offset, so 408 becomes 831 and 413 becomes
  // 836.
  if (t >= T_SUMWATERELEM && t <= T_SUMWATERELEM + 5 && summonland(lnr) && getlandscale(lnr, SC_COLD) >= 2)
    t += T_SUMICE;
  if (t == 924 && owner == 8) t = 1808;
  // These two types come as commanders however the code was given, even as a plain type number.
  if (t == 182 || t == 1948) flag = 1;
  if (comflag) *comflag = flag;
  return t;
}

int32_t summonbonus(int32_t cnr, int32_t code) {
  int32_t a = bonusability(code);
  int32_t n = a > 0 ? getitemfx(cnr, a, 1) : 0;
  dbgprintf("summonbonus mnr %d = %d\n", code, n);
  return n;
}

// A unit that already leads keeps its commander record, so a second call changes nothing.
int32_t Commanderize(int32_t unr) {
  quitif(unr < 0 || unr >= MAXUNITS, "Commanderize: bad unr");
  int32_t c = u2c(unr);
  if (c >= 0) return c;
  c = newcom(T_SUMPLACEHOLDER, unit[unr].owner);
  if (c < 0) return -1;
  int32_t body = com[c].unr;
  // The new record arrives with a placeholder body. It is killed, taken off the map and unlinked
  // from both sides first, or two units would claim the same commander.
  if (body >= 0) {
    setunithp(body, -1);
    setunitlnr(body, -1);
    unit[body].cnr = -1;
    setcomunr(c, -1);
  }
  setunitsnr(unr, -1);
  unit[unr].cnr = c;
  setcomunr(c, unr);
  char name[RNAMELEN];
  randomname(unit[unr].mnr, name, 1);
  mystrcpy(com[c].name, name, COMNAMELEN);
  ccm(c);
  return c;
}

int32_t telearmy(int32_t cnr, int16_t lnr, int32_t force) {
  quitif(cnr < 0 || cnr >= MAXCOMS, "telearmy: bad cnr");
  int32_t cu = com[cnr].unr;
  if (cu < 0) return 0;
  // The old province is kept before the commander moves, since the squad units are matched against
  // it below.
  int32_t old = unit[cu].lnr, n = 0;
  if (telemobile(cu, force)) {
    setunitlnr(cu, lnr);
    n++;
  }
  com[cnr].host_order = 0;
  for (int32_t s : com[cnr].snr) {
    if (s < 0) continue;
    for (int32_t u = firstsquadunit(s); u >= 0; u = nextsquadunit(s, u)) {
      // The dead, units standing elsewhere and, without force, immobile ones stay behind. An
      // immobile commander stays too, yet his mobile units still go.
      if (unit[u].hp <= 0 || unit[u].lnr != old || !telemobile(u, force)) continue;
      setunitlnr(u, lnr);
      n++;
    }
  }
  fixunitrefs();
  return n;
}

int32_t vanishitem(int32_t item, int32_t report) {
  // Item 0 is an empty slot, not an item.
  if (item <= 0) return -1;
  // Commanders are searched before laboratories, and the loop conditions end the search at the
  // first copy, so further copies survive.
  int32_t holder = -1, lab = -1;
  for (int32_t c = 0; c <= highestcom && holder < 0; c++) {
    if (com[c].unr < 0) continue;
    for (int16_t &it : com[c].items)
      if (it == item) {
        it = 0;
        holder = c;
        break;
      }
  }
  for (int32_t k = 0; holder < 0 && lab < 0 && k < MAXKINGDOMS; k++)
    for (int16_t &it : kingdom[k].labitems)
      if (it == item) {
        it = 0;
        lab = k;
        break;
      }
  const char *iname = item >= 0 && item < ITEMROWS ? itemdata[item].name : "?";
  if (report && lab >= 0) {
    int32_t m = newmsg(-1, lab, 0, 0);
    t2msg(m, "Suddenly %s was not found in the laboratory any more.", iname);
  }
  if (report && holder >= 0) {
    const unitrec &u = unit[com[holder].unr];
    // Only a living holder who stands in a real province gets a message; the item is gone either
    // way.
    if (u.hp > 0 && u.lnr >= 1) {
      int32_t m = newmsg(-1, u.owner, 2, holder);
      t2msg(m, "Suddenly %s's %s disappeared in a puff of smoke.", com[holder].name, iname);
    }
  }
  return holder >= 0 ? holder : lab >= 0 ? -2 : -1;
}
