/*
 * Forces a battle on one commander in a target province. The rituals share a path: find the
 * province, pick a victim, hold a magic resistance contest where the spell has one, open the
 * reports, place the attackers and fight in land 0. That land is shared by these battles, so it
 * has to be prepared before the attackers and the victim are put there. Settings and results also
 * pass through globals: battlewitness and endcondition are set around a battle, and battlewinner
 * is read after it.
 */
#include "magic/battlerituals.h"

#include <vector>

#include "battle/battlestate.h"
#include "battle/pickers.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/armies.h"
#include "game/busycom.h"
#include "game/items_fx.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/msgs.h"
#include "game/plurals.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/reset.h"
#include "game/rules_actionpoints.h"
#include "game/rules_paths.h"
#include "game/rules_predicates.h"
#include "game/rules_size.h"
#include "gamedata/monsters.h"
#include "host/horrors.h"
#include "host/planes.h"
#include "host/provbattle.h"
#include "host/voidunits.h"
#include "magic/remotebattle.h"
#include "magic/spells.h"

namespace {

// Owner of the conjured monsters, except the nightmare's horror, which fights for the caster's
// owner. ritsnatchers also compares battlewinner with it to learn whether the monsters won.
enum { KDM_RITUALMONSTERS = 1 };

// nightmarehorror draws an index with random(20), so the length of this list and that number have
// to change together.
const int16_t horrorlist[20] = {453, 454, 455, 456, 457, 458, 459, 460, 461, 530,
                                138, 195, 197, 266, 307, 399, 440, 518, 528, 533};

// Takes 64 bits so that an oversized raw value is rejected here, before the cast to int32_t could
// wrap it into a valid type.
bool brittype(int64_t t) { return t >= 1 && t <= MAXMNR; }

// The fallback name is needed by ritbehemoth, whose failure report names the monster even when its
// type is what failed the check.
const char *britmonname(int64_t t) { return brittype(t) ? mondata[t].name : "monster"; }

// Looks the unit up afresh, so it can be used after a battle, when a unit number saved earlier may
// no longer be the commander's.
int32_t britunit(int32_t cnr) { return cnr >= 0 && cnr < MAXCOMS ? com[cnr].unr : -1; }

// Makes no range check: the commander must exist and have a unit, so callers test the result of
// their draw first.
int32_t britowner(int32_t cnr) { return unit[com[cnr].unr].owner; }

const char *britname(int32_t cnr) { return com[cnr].name; }

// The victim's own report of the battle to come.
int32_t britvicreport(int32_t cnr) { return newmsg(-1, britowner(cnr), MSG_BATTLE, 0); }

// A commander message to the victim's owner about him.
int32_t britcommsg(int32_t cnr) { return newmsg(-1, britowner(cnr), MSG_COMMANDER, cnr); }

bool britfeeble(int32_t unr) { return unit[unr].aff & AFF_FEEBLEMINDED; }

// The monster of the raw damage against the victim in a copy of the target,
// the victim with his guards; the battle number.
int32_t britmonsterbattle(ritcast &c, int32_t target, int32_t viccnr, int32_t vicreport) {
  // The ground comes first, since popgang fills the land that this call prepares.
  ritbattleground(target, britowner(viccnr));
  popgang(0, (int32_t)c.raw, 0, KDM_RITUALMONSTERS, 0);
  return ritremotebattle(c, target, viccnr, 1, 1, vicreport);
}

}  // namespace

int32_t nightmarehorror(int32_t lnr) {
  const bool sea = landgeo[lnr].terrain & TER_SEA;
  for (int32_t i = 0; i < HORRORDRAWS; i++) {
    const int32_t t = horrorlist[random(20)];
    const uint64_t f = mondata[t].flags;
    // At sea a horror needs one of the two water flags; on land just MF_AQUATIC rules it out. A
    // monster with MF_AMPHIBIAN alone therefore fits both.
    if (sea ? (f & (MF_AQUATIC | MF_AMPHIBIAN)) != 0 : !(f & MF_AQUATIC)) return t;
  }
  return -1;
}

void ritbehemoth(ritcast &c) {
  const int32_t t = rittarget(c);
  if (t <= 0) return;
  const bool nofloat = getspellattr((uint32_t)c.spell, SA_NOFLOATING) >= 1;
  // With the no-floating attribute, a floating victim is drawn again up to 25 times. If the first
  // draw and all 25 redraws float, v becomes -1. Without this bound, a province with nothing but
  // floating enemies would hold the loop for ever.
  int32_t v = randenmcom(t, c.owner, 0);
  for (int32_t redraws = 0; v >= 0 && nofloat && isfloating(com[v].unr); redraws++) {
    if (redraws == 25) {
      v = -1;
      break;
    }
    v = randenmcom(t, c.owner, 0);
  }
  // A bad monster type shares the report of a missing victim, and leaves before anything is set
  // up.
  if (v < 0 || !brittype(c.raw)) {
    t2msg(c.report, "The %s did not find anyone to kill.", britmonname(c.raw));
    return;
  }
  const int32_t vr = britvicreport(v);
  t2msg(vr, "Suddenly a huge %s appeared out of nowhere and attacked %s.", britmonname(c.raw), britname(v));
  // Saved before the victim is moved out of his province and put back once host_battle has
  // returned, so his orders outlast the forced battle.
  savecomorders(v);
  ritbattleground(t, britowner(v));
  popgang(0, (int32_t)c.raw, 0, KDM_RITUALMONSTERS, 0);
  movetoland(v, t, 0, 1);
  battlewitness = (int16_t)c.owner;
  const int32_t battle = host_battle(0, 0, 0, t);
  restorecomorders();
  ritbattleend(c, t, v, 1, battle, vr);
}

// Picks from up to ten random draws among the commanders there, and turns on the summoner when
// none is accepted. Repeated draws use up tries as well, so a province with few commanders is
// likelier to yield nobody.
void ritmanifest(ritcast &c) {
  const int32_t t = rittarget(c);
  if (t <= 0) return;
  if (!brittype(c.raw)) return;
  std::vector<int32_t> drawn;
  int32_t v = -1;
  for (int32_t i = 0; i < 10; i++) {
    const int32_t d = randcom(t, -1, 0);
    if (d < 0) break;
    bool fresh = true;
    for (int32_t k : drawn) fresh = fresh && k != d;
    drawn.push_back(d);
    // An unmarked commander is passed over on a roll of 0 to 49; one with the FX_HMARKS effect
    // skips the roll. As a repeat is no longer fresh, the first draw of a commander is the one
    // that can select him.
    if (getitemfx(d, FX_HMARKS, 1) == 0 && random(100) < 50) continue;
    if (fresh) {
      v = d;
      break;
    }
  }
  const char *monster = britmonname(c.raw);
  if (v >= 0) {
    t2msg(c.report, "The Ashen Angel found a suitable victim in %s and attacked.", land[t].name);
    const int32_t vr = britvicreport(v);
    t2msg(vr, "Suddenly a huge %s appeared out of nowhere and attacked %s.", monster, britname(v));
    britmonsterbattle(c, t, v, vr);
    return;
  }
  t2msg(c.report,
        "The Ashen Angel manifestation didn't find any suitable victim in %s and decided to attack its summoner.",
        land[c.lnr].name);
  t2msg(c.report, "\n\nSuddenly a huge %s appeared out of nowhere and attacked %s.", monster, britname(c.cnr));
  // The summoner is now the victim and his own province the target, so the ritual's report doubles
  // as the victim's report.
  britmonsterbattle(c, c.lnr, c.cnr, c.report);
}

void ritsnatchers(ritcast &c) {
  const int32_t t = rittarget(c);
  if (t <= 0) return;
  int32_t v = -1;
  for (int32_t i = 0; i < 100; i++) {
    const int32_t d = randenmcom(t, c.owner, 0);
    if (d < 0) break;
    // Commanders with any magic are passed over. After 100 draws without a match the ritual fails,
    // even if a suitable one stands there.
    if (magicsum(d) != 0) continue;
    v = d;
    break;
  }
  if (v < 0) {
    t2msg(c.report, "The %s did not find anyone to snatch away.", britmonname(c.raw));
    return;
  }
  const int32_t vu = com[v].unr;
  const int32_t vr = britvicreport(v);
  t2msg(vr, "Suddenly a pack of winged monkies appeared out of the sky and attacked %s.", britname(v));
  ritbattleground(t, britowner(v));
  popgang(MON_WINGEDBEAST, MON_WINGEDBEAST, 7, KDM_RITUALMONSTERS, 0);
  // Size is read before the battle, while the victim's unit is sure to exist. It decides both the
  // end condition and whether he can be carried off.
  const bool abductable = getsize(vu) <= 3;
  endcondition = abductable ? 1 : 0;
  ritremotebattle(c, t, v, 1, 1, vr);
  // Reset at once, because the global would otherwise carry over into the next battle.
  endcondition = 0;
  // The victim may have died, so his unit is looked up again and a missing one counts as 0 hit
  // points.
  const int32_t hp = britunit(v) >= 0 ? unit[britunit(v)].hp : 0;
  dbgprintf("Monkey battle winner %d (hp %d abductable %d)\n", battlewinner, hp, abductable ? 1 : 0);
  // Winning is not enough: the victim must also be alive and of size 3 or less.
  if (hp > 0 && abductable && battlewinner == KDM_RITUALMONSTERS) {
    t2msg(vr, "\n\nAfterwards the monkies grabbed %s and flew away to %s (%d)", britname(v), land[c.lnr].name, c.lnr);
    t2msg(c.report, "\n\nThe monkies were successful in abducting an enemy commander.");
    movetoland(v, t, c.lnr, 0);
    com[v].host_order = 0;
  }
}

void ritdreamplane(ritcast &c) {
  const int32_t t = rittarget(c);
  if (t <= 0) return;
  int32_t v = -1;
  for (int32_t i = 0; i < 100; i++) {
    const int32_t d = randenmcom(t, c.owner, 1);
    if (d < 0) break;
    const int32_t du = com[d].unr;
    if (getenc(du, 0) != 0 && !ismor50(du)) {
      v = d;
      break;
    }
  }
  if (v < 0) {
    t2msg(c.report, "%s did not find anyone to attack.", britname(c.cnr));
    return;
  }
  const int32_t vu = com[v].unr;
  // This is added before any contest, so even a victim who wakes up keeps it. Losing the contest
  // at 13 adds a further drn(8), and the contest at 11 then decides whether the battle takes
  // place.
  addfx309(vu, 2, 0);
  if (ritmrcontest(c, vu, 13, 0)) addfx309(vu, drn(8), 0);
  if (!ritmrcontest(c, vu, 11, 0)) {
    t2msg(britcommsg(v),
          "%s had a most vivid dream of R'lyeh and places beyond comprehension. %s managed to wake up before "
          "anything horrible could kill %s.",
          britname(v), britname(v), himher(vu));
    t2msg(c.report, "The victim called %s managed to wake up from the dream before the manifestation could take place.",
          britname(v));
    return;
  }
  const int32_t vr = britvicreport(v);
  t2msg(c.report, "A victim called %s was successfully attacked.", britname(v));
  t2msg(vr,
        "%s had a most vivid dream of R'lyeh and places beyond comprehension. Suddenly he was attacked by %s in his "
        "dream.",
        britname(v), britname(c.cnr));
  setspecialland(PLANE_VOID);
  // setspecialland prepares land 0 as the Void, so the owner is written after it. The victim's
  // side holds the ground, as in the other rituals.
  land[0].owner = land[0].fortowner = (int16_t)britowner(v);
  movetoland(v, t, 0, 0);
  // Here the caster is the attacker in person, so he too is moved to land 0 and has to be brought
  // back after the battle.
  movetoland(c.cnr, c.lnr, 0, 0);
  battlewitness = (int16_t)c.owner;
  const int32_t battle = host_battle(0, 0, 0, t);
  movetoland(c.cnr, 0, c.lnr, 0);
  ritbattleend(c, t, v, 0, battle, vr);
}

void ritnightmare(ritcast &c) {
  const int32_t t = rittarget(c);
  if (t <= 0) return;
  // A single draw: if it falls on a mindless, undead or feebleminded commander, the spell is spent
  // without trying another.
  const int32_t v = randenmcom(t, c.owner, 1);
  if (v < 0) {
    t2msg(c.report, "No enemy commander was found in this province.");
    return;
  }
  const int32_t vu = com[v].unr;
  quitif(vu < 0, "nghtm");
  if (ismor50(vu) || isundead(vu) || britfeeble(vu)) {
    t2msg(c.report, "The nightmare was projected at a mind, but there was no effect at all.");
    return;
  }
  const char *name = britname(v);
  if (!ritmrcontest(c, vu, 11, 1)) {
    t2msg(britcommsg(v), "A magic nightmare was projected at %s, but %s managed to resist the spell.", name, name);
    t2msg(c.report, "The nightmare was projected at %s, but %s managed to resist the spell.", name, name);
    return;
  }
  // A changed monster table may hold no horror for this terrain.
  const int32_t horror = nightmarehorror(t);
  if (horror < 0) {
    t2msg(c.report, "The nightmare was projected at a mind, but there was no effect at all.");
    return;
  }
  const int32_t vr = britvicreport(v);
  t2msg(vr, "%s was attacked by a %s in a magic nightmare that was projected onto %s.", name, mondata[horror].name,
        name);
  t2msg(c.report, "%s was successfully attacked by one of his dream horrors, a %s.", name, mondata[horror].name);
  ritbattleground(t, britowner(v));
  popgang(0, horror, 0, c.owner, 0);
  ritremotebattle(c, t, v, 0, 0, vr);
}

void ritvengeance(ritcast &c) {
  const int32_t t = rittarget(c);
  if (t <= 0) return;
  // Starting at 0 with a strict comparison means a victim needs at least one kill, which keeps
  // best - 1 from going negative. With kills of 0, 4 and 4 the first commander with 4 is chosen
  // and faces a leader and three followers, one soul per kill.
  int32_t v = -1, best = 0;
  for (int32_t k = firstlandcom(t); k >= 0; k = nextlandcom(t, k)) {
    const int32_t u = com[k].unr;
    if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].lnr != t) continue;
    if (unit[u].owner == c.owner || isbusycom(u)) continue;
    quitif(unit[u].mnr > MAXMNR, "nghtmr: bad mnr");
    if (ismor50(u) || isundead(u) || britfeeble(u)) continue;
    // The province list runs in commander order, so a tie keeps the first.
    if (com[k].kills > best) {
      best = com[k].kills;
      v = k;
    }
  }
  if (v < 0) {
    t2msg(c.report, "No suitable target was found for this spell.");
    return;
  }
  const int32_t vu = com[v].unr;
  const char *name = britname(v);
  if (!ritmrcontest(c, vu, 11, 1)) {
    t2msg(britcommsg(v), "A magic nightmare was projected at %s, but %s managed to resist it.", name, name);
    t2msg(c.report, "The vengeance spell was projected at %s, but %s managed to resist it.", name, name);
    return;
  }
  const int32_t vr = britvicreport(v);
  t2msg(vr, "%s was attacked in a magic nightmare. The attackers were the souls of everyone that %s has killed.", name,
        name);
  t2msg(c.report, "%s was successfully targeted by the spell.", name);
  ritbattleground(t, britowner(v));
  // One soul leads the rest: attackers without a commander would scatter
  // instead of fighting.
  popgang(MON_SLAINSOUL, MON_SLAINSOUL, best - 1, KDM_RITUALMONSTERS, 0);
  ritremotebattle(c, t, v, 0, 1, vr);
  battlewitness = -1;
}
