/*
 * Gives a computer kingdom's commanders their peaceful marches and patrols. Each phase walks the
 * kingdom's commanders, works out a good for its idea and issues an order only when that beats the
 * commander's aigood, so the phases compete and the strongest idea stands. Targets come from
 * random walks or from stepping along the pathfinder's route, and are checked against what the
 * army can reach this month. The path tables behind this are shared, which is why most phases open
 * with aipathbegin.
 */
#include "ai/movement.h"

#include "ai/attack.h"
#include "ai/driver.h"
#include "ai/ordercount.h"
#include "ai/pathtables.h"
#include "ai/strength.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/findpath.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_alliance.h"
#include "game/rules_comquery.h"
#include "game/rules_leadership.h"
#include "game/rules_links.h"
#include "game/rules_move.h"
#include "game/rules_paths.h"
#include "game/rules_predicates.h"
#include "host/progress.h"
#include "turn/orders.h"

namespace {

enum { MOVE_THRONE = 276, MOVE_CLAIMORDER = 69, MOVE_FRONTCAP = 4096 };

int32_t mvcalls = 0, mvmost = 0, mvthis = 0;

void mvrefresh() { waitscreen(""); }

// Where the commander's body stands, -1 when he has none alive.
int32_t mvcomland(int32_t cnr) {
  // The callers hand the -1 straight on to mvwholly, whose range test turns it into a plain no.
  int32_t u = com[cnr].unr;
  if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0) return -1;
  return unit[u].lnr;
}

int32_t mvwholly(int32_t knr, int32_t lnr) {
  return lnr >= 1 && lnr <= landcount && land[lnr].owner == knr && land[lnr].fortowner == knr;
}

// Returns the first front province met, which is lnr itself when it already borders an enemy. The
// count in mvthis runs across the whole recursion and ends a search that grows past MOVE_FRONTCAP.
int32_t mvfront(int32_t knr, int32_t lnr, int32_t depth, int32_t flags) {
  if (++mvthis > MOVE_FRONTCAP) return -1;
  if (aifrontat(knr, lnr, flags)) return lnr;
  if (depth < 1) return -1;
  // A neighbour from which no front lies within the depth left is never
  // walked into: the walk stays linear in the depth, not five to its power.
  int32_t list[MAXNBR], n = 0;
  for (int32_t i = 0; i < MAXNBR; i++) {
    int32_t nb = landgeo[lnr].nbr[i];
    if (nb < 1) break;
    if (!aifrontstep(knr, lnr, nb, flags)) continue;
    if (aifrontdepth(knr, nb, flags) > depth - 1) continue;
    list[n++] = nb;
  }
  if (n == 0) return -1;
  // Each listed neighbour has a front within the depth left, so the first draw normally succeeds
  // and the repeats matter mainly near the cap. The draw varies the front chosen among commanders.
  for (int32_t t = 0; t < 5; t++) {
    int32_t r = mvfront(knr, list[random(n)], depth - 1, flags);
    if (r > 0) return r;
  }
  return -1;
}

// Order 1 to t with gems; the caller has checked good and t.
int32_t mvgive(int32_t cnr, int32_t good, int32_t t, bool gems) {
  // The gems follow only an accepted order, so a refusal leaves him without any handed out for it.
  if (!aigive(cnr, good, ORD_MOVE, t)) return 0;
  if (gems) aigivegems(cnr, 1);
  return 1;
}

}  // namespace

int32_t findfrontcalls() { return mvcalls; }
int32_t findfrontmostcalls() { return mvmost; }

int32_t findfront(int32_t knr, int32_t lnr, int32_t depth, int32_t flags) {
  if (lnr < 0 || lnr > landcount || lnr > MAXLNR) return -1;
  mvthis = 0;
  mvcalls++;
  int32_t r = mvfront(knr, lnr, depth, flags);
  if (mvthis > mvmost) mvmost = mvthis;
  return r;
}

// Each step demands the owner of the province just left, so the whole walk stays with the first
// owner. It may end where it began, and the caller must test for that.
int32_t randwalk(int32_t lnr, int32_t depth, int32_t flags) {
  // A loop rather than recursion: the move points of a mod may run to 255.
  for (;;) {
    if (depth < 1 || lnr < 0 || lnr > MAXLNR) return lnr;
    int32_t list[MAXNBR], n = 0;
    for (int32_t i = 0; i < MAXNBR; i++) {
      int32_t nb = landgeo[lnr].nbr[i];
      if (nb < 1) break;
      if (nb > MAXLNR || land[nb].owner != land[lnr].owner) continue;
      if (passablestep(lnr, nb, flags)) list[n++] = nb;
    }
    if (n == 0) return lnr;
    // In a dead end with one way out, half of the walks stop instead of turning back.
    if (n == 1 && random(100) < 50) return lnr;
    lnr = list[random(n)];
    depth--;
  }
}

int32_t pathstep(int32_t cnr, int32_t target) {
  if (cnr < 0 || cnr >= MAXCOMS) return 0;
  int32_t p = mvcomland(cnr);
  if (p < 1 || p > landcount || !canleadarmy(cnr)) return 0;
  int32_t owner = comowner(cnr);
  // An army sets out only from a province whose countryside and fort are both its owner's.
  if (land[p].owner != owner || land[p].fortowner != owner) return 0;
  int32_t flags = (int32_t)aiarmymove(cnr);
  // Each step is the pathfinder's towards the target, all from one table;
  // the last one the army reaches this month is the answer.
  int32_t cur = p, result = 0;
  // cur advances along the route, while aimapmoveok judges each step from where the commander
  // really stands. On a route 7, 9, 12 with 12 out of reach the answer is 9. The bound ends the
  // loop even if the steps should circle.
  for (int32_t steps = 0; steps <= landcount; steps++) {
    int32_t ok = 0;
    int32_t next = aifindpath(owner, cur, target, flags, &ok, nullptr);
    if (next < 1 || !aimapmoveok(cnr, next)) break;
    result = next;
    if (next == target) break;
    cur = next;
  }
  return result;
}

int32_t movetoward(int32_t cnr, int32_t target, int32_t good) {
  if (cnr < 0 || cnr >= MAXCOMS || target < 1 || good <= aigood[cnr]) return 0;
  int32_t s = pathstep(cnr, target);
  if (s < 1 || !mvgive(cnr, good, s, true)) return 0;
  dbgprintf3("  %s moving to %d (good %d)\n", com[cnr].name, target, good);
  return 1;
}

int32_t nbrfreelandunits(int32_t lnr) {
  if (lnr < 0 || lnr > MAXLNR) return 0;
  int32_t n = 0;
  for (int32_t u = firstlandunit(lnr); u >= 0; u = nextlandunit(lnr, u))
    if (unit[u].owner == land[lnr].owner && unit[u].snr == -1 && unit[u].cnr < 0) n++;
  return n;
}

// A commander already on a front gets his own province back from every search, so all tries fail
// and he stays where he is.
void ai_movetofront(int32_t knr) {
  dbgprintf2("  ai_movetofront\n");
  aipathbegin(knr);
  for (int32_t c : aiowncoms(knr)) {
    if (!aiowncom(c, knr)) continue;
    int32_t p = mvcomland(c);
    if (!mvwholly(knr, p) || !canleadarmy(c)) continue;
    mvrefresh();
    int32_t flags = (int32_t)aiarmymove(c);
    int32_t good = comstr(c) / 10;
    if (good <= aigood[c]) continue;
    for (int32_t t = 0; t < 25; t++) {
      int32_t depth = flags & MV_POINTS;
      // One try in ten looks just one step away, so that near fronts are also found by armies with
      // many move points.
      if (random(100) < 10) depth = 1;
      int32_t f = findfront(knr, p, depth, flags);
      if (f >= 1 && f != p && aipathmovecost(c, p, f, flags) != 0 && mvgive(c, good, f, true)) {
        dbgprintf2("%s move to front (good %d)\n", com[c].name, good);
        break;
      }
      dbgprintf2("%s move to front failed (%d) tries %d\n", com[c].name, f, t);
    }
  }
}

void ai_randmove(int32_t knr) {
  dbgprintf2("  ai_randmove\n");
  aipathbegin(knr);
  for (int32_t c : aiowncoms(knr)) {
    if (!aiowncom(c, knr)) continue;
    int32_t p = mvcomland(c);
    if (!mvwholly(knr, p) || !canleadarmy(c)) continue;
    // A quarter of the commanders in a fort stay at home.
    if (land[p].fort && random(100) >= 75) continue;
    int32_t good = comstr(c) / 15;
    // The floor lets weak commanders wander too: a strength of 30 gives 2, raised to 3.
    if (good < 3) good = 3;
    if (good <= aigood[c]) continue;
    mvrefresh();
    int32_t flags = (int32_t)aiarmymove(c);
    int32_t t = p;
    bool reachable = false;
    for (int32_t i = 0; i < 20 && !reachable; i++) {
      t = randwalk(p, flags & MV_POINTS, flags);
      reachable = t != p && aipathmovecost(c, p, t, flags) != 0;
    }
    // A target the pathfinder cannot reach would only be struck from the
    // orders by the host, and the commander would stand still.
    if (reachable && t >= 1 && mvgive(c, good, t, true))
      dbgprintf("%s rand move to %d (good %d)\n", com[c].name, t, good);
  }
}

void ai_magnet(int32_t knr, int32_t target, int32_t divisor) {
  dbgprintf2("  ai_magnet\n");
  if (target < 1 || divisor == 0) return;
  aipathbegin(knr);
  for (int32_t c : aiowncoms(knr)) {
    if (!aiowncom(c, knr)) continue;
    int32_t p = mvcomland(c);
    if (p == target || !canleadarmy(c) || !mvwholly(knr, p)) continue;
    mvrefresh();
    // A larger divisor makes the pull weaker: strength 120 gives 30 with 4, but 12 with 10.
    int32_t good = comstr(c) / divisor;
    if (movetoward(c, target, good)) dbgprintf2("%s magnet to %d (good %d)\n", com[c].name, target, good);
  }
}

void ai_movetoarmies(int32_t knr) {
  dbgprintf2("  ai_movetoarmies\n");
  aipathbegin(knr);
  // The province sums are the same for every commander of the phase.
  int32_t best = -1, bestn = 0;
  bool summed = false;
  for (int32_t c : aiowncoms(knr)) {
    if (!aiowncom(c, knr)) continue;
    if (mvcomland(c) < 1) continue;
    mvrefresh();
    // Room for 27 units or more reaches the cap of 9, which keeps this idea below most marches of
    // a strong army. Only commanders without units get past the test that follows.
    int32_t good = maxcomunits(c, nullptr, nullptr) / 3;
    if (good > 9) good = 9;
    if (aigood[c] >= good || !canleadarmy(c) || comunits2(c) != 0) continue;
    // The sums wait for the first commander who needs them; on equal counts the lowest province
    // number stays.
    if (!summed) {
      summed = true;
      for (int32_t l = 1; l <= landcount; l++) {
        if (!mvwholly(knr, l)) continue;
        int32_t n = nbrfreelandunits(l);
        if (n > bestn) {
          bestn = n;
          best = l;
        }
      }
    }
    if (bestn <= 0) continue;
    int32_t s = pathstep(c, best);
    if (s > 0 && land[s].owner == knr && mvgive(c, good, s, false))
      dbgprintf("%s movetoarmies to %d (good %d)\n", com[c].name, best, good);
  }
}

void ai_patrol(int32_t knr) {
  dbgprintf2("  ai_patrol\n");
  for (int32_t c : aiowncoms(knr)) {
    if (!aiowncom(c, knr)) continue;
    int32_t p = mvcomland(c);
    if (!mvwholly(knr, p) || !canleadarmy(c)) continue;
    int32_t good = 1;
    if (land[p].unrest >= 1) {
      int32_t l = leadership(c);
      good = land[p].unrest;
      // Unrest 60 with leadership 20 is cut to 45 and then to 40. Foreign commanders add 200 after
      // the cuts, giving 240, but count only where there is unrest.
      if (good > 45) good = 45;
      if (good > 2 * l) good = 2 * l;
      if (nbrforeigncoms(knr, p) > 0) good += 10 * l;
    }
    if (aigive(c, good, ORD_PATROL, 0)) dbgprintf("%s patrolling (good %d)\n", com[c].name, good);
  }
}

void ai_move2thrones(int32_t knr) {
  dbgprintf2("  ai_move2thrones\n");
  dbgprintf("ai_move2thrones\n");
  aipathbegin(knr);
  // The thrones worth walking to are the same for every commander.
  int32_t thrones[MAXLANDS], nthrones = 0;
  bool listed = false;
  for (int32_t c : aiowncoms(knr)) {
    if (!aiowncom(c, knr)) continue;
    if (mvcomland(c) < 1) continue;
    int32_t u = com[c].unr;
    bool pretender = (unit[u].ben2 & BEN2_PRETENDER) != 0;
    if (!(getpath(c, 8) >= 3 || pretender) || isimmobile(u)) continue;
    // The list is built for the first fit commander and then kept, so thrones are not checked
    // again for those after him.
    if (!listed) {
      listed = true;
      for (int32_t l = 1; l <= landcount && l < MAXLANDS; l++)
        if (gf2(l, MOVE_THRONE, 0, 0, 0, 0) > 0 && allied(land[l].owner, knr) && allied(land[l].fortowner, knr) &&
            land[l].sitevalue == 0 && nbrorders(l, MOVE_CLAIMORDER) == 0)
          thrones[nthrones++] = l;
    }
    for (int32_t i = 0; i < nthrones; i++) {
      // Every throne gets its own draw, and movetoward lets a later one through only when its draw
      // beats aigood. With at least 200 this outbids most other ideas here.
      int32_t good = drn(100) + 200;
      if (movetoward(c, thrones[i], good)) dbgprintf("%s moving to throne (good %d)\n", com[c].name, good);
    }
  }
}
