/*
 * Works out how many ordinary, undead and magic units a commander may lead, compares that with
 * what he leads now, and cuts off the excess. The capacities come from maxcomunits, which builds
 * them up from type flags, paths, experience, hero ability, items and afflictions in a fixed
 * order. The numbers led come from comunits, so leadership and overleader see only units standing
 * in his province. enfll takes the capacities as three budgets and spends them unit by unit.
 */
#include "game/rules_leadership.h"
#include "game/records_numbers.h"
#include <initializer_list>
#include "foundation/fatal.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_unit.h"
#include "game/rules_paths.h"
#include "gamedata/monsters.h"
#include "game/items_fx.h"
#include "game/rules_abilities.h"
#include "game/rules_links.h"
#include "game/rules_predicates.h"
#include "game/rules_alliance.h"
#include "game/rules_orvane.h"
#include "game/enchantments.h"
#include "game/items_fx.h"
#include "game/squadunits.h"

namespace {

enum { FX_LEADERSHIP = 157, FX_MAGICLEADERSHIP = 158, FX_UNDEADLEADERSHIP = 159 };
enum { HERO_VALOR = 5, HERO_AWESOME = 100, HERO_UNDEADLORD = 102, HERO_HALFMAGIC = 105 };
enum { NATT_BLESSPRIEST = 122 };

// The first bit present of five, poor to superior, gives its capacity.
int32_t kindcapacity(uint32_t flags3, uint32_t poorbit) {
  static const int32_t caps[5] = {10, 40, 80, 120, 160};
  // Relies on the five bits of a kind lying side by side: 0x100 shifted by 2 is LEAD_UNDEADGOOD
  // and gives 80.
  for (int32_t i = 0; i < 5; i++)
    if (flags3 & (poorbit << i)) return caps[i];
  return 0;
}

}  // namespace

// The undead flag is tested first, so a type with both flags is undead. comunits sorts units in
// the same order; the two must agree, or counts and capacities would be of different kinds.
int32_t leaderkind(int32_t mnr) {
  if (mnr < 0 || mnr > MAXMNR) return LK_ORDINARY;
  uint32_t f = mondata[mnr].flags3;
  if (f & MF3_NEEDUNDEADLDR) return LK_UNDEAD;
  if (f & MF3_MAGICBEING) return LK_MAGIC;
  return LK_ORDINARY;
}

int32_t maxcomunits(int32_t cnr, int32_t *undead, int32_t *magic) {
  quitif(cnr < 0 || cnr >= MAXCOMS, "maxcomunits: bad cnr");
  int32_t u = com[cnr].unr;
  quitif(u < 0 || u >= MAXUNITS, "maxcomunits: bad unr");
  const comrec &c = com[cnr];
  const unitrec &un = unit[u];
  uint32_t f = un.mnr >= 0 && un.mnr <= MAXMNR ? mondata[un.mnr].flags3 : 0;

  // l is the capacity and t the gain for each experience step. A good leader with 120 experience
  // and no fire gets 80, then 20 at 15, 40 at 50 and 40 at 100: 180.
  int32_t l = 40, t = 30;
  if (f & LEAD_POOR) l = 10, t = 10;
  if (f & LEAD_GOOD) l += 40, t = 40;
  if (f & LEAD_EXPERT) l += 80, t = 50;
  if (f & LEAD_SUPERIOR) l += 120, t = 60;
  l += 5 * getpath(cnr, P_FIRE);
  if (un.xp >= 15) l += t / 2;
  for (int32_t x : {50, 100, 200, 400})
    if (un.xp >= x) l += t;
  if (c.heroab == HERO_VALOR) l += c.herolvl / 4;
  if (c.heroab == HERO_AWESOME) l += c.herolvl / 2;
  if (c.heroab == HERO_HALFMAGIC) l /= 2;

  int32_t ud = kindcapacity(f, LEAD_UNDEADPOOR);
  if (c.heroab == HERO_UNDEADLORD) ud += c.herolvl / 2;
  int32_t mg = kindcapacity(f, LEAD_MAGICPOOR);
  if (ismage(cnr)) {
    int32_t p[NPATHS];
    for (int32_t i = 0; i < NPATHS; i++) p[i] = getpath(cnr, i);
    ud += 30 * p[P_DEATH] + 5 * p[P_BLOOD];
    mg += 5 * (p[P_FIRE] + p[P_AIR] + p[P_WATER] + p[P_EARTH]) + 10 * p[P_ASTRAL] + 5 * p[P_NATURE] + 5 * p[P_BLOOD];
    if (natattr(un.owner, NATT_BLESSPRIEST) > 0) ud += 15 * p[P_HOLY];
  }
  // Wipes out what type, paths, experience and hero ability gave, so item bonuses must come after
  // it to count for such a commander.
  if (f & LEAD_NONE) {
    l = 0;
    ud = 0;
    if (!(f & (LEAD_MAGICPOOR | LEAD_MAGICOK))) mg = 0;
  }
  l += getitemfx(cnr, FX_LEADERSHIP, 1);
  ud += getitemfx(cnr, FX_UNDEADLEADERSHIP, 1);
  mg += getitemfx(cnr, FX_MAGICLEADERSHIP, 1);
  // Rounds up, so a capacity of 1 survives; the divisions below round down.
  if (un.aff & AFF_MUTE) l = (l + 3) / 4;
  if (un.aff & AFF_FEEBLEMINDED) {
    l /= 4, ud /= 4, mg /= 4;
  } else if (un.aff & AFF_DEMENTIA) {
    l /= 2, ud /= 2, mg /= 2;
  }
  if (undead) *undead = ud;
  if (magic) *magic = mg;
  return l;
}

int32_t leadership(int32_t cnr) {
  int32_t ud = 0, mg = 0;
  int32_t ord = comunits(cnr, &ud, &mg);
  return ord + ud + mg;
}

// A kind with capacity 0 counts as reached, and so does one filled exactly. No commander at all
// answers 1.
int32_t overleader(int32_t cnr) {
  if (cnr < 0) return 1;
  int32_t ud = 0, mg = 0, capud = 0, capmg = 0;
  int32_t ord = comunits(cnr, &ud, &mg);
  int32_t cap = maxcomunits(cnr, &capud, &capmg);
  return ord >= cap && ud >= capud && mg >= capmg;
}

void enfll(int32_t cnr) {
  if (cnr < 0 || cnr > highestcom || com[cnr].unr < 0) return;
  int32_t cap[3];
  cap[LK_ORDINARY] = maxcomunits(cnr, &cap[LK_UNDEAD], &cap[LK_MAGIC]);
  for (int32_t u = 0; u <= highestunit; u++) {
    unitrec &r = unit[u];
    // isunitofcom also holds for the commander's own unit, which must not use up a place.
    if (r.hp <= 0 || !isunitofcom(u, cnr) || u2c(u) >= 0) continue;
    quitif(r.mnr < 0, "enfll: bad m");
    // With an ordinary capacity of 2, units 5, 9 and 12 bring it to 1, 0 and -1, so only 12 leaves
    // its squad.
    if (--cap[leaderkind(r.mnr)] < 0) setunitsnr(u, -1);
  }
}
