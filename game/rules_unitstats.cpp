/*
 * Works out a unit's strength, magic resistance and morale afresh on each call, from the unit
 * table and the shared statistics terms, and stores nothing back. Each calculation takes a
 * snapshot with statunitof, starts from the type's own value and then adds or subtracts terms for
 * abilities, status bits, the god's blessing and the orvane. The order of the steps matters
 * wherever a cap, a halving or an override stands between them.
 */
#include "game/rules_unitstats.h"
#include <algorithm>
#include "foundation/fatal.h"
#include "game/monflags.h"
#include "game/records_ench.h"
#include "game/records_land.h"
#include "game/rules_abilities.h"
#include "game/rules_ages.h"
#include "game/rules_alliance.h"
#include "game/rules_orvane.h"
#include "game/rules_paths.h"
#include "game/rules_predicates.h"
#include "game/rules_size.h"
#include "game/rules_morale.h"
#include "game/rules_squads.h"
#include "game/rules_statterms.h"
#include "game/items_fx.h"
#include "game/enchantments.h"
#include "game/rules_dump.h"

namespace {

enum { H_MIGHT = 1, H_WARDING = 4, H_VALOR = 5, H_TOUGHNESS = 11, H_WARDING2 = 104, H_HEROIC = 105 };
enum { AB_BEASTMASTER = 369, AB_TASKMASTER = 379, AB_SLAVE = 380 };
// It is also the cap on what bonuses can reach, and the morale that pretenders and prophets get.
constexpr int32_t MINDLESS = 30;  // a type's morale from here on never changes

bool orvaneholder(const unitrec &u) { return (u.ben2 & BEN2_PRETENDER) || (u.ben & BEN_PROPHET); }

}  // namespace

int32_t getstr(int32_t unr) {
  bug3(unr < 0 || unr > highestunit || unit[unr].mnr < 0 || unit[unr].mnr > MAXMNR, "getstr: bad unr", unr);
  statunit s = statunitof(unr);
  const unitrec &u = *s.u;
  int32_t v = s.m->str;
  // A type with no strength stays at 0, whatever bonuses the unit has.
  if (v == 0) return 0;
  int32_t d = getsizediff(unr);
  if (d > 0) v += 3;
  if (d < 0) v -= 3;
  // Each quotient is cut on its own: level 100 gives 2 with H_MIGHT but 1 with H_TOUGHNESS.
  v += hero(s, H_MIGHT) / 40 + hero(s, H_TOUGHNESS) / 60;
  v += climatepowers(s);
  v += getunitfx(unr, AB_STR, 1);
  if (u.ben & UB_BEN_STRONG) v += 4;
  // Berserking adds at least 1, even when no AB_BERSERK effect is found.
  if (u.ben & UB_BEN_BERSERK) v += std::max(getunitfx(unr, AB_BERSERK, 1), 1);
  if (u.ben2 & UB_BEN2_EMPOWERED) v += 4;
  v += 2 * getunitfx(unr, AB_HEROIC, 1);
  if (issacred(unr)) {
    v += getbes(u.owner, BE_STR);
    int32_t g = godpath(u.owner, 7);
    if (g >= 4) v += g / 2;
  }
  int32_t o = orvterm(s, false);
  if (u.ben2 & BEN2_PRETENDER) v += o;
  if (u.ben & BEN_PROPHET) v += o;
  v += (u.xp >= 100) + (u.xp >= 400);
  v -= oldage(unr);
  if (u.aff & AFF_WEAKENED) v -= 4;
  if (u.aff & AFF_CHESTWOUND) v -= 1;
  if (u.ben & UB_BEN_SAPPED) v -= 4;
  v -= getownfx(unr, AB_LOSTARMS);
  return std::max(v, 0);
}

int32_t getmr(int32_t unr) {
  quitif(unr >= MAXUNITS, "getmr: bad unr");
  if (unr < 0) return 0;
  quitif(unit[unr].mnr < 0 || unit[unr].mnr > MAXMNR, "getmr: bad m");
  statunit s = statunitof(unr);
  const unitrec &u = *s.u;
  int32_t mr = s.m->mr;
  // The division drops the fraction, so a scale of 1 or -1 changes nothing, while -5 is clamped to
  // -3 and gives -1.
  if (s.p >= 0) mr += std::clamp<int32_t>(land[s.p].scales[SC_DRAIN], -3, 3) / 2;
  mr += hero(s, H_WARDING) / 50 + hero(s, H_WARDING2) / 100 + hero(s, H_HEROIC) / 50;
  int32_t o = orvterm(s, false);
  mr += getunitfx(unr, AB_MR, 1);
  if (u.ben & UB_BEN_MR) mr += 4;
  if (u.ben2 & UB_BEN2_EMPOWERED) mr += 2;
  if (issacred(unr)) {
    mr += getbes(u.owner, BE_MR);
    int32_t g = godpath(u.owner, 4);
    // Raises only as far as 18: 16 with a path of 9 makes 16 + 3 = 19, cut to 18, while 20 is left
    // alone. Terms added later can still pass 18.
    if (g >= 4 && mr < 18) mr = std::min(mr + (g - 2) / 2, 18);
  }
  if (u.ben2 & BEN2_PRETENDER) mr += o / 2;
  if (u.ben & BEN_PROPHET) mr += o / 2;
  if (u.aff & AFF_FEEBLEMINDED)
    mr -= 5;
  else if (u.aff & AFF_DEMENTIA)
    mr -= 2;
  // Halves the finished sum, so it has to follow every other term.
  if (invoid(unr)) mr /= 2;
  return mr;
}

int32_t getmaxmorale(int32_t unr) {
  bug3(unr < 0 || unr > highestunit || unit[unr].mnr < 0 || unit[unr].mnr > MAXMNR, "getmaxmorale: bad unr", unr);
  statunit s = statunitof(unr);
  const unitrec &u = *s.u;
  int32_t m = s.m->mor;
  // Returns before the berserk override, so such a type keeps its own value even then.
  if (m >= MINDLESS) return m;
  m += hero(s, H_VALOR) / 25 + hero(s, H_HEROIC) / 25;
  m += xpsteps(u.xp);
  if (u.home > 0 && u.home == s.p) m += 1;
  if (u.ben2 & UB_BEN2_EMPOWERED) m += 4;
  if (s.p >= 0) {
    int32_t f = friendlyorv(u.owner, s.p);
    m += (f > 0) - (f < 0);
  }
  if (u.ben & UB_BEN_MORALE) m += 1;
  if (issacred(unr)) m += getbes(u.owner, BE_MOR) + 1;
  m += getmorale(u.snr);
  if (u.snr != -1) {
    int32_t leader = findsquadcom(u.snr);
    if (s.m->flags & MF_ANIMAL) m += getitemfx(leader, AB_BEASTMASTER, 1);
    if (getunitfx(unr, AB_SLAVE, 1) > 0) m += getitemfx(leader, AB_TASKMASTER, 1);
  }
  m += getunitfx(unr, AB_MORALE, 1);
  // Capping before the penalties makes them bite: 33 becomes 30, then 26 under UB_AFF_MORALE4.
  m = std::min(m, MINDLESS);
  if (u.aff & UB_AFF_MORALE4) m -= 4;
  if (u.aff & AFF_FRIGHT) m -= 5;
  // Darkness cast by a kingdom outside the unit's team, in that kingdom's orvane.
  if (s.p >= 0 && anyglobal(EN_DARKNESS, [&](const enchrec &e) {
        return friendlyorv(e.eowner, s.p) > 0 && !allied(e.eowner, u.owner);
      }))
    m -= land[s.p].orvane;
  if (s.p >= 0 && findench(EN_FEAR, s.p, -1) >= 0) m -= 4;
  m += u.morbns;
  // Replaces the sum, penalties included; the berserk test comes after it and wins with 99.
  if (orvaneholder(u)) m = MINDLESS;
  if (u.ben & UB_BEN_BERSERK) m = 99;
  return m;
}
