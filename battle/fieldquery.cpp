#include "battle/fieldquery.h"
#include <cstdlib>
#include "battle/battlestate.h"
#include "battle/grid.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_unit.h"
#include "game/rules_leadership.h"
#include "game/rules_predicates.h"
#include "game/units.h"

namespace {

enum { M_BLOODSLAVE = 326, SLAVEREACH = 9 };
enum { ORD_RETREAT = 3, ORD_ROUTED = 5, ORD_FOLLOW = 8 };

int32_t inbattle(int32_t u) { return unit[u].hp > 0 && unit[u].lnr == batland; }

int32_t istroop(int32_t unr, int32_t u) {
  const unitrec &r = unit[u];
  return u != unr && inbattle(u) && r.x >= 0 && r.owner == unit[unr].owner && r.cnr < 0 &&
         r.order != ORD_RETREAT && r.order != ORD_ROUTED && r.order != ORD_FOLLOW;
}

// The troop with the smallest (sign 1) or largest (sign -1) x, first on a tie.
int32_t extremetroop(int32_t unr, int32_t sign) {
  if (unr < 0 || unr >= MAXUNITS) return -1;
  int32_t best = -1;
  for (int32_t u = firstlandunit(batland); u >= 0; u = nextlandunit(batland, u))
    if (istroop(unr, u) && (best < 0 || sign * unit[u].x < sign * unit[best].x)) best = u;
  return best;
}

int32_t isslaveof(int32_t u, int32_t cu) {
  const unitrec &r = unit[u];
  return inbattle(u) && r.mnr == M_BLOODSLAVE && r.owner == unit[cu].owner &&
         std::abs(r.x - unit[cu].x) < SLAVEREACH && std::abs(r.y - unit[cu].y) < SLAVEREACH;
}

int32_t hasleader(int32_t k, int32_t undead) {
  for (int32_t c = firstlandcom(batland); c >= 0; c = nextlandcom(batland, c)) {
    int32_t u = com[c].unr;
    if (u < 0 || u >= MAXUNITS || !inbattle(u) || unit[u].owner != k) continue;
    if (unit[u].order == ORD_RETREAT || unit[u].order == ORD_ROUTED) continue;
    int32_t und = 0, mag = 0;
    maxcomunits(c, &und, &mag);
    if ((undead ? und : mag) > 0) return 1;
  }
  return 0;
}

}  // namespace

int32_t hastroops(int32_t unr) {
  if (unr < 0 || unr >= MAXUNITS) return 0;
  for (int32_t u = firstlandunit(batland); u >= 0; u = nextlandunit(batland, u))
    if (istroop(unr, u)) return 1;
  return 0;
}

int32_t minxtroop(int32_t unr) { return extremetroop(unr, 1); }
int32_t maxxtroop(int32_t unr) { return extremetroop(unr, -1); }

int32_t sidehasunitsin(int32_t owner, int32_t lo, int32_t hi) {
  for (int32_t u = firstlandunit(batland); u >= 0; u = nextlandunit(batland, u)) {
    const unitrec &r = unit[u];
    if (inbattle(u) && r.owner == owner && r.x >= lo && r.x <= hi && r.order != ORD_ROUTED) return 1;
  }
  return 0;
}

int32_t safetofire(int32_t unr) {
  if (unr < 0) return 1;
  quitif(unr >= MAXUNITS, "safetofire: bad unr");
  int32_t friends = 0, others = 0;
  for (int32_t dx = -1; dx <= 1; dx++)
    for (int32_t dy = -1; dy <= 1; dy++) {
      int32_t x = unit[unr].x + dx, y = unit[unr].y + dy;
      if (!onfield(x, y)) continue;
      int32_t v = bgsq[x][y].u[0];
      if (v < 0) continue;
      if (unit[v].owner == unit[unr].owner)
        friends++;
      else
        others++;
    }
  return others <= friends;
}

int32_t nofslaves(int32_t cnr) {
  int32_t cu = cnr >= 0 && cnr < MAXCOMS ? com[cnr].unr : -1;
  quitif(cu < 0 || cu >= MAXUNITS, "nofslaves: bad u");
  int32_t n = 0;
  for (int32_t u = firstlandunit(batland); u >= 0; u = nextlandunit(batland, u)) n += isslaveof(u, cu);
  return n;
}

int32_t killslaves(int32_t cnr, int32_t n) {
  quitif(cnr > 9899, "killslaves: bad cnr");
  int32_t cu = cnr >= 0 ? com[cnr].unr : -1;
  quitif(cu < 0 || cu >= MAXUNITS, "killslaves: bad u");
  int32_t killed = 0;
  for (int32_t u = firstlandunit(batland); u >= 0 && killed < n; u = nextlandunit(batland, u))
    if (isslaveof(u, cu)) {
      killunit(u);
      killed++;
    }
  return killed;
}

int32_t hasmagicleader(int32_t kingdom) { return hasleader(kingdom, 0); }
int32_t hasundeadleader(int32_t kingdom) { return hasleader(kingdom, 1); }

int32_t randfieldunit(int32_t, uint32_t flo, uint32_t fhi, uint32_t alo, uint32_t ahi) {
  static int32_t cand[MAXUNITS];
  uint64_t fl = flo | (uint64_t)fhi << 32, af = alo | (uint64_t)ahi << 32;
  int32_t n = 0;
  for (int32_t u = firstlandunit(batland); u >= 0; u = nextlandunit(batland, u))
    if (inbattle(u) && (monflags(u) & fl) == fl && (unit[u].aff & af) == af) cand[n++] = u;
  return n ? cand[random(n)] : -1;
}

int32_t randphantasm() {
  int32_t t = random(2) ? 298 : 297;
  if (random(100) < 10) t = random(2) ? 696 : 695;
  return t;
}
