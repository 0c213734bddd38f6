// Playing one random event: its message and its effects in list order.
#include <cstdlib>
#include <cstring>

#include "battle/pickers.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "foundation/strings.h"
#include "game/afflictions.h"
#include "game/armies.h"
#include "game/enchantments.h"
#include "game/landunits.h"
#include "game/msgs.h"
#include "game/names.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/rules_alliance.h"
#include "game/rules_income.h"
#include "game/rules_links.h"
#include "game/rules_paths.h"
#include "game/rules_predicates.h"
#include "game/rules_recruit.h"
#include "game/sitelists.h"
#include "game/units.h"
#include "gamedata/events.h"
#include "gamedata/items.h"
#include "gamedata/monsters.h"
#include "gamedata/sites.h"
#include "gamedata/vocabulary.h"
#include "host/events.h"
#include "host/planes.h"
#include "host/provbattle.h"
#include "magic/aging.h"
#include "magic/hitunit.h"
#include "magic/summon.h"
#include "turn/orders.h"

namespace {

// Plays one event from the event table by writing a message and applying its effect and value
// pairs in list order. processevent checks its arguments, fills an evstate and opens the message,
// then hands each pair to effect, which switches on the code and calls the helpers, until the list
// ends or effect returns false. The evstate carries results from one effect to later ones, so list
// order matters: effect 1 sets the nation for units made afterwards, and created tells later
// effects whether this event has made a commander to lead troops or carry items.
enum {
  AFF_DISEASED = 0x1,
  AFF_CURSED = 0x2,
  ENCH_EVENTDARK = 98,
  GEMS_ELEMENTS = 51,  // kinds 0..3
  GEMS_SORCERY = 52,   // kinds 4..7
  GEMS_ALL = 53,
  GEMS_SEVEN = 56,     // kinds 0..6
};

// The state of one event being played.
struct evstate {
  // The owner is the province's owner, or the fort's owner when the list holds effect 13, 51 or
  // 65. The nation stays 0 until effect 1 sets it, and m is the message that the effects append
  // to.
  int32_t lnr, evtnr, owner, other, nation, created, m;
  // Set for events of worldwide rarity. Several province effects then stay out of the message,
  // because it goes to everyone.
  bool world;
  char name[100];  // the bracketed site or item name
};

int32_t clampi(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

// The controller is read as a signed 16-bit number, so a stored value with its top bit set counts
// as negative and thus as not playing.
bool ev_playing(int32_t k) { return static_cast<int16_t>(kingdom[k].controller) >= 1; }

// The last province number to visit, inclusive; loops start at 1. The limit keeps the index within
// MAXLNR even if landcount is larger.
int32_t lastprov() { return landcount < MAXLNR ? landcount : MAXLNR; }

// Amounts of zero or less leave both the pool and the message alone. gemeffect relies on this when
// it subtracts from its rolls.
void addgems(evstate &s, int32_t kind, int32_t n) {
  if (n <= 0) return;
  int16_t &g = kingdom[s.owner].gems[kind];
  g = saturatedpool(g, n);
  t2msg(s.m, "%s +%d\n\n", gemnames[kind], n);
}

// A value of -1 is replaced by random(7) before anything else looks at it. Codes 18 and 19 take a
// single kind, 0..7, while 14 to 17 also take the group values, where each kind gets a roll of its
// own. A value that matches no branch adds nothing.
void gemeffect(evstate &s, int32_t code, int32_t v) {
  if (v == -1) v = random(7);
  quitif(v < 0, "bad vis");
  if (code >= 18) {
    quitif(v > 7, "bad vis");
    addgems(s, v, ndn(6, code == 18 ? 3 : 4));
    return;
  }
  auto roll = [code]() {
    return code == 14 ? dn(3) : code == 15 ? dn(6) : code == 16 ? ndn(4, 2) : ndn(6, 2);
  };
  // Group gifts take 1 off a dn roll and 2 off an ndn roll. A dn roll of 1 thus becomes 0, and
  // addgems drops that kind without a line.
  const int32_t less = code <= 15 ? 1 : 2;
  if (v <= 7) {
    addgems(s, v, roll());
  } else if (v == GEMS_SEVEN || v == GEMS_ALL) {
    for (int32_t k = 0; k < (v == GEMS_ALL ? 8 : 7); k++) addgems(s, k, roll() - less);
  } else if ((v == GEMS_ELEMENTS || v == GEMS_SORCERY) && code != 14) {
    for (int32_t k = v == GEMS_ELEMENTS ? 0 : 4; k < (v == GEMS_ELEMENTS ? 4 : 8); k++) {
      int32_t n = roll() - less;
      // Code 16 gives at least one gem of each kind in these two groups: a roll of 2 less 2 is 0
      // and is raised to 1. The larger groups above have no such floor.
      if (code == 16 && n < 1) n = 1;
      addgems(s, k, n);
    }
  }
}

// Scale effects 54..59 on the province and 71..76 on every province: the
// first three raise the scale by 1, 2, 3, the others lower it, within -3..3.
void scaleeffect(evstate &s, int32_t code, int32_t v) {
  static const char *const bad[] = {
      "bad event_incscale",      "bad event_incscale2",      "bad event_incscale3",
      "bad event_decscale",      "bad event_decscale2",      "bad event_decscale3",
      "bad event_worldincscale", "bad event_worldincscale2", "bad event_worldincscale3",
      "bad event_worlddecscale", "bad event_worlddecscale2", "bad event_worlddecscale3"};
  const bool everywhere = code >= 71;
  // Maps the code to 0..5, then to a step of 1..3. Code 58 gives i = 4 and n = 2, so the scale
  // falls by 2; code 73 gives i = 2 and n = 3, so it rises by 3 everywhere.
  const int32_t i = code - (everywhere ? 71 : 54), n = i % 3 + 1;
  quitif(v > 5 || v < 0, bad[i + (everywhere ? 6 : 0)]);
  // For a single province the loop starts and ends at s.lnr and so runs once.
  for (int32_t p = everywhere ? 1 : s.lnr; p <= (everywhere ? lastprov() : s.lnr); p++) {
    int8_t &sc = land[p].scales[v];
    // The sum is clamped before it is narrowed: a scale of 2 raised by 3 gives 5 and is stored as
    // 3.
    sc = static_cast<int8_t>(i < 3 ? clampi(sc + n, -3, 3) : clampi(sc - n, -3, 3));
  }
  // A lowered scale is reported under its name from the second table, which is why the messages
  // below show a plus in both directions.
  const char *name = i < 3 ? scalenames[v] : scalenames2[v];
  if (everywhere) {
    t2msg(s.m, "Worldwide: %s +%d\n\n", name, n);
  } else if (!s.world || n == 3) {
    // In a worldwide event, a change to the single province is mentioned only at the full step of
    // 3.
    t2msg(s.m, "%s +%d\n\n", name, n);
  }
}

// A commander of the type for the event nation; -1 when none was made. A
// summoning code the magic does not know makes nothing.
int32_t eventcom(evstate &s, int32_t v) {
  int32_t type = v;
  if (v < 0) {
    type = dosummon(s.nation, s.lnr, v, nullptr);
    if (type <= 0) {
      dbgprintf("*** event %d: no commander for code %d\n", s.evtnr, v);
      return -1;
    }
  }
  if (type > MAXMNR) return -1;
  // Only a commander really made raises created, since eventunits and effect 44 take a count of 1
  // or more to mean that the newest army belongs to this event.
  const int32_t c = popgang(0, type, 0, s.nation, s.lnr);
  if (c >= 0) s.created++;
  return c;
}

// Once this event has made a commander, the units join the newest army through addsquad; before
// that they are made without a commander. A commander effect must therefore stand ahead of its
// troops in the list.
void eventunits(evstate &s, int32_t v, int32_t n) {
  if (v < 0 || v > MAXMNR) return;
  if (s.created >= 1) {
    addsquad(v, n);
  } else {
    popgang(v, -1, n, s.nation, s.lnr);
  }
}

// Stages a fight in land 0 between a random commander of the owner and a newly made killer. The
// attempt is announced before the killer is made, so the message stands even if v names no usable
// type and nothing follows.
void assassination(evstate &s, int32_t v) {
  const int32_t target = randcom(s.lnr, s.owner, 0);
  if (target < 0) return;
  const int32_t tu = com[target].unr;
  t2msg(s.m, "Assassination attempt on %s\n\n", unitname(tu));
  const int32_t killer = v >= 0 && v <= MAXMNR ? popcom(v, s.lnr) : -1;
  if (killer < 0) return;
  setspecialland(s.lnr);
  // Land 0 takes the owner of the target's unit. This and both moves have to be done before
  // host_battle runs there.
  land[0].owner = land[0].fortowner = unit[tu].owner;
  movetoland(target, s.lnr, 0, 0);
  movetoland(killer, s.lnr, 0, 1);
  host_battle(0, 0, 1, s.lnr);
  // The unit number is read again instead of using tu, because the battle may have changed it.
  // Only a living target returns to the province, and this must come before killand(0) clears the
  // battlefield.
  if (com[target].unr >= 0 && unit[com[target].unr].hp > 0) movetoland(target, 0, s.lnr, 0);
  killand(0);
}

void visitors(evstate &s) {
  struct visitor {
    int32_t type;
    const char *items[5];
    int32_t order, target;  // battle setting, order -1 none
  };
  static const visitor five[] = {
      {646, {"Wraith Sword", "Precious", "Greenstone Armor"}, 1, 0},
      {647, {"Cat Charm", "Faithful", "Black Steel Full Plate", "Black Steel Kite Shield", "Horror Helmet"}, 1, 1},
      {648, {"Longbow of Accuracy", "Boots of Quickness"}, 2, 7},
      {649, {"Ice Pebble Staff", "Bracers of Protection"}, -1, 0},
      {650, {"Rune Smasher", "Bracers of Protection"}, -1, 0},
  };
  // additem and setcomorders are not told which commander to act on, so they must directly follow
  // the popgang that made him. When popgang fails, the rest is skipped, or the items would go to
  // the visitor before.
  for (const visitor &w : five) {
    if (popgang(0, w.type, 0, s.nation, s.lnr) < 0) continue;
    // Shorter item lists are filled up with null pointers by the initialiser, and the test below
    // skips those.
    for (const char *it : w.items)
      if (it) additem(it, 100);
    if (w.order >= 0) setcomorders(w.order, w.target);
  }
  s.created += 5;
}

// Each unit in the province, whoever owns it, is afflicted with a chance of v percent, but the
// message counts only the event owner's units. Those that already have the bit are neither changed
// nor counted. The line must hold exactly one %d.
void afflictall(evstate &s, uint64_t bit, int32_t v, const char *line) {
  int32_t n = 0;
  for (int32_t u = firstlandunit(s.lnr); u >= 0; u = nextlandunit(s.lnr, u)) {
    if (random(100) >= v || (unit[u].aff & bit)) continue;
    unit[u].aff |= bit;
    n += unit[u].owner == s.owner;
  }
  if (n >= 1) t2msg(s.m, line, n);
}

// Every living unit in a province of the map, each with its own chance.
template <class strike>
void worldunits(int32_t chance, strike hit) {
  for (int32_t u = firstlandunit(-1); u >= 0; u = nextlandunit(-1, u)) {
    if (unit[u].lnr < 1) continue;
    // A negative chance hits everyone without drawing a random number; effect 103 passes -1 for
    // this.
    if (chance >= 0 && random(100) >= chance) continue;
    hit(u);
  }
}

void labitem(evstate &s, int32_t v) {
  // The value 9 means the item named in brackets in the event text. Other values pick a random
  // item of level random(v + 1).
  const int32_t item = v == 9 ? mitemnr(s.name) : randmitemlvl(random(v + 1));
  if (item <= 0 || item >= ITEMROWS) return;
  int16_t *pool = kingdom[s.owner].labitems;
  // A slot with zero or less is free and the first one is used. Falling out of the loop means that
  // every slot is taken, and the item is reported as lost.
  for (int32_t i = 0; i < LABITEMS; i++)
    if (pool[i] <= 0) {
      pool[i] = static_cast<int16_t>(item);
      t2msg(s.m, "%s gained\n\n", itemdata[item].name);
      return;
    }
  t2msg(s.m, "%s was lost: the laboratory is full\n\n", itemdata[item].name);
}

void newsite(evstate &s, int32_t v) {
  const int32_t site = v == -1 ? sitename2nr(s.name) : v;
  if (site < 1 || site >= SITEROWS) return;
  landrec &l = land[s.lnr];
  // The first empty slot takes the site, which is marked as known at once. If the province has no
  // empty slot, nothing changes and no line is written.
  for (int32_t i = 0; i < LANDSITES; i++)
    if (l.sites[i] <= 0) {
      setlandsite(s.lnr, i, site);
      l.siteknown[i] = 1;
      t2msg(s.m, "Magic site found\n\n");
      return;
    }
}

// Wounds one random commander of the owner who is researching. The mask stays 64 bits wide on its
// way to hitunit, so affliction bits above the lower 32 are kept.
void researchaff(evstate &s, int64_t mask) {
  int32_t c = -1;
  // Draws again until a researcher comes up. The limit ends the search in a province whose
  // commanders all have other orders.
  for (int32_t t = 0; t < 100000; t++) {
    const int32_t r = randcom(s.lnr, s.owner, 1);
    if (r < 0) break;  // no commander at all: every later draw would find none either
    if (com[r].host_order == ORD_RESEARCH) {
      c = r;
      break;
    }
  }
  if (c < 0) return;
  t2msg(s.m, "%s was wounded\n\n", unitname(com[c].unr));
  hitunit(-1, com[c].unr, mask, EF_AFFLICT, 8192, 0, 1, 4, 0);
}

void pathboost(evstate &s, int32_t code, int32_t v) {
  const int32_t u = randomunit(s.lnr, s.owner, v);
  if (u < 0) return;
  const int32_t c = u2c(u);
  if (c < 0) return;
  // Codes 83..91 become paths 0..8, so code 87 raises path 4 and code 91 the one reported as Holy.
  const int32_t k = code - 83;
  // The current level must be below a fresh roll, so the higher a path already is, the less often
  // it rises.
  if (getpath(c, k) >= drn(3) + 3) return;
  if (com[c].paths[k] < 100) com[c].paths[k]++;
  t2msg(s.m, "%s got %s magic +1\n\n", unitname(u), k < 8 ? pathname(k) : "Holy");
}

// One effect; false when the rest of the list is skipped.
bool effect(evstate &s, int32_t code, int64_t full) {
  const int32_t v = static_cast<int32_t>(full);
  landrec &l = land[s.lnr];
  kingdomrec &kd = kingdom[s.owner];
  switch (code) {
    // -1 selects the other playing kingdom drawn at the start, -2 or less the event owner, and
    // anything else is the nation itself. Later effects make their units for this nation.
    case 1: s.nation = v == -1 ? s.other : v <= -2 ? s.owner : v; break;
    case 2: assassination(s, v); break;
    case 8:
      l.baseinc = saturatedpool(l.baseinc, v);
      t2msg(s.m, "Province income +%d\n\n", v);
      break;
    case 9:
      l.baseres = saturatedpool(l.baseres, v);
      t2msg(s.m, "Province resource +%d\n\n", v);
      break;
    case 10: {
      // Population is stored in tens: 250 with a value of 20 loses 50, which the message gives as
      // 500 people, and the same 50 go to the corpses. A negative value is cut to 0, so this
      // effect cannot add people.
      int32_t k = l.population * v / 100;
      if (k < 0) k = 0;
      l.population = static_cast<int16_t>(l.population - k < 0 ? 0 : l.population - k);
      l.corpses[0] = saturatedpool(l.corpses[0], k);
      if (k != 0 && !s.world) t2msg(s.m, "Population -%d\n\n", 10 * k);
      break;
    }
    case 11: {
      // Worked out before migrate runs, since the message needs the share of the population as it
      // was.
      const int32_t k = l.population * v / 100;
      migrate(s.lnr, v);
      if (k >= 1) t2msg(s.m, "%d people left\n\n", 10 * k);
      break;
    }
    case 12: {
      int32_t d = v;
      // Limits a fall to the unrest there is, so the message tells the real change: unrest 10 with
      // a value of -30 gives -10.
      if (d < 0 && l.unrest + d < 0) d = -l.unrest;
      l.unrest = static_cast<int16_t>(clampi(l.unrest + d, 0, 500));
      if (d != 0 && !s.world) t2msg(s.m, "Unrest +%d\n\n", d);
      break;
    }
    case 13:
    case 51: {
      uint8_t &b = code == 13 ? l.lab : l.temple;
      // A province that already has this state gets no line.
      if (b == static_cast<uint8_t>(v)) break;
      b = static_cast<uint8_t>(v);
      if (!s.world) t2msg(s.m, "%s %s\n\n", code == 13 ? "Lab" : "Temple", v != 0 ? "gained" : "destroyed");
      break;
    }
    case 14: case 15: case 16: case 17: case 18: case 19: gemeffect(s, code, v); break;
    case 20: case 21: case 22: case 23: {
      static const int32_t many[] = {1, 2, 4, 5};
      for (int32_t i = 0; i < many[code - 20]; i++) {
        const int32_t c = eventcom(s, v);
        // Only the single commander of code 20 is announced, and only when he serves the event
        // owner.
        if (code == 20 && c >= 0 && s.nation == s.owner)
          t2msg(s.m, "%s has joined\n\n", montypename(unit[com[c].unr].mnr, 1));
      }
      break;
    }
    case 40: case 97: break;
    case 41: labitem(s, v); break;
    case 42: {
      dbgprintf("  process event gold\n");
      int32_t g = v;
      // 1, 0 and -1 are taken as they are. Larger amounts are multiplied by crandf() + 0.5 and cut
      // toward zero.
      if (g > 1 || g < -1) g = static_cast<int32_t>((static_cast<double>(crandf()) + 0.5) * g);
      // Summed in 64 bits so that a full treasury cannot overflow before the result is held within
      // 0..INT32_MAX.
      int64_t t = static_cast<int64_t>(kd.gold) + g;
      kd.gold = static_cast<int32_t>(t <= 0 ? 0 : t > INT32_MAX ? INT32_MAX : t);
      t2msg(s.m, "Gold +%d\n\n", g);
      break;
    }
    case 43:
      l.orvowner = static_cast<int16_t>(teamleader(s.nation));
      l.orvane = static_cast<int16_t>(clampi(v >= 1 ? dn(v) : 0, 0, 10));
      // Strength 0 and owner -1 go together; effects 64 and 80 keep the same rule.
      if (l.orvane == 0) l.orvowner = -1;
      t2msg(s.m, "Orvane change\n\n");
      break;
    case 44:
      if (s.created < 1) break;  // the last army made belongs to another event
      if (v == 9) {
        additem(s.name, 100);
      } else {
        boostcom(v);
      }
      break;
    case 47:
      // An existing fort is left as it is, whatever its kind.
      if (l.fort > 0) break;
      l.fort = static_cast<uint8_t>(v);
      t2msg(s.m, "Fortification gained\n\n");
      break;
    case 50: {
      int32_t d = clampi(l.defence + v, 0, 100);
      // Defence may not exceed the population figure: 20 plus 25 is 45, but with a population of
      // 30 it ends at 30.
      if (d > l.population) d = l.population < 0 ? 0 : l.population;
      l.defence = static_cast<uint8_t>(d);
      t2msg(s.m, "Defence +%d\n\n", v);
      break;
    }
    case 52:
      // s.owner keeps the former owner, so later effects in the list still act on his kingdom.
      l.owner = l.fortowner = 0;
      l.defence = 0;
      t2msg(s.m, "Province lost\n\n");
      break;
    case 53: {
      quitif(v != GEMS_ALL && (v < 0 || v > 7), "bad vis");
      // Here GEMS_ALL stops at kind 6 and spares kind 7, unlike in gemeffect, where it covers all
      // eight.
      const int32_t lo = v == GEMS_ALL ? 0 : v, hi = v == GEMS_ALL ? 6 : v;
      for (int32_t k = lo; k <= hi; k++) {
        int32_t n = ndn(6, 3);
        // Takes no more than is held, and nothing from a negative pool.
        if (n > kd.gems[k]) n = kd.gems[k] < 0 ? 0 : kd.gems[k];
        kd.gems[k] = static_cast<int16_t>(kd.gems[k] - n);
        if (n >= 1) t2msg(s.m, "%s -%d\n\n", gemnames[k], n);
      }
      break;
    }
    case 54: case 55: case 56: case 57: case 58: case 59: scaleeffect(s, code, v); break;
    case 60: visitors(s); break;
    case 61: afflictall(s, AFF_CURSED, v, "%d units have been cursed\n\n"); break;
    case 62: afflictall(s, AFF_DISEASED, v, "\n\n%d units have been diseased\n\n"); break;
    case 63:
    case 68: {
      const int32_t u = randomunit(s.lnr, s.owner, v);
      // Code 63 spares commanders while 68 does not. When nobody is killed the list goes on, so
      // the effects that follow play only in that case.
      if (u < 0 || (code == 63 && u2c(u) >= 0)) break;
      t2msg(s.m, "%s has been killed\n\n", unitname(u));
      killunit(u);
      return false;
    }
    case 64:
      if (l.orvowner < 0) break;
      l.orvane = static_cast<int16_t>(clampi(l.orvane + v, 0, 10));
      if (l.orvane == 0) l.orvowner = -1;
      t2msg(s.m, "Orvane +%d\n\n", v);
      break;
    case 65: newsite(s, v); break;
    case 66: {
      const int32_t c = eventcom(s, v);
      if (c < 0) break;
      dbgprintf("stealthcom: %s\n", comnamestr(c));
      if (getstealth(com[c].unr) >= 1) {
        com[c].host_order = ORD_SNEAK;
        com[c]._a1 = 0;
      } else {
        dbgprintf("*** stealthcom not stealthy\n");
      }
      break;
    }
    case 69:
      for (int32_t p = 1; p <= lastprov(); p++)
        land[p].unrest = static_cast<int16_t>(clampi(land[p].unrest + v - 5 + random(11), 0, 500));
      t2msg(s.m, "Worldwide: Unrest increased\n\n");
      break;
    case 71: case 72: case 73: case 74: case 75: case 76: scaleeffect(s, code, v); break;
    case 77: researchaff(s, full); break;
    case 78: {
      // Adds v percent of what gi returns for this province and owner, so a value of 50 adds half
      // of it. The product is formed in 64 bits before dividing.
      int64_t t = kd.gold + static_cast<int64_t>(gi(s.lnr, s.owner)) * v / 100;
      kd.gold = static_cast<int32_t>(t < 0 ? 0 : t > INT32_MAX ? INT32_MAX : t);
      t2msg(s.m, "Tax +%d%%\n\n", v);
      break;
    }
    case 79:
      if (v >= 0 && v <= 7) t2msg(s.m, "Worldwide: %s rituals are cheaper this month\n\n", schoolnames[v]);
      break;
    case 80:
      for (int32_t p = 1; p <= lastprov(); p++) {
        if (land[p].orvowner < 0) continue;  // strength without a god would break the province
        land[p].orvane = static_cast<int16_t>(clampi(land[p].orvane + v, 0, 10));
        if (land[p].orvane == 0) land[p].orvowner = -1;
      }
      t2msg(s.m, "Worldwide: Orvane +%d\n\n", v);
      break;
    case 81: {
      const int32_t d = static_cast<int32_t>((static_cast<double>(crandf()) + 0.5) * v);
      const int32_t was = l.population;
      l.population = saturatedpool(l.population, d);
      // Reports the change that was really stored, in people, so a result held at a limit is told
      // correctly.
      if (l.population != was) t2msg(s.m, "Population +%d\n\n", 10 * (l.population - was));
      break;
    }
    case 82: {
      const int32_t site = sitename2nr(s.name);
      if (site >= 1 && !revealsite(s.lnr, site)) dbgprintf("*** failed to reveal %s\n", s.name);
      break;
    }
    case 83: case 84: case 85: case 86: case 87: case 88: case 89: case 90: case 91: pathboost(s, code, v); break;
    case 92: eventunits(s, v, dn(3)); break;
    case 104: eventunits(s, v, 1); break;
    case 93:
      if (!s.world) l.evtcode = static_cast<int16_t>(v);
      break;
    case 95: {
      const int32_t n = strikeland(-1, s.lnr, 100, EF_DAMAGE, v, 2097152, 0);
      if (n >= 1 && !s.world) t2msg(s.m, "%d units have been killed\n\n", n);
      break;
    }
    case 96:
      for (int32_t k = 5; k < MAXKINGDOMS; k++) l.scouted[k] = 1;
      return false;
    case 98:
      newench(ENCH_EVENTDARK, 0, -1, 1);
      t2msg(s.m, "Worldwide: Constant darkness\n\n");
      break;
    case 99:
      worldunits(v, [](int32_t u) { hitunit(-1, u, 2, EF_AFFLICT, 0, 4096, 1, 4, 0); });
      t2msg(s.m, "Worldwide: Units cursed\n\n");
      break;
    case 100:
      worldunits(v, [](int32_t u) { hitunit(-1, u, 1, EF_AFFLICT, 4096, 0, 1, 5, 0); });
      t2msg(s.m, "Worldwide: Units affected by disease\n\n");
      break;
    case 101:
      worldunits(v, [](int32_t u) { hitunit(-1, u, 261, 600, 0, 4096, 1, 4, 0); });
      t2msg(s.m, "Worldwide: Units horror marked\n\n");
      break;
    case 102:
      worldunits(v, [](int32_t u) { healafflict(u); });
      t2msg(s.m, "Worldwide: Units have been healed\n\n");
      break;
    case 103:
      if (v == 0) break;
      // The sign of v decides between ageing and growing younger, and a value of 0 was left out
      // above.
      worldunits(-1, [v](int32_t u) { hitunit(-1, u, static_cast<int64_t>(v), 101, 0, 4096, 1, 5, 0); });
      t2msg(s.m, v >= 1 ? "Worldwide: Units have aged\n\n" : "Worldwide: Units have gotten younger\n\n");
      break;
    default:
      // Codes 24..39 roll ndrn(6, 1) up to ndrn(6, 16); code 30 uses 7.
      if (code >= 24 && code <= 39) eventunits(s, v, ndrn(6, code - 23));
      break;
  }
  return true;
}

}  // namespace

void processevent(int32_t lnr, int32_t evtnr) {
  quitif(lnr < 1 || lnr > landcount || lnr > MAXLNR, "processevent: bad lnr");
  failif(evtnr > EVENTROWS - 1 || evtnr < 0, "processevent: bad evtnr %d", evtnr);
  const evtrow &e = evtdata[evtnr];
  dbgprintf("Process event %d (%.20s) in %d\n", evtnr, e.text ? e.text : "", lnr);
  evstate s = {};
  s.lnr = lnr;
  s.evtnr = evtnr;
  s.owner = land[lnr].owner;
  s.m = -1;
  if (s.owner < 0 || s.owner >= MAXKINGDOMS) {
    dbgprintf("*** Warning: Land %d is owned by player %d\n", lnr, s.owner);
    return;
  }
  s.other = s.owner;
  // Looks for another playing kingdom by random draws. If none turns up, other remains the owner
  // himself.
  for (int32_t t = 0; t < 1000; t++) {
    const int32_t k = random(200);
    if (k != s.owner && ev_playing(k)) {
      s.other = k;
      break;
    }
  }
  s.world = e.rarity >= EVT_WORLDSCRIPTED;
  for (int32_t i = 0; i < EVTEFFS && e.effkind[i] != 0; i++)
    if (e.effkind[i] == 13 || e.effkind[i] == 51 || e.effkind[i] == 65) {
      // Labs, temples and sites belong to whoever holds the fort. One such effect anywhere in the
      // list makes him the owner for the whole event, and this comes before the message is
      // addressed.
      s.owner = land[lnr].fortowner;
      if (s.owner < 0 || s.owner >= MAXKINGDOMS) {
        dbgprintf("*** Warning: Land %d is fortowned by player %d\n", lnr, s.owner);
        return;
      }
      break;
    }
  char text[2000];
  mystrcpy(text, e.text ? e.text : "", sizeof text);
  // Keeps the bracketed name for effects 41, 44, 65 and 82, which look up their item or site by
  // it.
  between(s.name, text, sizeof s.name, '[', ']', 1);
  if (s.world) {
    s.m = newmsg(-1, RCV_ALL, MSG_GENERAL, 0);
    t2msg(s.m, "A worldwide event has occured.\n\n\n %s", text);
  } else {
    s.m = newmsg(-1, s.owner, MSG_PROVINCE, lnr);
    t2msg(s.m, "An unexpected event has occured in %s.\n\n\n %s", land[lnr].name, text);
  }
  t2msg(s.m, "##EFF");
  for (int32_t i = 0; i < EVTEFFS && e.effkind[i] >= 1; i++) {
    dbgprintf("  process event: type%d attr%d\n", e.effkind[i], static_cast<int32_t>(e.effval[i]));
    if (!effect(s, e.effkind[i], e.effval[i])) break;
  }
  // Done after the effects, so the whole finished text is covered. A negative m is no index into
  // msg.
  if (s.m >= 0) replaceall(msg[s.m].text, MSGTEXTLEN, "##landname##", land[lnr].name);
  // The count stops at 0xffff instead of wrapping to 0. Worldwide events are not counted here.
  if (!s.world && evthappen[evtnr] < 0xffff) evthappen[evtnr]++;
}
