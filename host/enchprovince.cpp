// The province enchantments melancholia and the dome of corruption, the
// global enchantments rimefall, blood vortex, carrion woods, celestial
// rainbow and vengeful water, and the astral cords of scrying mages.
#include <algorithm>
#include <cstdio>

#include "battle/tempunits.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/armies.h"
#include "game/landunits.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_ench.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_alliance.h"
#include "game/rules_links.h"
#include "game/rules_orvane.h"
#include "game/rules_paths.h"
#include "game/rules_predicates.h"
#include "game/rules_unitstats.h"
#include "game/unitfx.h"
#include "game/units.h"
#include "gamedata/monsters.h"
#include "host/armytidy.h"
#include "host/enchphase.h"
#include "host/horrors.h"
#include "host/provbattle.h"
#include "host/voidunits.h"
#include "worldmap/nbors.h"

namespace {

// EP_BLOOD indexes a kingdom's gems; the others index the scales of a province.
enum { EP_TURMOIL = 0, EP_SLOTH = 1, EP_COLD = 2, EP_DEATH = 3, EP_DRAIN = 5, EP_BLOOD = 7 };


// A province enchantment acts on its province for a caster who is a commander.
bool provinceench(const enchrec &r, int32_t kind) {
  // The map check matters to melancholia and domecorruption, which index land with elnr and do not
  // test it themselves. The caster's range is checked before u2c sees the number.
  return r.kind == kind && enchonmap(r.elnr) && r.caster >= 0 && r.caster < MAXUNITS && u2c(r.caster) >= 0;
}

void melancholia(int32_t t) {
  dbgprintf2("  melancholia\n");
  landrec &l = land[t];
  l.scales[EP_SLOTH] = 3;
  const bool had = l.orvane >= 1;
  if (l.orvane > 0) l.orvane = static_cast<int16_t>(l.orvane - dn(2));
  // An orvane that was below 1, or is used up by the loss, is stored as 0 and loses its owner: 1
  // less a roll of 2 gives -1, which becomes 0 with owner -1.
  if (!had || l.orvane <= 0) {
    l.orvane = 0;
    l.orvowner = -1;
  }
  int32_t deserted = 0;
  const int32_t owner = l.owner;
  for (int32_t u = firstlandunit(t); u >= 0; u = nextlandunit(t, u)) {
    if (unit[u].owner != owner) continue;
    const int32_t mine = getmaxmorale(u) + ndrn(6, 2);
    // A unit is lost only if it fails twice, first on morale and then on the getmr value. Both
    // sides of each test add the same kind of roll, so with equal rolls a value of 10 holds and 9
    // fails.
    if (ndrn(6, 2) + 10 <= mine) continue;
    const int32_t mr = getmr(u) + ndrn(6, 2);
    if (ndrn(6, 2) + 10 <= mr) continue;
    killunit(u);
    deserted++;
  }
  const int32_t m = enchmsg(owner);
  if (deserted == 0)
    t2msg(m,
          "The population of %s has become depressed and listless. Peasants doesn't care about harvesting, craftsmen "
          "seldom work. Even the temples are left untended.",
          l.name);
  else
    t2msg(m,
          "The population of %s has become depressed and listless. Peasants doesn't care about harvesting, craftsmen "
          "seldom work and %d of our soldiers have deserted. Even the temples are left untended.",
          l.name, deserted);
}

void domecorruption(int32_t t) {
  dbgprintf2("  dome of corruption\n");
  landrec &l = land[t];
  if (random(100) < 20 && l.scales[EP_DRAIN] != -3) l.scales[EP_DRAIN]--;
  const int32_t holder = l.fortowner;
  for (int32_t u = firstlandunit(t); u >= 0; u = nextlandunit(t, u)) {
    if (unit[u].owner != holder || unit[u].lnr != t) continue;
    const int32_t c = u2c(u);
    const int32_t ms = c >= 0 ? magicsum(c) : 0;
    // The chance is 2 percent for a plain unit, plus 5 for each point of a commander's magicsum: a
    // sum of 6 gives 32 percent. Types with mor 50 are exempt.
    if (random(100) >= 5 * ms + 2 || mondata[unit[u].mnr].mor == 50) continue;
    addunitfx(u, FX_HMARKS, 1, 1);
    if (c < 0) continue;
    const int32_t marks = getunitfx(u, FX_HMARKS, 1);
    // The count is read after the new mark was added: 1 mark gives 20 percent, 2 give 40, and from
    // 3 on the cap holds it at 50.
    if (random(100) < std::min(20 * marks, 50)) monsterassassination(c, -1, 1, "", 1, 0);
  }
}

void rimefall(int32_t e) {
  dbgprintf2("  rimefall\n");
  const int32_t o = ench[e].eowner;
  for (int32_t draw = 0; draw < 2; draw++) {
    const int32_t t = randland();
    // The draws are independent, so one province can be hit twice, and a draw that fails these
    // tests is not replaced.
    if (enchsea(t) || land[t].scales[EP_COLD] <= 0 || allied(land[t].owner, o) || allied(land[t].fortowner, o)) continue;
    switch (random(4)) {
      case 0: {
        const int32_t n = dn(4) - 1;
        poptempgang2(845, 845, n, 1, t);
        break;
      }
      case 1: {
        const int32_t n = ndrn(8, 2);
        poptempgang2(511, 2201, n, 1, t);
        break;
      }
      case 2: {
        const int32_t n = ndrn(20, 2);
        poptempgang2(284, 399, n, 1, t);
        break;
      }
      default: {
        const int32_t n = ndrn(6, 2);
        poptempgang2(1224, 1653, n, 1, t);
        break;
      }
    }
    battlewitness = static_cast<int16_t>(o);
    host_battle(t, 0, 1, t);
    ratu(t, 0);
  }
}

void vortex(int32_t e) {
  dbgprintf2("  blood vortex\n");
  const int32_t v = ench[e].eaux2, o = ench[e].eowner;
  quitif(v < 0 || v > landcount, "bad blvo lnr");
  quitif(o < 0 || o >= MAXKINGDOMS, "bad blvo o");
  int32_t far = 0;
  for (int32_t draw = 0; draw < 3; draw++) {
    const int32_t t = draw == 0 ? randomnbor(v, 0) : randland();
    if (!enchonmap(t) || enchsea(t) || land[t].population <= 0) continue;
    landrec &l = land[t];
    const int32_t p = l.population;
    // The cap at p comes before the doubling, so the store below needs its own floor of 0. With p
    // 500 and a roll of 20, n is 70; a scale of 2 doubles it to 140, so 1400 people are reported,
    // 360 units of population remain and 70 go to far.
    int32_t n = std::min(drn(50) + p / 10, p);
    if (l.scales[EP_TURMOIL] <= -2) n /= 2;
    if (l.scales[EP_TURMOIL] >= 2) n *= 2;
    t2msg(newmsg(-1, l.owner, MSG_PROVINCE, t),
          "%d people from the population of %s have left to search for the source of the wonderful melodies that can "
          "be heard day and night.",
          10 * n, l.name);
    l.population = static_cast<int16_t>(std::max(p - n, 0));
    l.unrest = static_cast<int16_t>(std::min(l.unrest + dn(10), 500));
    far += n / 2;
  }
  // Read after the draws, so if v itself was drawn, its population is already the reduced one.
  const landrec &lv = land[v];
  const int32_t m = std::min(drn(100) + lv.population / 10, static_cast<int32_t>(lv.population));
  if (m >= 1 && lv.owner != o)
    t2msg(newmsg(-1, lv.owner, MSG_PROVINCE, v), "%d people living in %s have thrown themselves into the blood vortex.",
          10 * m, lv.name);
  // Nine units make one slave, and the roll of 0 to 9 turns the remainder into a chance: far 70
  // and m 60 give 130, which yields 14, or 15 when the roll is 5 or more.
  const int32_t slaves = (random(10) + far + m) / 9;
  t2msg(newmsg(-1, o, MSG_PROVINCE, v),
        "%d people have thrown themselves into the blood vortex, %d of these were people that came in search of the "
        "vortex from far away. %d blood slaves were collected.",
        10 * (m + far), 10 * far, slaves);
  kingdom[o].gems[EP_BLOOD] = add16(kingdom[o].gems[EP_BLOOD], slaves);
}

// One corpse from the first pool, else the second; false when both are empty.
bool usecorpse(landrec &l) {
  for (int16_t &c : l.corpses)
    if (c > 0) {
      c--;
      return true;
    }
  return false;
}

void rise(int32_t type, int32_t q, int32_t t) { popgang(type, -1, 1, q, t); }

// Every province where friendlyorv is positive loses population, whoever owns it. Only those held
// by an ally of o also raise units, and these belong to the province's owner q.
void carrion(int32_t e) {
  dbgprintf("  carrion woods\n");
  const int32_t o = ench[e].eowner;
  for (int32_t t = 1; t <= landcount; t++) {
    landrec &l = land[t];
    const int32_t q = l.owner;
    if (friendlyorv(o, t) <= 0) continue;
    // A fiftieth, rounded up, so even a population of 1 loses 1. From 120 it takes 3, of which 2
    // become corpses because the odd one goes to the pool.
    const int32_t k = std::min((l.population + 49) / 50, static_cast<int32_t>(l.population));
    l.population = static_cast<int16_t>(l.population - k);
    l.corpses[0] = add16(l.corpses[0], k - k / 2);
    if (!allied(q, o)) continue;
    const int32_t d = l.scales[EP_DEATH], r = l.scales[EP_DRAIN];
    const bool forest = (landgeo[t].terrain & TER_FOREST) && !enchsea(t);
    for (int32_t i = 0; i < 5; i++) {
      // The chance is 5 - d in 10: 80 percent at d = -3, 20 percent at d = 3. usecorpse stands
      // last because it spends a corpse, which must not happen once the roll or the sea has ruled
      // the rising out.
      if (random(10) >= 5 - d || enchsea(t) || !usecorpse(l)) continue;
      rise(random(100) < 1 - r - d ? 314 : 313, q, t);
    }
    for (int32_t i = 0; i < 2; i++) {
      if (random(10) >= 6 - d || !forest) continue;
      // These risings spend no corpse. Types 313 and 314, already raised by the loop above, are
      // swapped for 715 or 716, and a type of 0 or less raises nothing.
      int32_t type = randmanikin(o, t, 2 - r - d);
      if (type == 313 || type == 314) type = 715 + random(2);
      if (type > 0) rise(type, q, t);
    }
    // Only a negative d gives a chance here: -2 makes it 20 percent.
    if (random(100) < -10 * d && forest && l.temple >= 1) rise(1093, q, t);
  }
}

void rainbow(int32_t e) {
  dbgprintf2("  celestial rainbow\n");
  const int32_t o = ench[e].eowner;
  quitif(o < 0 || o > 199, "host_ench: no one owns rainbow");
  const int32_t g = ndrn(100, 4) + 300;
  kingdom[o].gold += g;
  t2msg(enchmsg(o), "Thanks to the rainbow, %d pots of gold were found. They contained a total of %d gold.", g / 100, g);
}

// What rises from the water of the province against the commander: the text
// and type, or no text where nothing can.
const char *vengefulform(int32_t t, int32_t u, int32_t *type) {
  // The first match decides, so the order matters: a coast with cold 2 gives type 832, not 409,
  // and waste yields nothing only after the earlier tests have failed. Each return with a text
  // uses the comma operator to store the type as well.
  const uint32_t ter = landgeo[t].terrain;
  const int32_t cold = land[t].scales[EP_COLD];
  if (ter & TER_SEA) return *type = 408, "Suddenly a chunk of sea water formed into a water elemental and attacked %s.";
  if (cold >= 2) return *type = 834 - cold, "Suddenly a chunk of snow and ice rose and attacked %s.";
  if (iscoastal(t)) return *type = 409, "Suddenly a part of the sea strode up on land and attacked %s.";
  if (ter & TER_SWAMP) return *type = 409, "Suddenly a part of a the swamp water came to life and attacked %s.";
  // A lifeless commander falls through to the barrel text, or to nothing in waste.
  if ((ter & TER_FRESHWATER) && !islifeless(u))
    return *type = 411,
           "Suddenly a small stream of water came to life and attacked %s when he was trying to drink from it.";
  if (ter & TER_WASTE) return nullptr;
  return *type = 411, "Suddenly the water in a barrel of rain water escaped from its barrel and attacked %s.";
}

void vengeful(int32_t e) {
  dbgprintf("  vengeful water\n");
  const int32_t o = ench[e].eowner;
  // One walk over the commanders in number order, each asked about his own province.
  for (int32_t c = 0; c <= highestcom && c < MAXCOMS; c++) {
    const int32_t u = com[c].unr;
    if (!enchalive(u) || allied(unit[u].owner, o)) continue;
    const int32_t t = unit[u].lnr;
    if (t < 0 || t > landcount || land[t].orvowner < 0 || !allied(land[t].orvowner, o)) continue;
    // orvane works as a chance in 20: 5 gives 25 percent, 20 or more is certain and 0 rules the
    // attack out.
    if (random(20) >= land[t].orvane) continue;
    int32_t type = 0;
    const char *form = vengefulform(t, u, &type);
    if (!form) continue;
    char text[1001];
    snprintf(text, sizeof text, form, com[c].name);
    monsterassassination(c, type, 1, text, o, 0);
  }
}

}  // namespace

// Each province kind is finished over the whole table before the next starts, so every melancholia
// acts before the first dome of corruption.
void provenchs() {
  for (int32_t e = 0; e <= highestench && e < MAXENCH; e++)
    if (provinceench(ench[e], EK_MELANCHOLIA)) melancholia(ench[e].elnr);
  for (int32_t e = 0; e <= highestench && e < MAXENCH; e++)
    if (provinceench(ench[e], EK_DOMECORRUPTION)) domecorruption(ench[e].elnr);
  if (const int32_t e = ownedglobal(EK_RIMEFALL); e >= 0) rimefall(e);
  // The vortex and the rainbow are fetched without the owner check, so a bad owner reaches the
  // quitif tests inside them, while rimefall, carrion woods and vengeful water are skipped in that
  // case.
  if (const int32_t e = activeglobal(EK_VORTEX); e >= 0) vortex(e);
  if (const int32_t e = ownedglobal(EK_CARRION); e >= 0) carrion(e);
  if (const int32_t e = activeglobal(EK_RAINBOW); e >= 0) rainbow(e);
  if (const int32_t e = ownedglobal(EK_VENGEFUL); e >= 0) vengeful(e);
  for (int32_t e = 0; e <= highestench && e < MAXENCH; e++) {
    const enchrec &r = ench[e];
    // The caster's range is tested before u2c, and a cord whose caster is no commander does
    // nothing.
    if (r.kind != EK_CORD || r.elnr < 1 || r.caster < 0 || r.caster >= MAXUNITS) continue;
    const int32_t c = u2c(r.caster);
    if (c >= 0) astralcord(c, r.elnr, -1);
  }
}
