/*
 * Carries out the month's movement orders and fights the battles they bring. The steps of
 * host_move share each commander's host_order and _a1 and rewrite them so that later steps pass
 * over armies already dealt with: after a friendly move or a stop on a border, attackmoves finds
 * no moving order or no target. Squads are moved along with their commander. Battles come only
 * after all armies stand in their new provinces, and the orders used up then become ORD_DEFEND.
 */
#include "host/movement.h"

#include <vector>

#include "ai/diplo.h"
#include "ai/strength.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/landunits.h"
#include "game/names.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/rules_dump.h"
#include "game/squadunits.h"
#include "host/orderchecks.h"
#include "host/phases.h"
#include "host/planes.h"
#include "host/provbattle.h"
#include "host/shuffle.h"
#include "host/unitforms.h"
#include "turn/movecheck.h"
#include "turn/orders.h"

namespace {

enum { PATROLLEDNOW = 666 };  // a patrol that moved this month and does not patrol yet

bool ismovingorder(uint8_t o) {
  return o == ORD_MOVE || o == ORD_SNEAK || o == ORD_ATTACK || o == ORD_MOVEPATROL || o == ORD_SNEAKATTACK;
}
// Armies on ORD_SNEAK are left out, so on a border they neither stop anyone nor are stopped.
bool movecounts(uint8_t o) { return o == ORD_MOVE || o == ORD_MOVEPATROL || o == ORD_SNEAKATTACK; }

int32_t combody(int32_t c) { return com[c].unr; }

// A moving commander's target, 0 when it is none the map has.
int32_t movetarget(int32_t c) {
  int32_t t = com[c]._a1;
  return t > 0 && t <= landcount ? t : 0;
}

void validatemoves() {
  for (int32_t c = 0; c <= highestcom; c++) {
    const uint8_t o = com[c].host_order;
    if (combody(c) < 0 || !(o == ORD_MOVE || o == ORD_SNEAK || o == ORD_MOVEPATROL || o == ORD_SNEAKATTACK) ||
        com[c]._a1 <= 0)
      continue;
    if (mapmove(c, com[c]._a1, 0)) continue;
    dbgprintf("Move order for %s (player %d) is illegal and has been removed\n", comnamestr(c), unit[combody(c)].owner);
    tellrefused(unit[combody(c)].owner, "%s's move was refused: his army cannot go there from where it stands.",
                com[c].name);
    dumpunit(combody(c));
    com[c].host_order = ORD_DEFEND;
  }
  dbgprintf("  moves validated\n");
}

void friendlymoves() {
  for (int32_t c = 0; c <= highestcom; c++) {
    const int32_t cu = combody(c), t = movetarget(c);
    if (cu < 0 || !ismovingorder(com[c].host_order) || t == 0 || unit[cu].owner != land[t].owner) continue;
    const int32_t from = unit[cu].lnr;
    dbgprintf2("  friendly move: %s moving from %d to %d\n", comnamestr(c), from, t);
    setunitlnr(cu, t);
    comrec &cm = com[c];
    // The order stays ORD_SNEAK, but with target 0 attackmoves skips him.
    if (cm.host_order == ORD_SNEAK) {
      cm._a1 = 0;
    } else if (cm.host_order == ORD_MOVEPATROL) {
      cm.host_order = ORD_PATROL;
      cm._a1 = PATROLLEDNOW;
    } else {
      cm.host_order = ORD_DEFEND;
    }
    for (int32_t s : cm.snr) {
      if (s == -1) continue;
      for (int32_t u = firstsquadunit(s); u >= 0; u = nextsquadunit(s, u)) {
        // Only units that stood with the commander go with him; one in another province loses its
        // squad. This is why from is read before he is moved.
        if (unit[u].lnr == from)
          setunitlnr(u, t);
        else
          setunitsnr(u, -1);
      }
    }
  }
}

// Two armies crossing one border in opposite directions may meet; the one
// that loses the roll stays where it is.
void interruptions() {
  std::vector<std::vector<int32_t>> movers(landcount + 1);
  std::vector<int32_t> strength(highestcom + 1, 0);
  for (int32_t c = 0; c <= highestcom; c++) {
    const int32_t cu = combody(c);
    if (cu < 0 || !movecounts(com[c].host_order) || movetarget(c) == 0 || unit[cu].hp <= 0) continue;
    const int32_t l = unit[cu].lnr;
    if (l < 1 || l > landcount) continue;
    movers[l].push_back(c);
    strength[c] = comstr(c);
  }
  // Strengths are worked out once, but order and target are looked at on each call, so an army
  // stopped on one border no longer counts on the next.
  auto str = [&](int32_t a, int32_t b) {
    int32_t s = 0;
    for (int32_t c : movers[a])
      if (movecounts(com[c].host_order) && com[c]._a1 == b) s += strength[c];
    return s;
  };
  auto stop = [&](int32_t from, int32_t to) {
    for (int32_t c : movers[from]) {
      comrec &cm = com[c];
      // An ORD_SNEAKATTACK army adds to its side's strength but is not stopped when that side
      // loses.
      if ((cm.host_order != ORD_MOVE && cm.host_order != ORD_MOVEPATROL) || cm._a1 != to) continue;
      // An army held back where the province's owner also has the fort goes on patrol, with _a1 at
      // 0 and not PATROLLEDNOW, since it has not moved.
      cm.host_order = land[from].fort > 0 && land[from].owner == land[from].fortowner ? ORD_PATROL : ORD_DEFEND;
      cm._a1 = 0;
      dbgprintf2("    stopped %s\n", comnamestr(c));
    }
  };
  for (int32_t a = 1; a <= landcount; a++)
    for (int32_t i = 0; i < MAXNBR && landgeo[a].nbr[i] >= 1; i++) {
      const int32_t b = landgeo[a].nbr[i];
      if (b > landcount) continue;
      const int32_t sab = str(a, b), sba = str(b, a);
      const int32_t stopped = borderclash(sab, sba);
      if (stopped == 0) continue;
      const int32_t from = stopped == 2 ? b : a, to = stopped == 2 ? a : b;
      dbgprintf2("  Move interrupted from %d to %d (str %d, %d)\n", from, to, sab, sba);
      stop(from, to);
    }
}

// Both war values rise by one and to at least five, unless the two are allied.
void moveprovoke(int32_t u, int32_t o) {
  // Owners outside 0 to MAXKINGDOMS - 1 have no place in warmatrix, so attacking them changes no
  // relations.
  if (u < 0 || o < 0 || u >= MAXKINGDOMS || o >= MAXKINGDOMS) return;
  if (warmatrix[o][u] >= 0) adddiplo(o, u, 1, 5);
  if (warmatrix[u][o] >= 0) adddiplo(u, o, 1, 5);
}

void attackmoves() {
  for (int32_t c = 0; c <= highestcom; c++) {
    const int32_t cu = combody(c), t = movetarget(c);
    if (cu < 0 || !ismovingorder(com[c].host_order) || t == 0 || unit[cu].owner == land[t].owner) continue;
    comrec &cm = com[c];
    dbgprintf2("  attack move: %s moving from %d to %d\n", comnamestr(c), unit[cu].lnr, t);
    if (cm.host_order != ORD_SNEAK) moveprovoke(unit[cu].owner, land[t].owner);
    setunitlnr(cu, t);
    // A sneaker keeps his order and loses his target; any other mover into a province with a fort
    // gets ORD_BREAKSIEGE, even one sent to patrol. Without a fort the order stays for host_move
    // to settle.
    if (cm.host_order == ORD_SNEAK)
      cm._a1 = 0;
    else if (land[t].fort > 0)
      cm.host_order = ORD_BREAKSIEGE;
    for (int32_t s : cm.snr)
      if (s != -1)
        for (int32_t u = firstsquadunit(s); u >= 0; u = nextsquadunit(s, u)) setunitlnr(u, t);
  }
}

// Fights in the province while it has battles, up to the cap; true when
// the cap stopped it.
template <typename F>
bool battlesinland(int32_t lnr, F once) {
  // The callback raises n itself. A round in which modes 2 and 0 both fight adds 2, so such a
  // province is cut off after 125 rounds, not 250.
  for (int32_t n = 0; n < MAXBATTLESPERLAND;)
    if (!once(n)) return false;
  dbgprintf("  fightbattles: lnr %d still fights after %d battles, next province\n", lnr, MAXBATTLESPERLAND);
  return true;
}

}  // namespace

int32_t (*provincebattle)(int32_t, int32_t, uint16_t, int32_t) = host_battle;

int32_t borderclash(int32_t sab, int32_t sba) {
  const int32_t r1 = random(350);
  // Each side must pass its own draw: strength 175 does so half of the time, 350 always and 0
  // never, so a side without movers cannot clash.
  if (sab <= r1 || sba <= random(350)) return 0;
  const int32_t dba = drn(sba), dab = drn(sab);
  return dab > dba ? 2 : 1;
}

void fightbattles() {
  // All provinces are done with modes 2 and 0 before the first mode 1 battle anywhere. A round is
  // repeated while its mode 0 battle takes place; a mode 2 battle alone does not bring another.
  shufflelands(-1, 0);
  for (int32_t lnr = nextshuffledland(); lnr >= 0; lnr = nextshuffledland())
    battlesinland(lnr, [&](int32_t &n) {
      if (provincebattle(lnr, 2, 1, lnr) != 0) n++;
      int32_t r = provincebattle(lnr, 0, 1, lnr);
      if (r != 0) n++;
      return r != 0;
    });
  shufflelands(-1, 1);
  for (int32_t lnr = nextshuffledland(); lnr >= 0; lnr = nextshuffledland())
    battlesinland(lnr, [&](int32_t &n) {
      int32_t r = provincebattle(lnr, 1, 1, lnr);
      if (r != 0) n++;
      return r != 0;
    });
}

void host_move() {
  dbgprintf("host: move\n");
  validatemoves();
  friendlymoves();
  interruptions();
  attackmoves();
  for (int32_t c = 0; c <= highestcom; c++) {
    comrec &cm = com[c];
    if (cm.unr < 0) continue;
    if (cm.host_order == ORD_MOVEPATROL) {
      cm.host_order = ORD_PATROL;
      cm._a1 = PATROLLEDNOW;
    } else if (cm.host_order == ORD_SNEAKATTACK) {
      cm.host_order = ORD_ATTACK;
    }
  }
  dowatershape();
  fightbattles();
  // ORD_SNEAK and ORD_PATROL are not among these orders and stay as they are.
  for (int32_t c = 0; c <= highestcom; c++) {
    comrec &cm = com[c];
    const uint8_t o = cm.host_order;
    if (cm.unr >= 0 && (o == ORD_MOVE || o == ORD_ATTACK || o == ORD_STORM || o == ORD_BREAKSIEGE || o == ORD_SNEAKATTACK))
      cm.host_order = ORD_DEFEND;
  }
  fleeunits();
  dbgprintf("  move done\n");
}
