// The enchantments phase after the moves: every active enchantment acts, the
// arena's champions fight, enchantments count down and expire, and a new
// arena may be scheduled.
#include "host/enchphase.h"

#include <algorithm>
#include <vector>

#include "battle/battlestate.h"
#include "battle/driver.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/armies.h"
#include "game/checkgame.h"
#include "game/enchantments.h"
#include "game/msgs.h"
#include "game/names.h"
#include "game/records_com.h"
#include "game/records_ench.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_alliance.h"
#include "game/rules_comquery.h"
#include "game/rules_links.h"
#include "gamedata/items.h"
#include "gamedata/spells.h"
#include "host/armytidy.h"
#include "host/horrors.h"
#include "host/phases.h"
#include "host/planes.h"
#include "host/provbattle.h"
#include "host/ritualphase.h"
#include "magic/enchantments.h"
#include "magic/items.h"
#include "magic/summon.h"
#include "magic/wishes.h"

// Raised only around the battle call in arenafight and lowered straight after, so code running
// inside that battle can tell it from an ordinary one.
uint16_t arenabattle;

namespace {

enum { EA_DEATHMATCH = 49, EA_MAXCHAMPIONS = 200, EA_PRIZE = 239 };


// Collected afresh on every pass of arenamatch, so a champion who died or lost his order in the
// last fight drops out by himself.
std::vector<int32_t> champions() {
  std::vector<int32_t> out;
  for (int32_t c = 0; c <= highestcom && c < MAXCOMS && (int32_t)out.size() < EA_MAXCHAMPIONS; c++)
    if (enchalive(com[c].unr) && com[c].host_order == EA_DEATHMATCH) out.push_back(c);
  return out;
}

// Stages one duel in province 0. The home provinces are read before the moves because both
// champions must be sent back there. The two must have different owners: the winner is known only
// by kingdom number, so with a shared owner neither would withdraw.
void arenafight(int32_t a, int32_t b) {
  const int32_t au = com[a].unr, bu = com[b].unr;
  const int32_t alnr = unit[au].lnr, blnr = unit[bu].lnr, aowner = unit[au].owner;
  killand(0);
  setspecialland(PLANE_ARENA);
  land[0].owner = static_cast<int16_t>(aowner);
  land[0].fortowner = static_cast<int16_t>(aowner);
  movetoland(a, alnr, 0, 0);
  movetoland(b, blnr, 0, 0);
  arenabattle = 1;
  const int32_t r = host_battle(0, 3, 1, 0);
  arenabattle = 0;
  // A result of 0 leaves -1, which matches no kingdom, and then neither champion stays in the
  // contest.
  const int32_t winner = r != 0 ? battlewinner : -1;
  movetoland(a, 0, alnr, 0);
  movetoland(b, 0, blnr, 0);
  killand(0);
  // A champion the battle did not name as winner withdraws, so that every
  // fight leaves one champion fewer.
  for (int32_t c : {a, b})
    if (enchalive(com[c].unr) && unit[com[c].unr].owner != winner) com[c].host_order = 0;
}

void arenaprize(int32_t w) {
  quitif(w < 0 || w >= MAXCOMS, "arena: bad winner com");
  const int32_t wu = com[w].unr;
  quitif(wu < 0 || wu >= MAXUNITS, "arena: bad winner unit");
  dbgprintf("  %s won the death match\n", com[w].name);
  unit[wu].xp = static_cast<int16_t>(std::min(unit[wu].xp + 100, 32767));
  int32_t item = randmitem(-1, EA_PRIZE);
  if (item <= 0) item = 1;
  // A winner who already carries the item keeps it and nothing changes hands. Otherwise vanishitem
  // is repeated until it answers -1 before the item is given, and the loop bound ends this even if
  // that answer never comes.
  if (countitem(w, item) == 0) {
    for (int32_t i = 0; i < MAXCOMS + MAXKINGDOMS && vanishitem(item, 1) != -1; i++) {
    }
    getitemf(w, item, 2);
    clearbattlestatus(wu);
    getiba(w);
  }
  checkgame(dbglevel);
  const int32_t p = unit[wu].owner;
  quitif(p < 0 || p > 199, "bad winner p");
  const char *iname = itemdata[item].name;
  for (int32_t k = 0; k < MAXKINGDOMS; k++) {
    if (kingdom[k].controller != CTRL_HUMAN) continue;
    const int32_t m = enchmsg(k);
    if (unit[wu].ben2 & BEN2_PRETENDER)
      t2msg(m,
            "Arena Death Match result\n\nCongratulations to %s who won the arena death match! The %s was awarded as "
            "price.",
            rulertitle(p, 0, 1), iname);
    else
      t2msg(m,
            "Arena Death Match result\n\nCongratulations to %s who won the arena death match in the name of %s! The %s "
            "was awarded as prize.",
            com[w].name, rulertitle(p, 0, 1), iname);
  }
  checkgame(dbglevel);
}

}  // namespace

int32_t activeglobal(int32_t kind) { return findench(kind, -1, -1); }

int32_t ownedglobal(int32_t kind) {
  const int32_t e = findench(kind, -1, -1);
  if (e < 0 || (ench[e].eowner >= 0 && ench[e].eowner < MAXKINGDOMS)) return e;
  dbgprintf("  enchantment %d of kind %d has no owner\n", e, kind);
  return -1;
}

bool enchenemy(int32_t owner, int32_t k) {
  return k >= 0 && k < MAXKINGDOMS && kingdom[k].controller > 0 && !allied(owner, k);
}

int32_t enchmsg(int32_t k) { return newmsg(-1, k, MSG_GENERAL, 0); }

// The sum is formed in 32 bits and clamped at both ends before narrowing: 32760 plus 20 gives
// 32767 instead of wrapping to a negative number.
int16_t add16(int32_t v, int32_t add) { return static_cast<int16_t>(std::clamp(v + add, -32768, 32767)); }

int32_t randland() { return random(landcount) + 1; }

void scratchfield(int32_t lnr, int32_t victimowner) {
  setspecialland(lnr);
  land[0].owner = static_cast<int16_t>(victimowner);
  land[0].fortowner = static_cast<int16_t>(victimowner);
}

int32_t scratchfight(int32_t cnr, int32_t lnr, int32_t witness) {
  const int32_t owner = unit[com[cnr].unr].owner;
  movetoland(cnr, lnr, 0, 1);
  if (witness >= 0) battlewitness = static_cast<int16_t>(witness);
  const int32_t b = host_battle(0, 0, 1, lnr);
  battlewitness = -1;
  movetoland(cnr, 0, lnr, 1);
  // Survivors must leave before killand empties the province, or they would be lost with it.
  returnsurvivors(lnr, owner);
  killand(0);
  return b;
}

// Each pass removes at least one champion, which is what ends the loop: of two from one kingdom
// the first drawn loses his order unfought, and after a duel at most one owner matches the winner.
// A lone entrant goes straight to the prize; if the last two both drop out, nobody gets it.
void arenamatch() {
  dbgprintf("Before arena\n");
  checkgame(dbglevel);
  while (true) {
    arenacount();
    const std::vector<int32_t> champs = champions();
    const int32_t n = static_cast<int32_t>(champs.size());
    if (n < 2) break;
    const int32_t a = champs[static_cast<size_t>(random(n))];
    int32_t b = a;
    while (b == a) b = champs[static_cast<size_t>(random(n))];
    dbgprintf("  Arena fight %s vs %s\n", com[a].name, com[b].name);
    const int32_t ao = unit[com[a].unr].owner;
    if (ao == unit[com[b].unr].owner) {
      dbgprintf("*** Warning: nation %d has two champs\n", ao);
      com[a].host_order = 0;
      continue;
    }
    arenafight(a, b);
  }
  checkgame(dbglevel);
  dbgprintf("Death match resolved\n");
  const std::vector<int32_t> left = champions();
  if (left.size() == 1) arenaprize(left[0]);
  // Dead champions still hold the order, since champions only skips them, so it is cleared here
  // for them and the winner alike.
  for (int32_t c = 0; c <= highestcom && c < MAXCOMS; c++)
    if (com[c].host_order == EA_DEATHMATCH) com[c].host_order = 0;
}

void expireenchs() {
  for (int32_t e = 0; e <= highestench && e < MAXENCH; e++) {
    enchrec &r = ench[e];
    // A negative count never runs out.
    if (r.kind <= 0 || r.strength < 0) continue;
    // A count of 1 falls to 0 and ends now, as does a count of 0, which becomes -1 here. A count
    // of 3 ends on the third call.
    r.strength--;
    if (r.strength > 0) continue;
    quitif(r.spell < 0, "expireench: bad spellnr");
    dbgprintf2("  enchantment %s has expired\n", r.spell < SPELLROWS ? spelldata[r.spell].name : "?");
    r.kind = 0;
    r.eowner = -1;
  }
  illcasters();
}

void schedulearena(int32_t turn) {
  // A wish forces the arena. Otherwise the turn must be at least 2 and divisible by 4, and then
  // the chance is 7 in 100: turn 8 may bring one, turn 9 cannot. The roll comes last, so other
  // turns draw no random number.
  if (!arenawish && (turn < 2 || turn % 4 != 0 || random(100) >= 7)) return;
  const int32_t e = newench(ENCH_ARENA, 0, -1, 1);
  if (e >= 0)
    for (int32_t k = 0; k < MAXKINGDOMS; k++)
      t2msg(enchmsg(k),
            "A death match competition is scheduled in the arena. The participants must leave now to get there in "
            "time. The winner of the game will receive a powerful magic artifact. Each god can only send one champion "
            "to the competition. May the strongest man win!");
  arenawish = 0;
}

// The countdown follows all the acting, so an enchantment with a count of 1 still works once more
// before it expires. Scheduling comes last, so a new arena is not counted down in the month it is
// created.
void host_enchar(int32_t turn) {
  globalenchs();
  raidenchs();
  provenchs();
  arenamatch();
  expireenchs();
  schedulearena(turn);
}
