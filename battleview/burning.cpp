#include "battleview/burning.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "battle/battlemap.h"
#include "battle/battlestate.h"
#include "battle/grid.h"
#include "battleview/battlefx.h"
#include "battleview/groundcolors.h"
#include "battleview/massobjects.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/records_numbers.h"
#include "game/records_unit.h"
#include "game/rules_predicates.h"

burnrec burnlist[MAXBURN];
int32_t lastburn = -1;

namespace {

constexpr uint16_t BGF_ALLFIRE = BGF_FIREWALL | BGF_BURNING | BGF_SMOULDER;
constexpr uint64_t AFF_ONFIRE = 0x200;

bool inheightfield(int32_t x, int32_t y) { return x >= 0 && y >= 0 && x < hfw && y < hfh; }

int32_t firerain() { return batland >= 0 && israin(batland) ? 1 : 0; }

// The battle square under a heightfield cell; false off the grid.
bool burnsquare(const burnrec &b, int32_t *x, int32_t *y) {
  *x = static_cast<int32_t>(b.x - bgorigin.x);
  *y = static_cast<int32_t>(b.y - bgorigin.y);
  return onfield(*x, *y) != 0;
}

// A unit reached by the fire of a record: rain may spare it, the defender
// stands safe on his own fire walls, and some cannot burn at all.
void ignite(int32_t u, const burnrec &b, int32_t wet) {
  if (wet && random(100) >= 50) return;
  if (inheightfield(b.x, b.y) && (bgflagat(b.x, b.y) & BGF_FIREWALL) && unit[u].owner == rightplayer) return;
  if (canburn(u)) unit[u].aff |= AFF_ONFIRE;
}

bool firereaches(const burnrec &b) { return b.heat >= 2 || random(100) < 20; }

}  // namespace

int32_t cellheat(int32_t x, int32_t y) {
  if (!inheightfield(x, y)) return 0;
  uint16_t f = bgflagat(x, y);
  if (f & (BGF_FIREWALL | BGF_BURNING)) return 3;
  if (f & BGF_SMOULDER) return 1;
  int32_t box = mbat(x, y);
  return box > 0 && box < MAXMASSBOX ? massbox[box].burnclass : 0;
}

int32_t isfireflag(int32_t x, int32_t y) { return inheightfield(x, y) && (bgflagat(x, y) & BGF_ALLFIRE) ? 1 : 0; }

void BurnSquare(int32_t x, int32_t y) {
  int32_t heat = cellheat(x, y);
  if (heat < 1) return;
  dbgprintf("BurnSquare %d %d b%d\n", x, y, heat);
  int32_t i = 0;
  while (i <= lastburn && burnlist[i].heat >= 1) i++;
  if (i >= MAXBURN) return;
  burnlist[i] = {static_cast<int16_t>(heat), static_cast<int16_t>(x), static_cast<int16_t>(y)};
  lastburn = std::max(lastburn, i);
}

void initburn() {
  lastburn = -1;
  // The flags lie column by column and few cells burn: the columns are read
  // in the order they lie, four cells a word, and the fires found are set
  // burning row by row, as a walk of the rows finds them.
  const uint64_t fire4 = uint64_t{BGF_ALLFIRE} * 0x0001000100010001ULL;
  std::vector<std::pair<int32_t, int32_t>> fires;  // y, x
  for (int32_t x = 0; x < hfw; x++) {
    const uint16_t *col = &bgflagat(x, 0);
    int32_t y = 0;
    for (; y + 4 <= hfh; y += 4) {
      uint64_t w;
      memcpy(&w, col + y, sizeof w);
      if (!(w & fire4)) continue;
      for (int32_t k = y; k < y + 4; k++)
        if (col[k] & BGF_ALLFIRE) fires.emplace_back(k, x);
    }
    for (; y < hfh; y++)
      if (col[y] & BGF_ALLFIRE) fires.emplace_back(y, x);
  }
  std::sort(fires.begin(), fires.end());
  for (const auto &[y, x] : fires) BurnSquare(x, y);
}

void spreadfire() {
  if (!firerain()) return;
  // Records appended on the way are visited in the same pass.
  for (int32_t i = 0; i <= lastburn; i++) {
    int32_t heat = burnlist[i].heat;
    for (int32_t k = 0; k < heat; k++) {
      if (random(100) < 50) continue;
      int32_t dx = random(3) - 1;
      int32_t dy = random(3) - 1;
      BurnSquare(burnlist[i].x + dx, burnlist[i].y + dy);
    }
  }
}

void burnunits() {
  int32_t wet = firerain();
  for (int32_t i = 0; i <= lastburn; i++) {
    const burnrec b = burnlist[i];
    int32_t x, y;
    if (b.heat < 1 || !burnsquare(b, &x, &y)) continue;
    for (int32_t s = 0; s < SQSLOTS; s++) {
      int32_t u = bgsq[x][y].u[s];
      if (u < 0) break;
      if (!firereaches(b)) continue;
      ignite(u, b, wet);
    }
  }
}

void catchfire(int32_t unr) {
  if (unr < 0 || unr >= MAXUNITS || unit[unr].x < 0 || lastburn < 0) return;
  for (int32_t i = 0; i <= lastburn; i++) {
    const burnrec b = burnlist[i];
    int32_t x, y;
    if (b.heat < 1 || !burnsquare(b, &x, &y) || x != unit[unr].x || y != unit[unr].y) continue;
    if (!firereaches(b)) continue;
    ignite(unr, b, firerain());
    return;
  }
}

void burnturn() {
  int32_t wet = firerain(), out = 0;
  int32_t x0 = HFMAX, y0 = HFMAX, x1 = -1, y1 = -1;
  for (int32_t i = 0; i <= lastburn; i++) {
    burnrec &b = burnlist[i];
    if (b.heat < 1) continue;
    bool in = inheightfield(b.x, b.y);
    if (in && (bgflagat(b.x, b.y) & BGF_ALLFIRE)) continue;
    int32_t c = cellheat(b.x, b.y);
    if (b.heat == 2) {
      if (random(100) < (5 * wet + 5) * 2) b.heat = 1;
      // A cell whose objects burn only briefly loses them to a long fire.
      if (c <= 1 && in) setmbsquare(b.x, b.y, 0);
    } else if (b.heat == 1) {
      if (random(100) < (wet + 1) * 50) {
        b.heat = 0;
        if (in) {
          if (c <= 1) setmbsquare(b.x, b.y, 0);
          bgflagat(b.x, b.y) |= BGF_SCORCHED;
        }
        out++;
        x0 = std::min<int32_t>(x0, b.x), y0 = std::min<int32_t>(y0, b.y);
        x1 = std::max<int32_t>(x1, b.x), y1 = std::max<int32_t>(y1, b.y);
      }
    }
  }
  while (lastburn >= 0 && burnlist[lastburn].heat < 1) lastburn--;
  // Scorched ground shows darker; colours exist only with a window's vertex
  // block, but they are worked out without one too, since their draws of the
  // effects generator lie in the battle's course.
  if (out && batland >= 0) {
    restorecolors();
    colorizebg(x0 - 1, y0 - 1, x1 + 1, y1 + 1);
  }
}

uint32_t burnchecksum() {
  uint32_t c = 0;
  for (int32_t i = 0; i <= lastburn; i++) {
    const burnrec &b = burnlist[i];
    if (b.heat > 0) c += 100u * static_cast<uint32_t>(b.heat + 10 * b.x + 3 * b.y);
  }
  return c;
}
