#include "ai/strength.h"

#include <cstddef>
#include <vector>

#include "ai/driver.h"
#include "foundation/fatal.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_move.h"
#include "game/squadunits.h"
#include "game/unitstr.h"
#include "game/units.h"
#include "gamedata/monsters.h"

namespace {

enum { FX_UNIQUE = 275 };

int32_t onmap(int32_t lnr) { return lnr >= 0 && lnr <= landcount && lnr <= MAXLNR; }

// Defence value plus the owner's living units there that count.
int32_t ownersum(int32_t lnr, int32_t stayers) {
  int32_t s = pdstr(lnr), owner = land[lnr].owner;
  for (int32_t u = firstlandunit(lnr); u >= 0; u = nextlandunit(lnr, u)) {
    const unitrec &r = unit[u];
    if (r.hp <= 0 || r.lnr != lnr || r.owner != owner) continue;
    if (stayers && (r.mnr < 0 || (owner >= 5 && !(mondata[r.mnr].flags & MF_IMMOBILE)))) continue;
    s += unitstr(u);
  }
  return s;
}

}  // namespace

namespace {
bool strmemo;                    // comstr and aiarmymove answer from their memos
std::vector<int32_t> strmemos;  // by commander, -1 not yet worked out
std::vector<int64_t> movememos;  // by commander, -1 not yet worked out

int32_t comstrnow(int32_t cnr);
}  // namespace

void aistrmemo(bool on) {
  strmemo = on;
  strmemos.clear();
  movememos.clear();
}

uint32_t aiarmymove(int32_t cnr) {
  if (!strmemo || cnr < 0 || cnr >= MAXCOMS) return armymove(cnr);
  if (movememos.size() <= static_cast<size_t>(cnr)) movememos.resize(static_cast<size_t>(cnr) + 1, -1);
  int64_t &v = movememos[static_cast<size_t>(cnr)];
  if (v < 0) v = armymove(cnr);
  return static_cast<uint32_t>(v);
}

int32_t comstr(int32_t cnr) {
  if (cnr < 0) return 0;
  quitif(cnr >= MAXCOMS || com[cnr].unr < 0, "comstr: bad unr");
  if (!strmemo) return comstrnow(cnr);
  if (strmemos.size() <= static_cast<size_t>(cnr)) strmemos.resize(static_cast<size_t>(cnr) + 1, -1);
  int32_t &v = strmemos[static_cast<size_t>(cnr)];
  if (v < 0) v = comstrnow(cnr);
  return v;
}

namespace {
int32_t comstrnow(int32_t cnr) {
  int32_t cu = com[cnr].unr;
  int32_t s = unitstr(cu), lnr = unit[cu].lnr;
  // The squads' own lists: a crowded province is not walked once per squad.
  for (int32_t sq : com[cnr].snr) {
    if (sq == -1) continue;
    for (int32_t u = firstsquadunit(sq); u >= 0; u = nextsquadunit(sq, u))
      if (u != cu && unit[u].hp > 0 && unit[u].lnr == lnr) s += unitstr(u);
  }
  return s;
}
}  // namespace

int32_t monstr(int32_t mnr) {
  // A unique type's one unit would be brought back and killed: measure a sample.
  int32_t unique = mnr >= 0 && mnr <= MAXMNR && getmonfx(mnr, FX_UNIQUE);
  int32_t u = unique ? newunit(mnr, 1, NU_SAMPLE) : newunit1(mnr, 1);
  if (u < 0) return 10;
  int32_t s = unitstr(u);
  if (unique)
    clearunit(u);  // a dead sample of the type would stand in for the real one later
  else
    killunit(u);
  return s;
}

int32_t aimonstr(int32_t mnr) {
  if (mnr < 1 || mnr > MAXMNR || mnr >= MONROWS) return 0;
  const uint32_t epoch = aiturnepoch();
  if (epoch == 0) return monstr(mnr);
  static std::vector<int32_t> memo;
  static uint32_t memoepoch;
  if (memoepoch != epoch) {
    memo.assign(static_cast<size_t>(MAXMNR) + 1, -1);
    memoepoch = epoch;
  }
  int32_t &v = memo[static_cast<size_t>(mnr)];
  if (v < 0) v = monstr(mnr);
  return v;
}

int32_t pdstr(int32_t lnr) {
  if (lnr < 0) return 0;
  quitif(lnr > MAXLNR, "pdstr: bad lnr");
  int32_t d = land[lnr].defence2;
  return d < 25 ? 20 * d : 40 * d - 500;
}

int32_t landstr(int32_t lnr) { return onmap(lnr) ? ownersum(lnr, 0) : 0; }
int32_t landdefstr(int32_t lnr) { return onmap(lnr) ? ownersum(lnr, 1) : 0; }
