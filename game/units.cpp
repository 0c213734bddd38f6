#include "game/units.h"
#include "game/landunits.h"
#include "game/fxcodes.h"
#include <cstring>
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/afflictions.h"
#include "game/halloffame.h"
#include "game/msgs.h"
#include "game/names.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_ages.h"
#include "game/rules_hp.h"
#include "game/rules_weapons.h"
#include "game/unithooks.h"
#include "gamedata/monsters.h"
#include "gamedata/weapons.h"
#include "game/squadunits.h"

unithooks unit_hooks;
uint16_t previewmode;

enum {
  FX_HOMECAPITAL = 319,    // the unit's home is its owner's capital
  FX_RANDAFFLICT = 185,    // chance in percent of an affliction at birth
  FX_INBORNAFFLICT = 226,  // afflictions at birth
  FX_UNIQUE = 275,         // one unit of the type in the world at most
};
constexpr int32_t INBORN_LOSTEYE = 0x80000;  // in the inborn afflictions: born with an eye lost

// Past this many units the search starts again from slot 0 to reuse the dead.
enum { REUSEFROM = 32000 };

static int32_t basehp(int32_t mnr) { return mondata[mnr].hp; }

// A dead slot that may be given to a new unit: famous commanders, gods and
// unique units wait there to come back.
static int32_t reusable(int32_t i) {
  const unitrec &u = unit[i];
  if (u.hp > 0) return 0;
  if (u.cnr >= 0 && isinhof(u.cnr)) return 0;
  if (u.ben2 & BEN2_PRETENDER) return 0;
  return getmonfx(u.mnr, FX_UNIQUE) == 0;
}

// The one unit of a unique type comes back to its new owner.
static int32_t reuseunique(int32_t mnr, int32_t owner) {
  for (int32_t i = 0; i <= highestunit; i++) {
    unitrec &u = unit[i];
    if (u.mnr != mnr) continue;
    dbgprintf("Reusing old unit for %s\n", mondata[mnr].name);
    if (u.hp > 0) {
      int32_t m = newmsg(-1, u.owner, MSG_PROVINCE, u.lnr);
      t2msg(m, "Suddenly %s disappeared in a puff of smoke.", unitname(i));
    } else {
      healafflicts(i);
    }
    u.psn = 0;
    u.order = 0;
    setunithp(i, basehp(mnr));
    u.owner = (int16_t)owner;
    setunitsnr(i, -1);
    if (u.cnr >= 0 && unit_hooks.getiba) unit_hooks.getiba(u.cnr);
    return i;
  }
  return -1;
}

int32_t newunitslot() {
  // The first reusable slot from the start up to the highest, else the one
  // above it. Only dead slots can be reusable, and the few dead that are
  // not (gods, the famous, unique units) are passed over one by one.
  int32_t i = highestunit >= REUSEFROM ? 0 : highestunit + 1;
  if (i <= highestunit) {
    int32_t d = nextdeadunit(i);
    while (d >= 0 && d <= highestunit && !reusable(d)) d = nextdeadunit(d + 1);
    i = d >= 0 && d <= highestunit ? d : highestunit + 1;
  }
  return i < MAXUNITS ? i : -1;
}

int32_t newunit(int32_t mnr, int32_t owner, int32_t mode) {
  quitif(mnr < 0 || mnr > MAXMNR, "newunit: bad mnr");
  if (mode != NU_SAMPLE && getmonfx(mnr, FX_UNIQUE)) {
    int32_t i = reuseunique(mnr, owner);
    if (i >= 0) return i;
  }
  int32_t i = newunitslot();
  if (i < 0) {
    dbgprintf("Warning: Out of units!!!!\n");
    return -1;
  }
  for (int32_t c = firstholder(i), next; c >= 0; c = next) {
    next = nextholder(c);
    if (c <= highestcom) setcomunr(c, -1);
  }

  unitrec &u = unit[i];
  memset(&u, 0, sizeof u);
  u.mnr = (int16_t)mnr;
  u.owner = (int16_t)owner;
  u.facing = (uint8_t)(owner & 1);
  u.hp = (int16_t)basehp(mnr);
  int32_t sa = startage(mnr);
  u.age = (int16_t)(mode == NU_SAMPLE ? sa + sa / 10 : sa + drn(sa / 5));
  u.x = u.y = -1;
  setunitsnr(i, -1);
  u.home = -1;
  if (mode != NU_SAMPLE && getmonfx(mnr, FX_HOMECAPITAL) && owner >= 0 && owner < MAXKINGDOMS)
    u.home = kingdom[owner].capital;
  u.a1 = u.a2 = u.a3 = -1;
  u.cnr = -1;
  setunitlnr(i, -1);  // living from here on, on no province yet
  if (i > highestunit) highestunit = i;

  fullammo(i);
  int32_t v = getmonfx(mnr, FX_INBORNAFFLICT);
  if (v & INBORN_LOSTEYE) {
    // The record is empty, so the first own slot is the free one.
    u.fxid[0] = AB_LOSTEYES;
    u.fxval[0] = 1;
    v &= ~INBORN_LOSTEYE;
  }
  u.aff |= (uint64_t)(int64_t)v;
  int32_t p = getmonfx(mnr, FX_RANDAFFLICT);
  if (p > 0 && mode != NU_SAMPLE && random(100) < p) addafflict(i, 0);
  if (mode != NU_SAMPLE && mode != NU_NOAGE && unit_hooks.catchupage) unit_hooks.catchupage(i, 1);
  setunithp(i, getmaxhp(i));
  return i;
}

int32_t newunit1(int32_t mnr, int32_t owner) { return newunit(mnr, owner, NU_NORMAL); }

static int32_t makeunits(int32_t mnr, int32_t owner, int32_t n, int32_t lnr, int32_t snr, int32_t tmp,
                         int32_t xp) {
  int32_t u = -1;
  for (int32_t k = 0; k < n; k++) {
    u = newunit(mnr, owner, NU_NORMAL);
    if (u < 0) break;  // the table is full; the rest would fail the same way
    setunitlnr(u, lnr);
    unit[u].home = (int16_t)lnr;
    setunitsnr(u, snr);
    if (tmp) {
      unit[u].tmp = 1;
      unit[u].xp = (int16_t)xp;
    }
  }
  return u;
}

int32_t newunits(int32_t mnr, int32_t owner, int32_t n, int32_t lnr, int32_t snr) {
  return makeunits(mnr, owner, n, lnr, snr, 0, 0);
}

int32_t newunitsx(int32_t mnr, int32_t owner, int32_t n, int32_t lnr, int32_t snr, int32_t xp) {
  return makeunits(mnr, owner, n, lnr, snr, 1, xp);
}

int32_t newunitsx0(int32_t mnr, int32_t owner, int32_t n, int32_t lnr, int32_t snr) {
  return makeunits(mnr, owner, n, lnr, snr, 1, 0);
}

int32_t killunit(int32_t unr) {
  quitif(unr < 0 || unr >= MAXUNITS, "killunit: bad unr");
  if (unit_hooks.damage) {
    int32_t dead = unit_hooks.damage(unr, 9999, 0, 0, 0);
    relistunit(unr);  // the hook's layer may have written the hit points itself
    return dead;
  }
  if (unit[unr].hp > 0) setunithp(unr, 0);
  return 1;
}

void fullammo(int32_t unr) {
  quitif(unr < 0 || unr >= MAXUNITS, "fullammo: bad unr");
  int32_t w[8];
  getmissiles(unr, w, 8);
  for (int32_t i = 0; i < 8; i++) amslot(unit[unr], i) = (int8_t)(w[i] > 0 ? weapondata[w[i]].ammo : 0);
}
