// The commanders' abilities phase: units produced by orders, Enter site, and
// the monthly summoning, scale and cure abilities.
#include "host/comstuff.h"

#include <algorithm>
#include <vector>

#include "ai/form.h"
#include "battle/tempunits.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/afflictions.h"
#include "game/enchantments.h"
#include "game/items_fx.h"
#include "game/landunits.h"
#include "game/msgs.h"
#include "game/names.h"
#include "game/records_com.h"
#include "game/records_ench.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_ages.h"
#include "game/rules_alliance.h"
#include "game/rules_orvane.h"
#include "game/rules_paths.h"
#include "game/rules_predicates.h"
#include "game/unitfx.h"
#include "gamedata/monsters.h"
#include "gamedata/sites.h"
#include "host/phases.h"
#include "host/population.h"
#include "host/ruins.h"
#include "host/unitfxphase.h"
#include "host/voidunits.h"
#include "turn/orders.h"

namespace comstuff_file {
namespace {

// Runs the month for every commander who lives on the map. comstuff first wears down void
// progress, then lists the commanders by owner and sends each through actingcom, which carries out
// the order and then the monthly summons, scale shifts and cures. New units from orders and
// summons go through comunits, which drops bad types and counts. Because an order can cost the
// commander his life or move him, his body is tested again between steps. Cures are gathered in
// one record per player and reported after that player's last commander.
enum {
  ORD_HEAL = 16,
  ORD_CAPTURESLAVES = 51,
  ORD_GHOULS = 21,
  ORD_ZOMBIES = 22,
  ORD_SKELETONS = 23,
  ORD_HORSES = 24,
  ORD_LICTORS = 25,
  ORD_SNAKES = 26,
  ORD_MANIKINS = 27,
  ORD_CHARIOTS = 28,
  ORD_SPIRITS = 54,
  ORD_SHADOWS = 55,
  ORD_APPARITIONS = 56,
  ORD_SHADEBEASTS = 57,
  FX_HEALCHANCE = 212,
  FX_ALLY1 = 164,        // 164..168: allies summoned by the order, 1..5 of them
  FX_SLAVETYPE = 197,
  FX_REANIMBONUS = 364,
  FX_DOMSUMMON = 107,
  FX_HALFDOMSUMMON = 241,
  FX_MINORDOMSUMMON = 219,
  FX_RAREDOMSUMMON = 417,
  FX_CHAOSSUMMON = 173,
  FX_SUMMON1 = 139,      // 139..143: 1..5 units a month
  FX_COLDSUMMON = 146,
  FX_INCSCALE = 229,
  FX_DECSCALE = 230,
  SF_SUMMON = 18,
  SF_EXPERIENCE = 22,
  SF_VOIDGATE = 57,
  SF_RUIN = 192,
  SF_SCRY = 72,
  ENCH_SCRYING = 36,
  SPELL_SCRYING = 57,
  AFF_NOHEAL = 0x4,
  MON_LICTOR = 259,
  MON_SNAKE = 693,
  MON_CHARIOT = 1659,
  MON_HORSE = 189,
  MON_SPIRIT = 674,
  MON_SHADOW = 675,
  MON_SEASHADOW1 = 2339,
  MON_SEASHADOW2 = 2340,
  MON_APPARITION = 677,
  MON_SHADEBEAST = 442,
  LOST_IN_VOID = -11,
};

constexpr uint64_t MF_STEALTHY = 0x8000000, MF_UNDEAD = 0x20, MF_INANIMATE = 0x40000000;

bool issea(int32_t lnr) { return (landgeo[lnr].terrain & TER_SEA) != 0; }

bool validtype(int32_t mnr) { return mnr >= 1 && mnr <= MAXMNR; }

bool stealthy(int32_t mnr) { return (mondata[mnr].flags & MF_STEALTHY) != 0; }

// Neither the countryside nor the fort is held by the player's team.
bool enemyground(int32_t p, int32_t lnr) { return !allied(land[lnr].owner, p) && !allied(land[lnr].fortowner, p); }

// A land type cannot be made at sea.
bool seabarred(int32_t lnr, int32_t mnr) { return issea(lnr) && !canbesea(mnr); }

// Used after an effect has run, to see whether the commander is still alive and still in the
// province where he began.
bool livesin(int32_t cnr, int32_t lnr) {
  const int32_t u = com[cnr].unr;
  return u >= 0 && u < MAXUNITS && unit[u].hp > 0 && unit[u].lnr == lnr;
}

// +1 when the player's orvane holds the province and its strength beats the die.
int32_t orvanebonus(int32_t p, int32_t lnr, int32_t die) {
  // With strength 3 a roll of 2 gives +1 and a roll of 3 gives nothing. The die is rolled only
  // when the first test passes, so swapping the two would change the sequence of random numbers.
  return friendlyorv(p, lnr) > 0 && land[lnr].orvane > random(die) ? 1 : 0;
}

// The type is drawn anew for each unit, so one order can bring a mixed group. A count of zero or
// less does nothing.
void eachunit(int32_t cnr, int32_t n, int32_t (*type)(int32_t, int32_t, int32_t), int32_t p, int32_t lnr, int32_t arg) {
  for (int32_t i = 0; i < n; i++) comunits(cnr, type(p, lnr, arg), 1);
}

// These four wrappers give the differing generators one signature, so that eachunit can call them
// through a pointer.
int32_t ghoultype(int32_t p, int32_t, int32_t c) { return rndindepmnr2(p, c); }
int32_t zombietype(int32_t p, int32_t lnr, int32_t c) { return rndundead(p, lnr, c, 90, 1); }
int32_t skeletontype(int32_t p, int32_t, int32_t c) { return rndindepmnr(p, c); }
int32_t manikintype(int32_t p, int32_t lnr, int32_t c) { return randmanikin(p, lnr, c); }

// The result is the last argument skeletontype passes to rndindepmnr. It depends on the player's
// number, with 75 for those not listed.
int32_t skeletonchance(int32_t p) {
  switch (p) {
    case 34: case 35: return 10;
    case 22: case 51: case 76: return 25;
    case 28: case 55: return 50;
    default: return 75;
  }
}

void heal(int32_t cnr, int32_t p, int32_t lnr) {
  const int32_t chance = getitemfx(cnr, FX_HEALCHANCE, 1);
  for (int32_t u = firstlandunit(lnr); u >= 0; u = nextlandunit(lnr, u)) {
    // The roll comes before the filters, so one number is drawn for each unit in the province
    // whoever owns it.
    if (random(100) >= chance) continue;
    const unitrec &r = unit[u];
    // Units of other players, units marked AFF_NOHEAL and units already suffering from old age are
    // passed over, as are the undead and inanimate below.
    if (r.owner != p || (r.aff & AFF_NOHEAL) || oldage(u) > 0) continue;
    if (mondata[r.mnr].flags & (MF_UNDEAD | MF_INANIMATE)) continue;
    healafflict(u);
  }
}

void captureslaves(int32_t cnr, int32_t lnr) {
  const int32_t type = getitemfx(cnr, FX_SLAVETYPE, 0);
  if (type <= 0) return;
  landrec &l = land[lnr];
  int32_t n = drn(6) + 4;
  // Two rolls thin the catch in poor provinces. With population 4 a first roll of 6 gives no
  // slaves. With population 12 the second roll halves the number when it is above 2, since 12 is
  // then less than the roll plus 10.
  if (l.population >= random(10)) {
    if (l.population < random(20) + 10) n /= 2;
  } else {
    n = 0;
  }
  dbgprintf2("  %s is capturing %d %s\n", com[cnr].name, n, validtype(type) ? mondata[type].name : "?");
  if (n <= 0 || !validtype(type)) return;
  // One point of population is paid for every five slaves, rounded up: 7 slaves cost 2 and 5 cost
  // 1. The result stops at 0.
  l.population = static_cast<int16_t>(std::max(0, l.population - (n + 4) / 5));
  comunits(cnr, type, n);
}

void orderunits(int32_t cnr, int32_t p, int32_t lnr) {
  comrec &c = com[cnr];
  const bool sea = issea(lnr);
  landrec &l = land[lnr];
  switch (c.host_order) {
    case ORD_HEAL: heal(cnr, p, lnr); break;
    case ORD_SUMMONALLIES:
      for (int32_t i = 0; i < 5; i++) {
        // The slot decides the number: code 164 brings one unit of its type and code 166 brings
        // three. A commander may have several of these at once.
        const int32_t type = getitemfx(cnr, FX_ALLY1 + i, 0);
        if (type == 0) continue;
        dbgprintf2("  %s is creating %s\n", c.name, validtype(type) ? mondata[type].name : "?");
        if (validtype(type)) comunits(cnr, type, i + 1);
      }
      break;
    case ORD_CAPTURESLAVES: captureslaves(cnr, lnr); break;
    case ORD_GHOULS: {
      dbgprintf2("  %s raising ghoul\n", c.name);
      if (sea) break;
      int32_t n = canbless(cnr) + 5 + orvanebonus(p, lnr, 5) + getitemfx(cnr, FX_REANIMBONUS, 1);
      // The living population limits the ghouls. A sum of 9 in a province with population 6 gives
      // 6, and killpop is called for that number before the units are made.
      n = std::min(n, static_cast<int32_t>(l.population));
      if (n < 1) break;
      killpop(lnr, n, 100);
      eachunit(cnr, n, ghoultype, p, lnr, 50);
      break;
    }
    case ORD_ZOMBIES: {
      dbgprintf2("  %s raising zombies\n", c.name);
      int32_t n = 8 * canbless(cnr) + orvanebonus(p, lnr, 5) + getitemfx(cnr, FX_REANIMBONUS, 1);
      // Zombies are limited by both corpse counts together. With no corpses n is 0 and eachunit
      // makes nothing.
      n = std::min(n, l.corpses[0] + l.corpses[1]);
      eachunit(cnr, n, zombietype, p, lnr, p == 51 || p == 76 ? 25 : 50);
      break;
    }
    case ORD_SKELETONS: {
      dbgprintf2("  %s raising skeletons\n", c.name);
      const int32_t n = 2 * canbless(cnr) + 1 + orvanebonus(p, lnr, 5) + getitemfx(cnr, FX_REANIMBONUS, 1);
      eachunit(cnr, n, skeletontype, p, lnr, skeletonchance(p));
      break;
    }
    case ORD_HORSES: {
      dbgprintf2("  %s raising horses\n", c.name);
      // The sum may be zero or negative, for instance with canbless 1 and no bonuses. comunits
      // ignores such counts, so no test is needed here or in the similar orders below.
      comunits(cnr, MON_HORSE, canbless(cnr) - 1 + orvanebonus(p, lnr, 5) + getitemfx(cnr, FX_REANIMBONUS, 1));
      break;
    }
    case ORD_LICTORS:
      dbgprintf2("  %s reviving lictors\n", c.name);
      if (!sea) comunits(cnr, MON_LICTOR, canbless(cnr) - 2);
      break;
    case ORD_SNAKES:
      dbgprintf2("  %s raising snakes\n", c.name);
      if (!sea) comunits(cnr, MON_SNAKE, canbless(cnr) - 1);
      break;
    case ORD_MANIKINS: {
      dbgprintf2("  %s animating manikins\n", c.name);
      int32_t n = undeadpriest(cnr) + 1;
      // Under hostile orvane the number is halved, rounded down, and random(2) is added: 5 becomes
      // 2 plus the roll.
      if (friendlyorv(p, lnr) < 0) n = random(2) + n / 2;
      if (!sea) eachunit(cnr, n, manikintype, p, lnr, 10);
      break;
    }
    case ORD_CHARIOTS:
      dbgprintf2("  %s reanimating chariots\n", c.name);
      comunits(cnr, MON_CHARIOT, canbless(cnr) - 1 + orvanebonus(p, lnr, 7) + getitemfx(cnr, FX_REANIMBONUS, 1));
      break;
    case ORD_SPIRITS: {
      dbgprintf2("  %s calling dis. spirits\n", c.name);
      // Each spirit uses up one corpse of the first kind. With unholypriest at 2 the limit is 12,
      // but 7 corpses allow only 7 spirits and leave none.
      const int32_t n = std::min(2 * unholypriest(cnr) + 8, static_cast<int32_t>(l.corpses[0]));
      if (n < 1) break;
      l.corpses[0] = static_cast<int16_t>(l.corpses[0] - n);
      comunits(cnr, MON_SPIRIT, n);
      break;
    }
    case ORD_SHADOWS: {
      dbgprintf2("  %s calling shadows\n", c.name);
      const int32_t n = unholypriest(cnr) + 1;
      int32_t type = MON_SHADOW;
      // One roll picks the sea type for the whole group, so the shadows of one order are all
      // alike.
      if (sea) type = random(100) >= 50 ? MON_SEASHADOW2 : MON_SEASHADOW1;
      comunits(cnr, type, n);
      break;
    }
    case ORD_APPARITIONS: {
      dbgprintf2("  %s calling apparitions\n", c.name);
      if (sea) break;
      const int32_t n = std::min(unholypriest(cnr) - 1, static_cast<int32_t>(l.population));
      if (n < 1) break;
      killpop(lnr, 10 * n, 100);
      comunits(cnr, MON_APPARITION, n);
      break;
    }
    case ORD_SHADEBEASTS:
      dbgprintf2("  %s calling shade beasts\n", c.name);
      if (!sea) comunits(cnr, MON_SHADEBEAST, unholypriest(cnr) - 1);
      break;
    default: break;
  }
}

void scry(int32_t cnr, int32_t value) {
  const int32_t t = com[cnr]._a2;
  // The target comes from the order and must be a province of this map before an enchantment is
  // made on it. The rho call at the end runs whether or not one was made.
  if (t >= 1 && t <= landcount) {
    const int32_t e = newench(ENCH_SCRYING, t, com[cnr].unr, value);
    // newench can give a negative index, which must not be used on the ench table.
    if (e >= 0) {
      ench[e].spell = SPELL_SCRYING;
      ench[e].eaux1 = 5;
      dbgprintf("  created land ench Scrying %d (might %d) (turnsleft %d)\n", e, ench[e].eaux1, ench[e].strength);
    }
  }
  rho(cnr);
}

// Every living unit of the player in the province that is the commander's
// body or serves in one of his squads.
void squadexperience(int32_t cnr, int32_t p, int32_t lnr, int32_t value) {
  const comrec &c = com[cnr];
  for (int32_t u = firstlandunit(lnr); u >= 0; u = nextlandunit(lnr, u)) {
    unitrec &r = unit[u];
    if (r.owner != p) continue;
    bool his = u == c.unr;
    // The test for a non-negative squad matters: an empty slot of -1 would otherwise match units
    // that serve in no squad.
    for (int32_t s = 0; s < COMSQUADS && !his; s++) his = c.snr[s] >= 0 && r.snr == c.snr[s];
    if (!his || ismor50(u)) continue;
    // Clamped to what a 16-bit field can hold, since the value comes from the site table and could
    // otherwise wrap round.
    r.xp = static_cast<int16_t>(std::clamp(r.xp + value, -32768, 32767));
  }
}

void entersite(int32_t cnr, int32_t p, int32_t lnr) {
  comrec &c = com[cnr];
  const int32_t slot = c._a1;
  // An order from a file may name any slot; one outside the province's holds nothing.
  if (slot < 0 || slot >= LANDSITES) {
    dbgprintf("  %s is entering site (none)\n", c.name);
    return;
  }
  const int32_t s = land[lnr].sites[slot];
  dbgprintf("  %s is entering site (%s)\n", c.name, s >= 1 && s < SITEROWS ? sitedata[s].name : "none");
  // Besides being a valid row, the site must be marked as known in this slot, or entering it does
  // nothing.
  if (s < 1 || s >= SITEROWS || !land[lnr].siteknown[slot]) return;
  const siterow &site = sitedata[s];
  // The feature list ends at the first zero id. The commander is tested before each feature, so
  // once one has killed or moved him the later ones no longer apply.
  for (int32_t i = 0; i < SITEFEATS && site.featid[i] != 0 && livesin(cnr, lnr); i++) {
    const int32_t v = site.featval[i];
    switch (site.featid[i]) {
      case SF_SUMMON:
        if (validtype(v)) comunits(cnr, v, 1);
        break;
      case SF_EXPERIENCE: squadexperience(cnr, p, lnr, v); break;
      case SF_VOIDGATE: voidsummon(cnr); break;
      case SF_RUIN:
        // host_par gets the counter as it stood before this visit, and the visit is added
        // afterwards.
        host_par(cnr, s, static_cast<int32_t>(land[lnr].turnwork[slot]));
        land[lnr].turnwork[slot]++;
        break;
      case SF_SCRY: scry(cnr, v); break;
      default: break;
    }
  }
}

// The beings the orvane, the turmoil scale and the plain summoning abilities
// bring every month.
void monthlysummons(int32_t cnr, int32_t p, int32_t lnr) {
  const landrec &l = land[lnr];
  int32_t type = getitemfx(cnr, FX_DOMSUMMON, 0);
  if (validtype(type) && friendlyorv(p, lnr) > 0) {
    dbgprintf2(" fx_domsummon\n");
    // A strength of zero stops the summoning here, and a land type at sea is treated the same way.
    // The strength is also the size of the die rolled for the number of units.
    const int32_t n = seabarred(lnr, type) ? 0 : l.orvane;
    // On ground where the team holds neither the countryside nor the fort, only a stealthy type
    // appears.
    if (n > 0 && (!enemyground(p, lnr) || stealthy(type))) comunits(cnr, type, drn(n));
  }
  type = getitemfx(cnr, FX_HALFDOMSUMMON, 0);
  if (validtype(type) && friendlyorv(p, lnr) > 0) {
    dbgprintf2(" fx_halfdomsummon\n");
    const int32_t n = seabarred(lnr, type) ? 0 : l.orvane;
    // Half the strength, rounded up, is the size of the die: 5 gives 3 and 1 gives 1, so the die
    // is at least 1 whenever n is positive.
    if (n > 0 && (!enemyground(p, lnr) || stealthy(type))) comunits(cnr, type, dn((n + 1) / 2));
  }
  type = getitemfx(cnr, FX_MINORDOMSUMMON, 0);
  if (validtype(type) && friendlyorv(p, lnr) > 0) {
    dbgprintf(" fx_minordomsummon %d\n", type);
    int32_t n = seabarred(lnr, type) ? 0 : l.orvane;
    if (enemyground(p, lnr) && !stealthy(type)) n = 0;
    // Five percent for each point of strength: at 4 the roll must be below 20. The roll is made
    // even when n is 0, and then fails.
    if (random(100) < 5 * n) comunits(cnr, type, 1);
  }
  type = getitemfx(cnr, FX_RAREDOMSUMMON, 0);
  if (validtype(type) && friendlyorv(p, lnr) > 0) {
    dbgprintf2(" fx_raredomsummon\n");
    int32_t chance = 8;
    // The chance does not grow with the strength. It is 8, or 0 where the type cannot appear.
    if (seabarred(lnr, type) || (enemyground(p, lnr) && !stealthy(type))) chance = 0;
    if (random(100) < chance) comunits(cnr, type, 1);
  }
  type = getitemfx(cnr, FX_CHAOSSUMMON, 0);
  if (validtype(type)) {
    dbgprintf2(" fx_chaossummon\n");
    // This one needs no friendly orvane, only the turmoil scale. Turmoil 3 gives a die of 14 and
    // -1 gives 2, while -2 gives -1 and so no units.
    const int32_t n = seabarred(lnr, type) ? 0 : 3 * l.scales[SC_TURMOIL] + 5;
    if (n > 0 && (!enemyground(p, lnr) || stealthy(type))) comunits(cnr, type, drn(n));
  }
  // A stealthy type stays away from a countryside an enemy holds around the team's fort.
  const bool skipstealthy = !allied(l.owner, p) && allied(l.fortowner, p);
  for (int32_t i = 0; i < 5; i++) {
    type = getitemfx(cnr, FX_SUMMON1 + i, 0);
    if (!validtype(type)) continue;
    dbgprintf2(" fx_summon%d\n", i + 1);
    // Here the code also sets the number, from one unit for the first code to five for the fifth.
    // Several codes can work in the same month.
    if (!(skipstealthy && stealthy(type))) comunits(cnr, type, i + 1);
  }
  type = getitemfx(cnr, FX_COLDSUMMON, 0);
  if (validtype(type)) {
    dbgprintf2(" fx_coldsummon1\n");
    // The cold scale only has to be above zero. A stronger one does not bring more units.
    if (!(skipstealthy && stealthy(type)) && l.scales[SC_COLD] > 0) comunits(cnr, type, 1);
  }
}

void shiftscale(int32_t cnr, int32_t lnr, int32_t fx, int32_t step) {
  const int32_t v = getitemfx(cnr, fx, 0);
  if (v == 0) return;
  const char *what = step > 0 ? "incscale" : "decscale";
  if (step > 0)
    dbgprintf2(" fx_incscale %d\n", v);
  else
    dbgprintf2(" fx_decscale\n");
  // The ability value is 100 plus the scale's index, so 102 means scale 2.
  const int32_t s = v - 100;
  // A patched table may carry any value: that one names no scale.
  if (s < 0 || s >= NSCALES) {
    dbgprintf("%s, bad scale %d of cnr %d: skipped\n", what, v, cnr);
    return;
  }
  // The shift happens on half of the rolls. The roll comes after the range check, so a bad value
  // draws no random number.
  if (random(100) >= 50) return;
  dbgprintf2("  fx_%s in lnr %d\n", what, lnr);
  // Scales are kept within -3 and 3, so a further step at either end changes nothing.
  land[lnr].scales[s] = static_cast<int8_t>(std::clamp(land[lnr].scales[s] + step, -3, 3));
}

// Running totals for one player. province is -1 before the first cure, then the province number,
// and -2 once cures have happened in more than one province.
struct cures {
  int32_t cured = 0, diseases = 0, ground = 0, province = -1;
};

void autocures(int32_t cnr, int32_t p, int32_t lnr, cures &k) {
  const int32_t u = com[cnr].unr;
  int32_t helped = 0;
  // Each row pairs an ability with the counter it feeds, through a pointer to member. One loop can
  // then serve all three, and a new kind needs only a row and a field.
  const struct {
    int32_t code;
    int32_t cures::*count;
    const char *log;
  } kinds[] = {{CURE_AFFLICTION, &cures::cured, " fx_autohealer\n"},
               {CURE_DISEASE, &cures::diseases, " fx_autodishealer\n"},
               {CURE_GRINDER, &cures::ground, " fx_autodisgrinder\n"}};
  for (const auto &kind : kinds) {
    const int32_t v = getitemfx(cnr, kind.code, 1);
    if (v == 0) continue;
    dbgprintf2("%s", kind.log);
    const int32_t n = curedisease(u, lnr, p, kind.code, v);
    k.*kind.count += n;
    helped += n;
  }
  // Cures in 12 and again in 12 keep 12, and one in 15 then gives -2. That value equals neither -1
  // nor a real province, so it stays -2 for the rest of the player's commanders.
  if (helped > 0) k.province = k.province == -1 || k.province == lnr ? lnr : -2;
}

void curereport(int32_t p, const cures &k) {
  // Cures in several provinces are told as one general report.
  const int32_t kind = k.province >= 1 ? MSG_PROVINCE : MSG_GENERAL;
  // A general message carries subject 0, so the -1 and -2 marks never reach the message.
  const int32_t subject = k.province >= 1 ? k.province : 0;
  if (k.cured > 0) t2msg(newmsg(-1, p, kind, subject), "%d battle afflictions were cured.\n\n", k.cured);
  if (k.diseases > 0) t2msg(newmsg(-1, p, kind, subject), "%d units were cured from their disease.\n\n", k.diseases);
  if (k.ground > 0)
    t2msg(newmsg(-1, p, kind, subject), "%d disease was ground down into %d death gem.\n\n", k.ground, k.ground);
}

void actingcom(int32_t cnr, int32_t p, cures &k) {
  const int32_t u = com[cnr].unr;
  const int32_t lnr = unit[u].lnr;
  // Checked before any step that looks up mondata by the body's type, as an index past the table
  // would read foreign memory.
  quitif(unit[u].mnr > MAXMNR, "comstuff: bad mtype");
  if (com[cnr].host_order == ORD_ENTERSITE)
    entersite(cnr, p, lnr);
  else
    orderunits(cnr, p, lnr);
  // lnr was taken before the order ran. If the order killed the commander or took him elsewhere,
  // the monthly abilities must not work on the province he left.
  if (!livesin(cnr, lnr)) return;
  monthlysummons(cnr, p, lnr);
  shiftscale(cnr, lnr, FX_INCSCALE, 1);
  shiftscale(cnr, lnr, FX_DECSCALE, -1);
  autocures(cnr, p, lnr, k);
}

// The commander's body when it lives in a map province, else -1.
int32_t actingbody(int32_t cnr) {
  const int32_t u = com[cnr].unr;
  if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].lnr < 1 || unit[u].lnr > MAXLNR) return -1;
  return u;
}

}  // namespace
}  // namespace comstuff_file

using namespace comstuff_file;

void comunits(int32_t cnr, int32_t mnr, int32_t count) {
  // Callers rely on this test and pass raw sums and unchecked types. A count below 1, a bad
  // commander or an unknown type simply makes nothing.
  if (count < 1 || cnr < 0 || cnr >= MAXCOMS || !validtype(mnr)) return;
  const int32_t u = com[cnr].unr;
  if (u < 0 || u >= MAXUNITS) return;
  // The units belong to the owner of the commander's body, appear in its province and go into his
  // first squad.
  const int32_t snr = getcomsquad(cnr, 0);
  newunits_comlimit(mnr, unit[u].owner, count, unit[u].lnr, snr);
}

void comstuff() {
  dbgprintf2("host: comstuff\n");
  for (int32_t c = 0; c <= highestcom; c++) {
    const int32_t u = actingbody(c);
    if (u < 0) continue;
    // Progress is lost unless the commander is entering a site in a province with a temple. Adding
    // the negative of the value read takes away that whole amount. This pass covers all commanders
    // before any of them acts, so an attempt made later this month is not undone by it.
    const int32_t v = getitemfx(c, FX_VOIDPROGRESS, 1);
    if (v > 0 && !(land[unit[u].lnr].temple && com[c].host_order == ORD_ENTERSITE))
      addunitfx(u, FX_VOIDPROGRESS, -v, 1);
  }
  // The commanders of each player, in commander order, listed in one pass.
  std::vector<std::vector<int32_t>> byowner(MAXKINGDOMS);
  // The lists are fixed before anyone acts, so a commander created during the phase does not act
  // in the same month.
  for (int32_t c = 0; c <= highestcom; c++) {
    const int32_t u = actingbody(c);
    if (u >= 0 && unit[u].owner >= 0 && unit[u].owner < MAXKINGDOMS) byowner[static_cast<size_t>(unit[u].owner)].push_back(c);
  }
  for (int32_t p = 0; p < MAXKINGDOMS; p++) {
    cures k;
    for (int32_t c : byowner[static_cast<size_t>(p)]) {
      // An earlier commander's action may have killed this one or changed his owner since the
      // lists were made, so both are tested again.
      const int32_t u = actingbody(c);
      if (u < 0 || unit[u].owner != p) continue;
      actingcom(c, p, k);
    }
    curereport(p, k);
  }
}
