#include "tests/support/game/testgames.h"
#include "tests/support/game/testgame_battle.h"
#include "tests/support/game/testgame_duel.h"

#include <cstring>
#include <initializer_list>

#include "foundation/fatal.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_merc.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/rules_montypes.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "gamedata/population.h"
#include "tests/support/game/testgame_hunger.h"
#include "tests/support/game/testgame_mages.h"
#include "tests/support/game/testgame_pillage.h"
#include "tests/support/game/testgame_scouts.h"
#include "tests/support/game/testgame_siege.h"

const char *const testgamescenarios[] = {"economy", "pillage", "siege", "battle", "hunger",
                                         "mages",   "duel",    "scouts", nullptr};

namespace {

// The shipped types a nation's armies are made of.
struct armytypes {
  int32_t god, troop, leader, mage;
};

// From the nation's own lists: its first pretender, its first unit and
// commander, and its first commander with magic.
armytypes typesof(int32_t k) {
  const nationrow &n = nationdata[k];
  armytypes t{n.pretenders[0], -1, -1, -1};
  int32_t section = -1;
  for (int32_t i = 0; i < NATIONRECRUIT && n.recruit[i] != NR_END; i++) {
    int32_t m = n.recruit[i];
    if (m < 0) {
      section = m;
    } else if (section == -1 && t.troop < 0) {
      t.troop = m;
    } else if (section == NR_COMMANDERS) {
      if (t.leader < 0 && !mtismage(m)) t.leader = m;
      if (t.mage < 0 && mtismage(m)) t.mage = m;
    }
  }
  failif(t.god < 1 || t.troop < 1 || t.leader < 1 || t.mage < 1, "testgame: nation %d lacks a type", k);
  return t;
}

enum { BARBARIANS = 25, JADE = 42 };  // population types: the fixture's, and one with holy recruits

// Independents and the free company are barbarians of the fixture's
// population type.
int32_t indeptype(int32_t i) {
  const int32_t mon = poptypedata[BARBARIANS].mon[i];
  quitif(mon < 1, "testgame: the population type has no such type");
  return mon;
}

// Every made-up type of the fixture becomes one of its owner's shipped
// types, with the hit points of that type.
void shiptypes() {
  for (int32_t u = 0; u <= highestunit; u++) {
    unitrec &r = unit[u];
    int32_t m = r.mnr, owner = r.owner;
    if (m < FIXGODTYPE) continue;
    int32_t t;
    if (owner >= FIXA && owner <= FIXC) {
      const armytypes a = typesof(owner);
      t = m == FIXGODTYPE ? a.god : m == FIXLEADERTYPE ? a.leader : a.troop;
    } else {
      t = indeptype(m == FIXLEADERTYPE ? 3 : m == FIXMONSTERTYPE ? 1 : 0);
    }
    setunitmnr(u, t);
    if (r.hp > 0) setunithp(u, mondata[t].hp);
  }
  merc[0].trooptype = indeptype(0);
  usedheroes.mnr[0] = static_cast<int16_t>(typesof(FIXC).leader);
}

void queue(landrec &l, bool coms, int32_t mnr, int32_t count) {
  for (int32_t i = 0; i < count; i++) {
    if (coms)
      l.cqueue[l.cqlen++] = static_cast<int16_t>(mnr);
    else
      l.uqueue[l.uqlen++] = static_cast<int16_t>(mnr);
  }
}

void clearqueues(landrec &l) {
  l.cqlen = l.uqlen = 0;
  l.cpaid = l.upaid = 0;
  l.crepeat = l.urepeat = 0;
  for (int16_t &m : l.cqueue) m = -1;
  for (int16_t &m : l.uqueue) m = -1;
}

// A commander of the nation made a researching mage in its capital.
void mage(int32_t c, int32_t k, int32_t path) {
  int32_t u = com[c].unr;
  setunitmnr(u, typesof(k).mage);
  setunithp(u, mondata[unit[u].mnr].hp);
  setunitlnr(u, kingdom[k].capital);
  unit[u].home = static_cast<int16_t>(kingdom[k].capital);
  memset(com[c].paths, 0, sizeof com[c].paths);
  com[c].paths[path] = 2;
  com[c].host_order = 4;  // research
}

void economy() {
  const armytypes a = typesof(FIXA), b = typesof(FIXB), c = typesof(FIXC);
  for (int32_t p = 1; p <= landcount; p++) clearqueues(land[p]);
  for (int32_t k = FIXA; k <= FIXC; k++) kingdom[k].gold = 600;

  // A's capital: a leader paid and a mage to pay, both to come again; five
  // troops of each kind, the first six paid, the queue repeated.
  landrec &ca = land[FIXCAPA];
  queue(ca, true, a.leader, 1);
  queue(ca, true, a.mage, 1);
  ca.cpaid = 1;
  ca.crepeat = 1;
  const int32_t second = nationdata[FIXA].recruit[1];
  queue(ca, false, a.troop, 5);
  queue(ca, false, second > 0 ? second : a.troop, 5);
  ca.upaid = 6;
  ca.urepeat = 1;
  ca.respool = 200;

  // A's temple province of the jade population: holy recruits, more than
  // the god's allowance, between plain ones.
  landrec &h = land[ECOHOLYPROV];
  h.poptype = JADE;
  h.temple = 1;
  const poptyperow &pop = poptypedata[h.poptype];
  queue(h, false, pop.mon[1], 4);
  queue(h, false, pop.mon[0], 3);
  queue(h, false, pop.mon[1], 3);
  h.upaid = 10;
  h.respool = 200;

  // B's capital: nothing paid yet, the payment comes after upkeep.
  landrec &cb = land[FIXCAPB];
  queue(cb, false, b.troop, 4);
  queue(cb, true, b.leader, 1);

  // C's capital: a repeated troop queue, all paid.
  landrec &cc = land[FIXCAPC];
  queue(cc, false, c.troop, 6);
  cc.upaid = 6;
  cc.urepeat = 1;

  mage(ECOMAGEA, FIXA, 4);
  mage(ECOMAGEB, FIXB, 5);
  for (int32_t k : {FIXA, FIXB}) {
    researchrec &r = research[k];
    memset(&r, 0, sizeof r);
    r.level[k == FIXA ? 4 : 5] = 1;
    r.points[0] = 20;
    r.alloc[0] = 40;
    r.alloc[k == FIXA ? 4 : 5] = 60;
  }
}

}  // namespace

bool maketestgame(const char *scenario) {
  if (!scenario) return false;
  static const struct {
    const char *name;
    void (*build)();
  } builders[] = {{"economy", economy}, {"pillage", pillagescenario}, {"siege", siegescenario},
                  {"battle", battlescenario}, {"hunger", hunger},
                  {"mages", magesscenario},
                  {"duel", duelscenario},
                  {"scouts", scoutsscenario}};
  for (const auto &b : builders)
    if (!strcmp(scenario, b.name)) {
      makefixturegame();
      shiptypes();
      b.build();
      return true;
    }
  return false;
}

void writetestgame(const char *gname) { writefixturegame(gname, gameturn); }
