/*
 * Opens one side's battle turn. newround ends battles that have gone on too long, takes each
 * living unit of the side through unitstart (action points, fatigue, auras, lingering effects,
 * releases), lets towers, automatic spells and avengers strike, and closes with morale:
 * squadmoraletest, leaderless, then armyrout. The morale steps are tied together by shared state:
 * the shock counter mc of a unit, its order, where 5 means routed, and routedside for a whole
 * army. Steps draw random numbers as they go, so moving one shifts the draws of those after it.
 */
#include "battle/newround.h"

#include <initializer_list>

#include "battle/battlemap.h"
#include "battle/autospells.h"
#include "battle/battlestate.h"
#include "battle/damage.h"
#include "battle/driver.h"
#include "battle/fieldench.h"
#include "battle/fieldquery.h"
#include "battle/pickers.h"
#include "battle/target.h"
#include "battle/tempunits.h"
#include "battle/towers.h"
#include "battleview/battlemsgs.h"
#include "battleview/burning.h"
#include "battleview/refresh.h"
#include "battleview/battlespr.h"
#include "battleview/missiles.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/names.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_actionpoints.h"
#include "game/rules_hp.h"
#include "game/rules_links.h"
#include "game/rules_predicates.h"
#include "game/rules_squads.h"
#include "game/rules_unitstats.h"
#include "game/squads.h"
#include "gamedata/monsters.h"
#include "magic/battlecast.h"
#include "magic/blast.h"
#include "magic/hitunit.h"
#include "magic/unitage.h"
#include "magic/unitfx.h"

int32_t spawncount78, spawncount86;

void clearspawncounters() { spawncount78 = spawncount86 = 0; }

static bool atsea(int32_t lnr) { return lnr >= 0 && (landgeo[lnr].terrain & TER_SEA) != 0; }
static int32_t coldscale() { return getlandscale(batland, SC_COLD); }

static void die(int32_t unr) { damage(unr, 9999, 0, 0, 0); }

// From turn 100 the side whose turn starts loses every unit not of the
// defender. Units of a kingdom without a side turn die at the third side's
// turn, so that no such unit can hold the field for ever; past turn 200 every
// unit not of the defender dies whatever side's turn it is.
static void latekills(int32_t side) {
  if (battleturn < LATEKILLTURN) return;
  bool last = battleturn > LASTRESORTTURN;
  if (last) dbgprintf("Battle turn %d: every unit not of the defender dies\n", battleturn);
  for (int32_t i = firstlandunit(batland); i >= 0; i = nextlandunit(batland, i)) {
    int32_t o = unit[i].owner;
    if (unit[i].hp <= 0 || o == rightplayer) continue;
    // Units of leftplayer and of the third side need no case here before the last resort: newround
    // kills them in its own loop when their side's turn comes.
    bool noturn = o != leftplayer && o != THIRDSIDE;
    if (last || (side == THIRDSIDE && noturn)) die(i);
  }
}

// Centres the blast on the unit's own square and names the unit as its source, so the table in
// auras needs to give only damage, area, effect and looks.
static void aura(int32_t unr, int64_t dmg, int32_t area, int32_t effect, uint32_t flags, uint32_t hiflags,
                 int32_t spr, int32_t len, int32_t path) {
  blastsquare(unr, unit[unr].x, unit[unr].y, 10, dmg, area, effect, flags, hiflags, spr, len, 1, path, 0);
}

// Sets off each aura the unit carries. A unit may have several, and they go off in this fixed
// order. Nothing here stops when the unit dies, so unitstart checks its hit points afterwards.
static void auras(int32_t i) {
  const int32_t p = batland;
  int32_t v = getunitfx(i, 316, 0);
  if (v > 0 && !atsea(p)) {
    // Cold and rain shrink this aura and a negative cold scale widens it: strength 8 at cold 2 in
    // rain gives 8 - 2 - 3 = 3 and effect 1003, while strength 6 at cold -2 in dry weather gives
    // 8, above 6, and so effect 2003.
    int32_t a = v - coldscale() - (israin(p) ? 3 : 0);
    aura(i, 4, a, a > 6 ? 2003 : 1003, 0xa0, 0, 10155, 9, -1);
  }
  if ((v = getunitfx(i, 220, 0)) > 0) {
    // The mirror of the aura above: cold and snow widen it, so strength 4 at cold 2 in snow gives
    // 4 + 2 + 2 = 8 and effect 2003. It has no exception for the sea.
    int32_t a = v + coldscale() + (issnow(p) ? 2 : 0);
    aura(i, 5, a, a > 6 ? 2003 : 1003, 0x280, 0, 10157, 9, -1);
  }
  if ((v = getunitfx(i, 106, 0)) > 0) aura(i, 2, v, 2007, 0x2080, 0, 10156, 9, -1);
  if ((v = getunitfx(i, 402, 0)) > 0) aura(i, 15, v, 3, 0x60080, 0x1000, 10261, 9, 4);
  if ((v = getunitfx(i, 306, 0)) > 0) aura(i, 15, v, 3, 0x41080, 0, 10016, 9, 6);
  if ((v = getunitfx(i, 326, 0)) > 0) aura(i, 15, v, 3, 0x8040, 0, 10016, 10, -1);
  if ((v = getunitfx(i, 295, 0)) > 0) aura(i, 999, v, 105, 0x1080, 0, -1, 0, 4);
  if (unit[i].ben2 & 0x800) {
    dbgprintf("leech blasting\n");
    aura(i, 1, 8, 103, 0x20001080, 0, 10229, 5, 5);
  }
  // Damage and area both grow with the value, which counts from 5 on: 12 gives 12 / 5 + 3 = 5
  // damage over an area of 18.
  if ((v = getunitfx(i, 183, 0)) >= 5) aura(i, v / 5 + 3, v + 6, 4, 0x40080, 0, -1, 0, -1);
  if ((v = getunitfx(i, 172, 0)) > 0) aura(i, 1, v, 11, 0x1000, 0, 10222, 5, 5);
  if (unit[i].aff & 0x8) aura(i, 8, 2, 11, 0x20001000, 0, 10212, 9, -1);
  if (unit[i].ben2 & 0x20000) {
    // One chance in five each turn; of those, 5 in 100 bring type 308. That makes 1% for 308 and
    // 19% for 307.
    if (random(100) < 20) {
      int32_t t = random(100) < 5 ? 308 : 307;
      newtempunit(t, unit[i].x, unit[i].y, THIRDSIDE, -1);
    }
  }
}

static int32_t roll() { return ndrn(6, 2); }

// Gives the unit one try a turn against each thing that holds it. The bit is tested before the
// roll in each condition, so a unit that is free of an effect makes no draw for it.
static void releases(int32_t i) {
  unitrec &u = unit[i];
  const int32_t p = batland;
  if (u.aff & 0x40) {
    // The death scale raises the bar: scale 2 in a swamp needs 19 + 2 + 1 = 22, so a unit of
    // strength 12 must roll 10 or more.
    int32_t need = 19 + getlandscale(p, SC_DEATH);
    // Forest and swamp by their names in the terrain table (0x80, 0x20), not
    // by the bits 0x40 and 0x80 that the rule's text gives them.
    if (landgeo[p].terrain & TER_FOREST) need -= 1;
    if (landgeo[p].terrain & TER_SWAMP) need += 1;
    if (getstr(i) + roll() >= need) u.aff &= ~0x40ull;
  }
  if ((u.aff & 0x20000000) && getstr(i) + roll() >= 21) u.aff &= ~0x20000000ull;
  if ((u.aff & 0x4000) && getstr(i) + roll() >= 23) u.aff &= ~0x4000ull;
  if ((u.aff & 0x10000) && getmaxmorale(i) + roll() >= 21) {
    u.aff &= ~0x10000ull;
    // Breaking free has its price: the hit comes only on the turn the bit is cleared.
    hitunit(-1, i, dn(4), 2, 0xa0, 0, 1, -1, 0);
  }
  if ((u.aff & 0x20000) && getmr(i) + roll() >= 21) u.aff &= ~0x20000ull;
  if ((u.aff & 0x8000000) && getmr(i) + roll() >= 22) u.aff &= ~0x8000000ull;
  if ((u.aff & (1ull << 36)) && random(100) < 75) u.aff &= ~(1ull << 36);
  int32_t v = getunitfx(i, 299, 0);
  if (v > 0) {
    hitunit(-1, i, dn(8), 3, 0x280, 0, 1, -1, 0);
    int32_t a = getstr(i) + roll() - 12;
    // The second roll has a statement of its own because C++ leaves the order of calls within one
    // expression open; this way the first roll is always the one added.
    a -= roll();
    // At least 1 comes off each turn, so the effect ends in time even for the weakest unit, and
    // never more than is left. Strength 12 with rolls of 8 and 5 gives 12 + 8 - 12 - 5 = 3, which
    // takes a value of 10 down to 7.
    if (a < 1) a = 1;
    if (a > v) a = v;
    addunitfx(i, 299, -a, 1);
  }
}

// Step 2 and 3 to 5 for one unit of the side.
static void unitstart(int32_t i, int32_t lasting) {
  unitrec &u = unit[i];
  u.acted = 0;
  u.atk = 0;
  int32_t c = u2c(i);
  if (c >= 0) com[c].castround = 0;
  int32_t m = getmaxap(i, 1);
  // Unspent points are lost but a debt is carried over: with a maximum of 12, a unit at 3 starts
  // with 12 and one at -5 with 7.
  u.ap = (int16_t)(u.ap + m < m ? u.ap + m : m);
  int32_t f = u.fatigue;
  if (u.ben & 0x100) f += 2;
  // Summed: a negative value exhausts.
  f -= getunitfx(i, 117, 1);
  if (!atsea(batland)) f -= getunitfx(i, 300, 1);
  if (f < 0) f = 0;
  // The test uses the fatigue before the 5 comes off, so a unit at 103 goes down to 98 and still
  // loses this turn. Only positive action points are wiped; a debt stays.
  if (f >= 100) {
    f -= 5;
    u.ben &= ~0x100ull;
    if (u.ap > 0) u.ap = 0;
  }
  u.fatigue = (int16_t)f;
  // Division rounds toward zero, so a bonus or a penalty fades out completely: -3 becomes -1, then
  // 0.
  u.morbns = (int16_t)(u.morbns / 2);
  if (!lasting) auras(i);
  // A unit killed at the start of its turn takes no further steps, not even
  // the rolls to break free: the dead make no draws.
  if (unit[i].hp <= 0) return;
  unitroundfx(i);
  if (unit[i].hp <= 0) return;
  if (isspecialunit(i)) unit[i].ap = 0;
  releases(i);
}

// Order 5 is the routed state that armyrout counts as broken. The dead keep their order, so
// callers may pass every unit of a squad or side.
static void rout(int32_t unr) {
  if (unit[unr].hp > 0) unit[unr].order = 5;
}

// Tests one squad (or a squadless unit) whose shock counter is set.
static void squadmoraletest(int32_t i) {
  unitrec &u = unit[i];
  int32_t s, f, m, k;
  if (u.snr == -1) {
    // A unit without a squad counts as a squad of one at full strength. Its limit L below is then
    // 1 / 2 = 0, so the small squad rule further down is the one that applies to it.
    s = f = 1;
    m = getmaxmorale(i);
    k = u.mc;
  } else {
    s = squadcount(u.snr);
    if (s < 1) s = 1;
    f = sqstartsizeof(u.snr);
    if (f < 1) f = 1;
    m = squadmorale(u.snr);
    k = 0;
    for (int32_t j = firstlandunit(batland); j >= 0; j = nextlandunit(batland, j))
      if (unit[j].snr == u.snr && unit[j].hp > 0 && unit[j].mc > k) k = unit[j].mc;
  }
  // The limit is half the squad's present size, at most 100: 14 left of a squad need a counter of
  // 7.
  int32_t L = s / 2 < 100 ? s / 2 : 100;
  dbgprintf("Squad %d has %d morale problems (fullss %d limit %d)\n", u.snr, k, f, L);
  int32_t mod = 4;
  // The more of the squad is lost, the higher the morale that still has to test. With 14 left of
  // 20, morale 11 and a counter of 7, 14 <= 20 * 70 / 100 holds and the test is forced. At 30% or
  // less a counter of 1 is enough, whatever the limit.
  if ((k >= L && ((s <= f * 80 / 100 && m <= 8) || (s <= f * 75 / 100 && m <= 10) ||
                  (s <= f * 70 / 100 && m <= 11) || s <= f * 60 / 100)) ||
      (s <= f * 30 / 100 && k >= 1)) {
    mod = 0;
    // Marks the test as forced for the check after the draw; it also lifts k above any limit.
    k = 10000;
  }
  // Drawn even when the test is already forced, so both cases use up the same draws.
  int32_t d = dn(4);
  bool test = false;
  if (s <= d && k >= L) {
    mod = 0;
    test = true;
  } else {
    test = k >= 10000;
  }
  if (test) {
    // The first term is 5 times the share of the squad still standing, rounded to nearest: 10 left
    // of 20 give (10 + 50) / 20 = 3, a full squad 5.
    int32_t good = (f / 2 + 5 * s) / f + mod + m;
    int32_t g = ndrn(6, 2);
    int32_t b = ndrn(6, 2);
    dbgprintf("Squad %d check:___ goodmorale %d+%d badmorale %d+%d\n", u.snr, good, g, 14, b);
    // A tie holds. When the squad breaks, all of it routs together.
    if (good + g < 14 + b) {
      if (u.snr == -1) rout(i);
      else
        for (int32_t j = firstlandunit(batland); j >= 0; j = nextlandunit(batland, j))
          if (unit[j].snr == u.snr) rout(j);
    }
  }
  // Clearing the counter of each living member, tested or not, keeps newround's loop from testing
  // the same squad again when it reaches the next one.
  u.mc = 0;
  if (u.snr != -1)
    for (int32_t j = firstlandunit(batland); j >= 0; j = nextlandunit(batland, j))
      if (unit[j].snr == u.snr && unit[j].hp > 0) unit[j].mc = 0;
}

// Routs units that need a kind of leader the side lacks, without a roll. Commanders and types with
// flag 0x200000 are exempt. A type with both bits 0x4 and 0x1 depends on the undead leader alone.
static void leaderless(int32_t side) {
  bool undead = hasundeadleader(side) != 0, magic = hasmagicleader(side) != 0;
  if (undead && magic) return;
  for (int32_t i = firstlandunit(batland); i >= 0; i = nextlandunit(batland, i)) {
    const unitrec &u = unit[i];
    if (u.hp <= 0 || u.owner != side || u2c(i) >= 0) continue;
    uint32_t f3 = mondata[u.mnr].flags3;
    if (f3 & 0x200000) continue;
    if (!undead && (f3 & 0x4)) rout(i);
    else if (!magic && (f3 & 0x1) && !(f3 & 0x4)) rout(i);
  }
}

static const char *sidename(int32_t side) { return kingdom[side].name; }

static bool holdsorvane(int32_t i) {
  const landrec &l = land[batland];
  return (mondata[unit[i].mnr].flags & MF_IMMORTAL) && l.orvane > 0 && l.orvowner == unit[i].owner;
}

// Works out a score A and acts on its band: 100 and up routs the whole side, 50 to 99 its
// commanders, 25 to 49 only shakes each unit. Later rules overwrite earlier ones, so their order
// is their priority. The counts good and broken go only into the debug report.
static void armyrout(int32_t side) {
  int32_t good = 0, broken = 0;
  bool leader = false;
  for (int32_t i = firstlandunit(batland); i >= 0; i = nextlandunit(batland, i)) {
    const unitrec &u = unit[i];
    if (u.hp <= 0 || u.owner != side) continue;
    bool iscom = u2c(i) >= 0;
    if (u.snr != -1 && u.order != 5 && u.order != 10 && u.order != 3 && u.order != 8) good++;
    else if (u.order == 5) broken++;
    if (iscom && (mondata[u.mnr].flags & MF_IMMOBILE) && u.order != 5 && u.order != 3) good++;
    if (iscom && u.order != 5 && u.order != 3) leader = true;
  }
  // Without a living commander who is neither routed nor on order 3 the army breaks outright.
  int32_t A = leader ? 0 : 125;
  bool otherrouted = routedside >= 0 && routedside != side;
  if (side == leftplayer || side == rightplayer) {
    int32_t H = sidesize(side, nullptr);
    int32_t M = team_maxhp[side == rightplayer ? 0 : 1];
    dbgprintf(side == leftplayer ? "leftplayer teamhp %d max %d\n" : "rightplayer teamhp %d max %d\n", H, M);
    // Losses can only raise the score. With 90 hit points left of 400, 9000 < 10000 gives at least
    // 50; with 150 left, 15000 < 20000 gives at least 25.
    if (H * 100 < 25 * M) A = A > 50 ? A : 50;
    else if (H * 100 < 50 * M && !otherrouted) A = A > 25 ? A : 25;
  }
  // Once the other side has routed, this one stands firm, even without a leader or with heavy
  // losses.
  if (otherrouted) A = -40;
  // The turn limits come last and so override even that. leftplayer breaks from turn 76 and
  // rightplayer from turn 96, which ends a stalemate before the kills of turn 100.
  if (side == leftplayer) {
    if (battleturn > 85) A = 140;
    else if (battleturn > 75) A = 130;
  } else if (side == rightplayer) {
    if (battleturn > 105) A = 140;
    else if (battleturn > 95) A = 130;
  }
  int32_t ls = side == rightplayer ? laststand_def : side == leftplayer ? laststand_att : 0;
  // The rout is told once; the rounds after it only keep the army routed.
  const bool told = routedside == side;
  if (A >= 100) {
    if (told) {
      // already said
    } else if (side == 0) {
      battlemsg("The Independent armies are routed");
    } else {
      battlemsg("The armies of %s are routed", sidename(side));
    }
    routedside = side;
    dbgprintf("Army rout 100 for %s\n", sidename(side));
    for (int32_t i = firstlandunit(batland); i >= 0; i = nextlandunit(batland, i))
      if (unit[i].owner == side) rout(i);
  } else if (A >= 50) {
    if (told) {
      // already said
    } else if (side == 0) {
      battlemsg("The Independent armies are routed");
    } else if (side == rightplayer && laststand_def) {
      battlemsg("The armies of %s are mostly routed", sidename(side));
    } else {
      battlemsg("The armies of %s are routed", sidename(side));
    }
    routedside = side;
    dbgprintf2("Army rout 50 for %s (no units left)\n", sidename(side));
    for (int32_t c = firstlandcom(batland); c >= 0; c = nextlandcom(batland, c)) {
      int32_t i = com[c].unr;
      if (unit[i].hp <= 0 || unit[i].owner != side) continue;
      // Must come before the type is used as an index into mondata.
      quitif(unit[i].mnr < 0, "newround: bad type");
      if (mondata[unit[i].mnr].mor == 50 || holdsorvane(i)) continue;
      if (ls > 0) {
        int32_t a = getmaxmorale(i) + ndrn(6, 2);
        int32_t b = ndrn(6, 2) + 10;
        // Under a last stand each commander may hold, and a tie is enough: morale 12 with a roll
        // of 5 makes 17, which holds against 7 + 10 but not against 8 + 10.
        if (a >= b) {
          dbgprintf("%s resisting autobreak %d vs %d\n", unitname(i), a, b);
          continue;
        }
        dbgprintf("%s failed to resist autobreak %d vs %d\n", unitname(i), a, b);
      }
      rout(i);
    }
  } else if (A >= 25) {
    dbgprintf("Break tests for everyone (%s)\n", sidename(side));
    // The squad tests of this turn are already done, so a counter raised here waits for the side's
    // next turn.
    for (int32_t i = firstlandunit(batland); i >= 0; i = nextlandunit(batland, i))
      if (unit[i].owner == side && unit[i].hp > 0) unit[i].mc++;
  }
  dbgprintf(side == leftplayer ? "Mrlreport (left): good%d broken%d autobreak%d round%d\n"
                               : "Mrlreport (right): good%d broken%d autobreak%d round%d\n",
            good, broken, A, battleturn);
  if (A > 0) dbgprintf("autobreak %d for %s\n", A, sidename(side));
}

static void avengers(int32_t side) {
  // A side that is neither left nor right has no counter; the null pointer then skips the loop.
  int32_t *n = side == leftplayer ? &avengeratt : side == rightplayer ? &avengerdef : nullptr;
  while (n && *n > 0) {
    int32_t t = randenmunit(batland, side);
    (*n)--;
    if (t < 0) continue;
    blastsquare(-1, unit[t].x, unit[t].y, 10, 20, 0, 2, 0x5080, 0, 1317, 4, 1, 8, 0);
  }
}

void newround(int32_t side, int32_t setup, int32_t lasting) {
  resetmissiles();
  forgetcaches();
  sqstartsizes();
  agebattlespr();
  latekills(side);
  for (int32_t i = firstlandunit(batland); i >= 0; i = nextlandunit(batland, i)) {
    if (unit[i].hp <= 0 || unit[i].owner != side) continue;
    // The side's own late losses, which latekills leaves out; these units skip unitstart.
    if (battleturn >= LATEKILLTURN && side != rightplayer) {
      die(i);
      continue;
    }
    unitstart(i, lasting);
  }
  if (side == rightplayer && !setup && !lasting) towerfire(side);
  battlewait();
  if (!setup && !lasting) autospells(side, 1);
  avengers(side);
  // Fire and field enchantments belong to the third side's turn, so they are not repeated in the
  // turns of the two armies.
  if (side == THIRDSIDE) {
    spreadfire();
    burnunits();
    burnturn();
    fieldenchs();
  }
  udb(batland);
  bgshowtick();
  for (int32_t i = firstlandunit(batland); i >= 0; i = nextlandunit(batland, i))
    if (unit[i].hp > 0 && unit[i].owner == side && unit[i].mc > 0) squadmoraletest(i);
  leaderless(side);
  if (side != THIRDSIDE) armyrout(side);
  // Covers every unit in the province, not only the side's own.
  for (int32_t i = firstlandunit(batland); i >= 0; i = nextlandunit(batland, i)) unit[i].acted = 0;
  battlewait();
  resetmissiles();
}

void unitroundfx(int32_t unr) {
  unitrec &u = unit[unr];
  if (u.hp <= 0) return;
  auto hurt = [unr](int64_t n) { damage(unr, n, 8192, 0, 0); };
  swalloweffect(unr);
  // One cheap look at the slots first; the two values are then counters that lose 1 a turn until
  // they reach 0.
  if (anyfxslot(unr, {186, 255}))
    for (int32_t id : {186, 255})
      if (getunitfx(unr, id, 0) > 0) addunitfx(unr, id, -1, 1);
  if (u.psn >= 1) {
    // What hurts also leaves the store, so the poison does its full amount over time, fastest at
    // first: 25 gives 25 / 10 + 1 = 3 now and keeps 22.
    int32_t n = u.psn / 10 + 1;
    if (n > u.psn) n = u.psn;
    hurt(n);
    u.psn = (int8_t)(u.psn - n);
  }
  if (u.aff & 0x100) {
    ageunit(unr, 5, 0);
    if (random(100) < 1) {
      int32_t a = getmr(unr) + ndrn(6, 2);
      if (a > ndrn(6, 2) + 15) u.aff &= ~0x100ull;
    }
  }
  if (atsea(u.lnr) && getunitfx(unr, 279, 0) >= 100) hurt(1);
  if (u.aff & 0x200) {
    hurt(dn(2));
    // random(100) stays below 100, so rain or a unit that cannot burn puts the fire out unless the
    // second term is negative. Otherwise cold 0 gives (0 + 5) * 5 = 25% and cold 3 gives 40%.
    int32_t c = (israin(batland) || !canburn(unr)) ? 100 : 0;
    c += (coldscale() + getunitfx(unr, 198, 0) + 5) * 5;
    if (random(100) < c) u.aff &= ~0x200ull;
  }
  if (u.aff & 0x2000) {
    if (!isliving(unr)) {
      u.aff &= ~0x2000ull;
    } else {
      u.fatigue = (int16_t)(u.fatigue + 10);
      // A twentieth of the maximum, with the remainder turned into a chance: at 12 hit points, 12
      // of the 20 draws give 1 and the others 0.
      hurt((getmaxhp(unr) + random(20)) / 20);
      int32_t c = getregen(unr) + 10;
      if (atsea(batland)) c /= 2;
      if (random(100) < c) u.aff &= ~0x2000ull;
    }
  }
  if (u.aff & 0x10000000) {
    u.fatigue = (int16_t)(u.fatigue + ndn(6, 2));
    // Cold makes it last: 25% at cold 0 falls to 7% at cold 3 and rises to 37% at cold -2.
    if (!canaffect(unr) || random(100) < 25 - 6 * coldscale() + getunitfx(unr, 201, 0)) u.aff &= ~0x10000000ull;
  }
  if (getunitfx(unr, 250, 0) > 0 && getenc(unr, 0) > 0) {
    hitunit(-1, unr, ndrn(8, 2), 3, 0x80, 0, 1, 2, 0);
    // Read again after the hit, so that what is removed is the value as it stands now.
    int32_t v = getunitfx(unr, 250, 0);
    if (getmr(unr) + ndrn(6, 2) > 22 && v > 0) addunitfx(unr, 250, -v, 1);
  }
  if ((u.aff & 0x8) && !(mondata[u.mnr].flags & (MF_UNDEAD | MF_DEMON))) {
    u.fatigue = (int16_t)(u.fatigue + drn(4));
    hurt(random(2));
  }
  // The five abilities of units that bring others into the battle, rare.
  const bool brings = anyfxslot(unr, {395, 396, 397, 398, 399});
  for (int32_t k = 1; k <= 5 && brings; k++) {
    int32_t t = getunitfx(unr, 394 + k, 0);
    if (t <= 0) continue;
    // Gives 0 to k newcomers of the type held in effect 394 + k, so effect 397 brings up to 3.
    int32_t n = random(k + 1);
    for (int32_t j = 0; j < n && unit[unr].hp > 0; j++) newtempunit(t, u.x, u.y, u.owner, -1);
  }
  // The steps above run on after a deadly hurt. Without this check the healing, which sets at
  // least 1 hit point, could raise the dead.
  if (u.hp > 0) {
    int32_t r = regenhp(unr);
    int32_t m = r >= 1 ? getmaxhp(unr) : 0;  // asked of the few that regenerate
    if (r >= 1 && u.hp < m) {
      int32_t h = u.hp + r;
      if (h > m) h = m;
      if (h < 1) h = 1;
      setunithp(unr, h);
    }
  }
  if (u.hp > 0) shrinkgrow(unr);
}

void endbattlehp(int32_t unr) {
  unitrec &u = unit[unr];
  int32_t und = getundying(unr);
  if (und < 1 && !(u.ben & 0x1)) return;
  // A unit living only on its undying hit points falls: with 4 left and undying 5 the damage of 5
  // covers all it has. The undead are spared.
  if (und >= 1 && u.hp <= und && !(mondata[u.mnr].flags & MF_UNDEAD)) damage(unr, und, 8192, 0, 0);
  // Cleared before the maximum is asked for, so the cap below is taken without this bit.
  u.ben &= ~0x1ull;
  int32_t m = getmaxhp(unr);
  if (u.hp > m) setunithp(unr, m);
}

void endbattlehpall() {
  for (int32_t i = firstlandunit(batland); i >= 0; i = nextlandunit(batland, i)) endbattlehp(i);
}
