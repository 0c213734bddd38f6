/*
 * Resolves raids on other kingdoms' provinces and the discovery of sneaking commanders. A raider
 * is caught, beaten off by the inhabitants, or gets through, taking gold and leaving deaths and
 * unrest. A caught raider fights the patrol in province 0, which stands in for the target; a
 * discovered sneaker fights in the real province. Both use host_battle with its reports turned
 * off, so the messages are written here first and given the battle's result afterwards.
 */
#include "host/raids.h"

#include <algorithm>
#include <vector>

#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/armies.h"
#include "game/landunits.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_alliance.h"
#include "game/rules_squads.h"
#include "host/patrol.h"
#include "host/phases.h"
#include "host/pillage.h"
#include "host/planes.h"
#include "host/population.h"
#include "host/provbattle.h"
#include "turn/orders.h"

namespace {

enum { RAIDPATROLLERS = 1000 };  // patrollers one interception gathers

// The sum is made in 64 bits and then cut to the limit, so it cannot wrap: unrest 32760 plus 50
// becomes 32767.
int32_t raidcapped(int32_t v, int32_t add, int32_t limit) {
  return static_cast<int32_t>(std::min<int64_t>(int64_t{v} + add, limit));
}

void raidunrest(landrec &l, int32_t add) { l.unrest = static_cast<int16_t>(raidcapped(l.unrest, add, INT16_MAX)); }

void raid(int32_t c, int32_t target) {
  const int32_t u = com[c].unr, p = unit[u].owner;
  landrec &l = land[target];
  const int32_t pstr = 10 * getpillagebonus(c);
  // Being caught ends the raid even when interceptraider then finds nobody to fight it.
  if (raidcaught(c, target)) {
    dbgprintf("  raider %s was caught\n", com[c].name);
    interceptraider(c, target);
    return;
  }
  const int32_t pop = l.population;
  // Large populations resist better: 1000 gives a threshold of 100, so with pstr 30 the draw must
  // reach 70 for the raid to get through.
  if (drn(100) + pstr < pop / 10) {
    // k counts tens of people, hence the 10 * k in the messages, and never exceeds half the
    // population.
    const int32_t k = std::min(drn(pstr / 3), pop / 2);
    dbgprintf("  %s failed to raid %s. pstr %d kills %d (p%d)\n", com[c].name, l.name, pstr, k, p);
    killpop(target, k, 50);
    raidunrest(l, std::min(10 * k, ndrn(25, 2)));
    t2msg(newmsg(-1, p, MSG_PROVINCE, target),
          "%s tried to raid %s. %d people were killed before they managed to put up defences and repel the "
          "pillagers.",
          com[c].name, l.name, 10 * k);
    t2msg(newmsg(-1, l.owner, MSG_PROVINCE, target),
          "a small enemy force tried to raid %s but were repelled by the inhabitants. %d people were killed.", l.name,
          10 * k);
    return;
  }
  // f is in ten-thousandths of the population. With pstr 100 it is 75, so a population of 2000
  // loses 15, reported as 150 people and 7 gold. The second term caps strong raiders.
  const int32_t f = std::min(pstr * 75 / 100, 300 + dn(50));
  const int32_t k = static_cast<int32_t>(int64_t{pop} * f / 10000);
  dbgprintf("  %s is raiding in %s. pstr %d kills %d (p%d)\n", com[c].name, l.name, pstr, k, p);
  killpop(target, k, 50);
  l.lflags |= LF_PILLAGED;
  if (p >= 0 && p < MAXKINGDOMS) kingdom[p].gold = raidcapped(kingdom[p].gold, k / 2, INT32_MAX);
  raidunrest(l, std::min(10 * k, ndrn(50, 2)));
  t2msg(newmsg(-1, p, MSG_PROVINCE, target), "%s has raided in %s. %d people were killed and %d gold were confiscated.",
        com[c].name, l.name, 10 * k, k / 2);
  t2msg(newmsg(-1, l.owner, MSG_PROVINCE, target), "an enemy force has raided %s. %d people were killed.", l.name,
        10 * k);
}

void setsubjects(int32_t m, int32_t subject, int32_t subject2) {
  if (m < 0) return;
  msg[m].subject = subject;
  msg[m].subject2 = subject2;
}

}  // namespace

bool raidcaught(int32_t cnr, int32_t target) {
  const int32_t speed = compillspeed(cnr);
  // One try for every four points of strength, rounded up: 9 gives 3 tries, 0 gives none.
  const int32_t n = (destealthstr(target, 1) + 3) / 4;
  for (int32_t i = 0; i < n; i++)
    if (drn(12) > speed) return true;
  return false;
}

int32_t sneakpatrol(int32_t lnr) {
  int32_t p = destealthstr(lnr, 1);
  if (p > 0) p += ndrn(25, 2);
  // Unrest above 5 takes off half its value, at most 50: 40 costs 20 and 120 costs 50. The result
  // may drop below 1, and then host_destealth finds nobody.
  if (land[lnr].unrest > 5) p -= std::min(land[lnr].unrest / 2, 50);
  return p;
}

void interceptraider(int32_t cnr, int32_t lnr) {
  if (cnr < 0 || cnr >= MAXCOMS || lnr < 1 || lnr > landcount || com[cnr].unr < 0) return;
  const int32_t u = com[cnr].unr, p = unit[u].owner;
  landrec &l = land[lnr];
  if (p == l.owner) {
    dbgprintf("*** raider intercepted by friendlies\n");
    return;
  }
  std::vector<int32_t> patrol;
  for (int32_t c = firstlandcom(lnr); c >= 0 && patrol.size() < RAIDPATROLLERS; c = nextlandcom(lnr, c))
    if (com[c].host_order == ORD_PATROL && unit[com[c].unr].hp >= 1) patrol.push_back(c);
  if (patrol.empty() && l.defence < 1) {
    dbgprintf("*** no one to intercept raider\n");
    return;
  }
  const int32_t home = unit[u].lnr;
  setspecialland(lnr);
  // With one owner for land and fort, choosesides treats the target's owner as the holder and
  // skips its branch for a fort in other hands.
  land[0].owner = l.owner;
  land[0].fortowner = l.owner;
  const int32_t m1 = newmsg(-1, p, MSG_BATTLE, lnr);
  t2msg(m1, "%s's raiding party was intercepted by an enemy force and combat ensued.", com[cnr].name);
  const int32_t m2 = newmsg(-1, l.owner, MSG_BATTLE, lnr);
  t2msg(m2, "Patrolling forces in %s intercepted a raiding party and combat ensued.", l.name);
  movetoland(cnr, home, 0, 2);
  for (int32_t c : patrol) movetoland(c, lnr, 0, 2);
  // The battle raises the copy's defence itself once the field is laid out.
  land[0].defence = l.defence;
  saveretreat(cnr);
  // Fought in province 0 but shown as the target; messages is 0 because m1 and m2 already tell
  // both sides.
  const int32_t b = host_battle(0, 0, 0, lnr);
  restoreretreat();
  if (com[cnr].unr >= 0) movetoland(cnr, 0, home, 2);
  for (int32_t c : patrol)
    if (com[c].unr >= 0) movetoland(c, 0, lnr, 2);
  // The seed is known only now. It replaces the province as subject, and the province moves to
  // subject2.
  setsubjects(m1, b, lnr);
  setsubjects(m2, b, lnr);
  killand(0);
}

void host_raid() {
  dbgprintf2("host: raid\n");
  for (int32_t c = 0; c <= highestcom && c < MAXCOMS; c++) {
    if (com[c].host_order != ORD_RAID) continue;
    const int32_t u = com[c].unr;
    quitif(u < 0, "bad raider");
    if (u >= MAXUNITS || unit[u].hp < 1 || unit[u].lnr < 1 || unit[u].owner < 0) continue;
    const int32_t target = com[c]._a1;
    if (target > landcount) {
      // An orders file may name any number: the order goes with its refund.
      dbgprintf("  raid of %s on province %d outside the map removed\n", com[c].name, target);
      rho(c);
      continue;
    }
    if (target < 1 || land[target].owner == unit[u].owner) {
      rho(c);
      continue;
    }
    raid(c, target);
  }
}

void host_destealth() {
  dbgprintf2("host: destealth\n");
  int32_t found = 0;
  for (int32_t c = 0; c <= highestcom && c < MAXCOMS; c++) {
    const int32_t u = com[c].unr;
    if (u < 0 || u >= MAXUNITS || unit[u].hp < 1) continue;
    const int32_t lnr = unit[u].lnr, o = unit[u].owner;
    if (lnr < 1 || lnr > landcount) continue;
    landrec &l = land[lnr];
    if (allied(o, l.owner) || o == l.fortowner) continue;
    const int32_t s = stealthstr(c) + ndrn(25, 2);
    const int32_t pstr = sneakpatrol(lnr);
    // A tie favours the sneaker.
    if (pstr <= s || pstr < 1) continue;
    dbgprintf("  sneaking commander %s was found\n", com[c].name);
    const int32_t m1 = newmsg(-1, o, MSG_BATTLE, lnr);
    t2msg(m1, "%s was discovered and attacked in %s", com[c].name, l.name);
    const int32_t m2 = newmsg(-1, l.owner, MSG_BATTLE, lnr);
    if (patrolcomseen)
      t2msg(m2, "A sneaking enemy was discovered by a patrolling unit and shortly after we attacked with our forces in %s.",
            l.name);
    else
      t2msg(m2, "A sneaking enemy was discovered by the local militia and shortly after we attacked with our forces in %s.",
            l.name);
    // choosesides and hbsetaside pass over busy commanders, so the order is changed before the
    // battle to bring this one into it.
    com[c].host_order = ORD_DEFEND;
    const int32_t b = host_battle(lnr, 0, 0, lnr);
    for (int32_t m : {m1, m2}) {
      if (m < 0) continue;
      // Any nonzero result, -1 included, becomes the subject. With 0 there was no battle, and the
      // message is turned into one about the province.
      if (b != 0) {
        msg[m].subject = b;
      } else {
        msg[m].kind = MSG_PROVINCE;
        msg[m].subject = lnr;
      }
    }
    if (b == 0) dbgprintf("Warning: no battle when discovering sneaker!!!\n");
    found++;
  }
  // One call after the loop serves all its battles, including leaderless troops that hbleaderless
  // left retreating.
  if (found > 0) fleeunits();
}
