/*
 * Runs a battle from the clearing of old state to the winner. initbattle must come first: it sets
 * the province, the sides and the field that dobatl and the rest read from shared variables.
 * dobatl then picks the map, reseeds the random numbers, lets setupbtl place both armies, and
 * gives the defender, the attacker and the third side their turns until endtest no longer finds
 * two owners on the field. Checksums taken after the set-up and after full turns show whether a
 * rerun goes the same way, so the order of random draws matters throughout.
 */
#include "battle/driver.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <map>
#include <vector>

#include "battle/actions.h"
#include "battle/aftermath.h"
#include "battle/battlemap.h"
#include "battle/battlestate.h"
#include "battle/compturn.h"
#include "battle/damage.h"
#include "battle/autospells.h"
#include "battle/deploy.h"
#include "battle/grid.h"
#include "battle/provdefence.h"
#include "battle/newround.h"
#include "battle/soundqueue.h"
#include "battle/target.h"
#include "battleview/battlemsgs.h"
#include "battleview/burning.h"
#include "battleview/refresh.h"
#include "battleview/battlespr.h"
#include "battleview/missiles.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "foundation/timers.h"
#include "game/enchantments.h"
#include "game/files_replay.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/names.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/reset.h"
#include "game/rules_abilities.h"
#include "game/rules_combat.h"
#include "game/rules_hp.h"
#include "game/rules_links.h"
#include "game/rules_morale.h"
#include "game/rules_paths.h"
#include "game/rules_predicates.h"
#include "game/rules_protection.h"
#include "game/rules_squads.h"
#include "game/rules_unitstats.h"
#include "game/settings.h"
#include "game/units.h"
#include "game/unitstr.h"
#include "gamedata/items.h"
#include "gamedata/monsters.h"
#include "host/progress.h"
#include "host/unitforms.h"
#include "magic/battlecast.h"
#include "magic/items.h"
#include "magic/spells.h"
#include "magic/unitfx.h"

battlehooks battle_hooks;
// Turns of the current battle whose checksum matched or contradicted the stored one; a turn stored
// for the first time counts in neither.
int32_t roundsequal, roundsdiffer;
// Called by tickpass for each unit that may act; a nonzero answer counts as activity and keeps the
// side's turn going.
int32_t (*tickaction)(int32_t unr) = exeord;

// Special provinces are known by their exact name, so renaming one costs it its map and
// enchantment.
static bool provnamed(int32_t lnr, const char *name) { return std::strcmp(land[lnr].name, name) == 0; }

static bool onbattlefield(int32_t unr) {
  const unitrec &u = unit[unr];
  return u.lnr == batland && u.hp > 0;
}

void clearbattlestatus(int32_t unr) {
  quitif(unr < 0 || unr >= MAXUNITS, "clearbattlestatus: bad unr");
  unitrec &u = unit[unr];
  // The KEEP masks name the bits that outlast a battle; a new lasting bit has to be added there or
  // it is lost here.
  u.aff &= AFF_KEEP;
  u.ben &= BEN_KEEP;
  u.ben2 &= BEN2_KEEP;
  for (int32_t id : {202, 198, 200, 201, 199}) {
    int32_t v = 0;
    for (int32_t i = 0; i < 4; i++)
      if (u.fxid[i] == id) v = u.fxval[i];
    // An effect is cancelled by adding its own negative, so a value of 3 is met with -3. Values of
    // 0 or less are left alone.
    if (v > 0) addunitfx(unr, id, -v, 1);
  }
}

// The living units only: every way a record comes to life (the creation of
// units, the readers) sets its battle-time fields itself, so a dead record's
// are never read.
void ru() {
  for (int32_t i = nextlivingunit(0); i >= 0 && i <= highestunit; i = nextlivingunit(i + 1)) {
    unitrec &u = unit[i];
    if (u.mnr < 0) quitif(1, "ru: bad unit");
    u.order = 0;
    u.fatigue = 0;
    u.ap = 0;
    u.morbns = 0;
    u.mc = 0;
    u.atk = 0;
    u.facing = 0;
    u.a2 = u.a3 = 0;
    u.x = u.y = -1;
    fullammo(i);
    u.psn = 0;
    u.acted = 0;
    u.path = 0;
    u.pose = 0;
    u.posetimer = 0;
    clearbattlestatus(i);
    if (u.hp <= 0) continue;
    // This and the next bit are set after clearbattlestatus, which drops whatever BEN2_KEEP does
    // not hold. The owner's range is tested before it indexes the kingdoms.
    if (u.owner >= 0 && u.owner < MAXKINGDOMS && issacred(i) && godpath(kingdom[u.owner].teamleader, 4) >= 9)
      u.ben2 |= 0x1;
    if (mondata[u.mnr].flags & MF_ILLUSION) u.ben2 |= 0x1000000;
  }
  for (int32_t c = 0; c <= highestcom; c++) {
    comrec &cm = com[c];
    cm.castround = 0;
    cm.spellpos = 0;
    if (cm.unr >= 0) getiba(c);
    for (uint8_t &v : cm.battlefx) v = 0;
  }
}

// Effects 344 to 351 go into battlefx 0 to 7 of each commander in the province. It has to run
// after ru, which zeroes these fields.
void initcomfx(int32_t lnr) {
  for (int32_t c = firstlandcom(lnr); c >= 0; c = nextlandcom(lnr, c))
    for (int32_t i = 0; i < 8; i++) com[c].battlefx[i] = (uint8_t)getcomfx(c, 344 + i, 1);
}

void initbattle(int32_t lnr, int32_t def, int32_t att, int32_t castlemode, int16_t lsdef, int16_t lsatt) {
  ru();
  if (dbglevel > 0) dbgprintf("initbattle lnr%d (check=%d)\n", lnr, battlechecksum());
  // A negative province would index the tables before them.
  quitif(lnr < 0 || lnr > MAXLNR, "initbtl: bad lnr");
  battleturn = 0;
  batland = lnr;
  bgvisible = 0;
  rightplayer = def;
  leftplayer = att;
  laststand_def = lsdef;
  laststand_att = lsatt;
  bgtick = 0;
  bgspeed = 100;
  // An empty list of squad sizes; sqstartsizes fills it again once the squads of this battle
  // exist.
  sqstartlast = -1;
  team_maxhp[0] = team_maxhp[1] = 0;
  emptysoundqueue();
  shapeundolast = -1;
  // Forgets boxdep's last box. A squad with the same number in this battle would otherwise start
  // from a box size that belongs to the old one.
  boxcachesq = -1;
  clearspawncounters();
  // Holy Avenger triggers left pending by the last battle would smite in this one.
  lossesatt = lossesdef = avengeratt = avengerdef = 0;
  clearbattlemsgs();
  dowatershape();
  forgetcaches();
  initbg(castlemode);
  initcomfx(lnr);
  if (land[lnr].owner != 0 && land[lnr].owner == def && castlemode != 1) autodef(lnr, -1);
  if (dbglevel >= 2)
    dbgprintf2("initbattle END lnr%d (check=%d) size %dx%d\n", lnr, battlechecksum(), bg.w, bg.h);
}

// The order of calls matters: cms and css create the squads and units that autoplace seats, and
// placement draws random numbers, so swapping the sides would change the battle.
void setupbtl(int32_t lnr, int32_t def, int32_t att) {
  quitif(lnr < 0 || lnr > MAXLNR, "setupbtl: bad lnr");
  cms(def);
  cms(att);
  css(def);
  css(att);
  autoplace(def, lnr, 1);
  autoplace(att, lnr, 0);
  newround(att, 1, 0);
  newround(def, 1, 0);
  autospells(def, 0);
  autospells(att, 0);
  if (dbglevel > 0) dbgprintf("setupsquads end (check=%d)\n", battlechecksum());
}

// Units of the tick that acted, so that their flags are cleared even when
// they left the province while acting.
static std::vector<int32_t> actedunits;

// A player of -1 lets units of any owner act. The test of x leaves out units without a square,
// among them the swallowed, whose x is -2.
static bool mayact(int32_t unr, int32_t player) {
  const unitrec &u = unit[unr];
  return u.hp > 0 && u.ap > 0 && u.fatigue < 100 && u.x >= 0 && (player == -1 || u.owner == player);
}

// The ordered pass takes units with order 1 or 2, the other pass whoever has not acted yet. As
// both set the flag, a unit acts at most once in a tick.
static int32_t tickpass(int32_t player, bool ordered) {
  int32_t acted = 0;
  for (int32_t i = firstlandunit(batland); i >= 0; i = nextlandunit(batland, i)) {
    if (!mayact(i, player)) continue;
    if (ordered ? (unit[i].order != 1 && unit[i].order != 2) : unit[i].acted != 0) continue;
    acted |= tickaction(i);
    unit[i].acted = 1;
    actedunits.push_back(i);
  }
  return acted;
}

// Plays ticks until one passes in which no unit acted and no missile was under way, or until
// BATTLEMAXTICKS. Units with order 1 or 2 go before the others in each tick.
void sideturn(int32_t player) {
  resetmissiles();
  for (bgtick = 0; bgtick < BATTLEMAXTICKS; bgtick++) {
    const int32_t t0 = bgvisible ? static_cast<int32_t>(timems()) : 0;  // the pace of a shown battle
    int32_t acted = tickpass(player, true);
    if (acted) {
      if (bgspeed <= 100) bgshow();
      else bgshowtick();
    }
    bgshowtick();
    acted |= tickpass(player, false);
    int32_t missiles = battlewait();
    if (missiles || acted) {
      if (bgvisible) {
        for (;;) {
          int32_t now = timems();
          // A tick is held for 10000 / bgspeed milliseconds: 100 at speed 100, 50 at speed 200. A
          // speed of 0 or less counts as 100, and a clock that jumped back ends the wait.
          if (now < t0 || now - t0 >= 10000 / (bgspeed > 0 ? bgspeed : 100)) break;
          bgwait(1);
        }
        bgshow();
      }
    } else {
      // The loop is ended through its counter because a break would skip the clearing of the acted
      // flags below.
      bgtick = TICKDONE;
    }
    for (int32_t u : actedunits) unit[u].acted = 0;
    actedunits.clear();
  }
  bgshow();
}

// Gives the owner when one side alone is left, -1 while there are at least two owners, and -2 when
// no unit counts. Hit points are not looked at, so removecorpses has to run before it.
int32_t endtest() {
  if (bg.w < 1) return -2;
  int32_t r = -2;
  for (int32_t x = 0; x < bg.w; x++)
    for (int32_t y = 0; y < bg.h; y++) {
      int32_t u = bgsq[x][y].u[0];
      if (u < 0) continue;
      // Under end condition 1 a unit with fatigue of 100 or more no longer holds the field for its
      // side.
      if (endcondition == 1 && unit[u].fatigue >= 100) continue;
      if (r == -2) r = unit[u].owner;
      else if (unit[u].owner != r) return -1;
    }
  return r;
}

void removecorpses() {
  for (int32_t x = 0; x < bg.w; x++)
    for (int32_t y = 0; y < bg.h; y++) {
      int32_t *s = bgsq[x][y].u;
      if (s[0] < 0 || unit[s[0]].hp > 0) continue;
      dbgprintf("*** Warning: removed corpse %d from battleground\n", s[0]);
      // The units below move up one slot, so the list keeps its order and the first slot is filled
      // again if anyone is left.
      for (int32_t i = 0; i < SQSLOTS - 1; i++) s[i] = s[i + 1];
      s[SQSLOTS - 1] = -1;
    }
}

// Summed unsigned: the sum wraps by design and a signed overflow would not.
int32_t battlechecksum() {
  // The sum must not use up a random number: some calls depend on dbglevel, and a draw here would
  // make the battle depend on it too. Adding, dropping or reweighting a term makes earlier stored
  // sums useless for comparison.
  uint32_t c = (uint32_t)highestunit + (uint32_t)highestcom + (uint32_t)peekrandom(10000);
  // Squads do not change while the sum is taken: their morale terms are
  // worked out once each.
  setsqcache(1);
  // The walk of a number that is no province visits every living unit in order.
  for (int32_t i = firstlandunit(-1); i >= 0; i = nextlandunit(-1, i)) {
    const unitrec &u = unit[i];
    if (u.hp <= 0) continue;
    c += (uint32_t)(u.mnr + u.lnr + u.home + u.xp + u.owner + u.order + u.tmp + u.morbns + u.atk + u.facing +
                    u.ap + u.fatigue + u.am[0] + u.am[1] + u.am[2] + u.am[3] + u.psn);
    c += (uint32_t)u.aff + (uint32_t)u.ben + (uint32_t)u.ben2;
    c += (uint32_t)u.snr + (uint32_t)u.a1 + (uint32_t)u.a2 + (uint32_t)u.a3 + (uint32_t)u.x + (uint32_t)u.y +
         u.acted + (uint32_t)u.hp;
    c += (uint32_t)getmaxhp(i) + (uint32_t)getatt(i) + (uint32_t)getdef(i, 2) + (uint32_t)getprec(i) +
         (uint32_t)getmaxmorale(i) + (uint32_t)getprot(i, 0, 0);
  }
  setsqcache(0);
  for (int32_t k = 0; k <= highestcom; k++) {
    const comrec &cm = com[k];
    if (cm.unr < 0) continue;
    c += 10u * (uint32_t)(cm.unr + cm.items[0] + cm.items[1] + cm.heroab + cm.herolvl + cm.spellpos + cm.kills);
  }
  c += burnchecksum();
  if (batland >= 0) {
    // Each scale has its own weight, so equal and opposite changes in two scales still show: a
    // value of 2 in scale 0 adds 2000, in scale 3 it adds 8000.
    for (int32_t i = 0; i < 6; i++) c += 1000u * (uint32_t)(i + 1) * (uint32_t)getlandscale(batland, i);
    c += (uint32_t)land[batland].orvane + (uint32_t)land[batland].orvowner;
  }
  return (int32_t)c;
}

// Stops the program at debug level 1 and up when a commander and its unit do not point at each
// other, or when a swallowed unit names no possible swallower. For x of -2, y holds the
// swallower's unit number and not a row.
void battle_bugcheck(const char *label) {
  if (dbglevel < 1) return;
  dbgprintf3("battle_bugcheck %s\n", label);
  for (int32_t i = 0; i <= highestunit; i++) {
    int32_t c = u2c(i);
    if (c >= 0 && com[c].unr != i) failf("%s: damn inconsistency!", label);
    const unitrec &u = unit[i];
    if (u.hp > 0 && u.x == -2 && (u.y < 0 || u.y >= MAXUNITS))
      failf("%s: bad swallower %d for %d(%s)", label, u.y, i, unitname(i));
  }
}

// An enemy commander with strong magic and gems, or with magic items in
// more than one hand, may turn the battle: then there is no overkill.
static bool dangerouscom(int32_t unr) {
  int32_t c = u2c(unr);
  if (c < 0) return false;
  int32_t gems = 0;
  for (int32_t p = 0; p < NPATHS; p++) gems += com[c].gems[p];
  // Both are needed: a path level of 4 and at least two gems, of whatever kinds together.
  if (getpath(c, PG_ALL) >= 4 && gems > 1) return true;
  int32_t misc = 0, hand = 0;
  for (int32_t s = 0; s < COMITEMS; s++) {
    int32_t it = com[c].items[s];
    if (it <= 0 || it >= ITEMROWS) continue;
    int32_t t = itemdata[it].type;
    if (t == 8) misc++;
    else if (t >= 1 && t <= 4) hand++;
  }
  // One item of type 8 must be there, with a second of that type or one of types 1 to 4 beside it.
  // Two items of types 1 to 4 alone are not enough.
  return misc >= 1 && (hand >= 1 || misc >= 2);
}

// Decides whether the player's force is far too strong for all other owners in the province
// together. A single dangerous enemy commander settles it at once with 0.
int32_t calcoverkill(int32_t player) {
  dbgprintf("calcoverkill player %d\n", player);
  int32_t own = 0, enemy = 0;
  for (int32_t i = firstlandunit(batland); i >= 0; i = nextlandunit(batland, i)) {
    if (unit[i].hp <= 0) continue;
    if (unit[i].owner == player) {
      own += unitstr(i);
    } else {
      enemy += unitstr(i);
      if (dangerouscom(i)) return 0;
    }
  }
  dbgprintf("calcoverkill %d vs %d\n", own, enemy);
  // Against a strength of 300 it takes 1501, as 1500 is not more than five times as much. Testing
  // the enemy's limit first keeps the product at 5000 or less.
  if (enemy <= 1000 && own > 5 * enemy) {
    dbgprintf("Overkill for player %d (%d vs %d)\n", player, own, enemy);
    return 1;
  }
  return 0;
}

// Adds up the hit points of the side's living units that are not routed, with those their other
// shapes would bring. tmp, which may be null, receives the share of units whose own tmp field is
// positive.
int32_t sidesize(int32_t player, int32_t *tmp) {
  int32_t total = 0, t = 0;
  for (int32_t i = firstlandunit(batland); i >= 0; i = nextlandunit(batland, i)) {
    const unitrec &u = unit[i];
    if (u.hp <= 0 || u.owner != player || u.order == UO_ROUTED) continue;
    int32_t size = u.hp;
    int32_t f = getunitfx(i, 193, 0);
    if (f > 0 && f <= MAXMNR) {
      // For effect 193 only the surplus of the other shape's type counts: a unit with 10 hit
      // points left, of a type with 12, whose shape has 25 counts as 10 + 13 = 23. Effect 194 adds
      // the other type's hit points in full.
      int32_t d = mondata[f].hp - mondata[u.mnr].hp;
      if (d > 0) size += d;
    }
    f = getunitfx(i, 194, 0);
    if (f > 0 && f <= MAXMNR) size += mondata[f].hp;
    total += size;
    if (u.tmp > 0) t += size;
  }
  if (tmp) *tmp = t;
  return total;
}

static bool sqlisted(int32_t snr) {
  for (int32_t i = 0; i <= sqstartlast; i++)
    if (sqstartsize[i].snr == snr && sqstartsize[i].size != 0) return true;
  return false;
}

// Keeps the largest size seen for each squad: one listed with 20 stays at 20 when 12 are left and
// rises to 25 if it grows to that. Entries of squads with nobody alive are freed, and new squads
// in the province take the first free entry.
void sqstartsizes() {
  // The listed squads' living units, counted in one pass over the units
  // rather than one pass per squad.
  std::map<int32_t, int32_t> alive;
  for (int32_t i = 0; i <= sqstartlast; i++)
    if (sqstartsize[i].snr != -1) alive[sqstartsize[i].snr] = 0;
  if (!alive.empty())
    for (int32_t i = firstlandunit(-1); i >= 0; i = nextlandunit(-1, i)) {
      auto it = alive.find(unit[i].snr);
      if (it != alive.end() && unit[i].hp > 0) it->second++;
    }
  for (int32_t i = 0; i <= sqstartlast; i++) {
    sqstart &e = sqstartsize[i];
    if (e.snr == -1) continue;
    int32_t n = alive[e.snr];
    if (n == 0) e.snr = -1;
    else if (n > e.size) e.size = n;
  }
  for (int32_t i = firstlandunit(batland); i >= 0; i = nextlandunit(batland, i)) {
    int32_t s = unit[i].snr;
    if (unit[i].hp <= 0 || s == -1 || sqlisted(s)) continue;
    int32_t n = squadcount(s);
    dbgprintf("Create squad size for %d (=%d) hsm%d\n", s, n, sqstartlast);
    if (n <= 0) continue;
    int32_t k = 0;
    while (k <= sqstartlast && sqstartsize[k].snr != -1) k++;
    // With the table full the squad stays unlisted, and sqstartsizeof answers 0 for it.
    if (k >= MAXSQSTART) continue;
    sqstartsize[k] = {s, n};
    if (k > sqstartlast) sqstartlast = k;
  }
}

// A unit without a squad counts as a squad of 1. An unlisted squad gives 0, which a caller that
// divides by the size has to allow for.
int32_t sqstartsizeof(int32_t snr) {
  if (snr == -1) return 1;
  for (int32_t i = 0; i <= sqstartlast; i++)
    if (sqstartsize[i].snr == snr) return sqstartsize[i].size;
  return 0;
}

void blessunit(int32_t unr) {
  quitif(unr < 0 || unr >= MAXUNITS, "blessunit: bad unr");
  unitrec &u = unit[unr];
  if ((u.ben & 0x1) || u.hp <= 0) return;
  int32_t m0 = getmaxhp(unr);
  u.ben |= 0x1;
  int32_t m1 = getmaxhp(unr);
  // Current hit points rise by as much as the maximum: 10 of 12 become 13 of 15. The test of the
  // bless bit above keeps a second blessing from adding them again.
  if (m1 > m0) setunithp(unr, u.hp + (m1 - m0));
  if (u.owner >= 0 && u.owner < MAXKINGDOMS && godpath(u.owner, 4) >= 9) u.ben2 |= 0x1;
}

void blessarmy(int32_t player, int32_t lnr) {
  for (int32_t i = firstlandunit(lnr); i >= 0; i = nextlandunit(lnr, i)) {
    const unitrec &u = unit[i];
    if (u.hp <= 0 || u.owner != player) continue;
    if ((mondata[u.mnr].flags & MF_HOLY) || (u.ben & BEN_PROPHET)) blessunit(i);
  }
}

// 0 declines to watch, 1 starts the battle, 2 starts it paused. Hidden battles, the test arena and
// a game layer without the hook get 1 unasked.
int32_t getready(int32_t def, int32_t att, int32_t showland) {
  if (!bgvisible || provnamed(batland, "the test arena")) return 1;
  dbgprintf("Get Ready Message, wrapmap %d\n", 0);
  return battle_hooks.getready ? battle_hooks.getready(def, att, showland) : 1;
}

// Each index is checked before it is used, so a kingdom without a god, or a god without a unit,
// simply gives false.
static bool godinbattle(int32_t k) {
  if (k < 0 || k >= MAXKINGDOMS) return false;
  int32_t c = kingdom[k].god;
  if (c < 0 || c >= MAXCOMS || com[c].unr < 0) return false;
  return onbattlefield(com[c].unr);
}

// The checksum after the set-up (turn 0) or after a battle turn: stored the
// first time, compared on every later run.
static void checkround(int32_t turn, int32_t c) {
  // 0 stands for nothing stored yet, so the table has to be zeroed before a battle that is to be
  // recorded afresh.
  if (checksums[turn] == 0) {
    checksums[turn] = c;
    dbgprintf(turn == 0 ? "Saving setup checksum\n" : "Saving checksum\n");
  } else if (checksums[turn] != c) {
    roundsdiffer++;
    dbgprintf("*** Warning: Battle inconsistency (round %d)\n", turn);
    if (dbglevel > 0) battlemsg("Battle inconsistency, round %d", turn);
  } else if (roundsequal++, turn == 0) {
    // The match was already counted inside the condition, which serves this branch and the next
    // alike.
    dbgprintf("This battle looks just like I have foreseen (round 0)\n");
  } else {
    dbgprintf("Battle running along just as I have foreseen (round %d)\n", turn);
  }
}

// The first fitting case wins: a province set to the empty map gets it even in a castle battle,
// and a castle goes before the named provinces. Towers are added only with the castle map.
static void choosemap(int32_t def, int32_t shown) {
  const char *mapname = landgeo[batland].batmap;
  if (std::strcmp(mapname, "empty") == 0) lbm("empty", 0, 0, 0);
  else if (batcastle > 0) {
    lbm("randomcastle", 1, 1, shown);
    addtowers(def);
  } else if (provnamed(batland, "The Arena")) lbm("randomarena", 1, 1, shown);
  else if (provnamed(batland, "Inferno")) lbm("randominferno", 1, 0, shown);
  else if (provnamed(batland, "Cocytos")) lbm("randomcocytos", 1, 0, shown);
  else if (provnamed(batland, "The Void")) lbm("randomvoid", 1, 0, shown);
  else lbm("random", 1, 1, shown);
}

// The lasting area effects of the side blast again at the end of its turn.
static void lastingeffects(int32_t side) {
  for (int32_t i = 0; i <= lastbattlespr && i < MAXBATTLESPR; i++) {
    const battlesprrec &s = battlespr[i];
    if (s.kind == -1 || s.side != side || s.effect == 0) continue;
    quitif(s.repeat != 1, "non repeating effect sprite");
    sprblast(batland, i);
  }
}

// Goes from defender to attacker to third side and round again. dobatl starts with the third side
// as the previous one, so the defender moves first.
static int32_t nextside(int32_t side) {
  if (side == rightplayer) return leftplayer;
  if (side == leftplayer) return THIRDSIDE;
  return rightplayer;
}

static void endshow() {
  if (battle_hooks.showend) battle_hooks.showend();
}

// Returns the winning owner, -2 when nobody is left, or -1 for an abandoned battle, which skips
// the aftermath. The province comes from batland and not from a parameter.
int32_t dobatl(int32_t def, int32_t att, int32_t, int16_t hidden, int16_t abort, int32_t showland) {
  dbgprintf("dobatl: %d vs %d, highestunit %d, highestcom %d, endcondition %d bgsize %dx%d\n", def, att,
            highestunit, highestcom, endcondition, bg.w, bg.h);
  // Sides come from replay headers too; a kingdom past the tables is refused.
  quitif(def < 0 || att < 0 || def >= MAXKINGDOMS || att >= MAXKINGDOMS, "dobat1");
  battle_bugcheck("dobatl");
  quitbattle = 0;
  skiptoturn = 0;
  roundsequal = roundsdiffer = 0;
  abortable = abort;
  // Without a window there is nothing to show: a shown battle would only
  // wait out its pacing on the clock.
  bgvisible = hidden == 0 && !textonly;
  resetbattlespr();
  battlemapname[0] = 0;
  cavebattle = 0;
  for (int32_t k : {def, att})
    if (kingdom[k].controller == CTRL_SPECIAL || k < 5) cispellbook(k, batland);
  for (uint16_t &o : overkill) o = 0;
  overkill[def] = (uint16_t)calcoverkill(def);
  overkill[att] = (uint16_t)calcoverkill(att);
  int32_t shown = bgvisible;
  if (shown && battle_hooks.showstart) battle_hooks.showstart();
  choosemap(def, shown);
  // Left out only when the province has a fort but the battle is not fought at the castle.
  if (!(batcastle == 0 && land[batland].fort > 0)) addfirewalls(def);
  initburn();
  // Two draws of 12 bits make a seed from 0 to 16777215, and everything from here on follows from
  // that one number.
  uint32_t seed = (uint32_t)random(4096);
  seed += (uint32_t)random(4096) * 4096u;
  seedrandom(seed);
  // The set-up runs hidden even in a shown battle; sqstartsizes comes after it because cms and css
  // have just made new squads.
  bgvisible = 0;
  setupbtl(batland, def, att);
  sqstartsizes();
  int32_t tmp = 0;
  int32_t base = sidesize(def, &tmp) - tmp;
  team_maxhp[0] = base + (tmp < base ? tmp : base);
  base = sidesize(att, &tmp) - tmp;
  team_maxhp[1] = base + (tmp < base ? tmp : base);
  bgvisible = shown;
  po(def);
  po(att);
  if (provnamed(batland, "Inferno")) newench(6, batland, -1, 0);
  if (provnamed(batland, "Cocytos")) newench(9, batland, -1, 0);
  if (godinbattle(def)) blessarmy(def, batland);
  if (godinbattle(att)) blessarmy(att, batland);
  int32_t ready = getready(def, att, showland);
  // Only a replay may be abandoned; a battle the game needs is fought on hidden.
  if (ready == 0 && abortable) return -1;
  if (ready == 0) bgvisible = 0;
  if (ready == 2) battlepaused = 1;
  checkround(0, battlechecksum());
  int32_t side = THIRDSIDE;
  battle_bugcheck("dobattle turn");
  removecorpses();
  bgshow();
  int32_t r = endtest();
  while (r == -1) {
    side = nextside(side);
    newround(side, 0, 0);
    compturn(side);
    battle_bugcheck("dobattle eo");
    sideturn(side);
    battle_bugcheck("dobattle after eo");
    lastingeffects(side);
    if (!bgvisible) {
      char step[64];
      snprintf(step, sizeof step, "Resolving battle (turn %d)", battleturn);
      waitscreen(step);
    }
    if (side == THIRDSIDE) {
      // A full turn ends with the third side's move, so battleturn rises once for every three side
      // turns.
      battleturn++;
      // Only the log prints this number, but the draw moves the random sequence on; without it
      // later turns and their checksums would differ.
      int32_t rnd = random(1000);
      int32_t c = battlechecksum();
      dbgprintf("----- turn %d  (rand %d)(check %d)\n", battleturn, rnd, c);
      if (battleturn < BATTLECHECKSUMS) checkround(battleturn, c);
    }
    // The battle is shown again as soon as the wanted turn is reached.
    if (skiptoturn > 0 && battleturn >= skiptoturn) {
      bgvisible = 1;
      skiptoturn = 0;
    }
    // A wish to quit counts only where the caller allowed it; otherwise the battle goes on to its
    // end.
    if (quitbattle && abortable) {
      bgvisible = 0;
      endshow();
      return -1;
    }
    battle_bugcheck("dobattle turn");
    removecorpses();
    bgshow();
    r = endtest();
  }
  battlewinner = r;
  dbgprintf("_____The winner is %d_______\n", r);
  aftermath();
  // The battle ended before the wanted turn came, so the field is made visible here for the
  // closing display.
  if (skiptoturn) {
    bgvisible = 1;
    skiptoturn = 0;
  }
  endshow();
  return r;
}
