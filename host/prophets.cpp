// Prophets appointed, blood slaves hunted, mages empowered, pearls
// cultivated and the magic items in play counted.
#include <algorithm>
#include <vector>

#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/items_fx.h"
#include "game/landunits.h"
#include "game/msgs.h"
#include "game/names.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_alliance.h"
#include "game/rules_paths.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "host/phases.h"
#include "turn/orders.h"
#include "turn/treasury.h"

namespace {

// Carries out several commander orders during hosting and recounts the magic items in play. Each
// host_ function for an order scans the commanders for it, and those for prophets, empowerment and
// pearls then set the order back to defend, so it runs once. Appointment first collects one
// candidate per kingdom and then appoints; the blood hunt first marks provinces, then lets hunt
// add each hunter's result to one huntresult, from which huntreport writes a single message.
// Commanders without a living body are passed over by way of prophetbody.
enum {
  PATH_ASTRAL = 4,
  PATH_BLOOD = 7,
  PATH_HOLY = 8,
  AB_HUNTBONUS = 116,    // blood hunting skill of a commander and his items
  NA_HUNTTURMOIL = 304,  // hunting under the nation's sway gains its turmoil
  PR_FEAR = 183,
  CARRYGEMS = 30,        // gems a hunter can carry
  ITEMSCAP = 125,
};

// Adds in 64 bits and stops at the limits of the type, so 32760 plus 20 gives 32767 instead of a
// negative number.
int16_t sat16(int32_t v, int32_t add) {
  return static_cast<int16_t>(std::clamp<int64_t>(int64_t{v} + add, INT16_MIN, INT16_MAX));
}

// The commander's body when it lives, else -1.
int32_t prophetbody(int32_t c) {
  const int32_t u = com[c].unr;
  return u >= 0 && u < MAXUNITS && unit[u].hp > 0 ? u : -1;
}

// The type a unit changes into when it becomes prophet. Types not listed return themselves, which
// appoint reads as no change.
int32_t prophetform(int32_t mnr) {
  switch (mnr) {
    case 170: return 321;
    case 119: return 118;
    case 87: return 121;
    case 85: case 86: case 89: return 327;
    case 160: case 177: return 328;
    case 274: return 436;
    case 112: return 374;
    case 202: case 203: return 415;
    case 204: return 416;
    case 311: return 382;
    case 323: return 324;
    default: return mnr;
  }
}

// Tells every kingdom first and changes the commander afterwards, so the proclamation names the
// type he had before. The caller must have made sure that his unit is alive, since u is used as an
// index unchecked.
void appoint(int32_t p, int32_t c) {
  const int32_t u = com[c].unr;
  dbgprintf("appointing %d as prophet\n", c);
  const char *nat = nationdata[p].name, *god = "";
  if (kingdom[p].god >= 0 && com[kingdom[p].god].unr >= 0) god = com[kingdom[p].god].name;
  const char *tn = mondata[unit[u].mnr].name;
  for (int32_t k = 0; k < MAXKINGDOMS; k++) {
    const int32_t m = newmsg(-1, k, MSG_GENERAL, 0);
    if (m < 0) continue;
    if (com[c].heroab >= 1) {
      if (p == 34 || p == 35 || getunitfx(u, PR_FEAR, 1) >= 5 || com[c].kills > 25)
        t2msg(m, "A proclamation from %s!\n\n%s the %s, the world's most feared killer of men, shall hereby be known "
              "as the prophet of %s.", nat, com[c].name, tn, god);
      else
        t2msg(m, "A proclamation from %s!\n\n%s the %s, the world's most beloved hero, shall hereby be known as the "
              "prophet of %s.", nat, com[c].name, tn, god);
    } else {
      t2msg(m, "A proclamation from %s!\n\n%s the %s shall hereby be known as the prophet of %s.", nat, com[c].name,
            tn, god);
    }
  }
  unit[u].ben |= BEN_PROPHET;
  uint8_t &holy = com[c].paths[PATH_HOLY];
  // Holy levels 0 to 2 become 3, and higher ones rise by one, up to 255.
  holy = static_cast<uint8_t>(holy >= 3 ? std::min(holy + 1, 255) : 3);
  kingdom[p].prophet = static_cast<int16_t>(c);
  const int32_t to = prophetform(unit[u].mnr);
  if (to != unit[u].mnr) setunitmnr(u, to);
  // The prophet starts with the full hit points of his new type. The minimum of 1 keeps him alive
  // if the table gives none.
  setunithp(u, std::max<int32_t>(mondata[to].hp, 1));
}

int8_t sat8(int32_t v, int32_t add) { return static_cast<int8_t>(std::clamp(v + add, -128, 127)); }

struct huntresult {
  // Filled over all hunters of one kingdom in one province. first names the hunter when he is
  // alone, and lastunrest is the unrest the latest one met before adding his own.
  int32_t hunters = 0, captured = 0, overloaded = 0, first = -1, lastunrest = 0;
};

void hunt(int32_t p, int32_t lnr, int32_t c, huntresult &h) {
  quitif(lnr < 0 || lnr > MAXLNR, "host_b: bad lnr");
  landrec &l = land[lnr];
  // Read afresh for each hunter: those before him have raised the unrest, which lowers his chance
  // below.
  h.lastunrest = l.unrest;
  h.hunters++;
  if (h.first < 0) h.first = c;
  int32_t skill = getpath(c, PATH_BLOOD);
  // The bonus counts only for a commander with some blood skill.
  if (skill > 0) skill += getitemfx(c, AB_HUNTBONUS, 1);
  const int32_t pop = l.population;
  int32_t n = 0;
  // All four tests must pass. Skill 0 gives 10 in the first and skill 2 gives 90; from skill 3 on,
  // at 130, it cannot fail. Small populations and high unrest cut the chance further.
  if (random(100) < skill * 40 + 10 && random(500) < pop && random(400) > h.lastunrest && pop > 10) {
    n = drn(6) + skill;
    const int32_t freq = static_cast<int8_t>(gameinfo.magicsites);
    // A setting of 40 changes nothing. At 20 the catch loses random(12), at 60 it gains
    // random(12). Next to 40 the argument is still 3, so it never reaches zero.
    if (freq < 40) n -= random((45 - freq) / 2);
    if (freq > 40) n += random((freq - 35) / 2);
    const int32_t o = l.orvowner;
    // The scale can be negative, in which case it lowers the catch.
    if (l.orvane > 0 && o >= 0 && allied(o, p) && natattr2(o, NA_HUNTTURMOIL) > 0) n += l.scales[0];
  }
  if (n < 1) {
    // A hunt that finds nobody can still stir up unrest.
    l.unrest = sat16(l.unrest, drn(6) - 1);
    return;
  }
  // Rolled from the full catch, before the carrying limit cuts n, so slaves who are let go upset
  // the province as well. A catch of 4 rolls drn(16).
  const int32_t r = drn(3 * n + 4);
  // With a laboratory and the fort in the kingdom's hands the slaves go straight to its pool;
  // otherwise the hunter must carry them.
  if (l.lab && l.fortowner == p) {
    kingdom[p].gems[PATH_BLOOD] = sat16(kingdom[p].gems[PATH_BLOOD], n);
  } else {
    const int32_t room = std::max(0, CARRYGEMS - comgems(c));
    // A hunter with 28 gems has room for 2, so a catch of 5 is cut to 2. Only one left with none
    // counts as overloaded.
    if (n >= room) n = room;
    if (n == 0) h.overloaded++;
    com[c].gems[PATH_BLOOD] = sat8(com[c].gems[PATH_BLOOD], n);
  }
  h.captured += n;
  // One population point is lost for every five slaves, rounded up: 1 to 5 cost one, 6 cost two,
  // and 0 cost none.
  l.population = static_cast<int16_t>(std::max(0, l.population - (n + 4) / 5));
  l.unrest = sat16(l.unrest, r);
}

void huntreport(int32_t p, int32_t lnr, const huntresult &h) {
  const landrec &l = land[lnr];
  int32_t m;
  if (h.hunters == 1) {
    // A lone hunter is reported by name with a message tied to him; several share one tied to the
    // province.
    m = newmsg(-1, p, MSG_COMMANDER, h.first);
    if (h.captured >= 1)
      t2msg(m, "%s has captured %d good blood slaves in %s. ", com[h.first].name, h.captured, l.name);
    else
      t2msg(m, "%s did not find any suitable blood slaves in %s. ", com[h.first].name, l.name);
  } else {
    m = newmsg(-1, p, MSG_PROVINCE, lnr);
    if (h.captured >= 1)
      t2msg(m, "%d blood hunters have captured %d good blood slaves in %s. ", h.hunters, h.captured, l.name);
    else
      t2msg(m, "Our %d blood hunters did not capture any blood slaves in %s. ", h.hunters, l.name);
  }
  if (h.overloaded > 0)
    t2msg(m, "%d of the blood hunters found good blood slaves but couldn't handle any more magic resources and had to "
          "let them go. ", h.overloaded);
  // The mood line adds the scale to the catch: scale 2 and 4 slaves give 6, which is very upset.
  // Unrest above 50 takes precedence over both milder lines.
  const int32_t x = l.scales[0] + h.captured;
  if (h.lastunrest > 50)
    t2msg(m, "The slave hunt is facing heavy opposition and the hunting has become very difficult.");
  else if (x > 5 && l.population > 25)
    t2msg(m, "The province is very upset by the slave hunt and demands it to stop.");
  else if (x > 1 && l.population > 25)
    t2msg(m, "Many villagers have got quite upset by this slave hunt.");
}

// An order argument outside what the order allows comes from a damaged or
// crafted orders file: the order goes, with its refund.
bool badargument(int32_t c, int32_t v, int32_t lo, int32_t hi, const char *what) {
  // Callers skip the commander when this returns true. They must ask before using the argument as
  // an index or amount.
  if (v >= lo && v <= hi) return false;
  dbgprintf("  %s of %s with argument %d removed\n", what, com[c].name, v);
  rho(c);
  return true;
}

}  // namespace

void host_appoint() {
  dbgprintf2("host: appoint\n");
  std::vector<int32_t> chosen(MAXKINGDOMS, -1);
  for (int32_t c = 0; c <= highestcom && c < MAXCOMS; c++) {
    if (com[c].host_order != ORD_PROPHET || com[c].unr < 0 || com[c].unr >= MAXUNITS) continue;
    const int32_t p = unit[com[c].unr].owner;
    // The order is used up here, also when the appointment is refused below. If several commanders
    // of a kingdom hold it, the one with the highest number is kept.
    com[c].host_order = ORD_DEFEND;
    // One killed earlier in the turn only loses the order.
    if (p >= 0 && p < MAXKINGDOMS && prophetbody(c) >= 0) chosen[p] = c;
  }
  for (int32_t p = 0; p < MAXKINGDOMS; p++) {
    if (chosen[p] >= 0) {
      // Values below -1 count the turns until a new prophet is allowed. The test comes before the
      // count moves, so a kingdom at -2 is still refused now, reaches -1 below, and can appoint
      // the next time.
      if (kingdom[p].prophet < -1)
        dbgprintf("  prophet %d of %d not appointed while the dead one's power lingers\n", chosen[p], p);
      else
        appoint(p, chosen[p]);
    }
    if (kingdom[p].prophet < -1) {
      kingdom[p].prophet++;
      if (kingdom[p].prophet == -1)
        t2msg(newmsg(-1, p, MSG_GENERAL, 0),
              "The remnants of the dead prophet's power have left this world. You can now appoint a new prophet among "
              "your followers.");
    }
  }
}

void host_blood() {
  dbgprintf2("host: blood\n");
  // Marks the provinces with a living hunter, so the loops below walk the commanders of those
  // alone. The extra element is there because province numbers start at 1.
  std::vector<char> hunted(static_cast<size_t>(landcount) + 1, 0);
  for (int32_t c = 0; c <= highestcom && c < MAXCOMS; c++) {
    if (com[c].host_order != ORD_BLOODHUNT) continue;
    const int32_t u = prophetbody(c);
    if (u >= 0 && unit[u].lnr >= 1 && unit[u].lnr <= landcount) hunted[static_cast<size_t>(unit[u].lnr)] = 1;
  }
  for (int32_t p = 0; p < MAXKINGDOMS; p++) {
    for (int32_t lnr = 1; lnr <= landcount; lnr++) {
      // Hunting works only for the province's owner and only on land. Hunters in someone else's
      // province get neither a catch nor a report.
      if (!hunted[static_cast<size_t>(lnr)] || land[lnr].owner != p || (landgeo[lnr].terrain & TER_SEA)) continue;
      huntresult h;
      for (int32_t c = firstlandcom(lnr); c >= 0; c = nextlandcom(lnr, c))
        if (com[c].host_order == ORD_BLOODHUNT && prophetbody(c) >= 0 && unit[com[c].unr].owner == p) hunt(p, lnr, c, h);
      if (h.hunters > 0) huntreport(p, lnr, h);
    }
  }
}

void host_train() {
  dbgprintf2("host: train\n");
  for (int32_t c = 0; c <= highestcom && c < MAXCOMS; c++) {
    if (com[c].host_order != ORD_EMPOWER || prophetbody(c) < 0) continue;
    // Must come before the argument picks a path below, as it is used directly as an index.
    if (badargument(c, com[c]._a1, 0, NGEMS - 1, "empowerment")) continue;
    uint8_t &lv = com[c].paths[com[c]._a1];
    // Stopping at 255 keeps the byte from wrapping round to 0.
    if (lv < 255) lv++;
    com[c].host_order = ORD_DEFEND;
  }
}

void host_makepearls() {
  dbgprintf2("host: makepearls\n");
  for (int32_t c = 0; c <= highestcom && c < MAXCOMS; c++) {
    if (com[c].host_order != ORD_PEARLS || prophetbody(c) < 0) continue;
    if (badargument(c, com[c]._a1, 0, 100, "pearl cultivation")) continue;
    const int32_t p = unit[com[c].unr].owner;
    // The argument is the number of pearls, added to the owner's astral pool. It is cleared below
    // together with the order.
    if (p >= 0 && p < MAXKINGDOMS) kingdom[p].gems[PATH_ASTRAL] = sat16(kingdom[p].gems[PATH_ASTRAL], com[c]._a1);
    com[c].host_order = ORD_DEFEND;
    com[c]._a1 = 0;
  }
}

void host_upditemsinplay() {
  dbgprintf2("host: upditemsinplay\n");
  // The count is rebuilt from zero each time, from the items of living commanders and the
  // laboratories of kingdoms whose controller is at least CTRL_HUMAN.
  std::fill(itemsinplay, itemsinplay + MAXITEMS, 0);
  auto count = [](int32_t item) {
    // Zero marks an empty slot and is not counted. A count stops at ITEMSCAP, so 125 can also
    // stand for more.
    if (item > 0 && item < MAXITEMS && itemsinplay[item] < ITEMSCAP) itemsinplay[item]++;
  };
  for (int32_t c = 0; c <= highestcom && c < MAXCOMS; c++)
    if (prophetbody(c) >= 0)
      for (int16_t it : com[c].items) count(it);
  for (int32_t k = 0; k < MAXKINGDOMS; k++)
    if (kingdom[k].controller >= CTRL_HUMAN)
      for (int16_t it : kingdom[k].labitems) count(it);
}
