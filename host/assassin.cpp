// The covert map orders of agents in foreign provinces: unrest, infiltrating
// capitals, assassination, seduction, corruption and luring into the sea.
#include <algorithm>
#include <initializer_list>

#include "battle/pickers.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/armies.h"
#include "game/items_fx.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/msgs.h"
#include "game/names.h"
#include "game/plurals.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_alliance.h"
#include "game/rules_linkrepair.h"
#include "game/rules_paths.h"
#include "game/rules_predicates.h"
#include "game/rules_unitstats.h"
#include "game/statsvisibility.h"
#include "game/units.h"
#include "gamedata/monsters.h"
#include "host/events.h"
#include "host/horrors.h"
#include "host/phases.h"
#include "host/planes.h"
#include "host/provbattle.h"

namespace {

// The orders are compared with host_order and the FX values are ability numbers. AS_SNEAK is the
// one order that is written here rather than acted on.
enum {
  AS_UPRISING = 34,
  AS_ASSASSINATE = 48,
  AS_CORRUPT = 58,
  AS_LURE = 61,
  AS_INFILTRATE = 67,
  AS_SEDUCE = 72,
  AS_SNEAK = 2,  // where an agent hides after his attempt
  FX_SUCCUBUS = 210,
  FX_ASSASSIN = 213,
  FX_SPY = 214,
  FX_TASTE = 218,
  FX_CORRUPTOR = 224,
  FX_BECKON = 247,
  FX_SEDUCE = 298,
  FX_PATIENCE = 461,
};

bool asfemale(int32_t unr) { return (monflags(unr) & MF_FEMALE) != 0; }
int32_t astypesize(int32_t unr) { return mondata[unit[unr].mnr].size; }
int32_t astaste(int32_t unr) { return getunitfx(unr, FX_TASTE, 1); }
bool asinsea(int32_t lnr) { return lnr >= 1 && (landgeo[lnr].terrain & TER_SEA); }

// The order and its argument are cleared together, so no argument of the old order is left for the
// next one.
void ascancel(int32_t c) {
  com[c].host_order = 0;
  com[c]._a1 = 0;
}

// The capital of the kingdom when it holds it by the test's field, else 0;
// a capital off the map counts as lost.
int32_t asowncapital(int32_t p, bool byfort) {
  // The caller picks the test: seduction needs the province itself, corruption needs the fort. A
  // capital whose fort holds out while the province is lost therefore serves the corruptor but not
  // the seducer.
  const int32_t cap = kingdom[p].capital;
  if (cap < 1 || cap > landcount) return 0;
  return (byfort ? land[cap].fortowner : land[cap].owner) == p ? cap : 0;
}

// The victim of the attempt: a commander of a foreign side with a living
// body in the province, -1 none.
int32_t asvictim(int32_t lnr, int32_t p, bool needenemy) {
  // The pick is made once and then checked, so an unsuitable commander ends the attempt instead of
  // leading to another pick. With needenemy set, allies of p are refused as well.
  const int32_t c = randenmcom(lnr, p, 0);
  if (c < 0) return -1;
  const int32_t v = com[c].unr;
  if (v < 0 || unit[v].hp <= 0 || unit[v].lnr != lnr || unit[v].owner == p) return -1;
  if (needenemy && allied(unit[v].owner, p)) return -1;
  return c;
}

// Messages are written before the fight, but the battle seed is known only afterwards, so it is
// filled in here. Negative message numbers are skipped because they would index outside msg.
void assubjects(std::initializer_list<int32_t> msgs, int32_t b, int32_t lnr) {
  for (int32_t m : msgs) {
    if (m < 0) continue;
    msg[m].subject = b;
    msg[m].subject2 = lnr;
  }
}

// The agent and the victim fight in province 0 as a copy of the province,
// held by the victim's side; everybody goes back afterwards. The seed.
int32_t asfight(int32_t agent, int32_t victim, int32_t lnr, bool ambushchance, int32_t patience,
                bool sea) {
  // Both owners are read before the battle, since returnsurvivors needs them afterwards, when
  // either commander may be dead.
  const int32_t p = unit[com[agent].unr].owner, q = unit[com[victim].unr].owner;
  setspecialland(lnr);
  // Province and fort both go to the victim's side, so the agent is the intruder whoever owns the
  // real province.
  land[0].owner = static_cast<int16_t>(q);
  land[0].fortowner = static_cast<int16_t>(q);
  if (sea) landgeo[0].terrain |= TER_SEA;
  if (ambushchance && random(100) < 50) landgeo[0].terrain |= TER_OTHERPLANE;
  com[agent].host_order = 0;
  const int32_t vmode = sea ? 0 : 1;
  movetoland(agent, lnr, 0, 0);
  // Set after the agent has moved and before the victim does, so it can only affect the victim's
  // move. A patience of 2 gives 20; attempts that pass 0 wipe the bonus of an earlier
  // assassination.
  followbonus = patience * 10;
  movetoland(victim, lnr, 0, vmode);
  // The victim's orders are saved around the battle and restored before he moves back, so the
  // fight does not change what he was told to do.
  savecomorders(victim);
  const int32_t b = host_battle(0, 0, 0, lnr);
  restorecomorders();
  // The moves mirror those before the battle, the victim with the same vmode. Survivors of both
  // sides are collected before killand clears province 0, which must come last.
  movetoland(agent, 0, lnr, 0);
  movetoland(victim, 0, lnr, vmode);
  returnsurvivors(lnr, p);
  returnsurvivors(lnr, q);
  killand(0);
  return b;
}

// The victim and the agent go to the destination; the victim changes sides
// and leaves his troops behind.
void astakeover(int32_t agent, int32_t victim, int32_t dest) {
  // The new owner is read from the agent's body, so nothing here depends on the victim's old side.
  // His squad links are cut, which keeps his troops from changing sides with him, and his order is
  // dropped so that he does not act for his new owner in the same pass. fixunitrefs runs last,
  // once places, owner and links have all changed.
  const int32_t p = unit[com[agent].unr].owner, v = com[victim].unr;
  setunitlnr(v, dest);
  unit[v].owner = static_cast<int16_t>(p);
  com[victim].host_order = 0;
  for (int32_t &s : com[victim].snr) s = -1;
  setunitlnr(com[agent].unr, dest);
  fixunitrefs();
}

void asuprising(int32_t lnr) {
  // Summed in 32 bits and capped at 500 before it is narrowed: 495 plus a roll of 12 gives 507 and
  // is stored as 500. The warning goes to the holder of the fort, who need not own the province.
  int32_t unrest = land[lnr].unrest + drn(20);
  land[lnr].unrest = static_cast<int16_t>(unrest > 500 ? 500 : unrest);
  t2msg(newmsg(-1, land[lnr].fortowner, MSG_PROVINCE, lnr),
        "The unrest in %s is increasing. This could be the work of enemy spies.", land[lnr].name);
}

void asinfiltrate(int32_t c, int32_t lnr, int32_t p) {
  const int32_t f = land[lnr].fortowner;
  // Only the capital of the kingdom holding its fort can be infiltrated, and kingdoms numbered
  // below 5 do not count. The order is cancelled here because host_assassin leaves an
  // infiltrator's order standing.
  if (f < 5 || f >= MAXKINGDOMS || kingdom[f].capital != lnr) {
    t2msg(newmsg(-1, p, MSG_PROVINCE, lnr), "The infiltration of %s failed. Infiltration in this province is pointless.",
          land[lnr].name);
    ascancel(c);
    return;
  }
  // An even chance. Success always sets level 0; an agent with any magic also sets level 3, and
  // one with a priest level sets level 5.
  if (random(100) >= 50) {
    setinfolevel(p, f, gameturn, 0);
    if (magicsum(c) != 0) setinfolevel(p, f, gameturn, 3);
    if (priestlvl(c) != 0) setinfolevel(p, f, gameturn, 5);
    t2msg(newmsg(-1, p, MSG_PROVINCE, lnr),
          "The infiltration of %s was successful. You now know the history of its development.", land[lnr].name);
    return;
  }
  t2msg(newmsg(-1, p, MSG_PROVINCE, lnr),
        "The infiltration of %s failed. %s was exposed and had to abort the infiltration.", land[lnr].name,
        unitname(com[c].unr));
  t2msg(newmsg(-1, f, MSG_PROVINCE, lnr),
        "An enemy spy tried to infiltrate the capital, but the attempt was discovered in time. The spy managed to "
        "escape and might try again.");
}

void asassassinate(int32_t c, int32_t lnr, int32_t p) {
  const int32_t vc = asvictim(lnr, p, true);
  if (vc < 0) return;
  const int32_t au = com[c].unr, v = com[vc].unr, q = unit[v].owner;
  dbgprintf("  %s trying to assassinate %s in land %d\n", unitname(au), unitname(v), lnr);
  // The victim's side and the agent's side each get a message of their own. The names go in before
  // the fight, while both commanders are certain to be alive.
  const int32_t mq = newmsg(-1, q, MSG_BATTLE, 0);
  t2msg(mq, "%s was the victim of an assassination attempt.", unitname(v));
  const int32_t mp = newmsg(-1, p, MSG_BATTLE, 0);
  t2msg(mp, "%s tried to assassinate %s the %s.", unitname(au), com[vc].name, unittypename(v));
  // The only attempt that passes on the agent's patience. It also allows the even chance of the
  // other plane terrain in asfight.
  const int32_t b = asfight(c, vc, lnr, true, getunitfx(au, FX_PATIENCE, 1), false);
  assubjects({mq, mp}, b, lnr);
}

// The province the seducer takes the victim to, 0 when there is none.
int32_t asseducedest(int32_t c, int32_t lnr, int32_t p, int32_t v) {
  if (getitemfx(c, FX_SUCCUBUS, 0) > 0) return asowncapital(p, false);
  const int32_t au = com[c].unr;
  // Neighbours are drawn at random, up to 1000 times, until one owned by p turns up. A sea
  // province is accepted only if seducer and victim can both be there; with no victim, v is -1 and
  // sea is refused.
  for (int32_t i = 0; i < 1000; i++) {
    const int32_t h = randnbor(lnr);
    if (h < 0 || land[h].owner != p) continue;
    if (asinsea(h) && !(canseeinsea(au) && v >= 0 && canseeinsea(v))) continue;
    return h;
  }
  return 0;
}

void asseduce(int32_t c, int32_t lnr, int32_t p) {
  // The victim is not checked until a destination is found, so the player hears of a missing
  // refuge even when there was nobody to seduce.
  const int32_t vc = randenmcom(lnr, p, 0);
  const int32_t v = vc >= 0 ? com[vc].unr : -1;
  const int32_t au = com[c].unr;
  const int32_t h = asseducedest(c, lnr, p, v);
  if (h <= 0) {
    t2msg(newmsg(-1, p, MSG_COMMANDER, c),
          "With nowhere to run with the victim afterwards, %s aborted the seduction attempt.", unitname(au));
    return;
  }
  if (v < 0 || unit[v].hp <= 0 || unit[v].lnr != lnr || unit[v].owner == p) return;
  const int32_t q = unit[v].owner;
  bool interested = true, success = false;
  // A victim larger than size 3 cannot be seduced, but interested stays true, so the failure text
  // does not blame a lack of interest unless his morale is 20 or more.
  if (astypesize(v) <= 3) {
    const int32_t taste = astaste(v);
    // For a male agent a female victim needs a taste of 0 or more and a male one at least 1. For a
    // female agent a male victim needs 0 or less and a female one a negative taste.
    if (!asfemale(au))
      interested = !((!asfemale(v) && taste < 1) || taste < 0);
    else
      interested = !((asfemale(v) && taste >= 0) || taste > 0);
    if (interested) {
      const int32_t allure = getitemfx(c, FX_TASTE, 0) + std::max(getitemfx(c, FX_SUCCUBUS, 0), getitemfx(c, FX_SEDUCE, 0));
      // Both contests must be won and the victim must be visible. A resistance of 18 against the
      // fixed 16 means the agent's roll has to beat the victim's by 2 or more. The morale rolls
      // are made only if the first contest is won.
      success = getmr(v) + ndrn(6, 2) <= ndrn(6, 2) + 16 && getmaxmorale(v) + ndrn(6, 2) <= ndrn(6, 2) + allure &&
                isvisible(v);
    }
  }
  if (success) {
    dbgprintf("  %s succeeded seduction of %s in land %d\n", unitname(au), unitname(v), lnr);
    t2msg(newmsg(-1, p, MSG_COMMANDER, c),
          "%s successfully seduced an enemy commander called %s. %s has been happily transported to your home with "
          "help of the %s.",
          unitname(au), com[vc].name, HeShe(v), unittypename(au));
    t2msg(newmsg(-1, q, MSG_PROVINCE, lnr), "%s disappeared one night and was never seen again.", unitname(v));
    astakeover(c, vc, h);
    return;
  }
  dbgprintf("  %s failed seduction of %s in land %d\n", unitname(au), unitname(v), lnr);
  const int32_t mq = newmsg(-1, q, MSG_BATTLE, 0);
  t2msg(mq, "%s managed to resist an hostile seduction attempt and a battle ensued.", unitname(v));
  const int32_t mp = newmsg(-1, p, MSG_BATTLE, 0);
  if (interested && getmaxmorale(v) < 20)
    t2msg(mp, "%s failed to seduce %s and a battle ensued.", unitname(au), com[vc].name);
  else
    t2msg(mp,
          "%s failed to seduce %s and a battle ensued. In fact %s wasn't even remotely interested in the beauty of "
          "the %s.",
          unitname(au), com[vc].name, com[vc].name, unittypename(au));
  const int32_t b = asfight(c, vc, lnr, true, 0, false);
  assubjects({mq, mp}, b, lnr);
}

void ascorrupt(int32_t c, int32_t lnr, int32_t p) {
  const int32_t vc = asvictim(lnr, p, false);
  if (vc < 0) return;
  const int32_t au = com[c].unr, v = com[vc].unr, q = unit[v].owner;
  // Unlike seduction, a missing capital does not call off the attempt: it makes success
  // impossible, and the corruptor has to fight.
  const int32_t cap = asowncapital(p, true);
  bool success = astypesize(v) <= 5 && cap > 0;
  if (success) {
    // Corruption is a single contest of morale against the ability, with no test of magic
    // resistance. Victims up to size 5 can be taken, against 3 for seduction.
    const int32_t power = getitemfx(c, FX_CORRUPTOR, 0) + ndrn(6, 2);
    success = getmaxmorale(v) + ndrn(6, 2) <= power && isvisible(v);
  }
  if (success) {
    dbgprintf("  %s succeeded corruption of %s in land %d\n", unitname(au), unitname(v), lnr);
    t2msg(newmsg(-1, p, MSG_COMMANDER, c),
          "%s successfully corrupted an enemy commander called %s. %s has been transported to your home with help "
          "of the demon lord.",
          unitname(au), com[vc].name, HeShe(v));
    t2msg(newmsg(-1, q, MSG_PROVINCE, lnr), "%s disappeared one night and was never seen again.", unitname(v));
    astakeover(c, vc, cap);
    return;
  }
  dbgprintf("  %s failed corruption of %s in land %d\n", unitname(au), unitname(v), lnr);
  const int32_t mq = newmsg(-1, q, MSG_BATTLE, 0);
  t2msg(mq, "%s managed to resist an hostile corruption attempt and a battle ensued.", unitname(v));
  const int32_t mp = newmsg(-1, p, MSG_BATTLE, 0);
  t2msg(mp, "%s failed to corrupt %s and a battle ensued.", unitname(au), com[vc].name);
  const int32_t b = asfight(c, vc, lnr, false, 0, false);
  assubjects({mq, mp}, b, lnr);
}

void aslure(int32_t c, int32_t lnr, int32_t p) {
  const int32_t vc = asvictim(lnr, p, false);
  if (vc < 0) return;
  const int32_t au = com[c].unr, v = com[vc].unr, q = unit[v].owner;
  const int32_t taste = astaste(v);
  // The same preference as for a female seducer: a male victim needs a taste of 0 or less, a
  // female one a negative taste.
  const bool attracted = !((asfemale(v) && taste >= 0) || taste >= 1);
  bool success = false;
  if (attracted) {
    success = getmr(v) + ndrn(6, 2) <= ndrn(6, 2) + 16;
    if (success) {
      const int32_t song = getitemfx(c, FX_BECKON, 0) + ndrn(6, 2);
      success = getmaxmorale(v) + ndrn(6, 2) <= song && isvisible(v);
    }
  }
  // A failed lure costs the agent nothing: both sides get a message and no battle follows, unlike
  // a failed seduction or corruption.
  if (!success) {
    dbgprintf("  %s failed luring %s in land %d\n", unitname(au), unitname(v), lnr);
    t2msg(newmsg(-1, q, MSG_COMMANDER, vc), "%s managed to resist a magically alluring song that was heard from the water.",
          unitname(v));
    if (attracted && getmaxmorale(v) < 20)
      t2msg(newmsg(-1, p, MSG_COMMANDER, c), "%s failed to lure %s into the sea.", unitname(au), com[vc].name);
    else
      t2msg(newmsg(-1, p, MSG_COMMANDER, c),
            "%s failed to lure an enemy called %s into the water. In fact %s wasn't attracted at all to this most "
            "beautiful song.",
            unitname(au), com[vc].name, com[vc].name);
    return;
  }
  dbgprintf("  %s succeeded luring %s in land %d\n", unitname(au), unitname(v), lnr);
  // A victim who can live in the sea does not drown, so he fights in a province 0 that is turned
  // into sea. All others are killed outright.
  if (canseeinsea(v)) {
    const int32_t mp = newmsg(-1, p, MSG_BATTLE, 0);
    t2msg(mp,
          "%s successfully lured an enemy commander called %s into the sea. Unfortunately he didn't drown and a "
          "battle ensued.",
          unitname(au), com[vc].name);
    const int32_t mq = newmsg(-1, q, MSG_BATTLE, 0);
    t2msg(mq,
          "%s disappeared one night and entered the sea. This night some people heard the most beautiful song. %s "
          "was disappointed to find a fish being instead of the beautiful female he had envisioned. He attacked her "
          "in rage and disappointment.",
          unitname(v), com[vc].name);
    const int32_t b = asfight(c, vc, lnr, false, 0, true);
    assubjects({mq, mp}, b, lnr);
    return;
  }
  t2msg(newmsg(-1, p, MSG_COMMANDER, c), "%s successfully lured an enemy commander called %s into the sea where he drowned.",
        unitname(au), com[vc].name);
  t2msg(newmsg(-1, q, MSG_PROVINCE, lnr),
        "%s disappeared one night and was never seen again. This night some people heard the most beautiful song.",
        unitname(v));
  killunit(v);
  fixunitrefs();
}

// The ability an order needs, and what the log says when it is missing.
bool ashasability(int32_t c, int32_t order) {
  // Infiltration has no case here and falls to the default, so any commander may try it. When
  // false is returned the caller cancels the order.
  switch (order) {
    case AS_UPRISING:
      if (getitemfx(c, FX_SPY, 0) > 0) return true;
      dbgprintf("Bad spy\n");
      return false;
    case AS_ASSASSINATE:
      if (getitemfx(c, FX_ASSASSIN, 1) > 0) return true;
      dbgprintf("Bad assassin\n");
      return false;
    case AS_SEDUCE:
      if (getitemfx(c, FX_SUCCUBUS, 0) > 0 || getitemfx(c, FX_SEDUCE, 0) > 0) return true;
      dbgprintf("Bad succubus\n");
      return false;
    case AS_CORRUPT:
      if (getitemfx(c, FX_CORRUPTOR, 0) > 0) return true;
      dbgprintf("Bad Corruptor\n");
      return false;
    case AS_LURE:
      if (getitemfx(c, FX_BECKON, 0) > 0) return true;
      dbgprintf("Bad beckoning\n");
      return false;
    default: return true;
  }
}

}  // namespace

void host_assassin() {
  dbgprintf2("host: assassin\n");
  // Commanders act in number order and each sees what the earlier ones did. An agent who was
  // seduced or corrupted before his turn has lost his order and is passed over.
  for (int32_t c = 0; c <= highestcom; c++) {
    const int32_t u = com[c].unr;
    // Only living agents act: one killed earlier in the month stays dead.
    if (u < 0 || unit[u].hp <= 0) continue;
    const int32_t lnr = unit[u].lnr, p = unit[u].owner;
    if (lnr < 1 || lnr > landcount) continue;
    const int32_t order = com[c].host_order;
    if (order != AS_UPRISING && order != AS_INFILTRATE && order != AS_ASSASSINATE && order != AS_SEDUCE &&
        order != AS_CORRUPT && order != AS_LURE)
      continue;
    if (allied(p, land[lnr].owner)) {
      dbgprintf2("assassin: friendly lnr\n");
      continue;
    }
    if (!ashasability(c, order)) {
      ascancel(c);
      continue;
    }
    switch (order) {
      // These two continue past the end of the loop body, so the order stays as the function left
      // it. The other four break and are sent into hiding.
      case AS_UPRISING: asuprising(lnr); continue;
      case AS_INFILTRATE: asinfiltrate(c, lnr, p); continue;
      case AS_ASSASSINATE: asassassinate(c, lnr, p); break;
      case AS_SEDUCE: asseduce(c, lnr, p); break;
      case AS_CORRUPT: ascorrupt(c, lnr, p); break;
      case AS_LURE: aslure(c, lnr, p); break;
    }
    // Reached even when no victim was found or the attempt was called off. It also replaces the
    // zero that asfight put in the agent's order.
    com[c].host_order = AS_SNEAK;
    com[c]._a1 = 0;
  }
}
