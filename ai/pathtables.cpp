/*
 * Answers the computer player's path questions from remembered distance tables instead of a new
 * search each time. A table holds the distances from one target for one set of move flags, and a
 * route is followed by stepping to the neighbour with the smallest distance. Month-deep tables
 * serve the question whether an army arrives this month, full ones serve longer routes, and a
 * separate cache holds the steps to the nearest front. Everything belongs to one kingdom and one
 * turn, and aipathbegin drops it when either changes.
 */
#include "ai/pathtables.h"
#include "ai/strength.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <map>
#include <tuple>
#include <vector>

#include "foundation/fatal.h"
#include "game/enchantments.h"
#include "game/findpath.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/rules_alliance.h"
#include "game/rules_comquery.h"
#include "game/rules_mapmove.h"
#include "game/rules_move.h"
#include "game/rules_predicates.h"
#include "turn/movecheck.h"

namespace {

// PT_MONTH is one past the last distance that fits in a month, so distances 0 to 100 count as
// within it.
enum { PT_MONTH = 101, PT_MAXTABLES = 400, PT_NOFRONT = 9999, PT_FROZENSEAS = 28 };

using ptkey = std::tuple<int32_t, int32_t, int32_t>;  // target, flags, month-deep only

// A table: every province's distance, or for a month-deep one only the
// provinces within the month, sorted by number (any other is farther).
struct pttab {
  // A filled full marks a table of the whole map; otherwise near is used and must stay sorted for
  // the binary search.
  std::vector<int16_t> full;
  std::vector<std::pair<int16_t, int16_t>> near;
  int32_t at(int32_t lnr) const {
    if (!full.empty()) return lnr >= 0 && lnr < (int32_t)full.size() ? (int32_t)full[lnr] : (int32_t)STEP_NOTALLOWED;
    // INT16_MIN as the second half makes the bound land on the province's own pair whatever its
    // distance.
    auto it = std::lower_bound(near.begin(), near.end(), std::pair<int16_t, int16_t>((int16_t)lnr, INT16_MIN));
    return it != near.end() && it->first == lnr ? (int32_t)it->second : (int32_t)STEP_NOTALLOWED;
  }
};

std::map<ptkey, pttab> pttables;
std::map<int32_t, std::vector<int16_t>> ptfronts;  // by move flags
int32_t ptknr = -1, ptturn = -1, ptsearches = 0;

int32_t ptisnbr(int32_t from, int32_t to) {
  for (int32_t i = 0; i < MAXNBR; i++) {
    int32_t n = landgeo[from].nbr[i];
    if (n < 1) break;
    if (n == to) return 1;
  }
  return 0;
}

bool ptsea(int32_t lnr) { return lnr >= 0 && lnr <= MAXLNR && (landgeo[lnr].terrain & TER_SEA); }

// The search of the pathfinder from the target, cut at one month: it visits
// only the provinces within the month, so a month question costs what lies
// near, not the whole map. Distances within the month are the shortest
// ones, as the full search finds them.
int16_t ptmdist[MAXLANDS];
// Between searches the scratch distances must all be STEP_NOTALLOWED; they are filled once here
// and afterwards restored entry by entry.
bool ptmready = false;
std::vector<int32_t> ptmbucket[PT_MONTH];
std::vector<int32_t> ptmtouched;

void ptmonthsearch(int32_t knr, int32_t to, int32_t flags, pttab &out) {
  if (!ptmready) {
    for (int16_t &d : ptmdist) d = STEP_NOTALLOWED;
    ptmready = true;
  }
  ptmdist[to] = 0;
  ptmtouched.push_back(to);
  ptmbucket[0].push_back(to);
  for (int32_t cur = 0; cur < PT_MONTH; cur++) {
    // The size is read anew each round and the province copied out, because a step of cost 0
    // appends to the bucket being walked.
    for (size_t i = 0; i < ptmbucket[cur].size(); i++) {
      int32_t p = ptmbucket[cur][i];
      // A province reached again by a shorter way still has its old entry in a later bucket; this
      // skips it.
      if (ptmdist[p] != cur) continue;
      for (int32_t j = 0; j < MAXNBR; j++) {
        int32_t n = landgeo[p].nbr[j];
        if (n < 1) break;
        if (n > MAXLNR) continue;
        int32_t nd = cur + osmc(knr, p, n, (uint32_t)flags);
        // Passing this test also means nd fits 16 bits. From 40 a step of 35 queues the neighbour
        // in bucket 75; a step of 70 notes 110 but queues nothing, and the entry is left out at
        // the end.
        if (ptmdist[n] <= nd) continue;
        if (ptmdist[n] == STEP_NOTALLOWED) ptmtouched.push_back(n);
        ptmdist[n] = (int16_t)nd;
        if (nd < PT_MONTH) ptmbucket[nd].push_back(n);
      }
    }
    ptmbucket[cur].clear();
  }
  std::sort(ptmtouched.begin(), ptmtouched.end());
  for (int32_t l : ptmtouched) {
    if (ptmdist[l] < PT_MONTH) out.near.emplace_back((int16_t)l, ptmdist[l]);
    ptmdist[l] = STEP_NOTALLOWED;
  }
  ptmtouched.clear();
}

const pttab &pttable(int32_t knr, int32_t to, int32_t flags, bool month) {
  aipathbegin(knr);
  // A full table answers month questions as well, so it is looked for first.
  auto deep = pttables.find(ptkey(to, flags, 0));
  if (deep != pttables.end()) return deep->second;
  if (month) {
    auto m = pttables.find(ptkey(to, flags, 1));
    if (m != pttables.end()) return m->second;
  }
  // Clearing ends the life of references returned earlier, so a caller must be done with one table
  // before asking for another.
  if ((int32_t)pttables.size() >= PT_MAXTABLES) pttables.clear();
  ptsearches++;
  pttab &t = pttables[ptkey(to, flags, month ? 1 : 0)];
  if (month) {
    ptmonthsearch(knr, to, flags, t);
  } else {
    for (int32_t i = 1; i <= landcount; i++) aidist[i] = STEP_NOTALLOWED;
    ai_setdist(knr, to, flags, 0, FINDPATHLIMIT);
    t.full.assign(aidist, aidist + landcount + 1);
  }
  return t;
}

int32_t ptresult(int32_t *ok, int32_t okv, int32_t r) {
  if (ok) *ok = okv;
  return r;
}

// Returns the neighbour of from to enter next, or 0. ok tells whether from lies within 100 of the
// target, so a step may come back with ok 0 on a longer journey. dist is the chosen neighbour's
// distance, not that of from.
int32_t ptfind(int32_t knr, int32_t from, int32_t to, int32_t flags, int32_t *ok, int32_t *dist, bool month) {
  if (dist) *dist = STEP_NOTALLOWED;
  if (to == from || to < 1) return ptresult(ok, 0, 0);
  if (to > landcount || to > MAXLNR || from < 1 || from > landcount || from > MAXLNR) return ptresult(ok, 0, 0);
  const uint32_t need = (landgeo[to].terrain & TER_SEA) ? MV_SEA : MV_LAND;
  if (!(flags & need)) return ptresult(ok, 0, 0);
  if ((flags & MV_POINTS) == 0) return ptresult(ok, 0, 0);
  // A province that is not allied can be walked into only from next door; fliers and teleporters
  // are exempt.
  if (!allied(land[to].owner, knr) && !(flags & (MV_FLY | MV_TELEPORT)) && !ptisnbr(from, to))
    return ptresult(ok, 0, 0);
  const pttab &t = pttable(knr, to, flags, month);
  const int32_t okv = t.at(from) <= 100;
  if (t.at(from) >= FINDPATHTOOFAR) return ptresult(ok, 0, 0);
  int32_t best = STEP_NOTALLOWED, bestland = 0;
  for (int32_t i = 0; i < MAXNBR; i++) {
    int32_t n = landgeo[from].nbr[i];
    if (n < 1) break;
    if (n > MAXLNR || n > landcount) continue;
    // With neighbours at 60 and 45 the one at 45 is taken; on a tie the earlier in the list stays.
    if (t.at(n) < best) {
      best = t.at(n);
      bestland = n;
    }
  }
  if (dist) *dist = best;
  return ptresult(ok, okv, bestland);
}

int32_t ptsuits(int32_t n, int32_t flags) {
  const uint32_t need = (landgeo[n].terrain & TER_SEA) ? MV_SEA : MV_LAND;
  return (flags & need) != 0;
}

}  // namespace

void aipathreset() {
  pttables.clear();
  ptfronts.clear();
  ptknr = -1;
  ptturn = -1;
  ptsearches = 0;
}

void aipathbegin(int32_t knr) {
  if (knr != ptknr || gameturn != ptturn) {
    aipathreset();
    ptknr = knr;
    ptturn = gameturn;
  }
}

int32_t aipathsearches() { return ptsearches; }

int32_t aifindpath(int32_t knr, int32_t from, int32_t to, int32_t flags, int32_t *ok, int32_t *dist) {
  return ptfind(knr, from, to, flags, ok, dist, false);
}

// The result is the next province on the way, not a cost; the callers just test it for 0, which
// means not within the month. Flags of -1 stand for the commander's own army move.
int32_t aipathmovecost(int32_t cnr, int32_t src, int32_t dst, int32_t flags) {
  if (cnr < 0) return 0;
  if (flags == -1) flags = (int32_t)aiarmymove(cnr);
  int32_t ok = 0;
  int32_t next = ptfind(comowner(cnr), src, dst, flags, &ok, nullptr, true);
  return ok ? next : 0;
}

int32_t aimapmoveok(int32_t cnr, int32_t target) {
  quitif(cnr < 0 || cnr > highestcom || cnr >= MAXCOMS, "aimapmoveok: bad cnr");
  const int32_t unr = com[cnr].unr;
  quitif(unr < 0 || unr >= MAXUNITS, "aimapmoveok: bad unr");
  if (isimmobile(unr)) return 0;
  if (target < 1 || target > MAXLNR) return 0;
  const int32_t s = unit[unr].lnr;
  // Where mapmove would drop units or look at frozen seas, it answers itself.
  if (armymapmove(cnr) < 1 || findench(PT_FROZENSEAS, -1, -1) >= 0) return mapmove(cnr, target, 0);
  // An army without movement for the target's kind of terrain is left to mapmove instead of the
  // tables.
  if (ptsea(target) ? watermove(cnr, 0) == 0 : landmove(cnr, 0) == 0) return mapmove(cnr, target, 0);
  if (s < 0 || s > MAXLNR) return 0;
  int32_t ok = 0;
  ptfind(unit[unr].owner, s, target, (int32_t)aiarmymove(cnr), &ok, nullptr, true);
  if (ok) return 1;
  // Only a boat may still get there.
  if (ptsea(target) || !iscoastal(s) || !iscoastal(target)) return 0;
  return mapmove(cnr, target, 0);
}

int32_t aifrontat(int32_t knr, int32_t lnr, int32_t flags) {
  if (lnr < 0 || lnr > MAXLNR) return 0;
  for (int32_t i = 0; i < MAXNBR; i++) {
    int32_t n = landgeo[lnr].nbr[i];
    if (n < 1) break;
    if (n > MAXLNR) continue;
    int32_t f = land[n].fortowner;
    if (allied(f, knr)) continue;
    // Fort owners below 5 count as hostile without a look at warmatrix; other kingdoms need a war
    // entry above 0.
    if (!(f < 5 || (f < MAXKINGDOMS && knr >= 0 && knr < MAXKINGDOMS && warmatrix[knr][f] > 0))) continue;
    if (!ptsuits(n, flags)) continue;
    if (lnr < 1 || osmc(-1, lnr, n, (uint32_t)flags) <= 100) return 1;
  }
  return 0;
}

int32_t aifrontstep(int32_t knr, int32_t lnr, int32_t nbr, int32_t flags) {
  if (nbr < 1 || nbr > MAXLNR || land[nbr].owner != knr || !ptsuits(nbr, flags)) return 0;
  // The test is directed, from lnr into nbr, and asks for the countryside owner but not the
  // fort's.
  return lnr < 1 || osmc(-1, lnr, nbr, (uint32_t)flags) <= 100;
}

int32_t aifrontdepth(int32_t knr, int32_t lnr, int32_t flags) {
  if (lnr < 0 || lnr > landcount || lnr > MAXLNR) return PT_NOFRONT;
  aipathbegin(knr);
  auto it = ptfronts.find(flags);
  if (it == ptfronts.end()) {
    // Breadth first backwards from every province findfront stops at, along
    // the steps its walk may take: each province once.
    ptsearches++;
    std::vector<int16_t> &depth = ptfronts[flags];
    depth.assign(landcount + 1, PT_NOFRONT);
    // into[n] lists the provinces that can step into n. Costs may differ by direction, so the
    // backward search cannot simply use n's own neighbours.
    std::vector<std::vector<int16_t>> into(landcount + 1);
    std::vector<int32_t> queue;
    for (int32_t l = 0; l <= landcount; l++) {
      if (aifrontat(knr, l, flags)) {
        depth[l] = 0;
        queue.push_back(l);
      }
      for (int32_t i = 0; i < MAXNBR; i++) {
        int32_t n = landgeo[l].nbr[i];
        if (n < 1) break;
        if (n <= landcount && aifrontstep(knr, l, n, flags)) into[n].push_back((int16_t)l);
      }
    }
    for (size_t h = 0; h < queue.size(); h++) {
      int32_t x = queue[h];
      for (int16_t l : into[x])
        if (depth[l] == PT_NOFRONT) {
          // If 3 can step into front province 4, and 2 into 3, their depths are 1 and 2. A walk
          // from 2 with depth 2 may then enter 3, which needs just the one step left.
          depth[l] = (int16_t)(depth[x] + 1);
          queue.push_back(l);
        }
    }
    it = ptfronts.find(flags);
  }
  return it->second[lnr];
}
