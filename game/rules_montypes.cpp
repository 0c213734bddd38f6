/*
 * Classifies monster types from their table rows and abilities, walks a shape-changer back along
 * its form links, and draws a random type. The draw counts the matches before it picks one by
 * index, so both of its loops must apply the same test.
 */
#include "game/rules_montypes.h"
#include "game/fxcodes.h"
#include "foundation/random.h"
#include "game/records_numbers.h"
#include "game/rules_abilities.h"
#include "gamedata/monsters.h"

namespace {

enum {
  AB_GODFORM = 242,
  AB_GODFORM2 = 243,
  AB_GROWHP = 335,
  AB_SHAPEBACK = 392,
};

bool validtype(int32_t mnr) { return mnr >= 0 && mnr <= MAXMNR; }

bool fits(int32_t mnr, uint64_t mask, int32_t attr, int32_t lo, int32_t hi) {
  if ((mondata[mnr].flags & mask) != mask) return false;
  if (attr == 0) return true;
  int32_t v = getmonfx(mnr, attr);
  return v >= lo && v <= hi;
}

}  // namespace

int32_t isgodform(int32_t mnr) {
  return getmonfx(mnr, AB_GODFORM) > 0 || getmonfx(mnr, AB_GODFORM2) > 0;
}

int32_t mthasmagic(int32_t mnr) { return getsa(mnr, SA_SUM) > 0; }

int32_t mtismage(int32_t mnr) { return getsa(mnr, SA_SUMNOHOLY) > 0; }

// An invalid type comes back unchanged. Each pass follows the links in a fixed order, and the walk
// ends when a pass leaves t where it began.
int32_t basemontype(int32_t mnr) {
  if (!validtype(mnr)) return mnr;
  int32_t t = mnr;
  // Damaged mod data could link forms in a circle; no real chain is this long.
  for (int32_t pass = 0; pass < 100; pass++) {
    int32_t start = t;
    int32_t f = getmonfx(t, AB_FIRSTSHAPE);
    if (f >= 1 && validtype(f)) t = f;
    // Growth steps one row back, so the forms of a growing type must lie in consecutive rows; row
    // 0 has none before it.
    if (getmonfx(t, AB_GROWHP) > 0 && t > 0) t--;
    int32_t b = getmonfx(t, AB_SHAPEBACK);
    if (b > 0 && validtype(b)) t = b;
    int32_t s = getmonfx(t, AB_SHAPECHANGE);
    // Only a form with more hit points is taken, so a pair linked both ways settles: forms of 10
    // and 30 hit points both end at 30.
    if (s > 0 && validtype(s) && mondata[s].hp > mondata[t].hp) {
      t = s;
      continue;
    }
    if (t == start) break;
  }
  return t;
}

int32_t randmonflags(uint32_t lowmask, uint32_t highmask, int32_t attr, int32_t lo, int32_t hi) {
  uint64_t mask = (uint64_t)highmask << 32 | lowmask;
  int32_t last = highestmon < MAXMNR ? highestmon : MAXMNR;
  int32_t n = 0;
  for (int32_t m = 0; m <= last; m++)
    if (fits(m, mask, attr, lo, hi)) n++;
  if (n == 0) return -1;
  // k counts down over the matches: with k = 1 the first is passed over and the second returned.
  int32_t k = random(n);
  for (int32_t m = 0; m <= last; m++)
    if (fits(m, mask, attr, lo, hi) && k-- == 0) return m;
  return -1;
}

int32_t nbrmontypes() { return lastbuiltinmon() + 1; }
