/*
 * Plays out two commander orders, pillage and relinquish, and supplies the strength and speed
 * figures that weigh a plundering army. Both phases walk the commander records in ascending order,
 * skip those whose body or province is unusable, and change the land records at once, so a later
 * commander in the same province meets what an earlier one left. The army figures combine the
 * commander's body with the squad units that eachtroopwith finds beside him.
 */
#include "host/pillage.h"

#include <algorithm>

#include "battle/pickers.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/squadunits.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_actionpoints.h"
#include "game/rules_predicates.h"
#include "game/rules_unitstats.h"
#include "gamedata/nations.h"
#include "host/phases.h"
#include "host/population.h"
#include "turn/orders.h"

namespace {

enum { PILL_FEAR = 183, ORD_RELINQUISH = 66 };

void checkpillunr(int32_t unr, const char *msg) { quitif(unr < 0 || unr > highestunit || unr >= MAXUNITS, msg); }

// The commander's body, -1 none.
int32_t pillbody(int32_t cnr) {
  // Two bounds are tested: highestcom, the last record in use, and the size of the table. Callers
  // can then pass a doubtful number and need to test just for -1.
  if (cnr < 0 || cnr > highestcom || cnr >= MAXCOMS) return -1;
  int32_t u = com[cnr].unr;
  return u >= 0 && u < MAXUNITS ? u : -1;
}

// Calls f for every living unit of the commander's squads standing in his
// province, squad by squad; a squad he lists twice counts once.
template <class F>
void eachtroopwith(int32_t cnr, int32_t body, F f) {
  // The body must be valid here; both callers have ruled out -1 first. Squad units in another
  // province are left out, so a split army counts with the part that is with its commander.
  const int32_t lnr = unit[body].lnr;
  const int32_t *snr = com[cnr].snr;
  for (int32_t i = 0; i < COMSQUADS; i++) {
    if (snr[i] == -1 || std::find(snr, snr + i, snr[i]) != snr + i) continue;
    for (int32_t u = firstsquadunit(snr[i]); u >= 0; u = nextsquadunit(snr[i], u))
      if (u != body && unit[u].lnr == lnr) f(u);
  }
}

// The sum is made in 64 bits and cut to the limit before it is narrowed, so a full gold, unrest or
// pillaged field stays at its maximum and does not wrap.
int32_t pillcapped(int32_t v, int32_t add, int32_t limit) { return static_cast<int32_t>(std::min<int64_t>(int64_t{v} + add, limit)); }

void pillage(int32_t cnr, int32_t u) {
  const int32_t lnr = unit[u].lnr, p = unit[u].owner;
  landrec &l = land[lnr];
  const int32_t str = compillstr(cnr), n = l.population;
  const char *who = com[cnr].name;
  // The army must beat a fifteenth of the population: against 3000 a strength of 200 fails and 201
  // succeeds.
  if (str > n / 15) {
    const int32_t r = std::min(dn(50) + 400, str);
    // With population 3000 and r at 420 this kills 3000 * 420 / 2000 = 630. Half of that, 315,
    // becomes gold, and the message speaks of 6300 people because population is kept in tens. The
    // product is 64 bits wide so that it cannot overflow.
    const int32_t k = static_cast<int32_t>(int64_t{n} * r / 2000);
    dbgprintf("  %s is pillaging in %s. pstr %d (%d/1000) kills %d (p%d)\n", who, l.name, str, r, k, p);
    killpop(lnr, k, 50);
    l.lflags |= LF_PILLAGED;
    const int32_t g = k / 2;
    if (p >= 0 && p < MAXKINGDOMS) kingdom[p].gold = pillcapped(kingdom[p].gold, g, INT32_MAX);
    l.unrest = static_cast<int16_t>(pillcapped(l.unrest, ndrn(50, 4), INT16_MAX));
    l.pillaged = static_cast<uint16_t>(pillcapped(l.pillaged, g, UINT16_MAX));
    t2msg(newmsg(-1, p, MSG_PROVINCE, lnr), "%s has pillaged in %s. %d people were killed and %d gold were confiscated.",
          who, l.name, 10 * k, g);
  } else {
    const int32_t k = drn(str / 2);
    dbgprintf("  %s failed to pillage %s. pstr %d (%d/1000) kills %d (p%d)\n", who, l.name, str, -1, k, p);
    killpop(lnr, k, 50);
    l.unrest = static_cast<int16_t>(pillcapped(l.unrest, ndrn(20, 2), INT16_MAX));
    t2msg(newmsg(-1, p, MSG_PROVINCE, lnr),
          "%s tried to pillage %s. %d people were killed before they managed to put up defences and repel the "
          "pillagers.",
          who, l.name, 10 * k);
  }
}

void relinquish(int32_t cnr, int32_t lnr, int32_t p) {
  rho(cnr);
  landrec &l = land[lnr];
  // Ownership is tested again for each order: once one commander has given the province away, a
  // second relinquish order from the same kingdom ends here without a message.
  if (l.owner != p) return;
  const int32_t c = randallycom(lnr, p, p, 0);
  if (c < 0) {
    t2msg(newmsg(-1, p, MSG_PROVINCE, lnr),
          "The relinquishment of %s failed due to no allied commander being present there.", l.name);
    return;
  }
  const int32_t k = unit[com[c].unr].owner;
  if (k < 5 || k >= MAXKINGDOMS || k == p) {
    dbgprintf("Bad reliquishee, op %d\n", k);
    return;
  }
  // The fort follows only when the owner held it, so a besieger keeps his claim. This has to come
  // before l.owner changes, since it compares the two.
  if (l.fortowner == l.owner) l.fortowner = static_cast<int16_t>(k);
  l.owner = static_cast<int16_t>(k);
  // A quarter of the defence is lost, rounded down: 10 becomes 8, and 3 stays 3.
  l.defence = static_cast<uint8_t>(l.defence - l.defence / 4);
  dbgprintf("Reliquish successful, %d -> %d\n", p, k);
  t2msg(newmsg(-1, p, MSG_PROVINCE, lnr), "You have successfully relinquished %s to %s.", l.name, nationdata[k].name);
  t2msg(newmsg(-1, k, MSG_PROVINCE, lnr), "%s has been relinquished to you.", l.name);
}

}  // namespace

int32_t unitpillstr(int32_t unr) {
  checkpillunr(unr, "unitpillstr: bad unr");
  // For a unit of strength 15 that flies and has fear 5 the result is (15 + 25 + 50) / 2 = 45. The
  // halving is done per unit, so odd halves are dropped before an army is summed.
  const int32_t move = canfly(unr) ? 25 : getmaxap(unr, 0);
  return (getstr(unr) + move + 10 * getunitfx(unr, PILL_FEAR, 1)) / 2;
}

int32_t unitpillspeed(int32_t unr) {
  checkpillunr(unr, "unitpillspeed: bad unr");
  return canfly(unr) ? 50 : getmaxap(unr, 0);
}

int32_t compillstr(int32_t cnr) {
  const int32_t body = pillbody(cnr);
  if (body < 0) return 0;
  int32_t s = unitpillstr(body);
  eachtroopwith(cnr, body, [&](int32_t u) { s = pillcapped(s, unitpillstr(u), INT32_MAX); });
  return s;
}

int32_t compillspeed(int32_t cnr) {
  const int32_t body = pillbody(cnr);
  if (body < 0) return 0;
  int32_t s = unitpillspeed(body);
  // The minimum means that one slow unit sets the pace of the whole army.
  eachtroopwith(cnr, body, [&](int32_t u) { s = std::min(s, unitpillspeed(u)); });
  return s;
}

void host_pillage() {
  dbgprintf2("host: pillage\n");
  for (int32_t c = 0; c <= highestcom && c < MAXCOMS; c++) {
    if (com[c].host_order != ORD_PILLAGE) continue;
    // Records freed by a death keep their order byte; so does a pillager
    // sent off the map after the orders were checked.
    const int32_t u = pillbody(c);
    if (u < 0 || unit[u].hp <= 0) {
      dbgprintf("  pillager %d has no living unit, skipped\n", c);
      continue;
    }
    if (unit[u].lnr < 1 || unit[u].lnr > landcount) {
      dbgprintf("  pillager %s is in no province (%d), skipped\n", com[c].name, unit[u].lnr);
      continue;
    }
    pillage(c, u);
  }
}

void host_relinquish() {
  dbgprintf2("host: relinquish\n");
  for (int32_t c = 0; c <= highestcom && c < MAXCOMS; c++) {
    if (com[c].host_order != ORD_RELINQUISH) continue;
    const int32_t u = com[c].unr;
    if (u < 0 || u >= MAXUNITS) {
      dbgprintf("  freed commander record %d still orders a relinquish, skipped\n", c);
      continue;
    }
    const unitrec &r = unit[u];
    // The owner must be a real kingdom number and the province a real one, because relinquish
    // indexes the land table and sends messages with them unchecked.
    if (r.hp <= 0 || r.lnr < 1 || r.lnr > landcount || r.owner < 0 || r.owner >= MAXKINGDOMS) continue;
    relinquish(c, r.lnr, r.owner);
  }
}
