/*
 * Creates armies, empties provinces and searches for nearby nations. makegang is the shared body
 * of popgang and its temporary forms and records the army in lastgang; addsquad, addunits,
 * addbodyguards, setcomorders, additem and boostcom then act on that record, so an army has to be
 * made first and the next one takes their target away. popland chains these calls for one
 * template. landreach recurses over neighbouring provinces and keeps its distances in landsteps
 * between calls.
 */
#include "game/armies.h"
#include "game/landunits.h"
#include "game/fxcodes.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/commanders.h"
#include "game/items_fx.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_paths.h"
#include "game/squads.h"
#include "game/unithooks.h"
#include "game/units.h"
#include "gamedata/items.h"
#include "gamedata/monsters.h"

lastgangrec lastgang = {-1, -1, -1, -1, 0};
int32_t showbattle;
armyhooks army_hooks;
indtemplaterec indtemplates[INDTEMPLATES];
int32_t indtemplatelast = -1;
int8_t landsteps[MAXLANDS];

namespace {

enum { FX_INDEPATTACK = 360 };
enum { ORDER_ATTACK = 1, SORD_GUARD = 4 };
enum { MAXADDEDSQUADS = 4 };  // the fifth slot is left for the player
enum { MANYUNITS = 159951 };
enum { STEPSBEYOND = 100 };

// Independents of a few kinds attack whatever comes rather than hold back.
void defaultorders(int32_t c, int32_t leadertype) {
  // Being a mage exempts only immortals; a berserk mage still gets the attack order.
  if (getmonfx(leadertype, AB_BERSERK) > 0 ||
      (!ismage(c) && (mondata[leadertype].flags & MF_IMMORTAL))) {
    com[c].cord = ORDER_ATTACK;
    com[c].ctarg = 0;
  }
}

// The one body of popgang and its temporary forms: temp marks every unit
// made; setxp gives the leader the experience leaderxp.
int32_t makegang(int32_t trooptype, int32_t leadertype, int32_t count, int32_t owner, int32_t lnr,
                 int32_t temp, int32_t setxp, int32_t leaderxp, int32_t troopxp, const char *badu) {
  int32_t squad = -1;
  // Troops without a leader are made with squad -1. With a leader they need a free squad: if there
  // is none, the count drops to 0 and the leader is made alone.
  if (leadertype >= 0) {
    if (count > 0) {
      squad = getfreesquad(owner);
      if (squad == -1) count = 0;
    } else {
      count = 0;
    }
  }
  lastgang.squad = squad;
  lastgang.owner = owner;
  lastgang.province = lnr;
  if (temp)
    lastgang.squadsadded = count > 0 ? 1 : 0;
  else
    lastgang.squadsadded = count > 0 && squad != -1 ? 1 : 0;

  if (count > 0) {
    if (temp)
      newunitsx(trooptype, owner, count, lnr, squad, troopxp);
    else
      newunits(trooptype, owner, count, lnr, squad);
  }
  if (leadertype < 0) return -1;
  int32_t c = newcom(leadertype, owner);
  if (c < 0) return -1;
  lastgang.commander = c;
  int32_t u = com[c].unr;
  if (u < 0) {
    if (temp) quit(badu);
    failf("popgang: bad u%d c%d m%d", u, c, leadertype);
  }
  setunitlnr(u, lnr);
  if (temp) {
    unit[u].tmp = 1;
    if (setxp) unit[u].xp = (int16_t)leaderxp;
  }
  defaultorders(c, leadertype);
  // Slot 0 matches the squadsadded of 1 set above, so the next addsquad fills slot 1. A leader
  // without troops has 0 there, and addsquad begins at slot 0.
  if (count > 0) com[c].snr[0] = squad;
  return c;
}

void addgems(comrec &c, int32_t path, int32_t n) {
  // The purse is a byte; a rich band keeps what fits.
  int32_t g = c.gems[path] + n;
  // 120 + 10 is stored as 127; the bare cast would turn 130 into -126.
  c.gems[path] = (int8_t)(g > INT8_MAX ? INT8_MAX : g);
}

void equipitem(int32_t c, int32_t item) {
  if (item < 1) return;
  if (unit_hooks.getitem) unit_hooks.getitem(c, item);
}

}  // namespace

int32_t popgang(int32_t trooptype, int32_t leadertype, int32_t count, int32_t owner, int32_t lnr) {
  int32_t c = makegang(trooptype, leadertype, count, owner, lnr, 0, 0, 0, 0, nullptr);
  if (c >= 0 && owner == 0 && !ismage(c) && getitemfx(c, FX_INDEPATTACK, 1) > 0) {
    com[c].cord = ORDER_ATTACK;
    com[c].ctarg = 0;
  }
  if (highestunit >= MANYUNITS) dbgprintf("*** Warning: popgang, many units %d\n", highestunit);
  return c;
}

int32_t poptempgang(int32_t trooptype, int32_t leadertype, int32_t count, int32_t owner, int32_t lnr,
                    int32_t leaderxp, int32_t troopxp) {
  return makegang(trooptype, leadertype, count, owner, lnr, 1, 1, leaderxp, troopxp, "poptempgang: bad u");
}

int32_t poptempgang2(int32_t trooptype, int32_t leadertype, int32_t count, int32_t owner, int32_t lnr) {
  return makegang(trooptype, leadertype, count, owner, lnr, 1, 0, 0, 0, "poptempgang: bad u");
}

int32_t popcom(int32_t mnr, int32_t lnr) {
  quitif(lnr < 1 || lnr > MAXLNR, "popcom: bad lnr");
  // With a count of 0 the troop type is never used, and lastgang.squad becomes -1.
  return popgang(0, mnr, 0, 0, lnr);
}

int32_t addsquad(int32_t mnr, int32_t n) {
  int32_t c = lastgang.commander;
  if (c < 0) return -1;
  int32_t s = getfreesquad(lastgang.owner);
  // A refused call still returns the free squad number it found, so the result alone does not show
  // that units were made. addbodyguards compares squadsadded before and after for that reason.
  if (n < 1 || lastgang.squadsadded >= MAXADDEDSQUADS || s == -1) return s;
  newunits(mnr, lastgang.owner, n, lastgang.province, s);
  int32_t k = lastgang.squadsadded;
  com[c].sqstate[k] = 0;
  com[c].snr[k] = s;
  lastgang.squadsadded++;
  return s;
}

int32_t addunits(int32_t mnr, int32_t n) {
  if (n >= 1) newunits(mnr, lastgang.owner, n, lastgang.province, lastgang.squad);
  return lastgang.squad;
}

int32_t addbodyguards(int32_t mnr, int32_t n) {
  int32_t c = lastgang.commander;
  if (n < 1 || c < 0) return -1;
  quitif(c >= MAXCOMS, "addbodyguards: bad cnr");
  int32_t before = lastgang.squadsadded;
  int32_t s = addsquad(mnr, n);
  quitif(lastgang.squadsadded == 0, "addbodyguards: bad osq");
  // Only a squad made just now becomes the guard; an older troop squad keeps its order.
  if (lastgang.squadsadded > before) com[c].sord[lastgang.squadsadded - 1] = SORD_GUARD;
  return s;
}

void setcomorders(int32_t order, int32_t target) {
  int32_t c = lastgang.commander;
  if (c < 0) return;
  com[c].cord = (uint8_t)order;
  com[c].ctarg = (uint8_t)target;
}

int32_t additem(const char *name, int32_t chance) {
  int32_t c = lastgang.commander;
  if (c < 0) return 0;
  quitif(c >= MAXCOMS, "additem: bad cnr");
  // The chance is rolled before the name is looked up, so an unknown name is reported only when
  // the roll succeeds.
  if (random(100) >= chance) return 0;
  int32_t item = mitemnr(name);
  if (item <= 0) {
    dbgprintf("*** Warning: additem, No item called %s\n", name);
    return 0;
  }
  if (army_hooks.getitemf)
    army_hooks.getitemf(c, item, 0);
  else
    equipitem(c, item);
  return item;
}

void boostcom(int32_t power) {
  int32_t c = lastgang.commander;
  if (power <= 0 || c < 0) return;
  comrec &cr = com[c];
  for (int32_t path = 0; path < NGEMS; path++) {
    int32_t l = getpath(c, path);
    if (l <= 0) continue;
    // Rolls l dice of power + 4 sides, in the argument order popland also uses: power 1 at path
    // level 3 gives three dice of five.
    int32_t g = ndrn(power + 4, l);
    if (g > 0) addgems(cr, path, g);
    if (path == NGEMS - 1) addgems(cr, path, drn(6) - 1);  // blood slaves
  }
  struct roll {
    int32_t below, level;
  };
  // Each row is a separate roll, and thresholds may fall outside 0..100. Power 1 gives 10, 5, -20,
  // -100 and -10, so only the first two can succeed; power 5 gives 50, 25, 60, 100 and 30, so the
  // fourth is certain.
  const roll rolls[] = {
      {power * 10, 0},
      {power * 5, 1},
      {(power * 5 - 10) * 4, 1},
      {(power - 3) * 50, 1},
      {(power * 5 - 10) * 2, 2},
  };
  for (const roll &r : rolls)
    if (random(100) < r.below) equipitem(c, randmitem(r.level, 0));
}

void killand(int32_t lnr) {
  quitif(highestunit >= MAXUNITS, "killand: unit overflow");
  if (lnr < 0 || lnr > MAXLNR) return;
  int32_t shown = showbattle;
  showbattle = 0;
  // The next unit is looked up after u has been killed, so the walk relies on nextlandunit being
  // able to go on from a dead unit's number.
  for (int32_t u = firstlandunit(lnr); u >= 0; u = nextlandunit(lnr, u)) killunit(u);
  showbattle = shown;
  // Other provinces lose their units here but keep their fort, defence and scales.
  if (lnr == 0) {
    landrec &l = land[0];
    l.fort = 0;
    l.defence = 0;
    l.defence2 = 0;
    landgeo[0].terrain = 0;
    l.orvane = 0;
    l.orvowner = -1;
    for (int8_t &s : l.scales) s = 0;
  }
}

// Picks by running weight among templates of the kind, with roll counted from 0. Weights 3 and 5
// give the first template for 0..2, the second for 3..7, and -1 from 8 up.
int32_t pickindtemplate(int32_t roll, int32_t kind) {
  int32_t sum = 0;
  for (int32_t t = 0; t <= indtemplatelast && t < INDTEMPLATES; t++) {
    if (indtemplates[t].kind != kind) continue;
    sum += indtemplates[t].weight;
    if (sum > roll) return t;
  }
  return -1;
}

void popland(int32_t lnr, int32_t mult, int32_t tmpl) {
  // While indtemplatelast is -1 no index passes, and a -1 from pickindtemplate stops here as well.
  quitif(tmpl < 0 || tmpl > indtemplatelast || tmpl >= INDTEMPLATES, "popland: bad template");
  const indtemplaterec &t = indtemplates[tmpl];
  for (int32_t i = 0; i < 5 && t.comtypes[i] != -1; i++) {
    // Each popcom replaces the lastgang commander, so boostcom equips the one just made, and the
    // squads added afterwards all go to the last commander of the list.
    popcom(t.comtypes[i], lnr);
    boostcom(1);
  }
  for (int32_t i = 0; i < 5 && t.trooptypes[i] != -1; i++)
    addsquad(t.trooptypes[i], ndrn(t.dicesides[i], t.dicecount[i]) * mult);
}

int32_t landreach(int32_t lnr, int32_t n, int32_t kind, int32_t reset) {
  // Only the outer call resets; the recursive calls pass 0 so that they share the distances found
  // so far.
  if (reset) {
    for (int8_t &s : landsteps) s = STEPSBEYOND;
    if (lnr >= 0 && lnr <= MAXLNR) landsteps[lnr] = 0;
  }
  if (lnr < 1 || lnr > MAXLNR || landsteps[lnr] > n) return 0;
  const int32_t sea = (landgeo[lnr].terrain & TER_SEA) != 0;
  // The kind is tested before the owner, so a nation's province of the wrong kind neither counts
  // nor lets the walk through.
  if ((kind == 0 && sea) || (kind == 1 && !sea)) return 0;
  // Tested before n, so a walk of 0 steps still answers for the start province itself.
  if (land[lnr].owner >= FIRSTNATION) return 1;
  if (n < 1) return 0;
  for (int32_t i = 0; i < MAXNBR; i++) {
    int32_t nb = landgeo[lnr].nbr[i];
    if (nb < 1) break;
    if (nb > MAXLNR) continue;
    // Depth-first order may reach a province by a long way first. One marked 4 is walked again
    // when a route of 2 turns up, and because the number must fall each time, loops in the map
    // come to an end.
    if (landsteps[nb] > landsteps[lnr] + 1) {
      landsteps[nb] = (int8_t)(landsteps[lnr] + 1);
      if (landreach(nb, n, kind, 0)) return 1;
    }
  }
  return 0;
}
