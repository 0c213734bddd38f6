/*
 * Picks horrors and stages sudden attacks on single commanders. monsterassassination uses province
 * 0 as a temporary battlefield: setspecialland prepares it, the monsters and the victim are placed
 * there, host_battle is fought, and the survivors go back before killand(0) clears it. As that
 * province is shared, each exit after setspecialland has to call killand(0). randhorror chooses
 * the type where the caller gives a negative number, and hgu starts such attacks when gems are
 * used under astral corruption.
 */
#include "host/horrors.h"

#include <cstdio>
#include <initializer_list>

#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/armies.h"
#include "game/commanders.h"
#include "game/enchantments.h"
#include "game/landunits.h"
#include "game/msgs.h"
#include "game/names.h"
#include "game/plurals.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_montypes.h"
#include "game/rules_predicates.h"
#include "gamedata/monsters.h"
#include "host/hostinit.h"
#include "host/planes.h"
#include "host/provbattle.h"

namespace {

enum { FX_UNIQUE = 275, PATH_ASTRAL = 4, PATH_BLOOD = 7 };

int32_t horrorofclass2() {
  const int32_t t = randmonflags(0, 0, FX_HCLASS, 2, 2);
  dbgprintf("random horror = %d\n", t);
  return t;
}

int32_t horrordoom() {
  const int32_t t = rndfxmnr();
  dbgprintf("random doom horror = %d\n", t);
  return t;
}

// Where a monster may fight a commander: a map province or one of the planes.
bool horrorfield(int32_t lnr) {
  return (lnr >= 1 && lnr <= landcount) || lnr == PLANE_VOID || lnr == PLANE_INFERNO || lnr == PLANE_COCYTOS;
}

bool horrorsea(int32_t lnr) { return lnr >= 1 && (landgeo[lnr].terrain & TER_SEA); }

int32_t horrormarks(int32_t unr) { return getunitfx(unr, FX_HMARKS, 1); }

}  // namespace

void returnsurvivors(int32_t lnr, int32_t owner) {
  // Only this owner's units leave; the attackers stay in province 0, which the caller then clears.
  for (int32_t u = firstlandunit(0); u >= 0; u = nextlandunit(0, u))
    if (unit[u].owner == owner) setunitlnr(u, lnr);
}

int32_t livingofbase(int32_t mnr) {
  const int32_t base = basemontype(mnr);
  int32_t n = 0;
  // Sums every type with the same base, so a monster that has changed form still counts as alive.
  for (int32_t m = 0; m <= MAXMNR; m++)
    if (livingunits(m) > 0 && basemontype(m) == base) n += livingunits(m);
  return n;
}

int32_t rndfxmnr() {
  // Up to 50 draws look for a class 3 type with no living unit of its base. If none turns up, a
  // class 2 type takes its place.
  for (int32_t i = 0; i < 50; i++) {
    const int32_t t = randmonflags(0, 0, FX_HCLASS, 3, 3);
    if (nextlivingunit(0) < 0) return t;
    int32_t n = 0;
    if (t < 0)
      for (int32_t m = 0; m <= MAXMNR; m++) n += livingunits(m);
    else
      n = livingofbase(t);
    if (n == 0) return t;
  }
  return randmonflags(0, 0, FX_HCLASS, 2, 2);
}

int32_t randhorror(int32_t unr, int32_t cls, int32_t *doom) {
  int32_t dummy = 0;
  if (!doom) doom = &dummy;
  *doom = 0;
  // The threshold t is twice the marks, up to 50, plus this base. Ten marks give 21, or 46 under
  // corruption. For cls -1 a roll of 21 or more then means a class 1 horror. Below that, a second
  // roll makes it class 2 in 90 of 100 cases and a doom horror in the other 10.
  const int32_t base = findench(ENCH_ASTRALCORRUPTION, -1, -1) >= 0 ? 26 : 1;
  const int32_t m = unr >= 0 ? horrormarks(unr) : 0;
  const int32_t a = 2 * m < 50 ? 2 * m : 50;
  const int32_t t = a + base;
  const int32_t r = random(100);
  bool up = false;
  if (r < t && cls == -1) {
    const int32_t d = m < 25 ? m : 25;
    up = random(100) >= d;
  }
  int32_t mnr;
  // Negative values of cls ask for a draw: -1 from the whole range, -2 for class 2 or better, -3
  // for a doom horror. Other values are taken as the monster type itself.
  if (cls == -1) {
    if (r >= t) {
      mnr = randmonflags(0, 0, FX_HCLASS, 1, 1);
      dbgprintf("random lesser horror = %d\n", mnr);
    } else {
      mnr = up ? horrorofclass2() : horrordoom();
    }
  } else if (cls == -2) {
    mnr = r >= t ? horrorofclass2() : horrordoom();
  } else if (cls == -3) {
    mnr = horrordoom();
  } else {
    mnr = cls;
  }
  // Reports the class of the type actually chosen, as horrordoom can fall back to class 2.
  if (mnr >= 0 && mnr <= MAXMNR && getmonfx(mnr, FX_HCLASS) == 3) *doom = 1;
  return mnr;
}

void monsterassassination(int32_t cnr, int32_t mnr, int32_t count, const char *text, int32_t owner,
                          int32_t attacker) {
  if (cnr < 0) return;
  quitif(cnr >= MAXCOMS, "monsterassassination: bad cnr");
  const int32_t vu = com[cnr].unr;
  if (vu < 0 || unit[vu].hp <= 0) return;
  const int32_t lnr = unit[vu].lnr, p = unit[vu].owner;
  // Province 0 can only be a copy of a map province or a plane.
  if (!horrorfield(lnr)) return;
  dbgprintf2("Monsterassassination cnr %d mnr %d nbr %d lnr %d player %d\n", cnr, mnr, count, lnr, p);
  setspecialland(lnr);
  if (mnr < 0) {
    int32_t doom = 0;
    mnr = randhorror(vu, mnr, &doom);
  }
  if (mnr < 0 || mnr > MAXMNR) {
    dbgprintf("  no monster of that kind exists, no attack\n");
    killand(0);
    return;
  }
  int32_t last = -1;
  for (int32_t i = 0; i < (count > 1 ? count : 1); i++) {
    const int32_t c = newcom(mnr, owner);
    // Failing to create the first monster calls off the attack; a later failure only makes the
    // group smaller.
    if (c < 0) {
      if (i == 0) {
        killand(0);
        return;
      }
      break;
    }
    last = com[c].unr;
    setunitlnr(last, 0);
  }
  land[0].owner = static_cast<int16_t>(p);
  land[0].fortowner = static_cast<int16_t>(p);
  // Checking the last monster is enough, since all are of one type. The test comes before any
  // message is made, so a cancelled attack goes unreported.
  if (horrorsea(lnr) && !canseeinsea(last)) {
    killand(0);
    return;
  }
  const char *mname = mondata[mnr].name;
  // The text is written before the battle, while the victim still lives. The battle's number is
  // filled in afterwards.
  const int32_t m1 = newmsg(-1, p, MSG_BATTLE, 0);
  if (text && text[0]) {
    t2msg(m1, "%s", text);
  } else if (count > 1) {
    char plural[PLURALLEN];
    t2msg(m1, "%s was suddenly attacked by %d %s.", unitname(vu), count, comtitle(2, mname, plural));
  } else if (getmonfx(mnr, FX_UNIQUE) > 0) {
    t2msg(m1, "%s was suddenly attacked by the %s.", unitname(vu), mname);
  } else {
    t2msg(m1, "%s was suddenly attacked by a %s.", unitname(vu), mname);
  }
  int32_t m2 = -1;
  if (owner >= 5) t2msg(m2 = newmsg(-1, owner, MSG_BATTLE, 0), "%s was attacked by a %s.", unitname(vu), mname);
  movetoland(cnr, lnr, 0, 1);
  // The orders are saved around the battle, so the commander has the same ones after it as before.
  savecomorders(cnr);
  battlewitness = static_cast<int16_t>(attacker > 0 ? attacker : -1);
  const int32_t b = host_battle(0, 0, 0, lnr);
  restorecomorders();
  movetoland(cnr, 0, lnr, 1);
  returnsurvivors(lnr, p);
  for (int32_t m : {m1, m2}) {
    if (m < 0) continue;
    msg[m].subject = b;
    msg[m].subject2 = lnr >= 1 ? lnr : 0;  // a plane is no province to show
  }
  killand(0);
}

void hgu(int32_t cnr, int32_t path, int32_t gems) {
  quitif(cnr < 0 || cnr >= MAXCOMS, "hgu: bad cnr");
  const int32_t u = com[cnr].unr;
  if (u < 0) return;
  if (gems < 0) gems = 0;
  // Blood and astral gems do not add to ritual power. The sum is capped because it is stored in 16
  // bits.
  if (path != PATH_BLOOD && path != PATH_ASTRAL) {
    const int32_t v = ritualpower + gems;
    ritualpower = static_cast<int16_t>(v > INT16_MAX ? INT16_MAX : v);
  }
  if (findench(ENCH_ASTRALCORRUPTION, -1, -1) < 0 || path == PATH_BLOOD || ismor50(u)) return;
  // Two marks and 15 gems give 55. The first roll decides whether anything comes at all; then
  // separate rolls against the same value try for a doom horror and next for MON_HORROR, leaving
  // MON_LESSERHORROR as the remainder. More marks or gems thus make attacks both likelier and
  // worse.
  const int32_t v = 20 * horrormarks(u) + gems;
  if (drn(35) > v) return;
  if (drn(250) <= v)
    monsterassassination(cnr, -3, 1, "", 1, 0);
  else if (drn(100) <= v)
    monsterassassination(cnr, MON_HORROR, 1, "", 1, 0);
  else
    monsterassassination(cnr, MON_LESSERHORROR, 1, "", 1, 0);
}
