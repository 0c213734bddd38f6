/*
 * Tests whether a commander's army can get to a province, and on the way may strip his squads of
 * units that cannot come. mapmove deals with immobile units first, then with those unfit for the
 * target's terrain, and only then asks findpath, with boatmove as the fallback. The squads may
 * therefore have changed even when the answer is 0. boatpath searches sea provinces from a coast;
 * nearestland stands apart and turns map coordinates into a province.
 */
#include "turn/movecheck.h"

#include <cstdlib>

#include "foundation/fatal.h"
#include "game/enchantments.h"
#include "game/findpath.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_linkrepair.h"
#include "game/rules_links.h"
#include "game/rules_mapmove.h"
#include "game/rules_move.h"
#include "game/rules_predicates.h"
#include "game/rules_squads.h"
#include "game/squadunits.h"

int32_t (*mapmove_dialog)(const char *line, int32_t canremove);

namespace {

enum { ENCH_NOSAILING = 16, ENCH_FROZENSEAS = 28, NAMEDMERC = -2 };

bool sea(int32_t lnr) { return lnr >= 0 && lnr <= MAXLNR && (landgeo[lnr].terrain & TER_SEA); }

// 1 when the unable units are to be left behind.
bool dropchoice(int32_t cnr, const char *line, int32_t interactive) {
  if (!interactive) return true;
  const int32_t canremove = unit[com[cnr].unr].home != NAMEDMERC;
  int32_t choice = mapmove_dialog ? mapmove_dialog(line, canremove) : (canremove ? 1 : 2);
  return canremove && choice == 1;
}

}  // namespace

int32_t mapmove(int32_t cnr, int32_t target, int32_t interactive) {
  quitif(cnr < 0 || cnr > highestcom || cnr >= MAXCOMS, "mapmove: bad cnr");
  const int32_t unr = com[cnr].unr;
  quitif(unr < 0 || unr >= MAXUNITS, "mapmove: bad unr");
  if (isimmobile(unr)) {
    dbgprintf2("com %d is immobile\n", cnr);
    return 0;
  }
  if (target < 1 || target > MAXLNR) return 0;
  if (armymapmove(cnr) < 1) {
    if (dropchoice(cnr, "This army is immobile", interactive)) dropimmobile(cnr);
    // Measured again, since dropping units may have been declined or may not have helped.
    if (armymapmove(cnr) < 1) return 0;
  }
  const int32_t n = unit[unr].owner, s = unit[unr].lnr;
  const int32_t water = watermove(cnr, 0), landok = landmove(cnr, 0);
  // Frozen seas bar a move between land and sea in either direction; land to land and sea to sea
  // go on.
  if (sea(s) != sea(target) && findench(ENCH_FROZENSEAS, -1, -1) >= 0) {
    dbgprintf2("sea is frozen\n");
    return 0;
  }
  const bool boat = cansail(cnr) != 0;
  if (sea(target) && water == 0 && dropchoice(cnr, "This army cannot travel underwater", interactive)) {
    watermove(cnr, 1);
    fixcomslots();
    clearcomunits(cnr);
  }
  if (!sea(target) && landok == 0 && dropchoice(cnr, "This army cannot travel above the surface", interactive)) {
    landmove(cnr, 1);
    fixcomslots();
    clearcomunits(cnr);
  }
  if (s < 0 || s > MAXLNR) return 0;
  int32_t ok = 0;
  // The route is judged with the movement of the army as it stands after the drops.
  findpath(n, s, target, static_cast<int32_t>(armymove(cnr)), &ok, nullptr);
  dbgprintf2("from %d(sea%d) to %d(sea%d) (water%d boat%d) ok=%d\n", s, sea(s) ? 4 : 0, target,
             sea(target) ? 4 : 0, water, boat, ok);
  // A boat is tried only when no ordinary route is found, and it can only end on land.
  if (!ok && boat && !sea(target) && findench(ENCH_NOSAILING, -1, -1) < 0 &&
      findench(ENCH_FROZENSEAS, -1, -1) < 0 && boatmove(n, s, target)) {
    ok = 1;
    dbgprintf2("  ok by boat\n");
  }
  return ok;
}

void dropimmobile(int32_t cnr) {
  quitif(cnr < 0 || cnr >= MAXCOMS, "dropimmobile: bad cnr");
  const int32_t body = com[cnr].unr;
  if (body >= 0 && body < MAXUNITS && unit[body].hp > 0) {
    const int32_t lnr = unit[body].lnr;
    for (int32_t u = 0; u <= highestunit && u < MAXUNITS; u++)
      if (unit[u].lnr == lnr && isunitofcom(u, cnr) && getmapmove(u) < 1) setunitsnr(u, -1);
  }
  fixcomslots();
}

int32_t boatmove(int32_t, int32_t from, int32_t to) {
  quitif(from > MAXLNR, "boatmove: bad from");
  if (from == to || !iscoastal(from) || !iscoastal(to)) return 0;
  return boatpath(from, 0, to);
}

int32_t boatpath(int32_t lnr, int32_t depth, int32_t to) {
  if (lnr < 0 || lnr > MAXLNR) return 0;
  // Breadth first, so each sea province is expanded once, at the smallest
  // depth it can be reached at: the same provinces as walking every way.
  static int32_t queue[MAXLANDS], depthof[MAXLANDS];
  // Kept static and cleared on each call, so the function isn't reentrant. A province marked here
  // enters the queue only once.
  static uint8_t seen[MAXLANDS];
  for (uint8_t &v : seen) v = 0;
  int32_t head = 0, tail = 0;
  queue[tail] = lnr;
  depthof[tail++] = depth;
  seen[lnr] = 1;
  while (head < tail) {
    const int32_t p = queue[head], d = depthof[head++];
    for (int32_t i = 0; i < MAXNBR; i++) {
      const int32_t nb = landgeo[p].nbr[i];
      if (nb == 0) break;
      // Tested before the sea and depth checks, so the target may be land and may border the
      // farthest sea allowed: with saildist 2 and depth 0 the search crosses two seas and can land
      // from the second.
      if (nb == to) return 1;
      if (nb < 0 || nb > MAXLNR || seen[nb] || !sea(nb) || d >= gameinfo.saildist) continue;
      seen[nb] = 1;
      queue[tail] = nb;
      depthof[tail++] = d + 1;
    }
  }
  return 0;
}

int32_t nearestland(int32_t x, int32_t y) {
  if (x < 0 || y < 0) return -1;
  int32_t best = -1, bound = 9999;
  for (int32_t l = 1; l <= landcount && l <= MAXLNR; l++) {
    int32_t d = std::abs(x - landgeo[l].x) + std::abs(y - landgeo[l].y);
    // Distance is the sum of the x and y differences. The strict comparison gives a tie to the
    // lower province number, and a distance of 9999 or more doesn't count.
    if (d < bound) {
      bound = d;
      best = l;
    }
  }
  return best;
}
