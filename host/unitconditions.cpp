#include "host/unitconditions.h"

#include <algorithm>
#include <vector>

#include "battle/damage.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/enchantments.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_ench.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_alliance.h"
#include "game/rules_calendar.h"
#include "game/rules_hp.h"
#include "game/rules_income.h"
#include "game/rules_linkrepair.h"
#include "game/rules_links.h"
#include "game/rules_move.h"
#include "game/rules_predicates.h"
#include "game/unitfx.h"
#include "host/phases.h"
#include "magic/aging.h"
#include "turn/ordermenu.h"
#include "turn/orders.h"

namespace {

enum {
  FX_AGESFASTER = 303,  // extra years of aging per year
  FX_INSANE = 309,      // chance in percent to go mad
  FX_ACTSMAD = 310,     // acting mad this month: the order is frozen
  FX_TARTARIAN = 328,   // chance in percent to go mad, the tartarian way
  FX_TARTARMARK = 329,  // cancelled each month
  FX_AGELESS = 357,     // chance in percent, summed in the province, that a unit is spared aging
  ENCH_SLOWAGING = 30,  // its owner's units escape half of all aging
  NATT_MADGODS = 167,
  AGINGMONTH = 10,
  ORD_MADUTTERANCE = 62,
  ORD_TARTARUTTERANCE = 63,
  ORD_DEMOLISHTEMPLE = 64,
  ORD_REANIMATE = 21,
  CALLEDGOD1 = 92,  // the kingdoms a mad commander may call upon
  CALLEDGOD2 = 88,
  DMG_STARVING = 8192,
  SIEGEMONTHS = 99,
};
constexpr uint64_t AFF_STARVING = 0x4;
constexpr uint64_t BEN_MAYAGE = 0x40000;  // may age an extra year at random

bool roll100(int32_t percent) { return random(100) < percent; }

// Sets an own ability to 0 when the unit has it.
void clearownfx(int32_t unr, int32_t id) {
  const int32_t v = getownfx(unr, id);
  if (v != 0) addunitfx(unr, id, -v, 1);
}

// The new order; arguments the rule does not give stay as rho left them.
void giveorder(int32_t cnr, int32_t code, int32_t nargs = 0, int32_t a1 = 0, int32_t a2 = 0) {
  comrec &c = com[cnr];
  c.host_order = static_cast<uint8_t>(code);
  if (nargs >= 1) c._a1 = a1;
  if (nargs >= 2) c._a2 = a2;
}

// The site slot a mad commander goes into, -1 none: one draw per slot
// until one passes.
int32_t madsite(int32_t cnr, int32_t percent) {
  for (int32_t s = 0; s < 4; s++)
    if (roll100(percent) && ces(cnr, s) > 0) return s;
  return -1;
}

bool holdslab(int32_t cnr) {
  const unitrec &u = unit[com[cnr].unr];
  return u.lnr >= 0 && u.lnr <= MAXLNR && land[u.lnr].lab && land[u.lnr].fortowner == u.owner;
}

// The commander has a body and his order could be withdrawn.
bool maygomad(int32_t cnr) {
  if (cnr < 0 || cnr >= MAXCOMS || com[cnr].unr < 0) return false;
  return rho(cnr) != 0;
}

// The god a mad commander calls upon.
int32_t calledgod(int32_t owner) {
  if (roll100(50) && kingdom[CALLEDGOD1].controller > 0) return CALLEDGOD1;
  if (roll100(50) && kingdom[CALLEDGOD2].controller > 0) return CALLEDGOD2;
  return owner;
}

// The owner of the enchantment that halves aging, -1 none.
int32_t slowagingowner() {
  const int32_t e = findench(ENCH_SLOWAGING, -1, -1);
  return e >= 0 ? ench[e].eowner : -1;
}

// The sum of ability 357 over an owner's living units of a province, kept
// while units die in the aging.
class agelesssums {
 public:
  int32_t get(int32_t lnr, int32_t owner) {
    if (lnr < 0 || lnr > MAXLNR || owner < 0 || owner >= MAXKINGDOMS) return landfxsum(lnr, owner, FX_AGELESS, 1);
    const size_t i = static_cast<size_t>(lnr * MAXKINGDOMS + owner);
    if (!known[i]) {
      sums[i] = landfxsum(lnr, owner, FX_AGELESS, 1);
      known[i] = 1;
    }
    return sums[i];
  }
  void forget(int32_t lnr) {
    if (lnr >= 0 && lnr <= MAXLNR) std::fill_n(known.begin() + lnr * MAXKINGDOMS, MAXKINGDOMS, 0);
  }
  void forgetall() { std::fill(known.begin(), known.end(), 0); }

 private:
  std::vector<int32_t> sums = std::vector<int32_t>(static_cast<size_t>(MAXLANDS) * MAXKINGDOMS);
  std::vector<char> known = std::vector<char>(static_cast<size_t>(MAXLANDS) * MAXKINGDOMS);
};

// The yearly aging of one unit, with its chances to be spared.
void agingyear(int32_t u, int32_t slow, agelesssums &ageless) {
  const unitrec &r = unit[u];
  if (r.owner == slow && random(100) >= 50) return;
  const int32_t s = ageless.get(r.lnr, r.owner);
  if (s > 0 && random(100) < s) return;
  const int32_t lnr = r.lnr, high = highestunit;
  ageunit(u, 1, 0);
  if (highestunit != high) ageless.forgetall();
  if (unit[u].hp <= 0) ageless.forget(lnr);
}

// One holder's supply in the province against what its troops use.
void starveholder(int32_t lnr, int32_t holder) {
  landrec &l = land[lnr];
  int32_t supply = getsupply(lnr, holder, 1);
  supply = (100 + kingdom[holder].aibonus) * supply / 100;
  const int32_t usage = supplyusage(lnr, holder);
  if (holder == l.owner) l.supplyuse[1] = 0;  // the extra usage counts once
  if (usage <= supply) {
    int32_t recovered = 0;
    for (int32_t u = firstlandunit(lnr); u >= 0; u = nextlandunit(lnr, u))
      if (unit[u].owner == holder && (unit[u].aff & AFF_STARVING)) {
        unit[u].aff &= ~AFF_STARVING;
        recovered++;
      }
    if (recovered) dbgprintf2("  %d troops recovered in %s\n", recovered, l.name);
    return;
  }
  const int32_t c = std::min(90, (usage - supply) * 100 / std::max(supply, 1));
  int32_t n = 0, starving = 0, afflicted = 0;
  bool already = false;
  for (int32_t u = firstlandunit(lnr); u >= 0; u = nextlandunit(lnr, u)) {
    unitrec &r = unit[u];
    if (r.owner != holder || (monflags(u) & MF_NEEDNOTEAT) || u2c(u) >= 0) continue;
    n++;
    if (r.aff & AFF_STARVING) already = true;
    if (random(nativeter(u) ? 400 : 100) >= c) continue;
    if (r.aff & AFF_STARVING) {
      if (!roll100(50)) continue;
      if (r.aff & AFF_DISEASED)
        damage(u, (getmaxhp(u) + random(10)) / 10, DMG_STARVING, 0, 0);
      else
        r.aff |= AFF_DISEASED;
      afflicted++;
    } else {
      r.aff |= AFF_STARVING;
      if (roll100(10)) r.aff |= AFF_DISEASED;
      starving++;
    }
  }
  const char *text = nullptr;
  if (starving >= 5 && starving >= n - 2 && !afflicted)
    text = "Your troops in %s are starving badly due to lack of supplies. The troops must get more supplies or they "
           "will surely die.";
  else if (starving && !afflicted)
    text = already ? "Your troops in %s are starving due to lack of supplies."
                   : "Your troops in %s are starting to starve due to lack of supplies.";
  else if (afflicted >= 5 && afflicted >= n - 2)
    text = "There is a severe lack of supplies in %s. All kind of diseases are flourishing among the troops and it is "
           "probably too late to save them from dying.";
  else if (afflicted)
    text = "There is a lack of supplies in %s. Diseases are afflicting the troops.";
  if (text) t2msg(newmsg(-1, holder, MSG_PROVINCE, lnr), text, l.name);
  dbgprintf2("  land %s sup%d usage%d c%d starv%d affs%d\n", l.name, supply, usage, c, starving, afflicted);
}

// Commanders other than the first going mad by the chance in their
// ability, marked for this month; the cancelled ability is cleared first.
void gomad(int32_t chancefx, int32_t cancelfx, void (*mad)(int32_t), int32_t addmark) {
  for (int32_t u = 0; u <= highestunit; u++)
    if (unit[u].hp > 0) clearownfx(u, cancelfx);
  for (int32_t u = 0; u <= highestunit; u++) {
    const unitrec &r = unit[u];
    if (r.hp <= 0) continue;
    const int32_t p = getunitfx(u, chancefx, 1);
    const int32_t c = u2c(u);
    if (p <= 0 || c <= 0 || (r.aff & AFF_FEEBLEMINDED) || random(100) >= p) continue;
    mad(c);
    addunitfx(u, FX_ACTSMAD, 1, static_cast<uint32_t>(addmark));
  }
  fixunitrefs();
}

}  // namespace

void madorders(int32_t cnr) {
  if (!maygomad(cnr)) return;
  const unitrec &u = unit[com[cnr].unr];
  const int32_t owner = u.owner;
  if (roll100(50) && natattr(owner, NATT_MADGODS) < 1) return giveorder(cnr, ORD_MADUTTERANCE, 1, random(9));
  if (roll100(25) && holdslab(cnr)) return giveorder(cnr, ORD_RESEARCH);
  if (int32_t s = madsite(cnr, 25); s >= 0) return giveorder(cnr, ORD_ENTERSITE, 2, s, random(landcount) + 1);
  if (roll100(25)) return giveorder(cnr, ORD_PREACH);
  if (roll100(20)) return giveorder(cnr, ORD_CALLGOD, 1, calledgod(owner));
  if (roll100(25)) return giveorder(cnr, ORD_SEARCH);
  if (roll100(20) && maysneak(cnr)) return giveorder(cnr, ORD_SNEAK);
  if (roll100(10) && !(u.ben2 & BEN2_PRETENDER) && natattr(owner, NATT_MADGODS) >= 1 && !(u.ben & BEN_PROPHET))
    return giveorder(cnr, ORD_PROPHET);
}

void tartarorders(int32_t cnr) {
  if (!maygomad(cnr)) return;
  const int32_t owner = unit[com[cnr].unr].owner;
  if (roll100(30)) return giveorder(cnr, ORD_TARTARUTTERANCE, 1, random(9) + 9);
  if (roll100(30)) return giveorder(cnr, ORD_PILLAGE);
  if (roll100(20) && holdslab(cnr)) return giveorder(cnr, ORD_RESEARCH);
  if (roll100(20)) return giveorder(cnr, ORD_REANIMATE);
  if (!roll100(20)) {
    if (int32_t s = madsite(cnr, 20); s >= 0) return giveorder(cnr, ORD_ENTERSITE, 2, s, random(landcount) + 1);
    if (roll100(20)) return giveorder(cnr, ORD_DEMOLISHTEMPLE);
    if (roll100(20)) return giveorder(cnr, ORD_PREACH);
    if (roll100(20)) return giveorder(cnr, ORD_CALLGOD, 1, owner);
    return;
  }
  giveorder(cnr, ORD_SEARCH);
}

void host_age() {
  dbgprintf2("host: age\n");
  const int32_t slow = slowagingowner();
  for (int32_t u = 0; u <= highestunit; u++) {
    const unitrec &r = unit[u];
    if (r.hp <= 0 || !(r.ben & BEN_MAYAGE) || random(12) != 0) continue;
    if (r.owner == slow && random(100) >= 50) continue;
    ageunit(u, 1, 0);
  }
  if (month() != AGINGMONTH) return;
  agelesssums ageless;
  for (int32_t u = 0; u <= highestunit; u++) {
    if (unit[u].hp <= 0) continue;
    const int32_t extra = getunitfx(u, FX_AGESFASTER, 1);
    for (int32_t y = 0; y <= extra; y++) agingyear(u, slow, ageless);
  }
}

void host_insanity() {
  dbgprintf2("host: insanity\n");
  gomad(FX_INSANE, FX_ACTSMAD, madorders, 1);
}

void host_tartarianunits() {
  dbgprintf2("host: tartarian\n");
  gomad(FX_TARTARIAN, FX_TARTARMARK, tartarorders, 0);
}

void host_starve() {
  dbgprintf2("host: starve\n");
  for (int32_t p = 1; p <= landcount; p++) {
    const landrec &l = land[p];
    const int32_t owner = l.owner, fort = l.fortowner;
    if (owner >= 0 && owner < MAXKINGDOMS) starveholder(p, owner);
    if (fort != owner && fort >= 0 && fort < MAXKINGDOMS) starveholder(p, fort);
  }
  for (int32_t p = 1; p <= landcount; p++) {
    landrec &l = land[p];
    l.supplysplit = l.owner != l.fortowner ? static_cast<uint8_t>(std::min<int32_t>(SIEGEMONTHS, l.supplysplit + 1)) : 0;
  }
}
