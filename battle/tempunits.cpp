/*
 * Makes units for a battle or a squad and clears the battle's own away again. newunits_comlimit
 * makes ordinary units with a home province, while the other three makers pass their records
 * through maketemp, which sets tmp. A negative type code is resolved by summoned in newtempunit
 * and newunits_comlimit; ntc and nt2c refuse it. ratu later walks the units, knows the temporary
 * ones by tmp and takes them out with removetemp.
 */
#include "battle/tempunits.h"
#include "battle/battlestate.h"
#include "battle/deploy.h"
#include "battle/grid.h"
#include "battleview/battlefx.h"
#include "foundation/fatal.h"
#include "game/busycom.h"
#include "game/commanders.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/names.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_actionpoints.h"
#include "game/rules_hp.h"
#include "game/rules_predicates.h"
#include "game/rules_squads.h"
#include "game/squads.h"
#include "game/units.h"
#include "gamedata/monsters.h"
#include "magic/summon.h"
#include "host/battlesupport.h"
#include "turn/transfer.h"
#include "game/squadunits.h"

namespace {

enum { FX_ONEBATTLE = 409 };
constexpr uint64_t BEN2_ILLUSION = 0x1000000;

// The type a code makes, or -1: reanimation without corpses and tags
// without a type give none, nor does the empty row 0 for a negative code.
int32_t summoned(int32_t owner, int32_t lnr, int32_t code) {
  int32_t t = code >= 0 ? code : dosummon(owner, lnr, code, nullptr);
  if (t < 0 || (t == 0 && code < 0)) return -1;
  return t;
}

// What every unit made for one battle gets.
void maketemp(int32_t u, int32_t lnr) {
  unitrec &r = unit[u];
  if (mondata[r.mnr].flags & MF_ILLUSION) r.ben2 |= BEN2_ILLUSION;
  r.tmp = 1;
  setunitlnr(u, lnr);
}

int32_t soullesscorpse(int32_t mnr) {
  return mnr == 197 || mnr == 315 || mnr == 317 || mnr == 218 || mnr == 319;
}

// The unit is gone for good: off the field, out of the world, its
// commander record free.
void removetemp(int32_t u) {
  // ratu knows a unit it has already taken by the marks left here: no hit points, province -1 and,
  // cleared by ratu itself, tmp. The commander record is released first, while cnr still names it;
  // the range test lets units without one pass.
  unitrec &r = unit[u];
  if (r.cnr >= 0 && r.cnr < MAXCOMS) setcomunr(r.cnr, -1);
  setunithp(u, -1);
  rmfromsq(u);
  unlinkbattlespr(u);
  setunitlnr(u, -1);
  r.cnr = -1;
}

}  // namespace

int32_t newunits_comlimit(int32_t mnr, int32_t owner, int32_t n, int32_t lnr, int32_t snr) {
  if (n < 1) return -1;
  int32_t c = findsquadcom2(snr);
  int32_t sneaking = c >= 0 && isbusycom(com[c].unr);
  dbgprintf("newunits_comlimit: %d %s to %s\n", n, montypename(mnr, n), c >= 0 ? comnamestr(c) : "nobody");
  // When isbusycom holds for the leader, only types with MF_STEALTHY may join. A tag is refused
  // outright, because its type is not known before summoned runs.
  if (sneaking && (mnr < 0 || !(mondata[mnr].flags & MF_STEALTHY))) {
    dbgprintf("newunits_comlimit: bad sneak\n");
    return -1;
  }
  int32_t u = -1;
  for (int32_t k = 0; k < n; k++) {
    int32_t t = summoned(owner, lnr, mnr);
    // The code is resolved anew for each unit, so a failed summons costs one unit and the loop
    // goes on, while a failed newunit ends it.
    if (t < 0) continue;
    u = newunit(t, owner, NU_NORMAL);
    if (u < 0) break;
    setunitlnr(u, lnr);
    unit[u].home = (int16_t)lnr;
    // A unit that cannot join is killed only under a sneaking leader; otherwise it stays in the
    // province.
    if (c >= 0 && transferunit(u, c, snr, 1) != 1 && sneaking) {
      dbgprintf("sneaking commander %s full, killing new unit %s\n", comnamestr(c), unitname(u));
      killunit(u);
    }
  }
  return u;
}

int32_t newtempunit(int32_t mnr, int32_t x, int32_t y, int32_t owner, int32_t snr) {
  int32_t t = summoned(owner, batland, mnr);
  if (t < 0) return -1;
  quitif(t > MAXMNR, "newtempunit: bad mnr");
  if (!canbeinland(t, batland)) return -1;
  int32_t u = newunit(t, owner, NU_NORMAL);
  if (u < 0) return u;
  maketemp(u, batland);
  // Half the action points, rounded down: a maximum of 15 leaves 7.
  unit[u].ap = (int16_t)(getmaxap(u, 1) / 2);
  if (snr == -1) snr = getfreesquad(TEMPSQUADKDM);
  // The unit exists before a squad is sought, so running out of squads has to undo it: no hit
  // points and no province.
  if (snr == -1) {
    setunithp(u, 0);
    setunitlnr(u, -1);
    return -1;
  }
  setunitsnr(u, snr);
  dnf(u, x, y);
  return u;
}

int32_t ntc(int32_t mnr, int32_t x, int32_t y, int32_t owner) {
  if (mnr < 0) return -1;
  // The default place is the rightmost column at half height: a field 21 high gives row 10.
  if (x == -1 && y == -1) {
    x = bgrightcol;
    y = bg.h / 2;
  }
  int32_t c = newcom(mnr, owner);
  if (c < 0) return c;
  int32_t u = com[c].unr;
  quitif(u < 0, "ntc: bad u");
  maketemp(u, batland);
  unit[u].ap = (int16_t)(getmaxap(u, 1) / 2);
  setunithp(u, getmaxhp(u));
  dnf(u, x, y);
  return c;
}

int32_t nt2c(int32_t cnr, int32_t mnr, int32_t n) {
  dbgprintf2("ntu2c %d %dx%d\n", cnr, n, mnr);
  if (cnr < 0 || n < 1 || mnr < 0) return -1;
  quitif(cnr >= MAXCOMS || com[cnr].unr < 0, "nt2c: bad unr");
  int32_t cu = com[cnr].unr;
  int32_t s = getfreesquad(TEMPSQUADKDM);
  if (unit[cu].lnr < 0 || s == -1) return s;
  comrec &c = com[cnr];
  int32_t k = 0;
  while (k < COMSQUADS && c.snr[k] != -1) k++;
  c.snr[k < COMSQUADS ? k : 0] = s;
  for (int32_t i = 0; i < n; i++) {
    int32_t u = newunit(mnr, unit[cu].owner, NU_NORMAL);
    if (u < 0) break;
    maketemp(u, unit[cu].lnr);
    setunitsnr(u, s);
    setunithp(u, getmaxhp(u));
  }
  return s;
}

void ratu(int32_t lnr, int32_t all) {
  dbgprintf("Remove all temp units\n");
  quitif(lnr < 0, "ratu: bad lnr");
  for (int32_t u = nextfieldunit(0); u <= highestunit; u = nextfieldunit(u + 1)) {
    unitrec &r = unit[u];
    // A third-side unit left nowhere by an earlier call is gone already; taking
    // it again would add its corpse to every province after.
    int32_t gone = !r.tmp && r.hp <= 0 && r.lnr == -1;
    if ((r.tmp || r.owner == THIRDSIDE) && !gone && (r.lnr == lnr || r.lnr < 0)) {
      if (soullesscorpse(r.mnr) && lnr <= MAXLNR) land[lnr].corpses[0]++;
      r.tmp = 0;
      removetemp(u);
    }
    // A unit removed just above has lost its hit points and fails this test, so none is removed
    // twice.
    if (all && r.hp > 0 && (r.lnr == lnr || r.lnr == LNR_DISPERSED) && getunitfx(u, FX_ONEBATTLE, 1) > 0)
      removetemp(u);
  }
  dbgprintf("  done\n");
}
