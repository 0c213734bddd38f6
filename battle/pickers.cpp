/*
 * Picks a random commander or unit by filtering a province list into a candidate array and drawing
 * one index from it. The filters look at the unit record itself, such as its hit points, owner and
 * province, and not only at the list. The array is shared by all the pickers, so each must fill it
 * from 0 and draw before another one runs.
 */
#include "battle/pickers.h"
#include "battle/battlestate.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/busycom.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_alliance.h"
#include "game/rules_paths.h"
#include "game/squadunits.h"

namespace {

enum { MAXINSQUAD = 16 };

int32_t cand[MAXUNITS];

int32_t pick(int32_t n) { return n ? cand[random(n)] : -1; }

enum { OWN, ALLY, ENEMY };

// Commanders of the province list, by who may own them.
int32_t pickcom(int32_t lnr, int32_t who, int32_t player, int32_t notplayer, int32_t mode) {
  int32_t n = 0;
  for (int32_t c = firstlandcom(lnr); c >= 0; c = nextlandcom(lnr, c)) {
    int32_t u = com[c].unr;
    // A commander record may point at no unit; the range is checked before the index is used.
    if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0) continue;
    const unitrec &r = unit[u];
    // With -1 the unit must still stand in a real province, 1 to landcount.
    if (lnr == -1 ? r.lnr < 1 || r.lnr > landcount : r.lnr != lnr) continue;
    if (who == OWN && player != -1 && r.owner != player) continue;
    if (who == ALLY && (!allied(r.owner, player) || r.owner == notplayer)) continue;
    if (who == ENEMY && allied(r.owner, player)) continue;
    // The modes add up: 1 takes everyone, 0 leaves out the busy, -1 also leaves out those with any
    // magic.
    if (mode < 1 && isbusycom(u)) continue;
    if (mode < 0 && magicsum(c) > 0) continue;
    cand[n++] = c;
  }
  return pick(n);
}

}  // namespace

int32_t randcom(int32_t lnr, int32_t owner, int32_t mode) {
  quitif(lnr < -1 || lnr > MAXLNR, "randcom: bad lnr");
  return pickcom(lnr, OWN, owner, -1, mode);
}

int32_t randallycom(int32_t lnr, int32_t player, int32_t notplayer, int32_t mode) {
  quitif(lnr < -1 || lnr > MAXLNR, "randcom: bad lnr");
  return pickcom(lnr, ALLY, player, notplayer, mode);
}

int32_t randenmcom(int32_t lnr, int32_t player, int32_t mode) {
  quitif(lnr < 0 || lnr > MAXLNR, "randenmcom: bad lnr");
  return pickcom(lnr, ENEMY, player, -1, mode);
}

// Enemy here means any other owner, allies included, unlike randenmcom, which asks allied.
int32_t randenmunit(int32_t lnr, int32_t player) {
  quitif(lnr < 0 || lnr > MAXLNR, "randenmunit: bad lnr");
  int32_t n = 0;
  for (int32_t u = firstlandunit(lnr); u >= 0; u = nextlandunit(lnr, u))
    if (unit[u].hp > 0 && unit[u].lnr == lnr && unit[u].owner != player) cand[n++] = u;
  return pick(n);
}

int32_t randomunit(int32_t lnr, int32_t owner, int32_t mnr) {
  quitif(lnr < 0 || lnr > MAXLNR, "randomunit: bad lnr");
  int32_t n = 0;
  for (int32_t u = firstlandunit(lnr); u >= 0; u = nextlandunit(lnr, u)) {
    const unitrec &r = unit[u];
    if (r.hp > 0 && r.lnr == lnr && (owner == -1 || r.owner == owner) && (mnr == -1 || r.mnr == mnr))
      cand[n++] = u;
  }
  return pick(n);
}

// Starts with a random parity so that a squad above the cap does not always offer the same 16.
// With 12 even and 8 odd units, an even start takes the 12 and then the first 4 odd ones. The
// parity is drawn even if the squad turns out to be empty.
int32_t randinsquad(int32_t snr) {
  if (snr == -1) return -1;
  int32_t s = random(2);
  int32_t n = 0;
  // Units of one parity first, then of the other, as the table order has
  // them: the squad's list holds them in that order, without the field's
  // others (a number from an order that has no list walks the field).
  const bool listed = squadlisted(snr);
  auto first = [&] { return listed ? firstsquadunit(snr) : firstlandunit(batland); };
  auto next = [&](int32_t u) { return listed ? nextsquadunit(snr, u) : nextlandunit(batland, u); };
  for (int32_t pass = 0; pass < 2 && n < MAXINSQUAD; pass++) {
    int32_t parity = pass ? 1 - s : s;
    for (int32_t u = first(); u >= 0 && n < MAXINSQUAD; u = next(u))
      if ((u & 1) == parity && unit[u].snr == snr && unit[u].hp > 0 && unit[u].lnr == batland) cand[n++] = u;
  }
  return pick(n);
}
