#include "game/files_tmpunits.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "foundation/binio.h"
#include "foundation/fatal.h"
#include "game/files_lists.h"
#include "game/halloffame.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/runpaths.h"

static_assert(UNITFORM == 64, "keptaside holds the unit form");

namespace {

enum { FX_UNIQUE = 275 };  // a type with this ability has only one unit in the world

bool ended(FILE *f) { return feof(f) || ferror(f); }

bool keepunit(int32_t unr, int32_t lnr) {
  const unitrec &u = unit[unr];
  if (u.lnr == lnr) return false;
  return u.hp > 0 || (u.ben2 & BEN2_PRETENDER) || (u.cnr >= 0 && isinhof(u.cnr)) ||
         (u.mnr >= 0 && u.mnr <= MAXMNR && getmonfx(u.mnr, FX_UNIQUE));
}

bool keepcom(int32_t cnr, int32_t lnr) {
  int32_t u = com[cnr].unr;
  return u >= 0 && u < MAXUNITS && unit[u].lnr != lnr;
}

// New numbers for the kept records the file overwrote; every link between a
// unit and its commander follows. Raises the tops to the numbers used.
bool moveclashing(const std::vector<std::pair<int32_t, unitrec>> &units,
                  const std::vector<std::pair<int32_t, comrec>> &coms, const std::vector<bool> &heldu,
                  const std::vector<bool> &heldc, int32_t *utop, int32_t *ctop) {
  std::vector<std::pair<int32_t, int32_t>> umoves, cmoves;
  int32_t nextu = std::max(*utop, highestunit), nextc = std::max(*ctop, highestcom);
  for (const auto &[u, rec] : units)
    if (heldu[u]) {
      if (++nextu >= MAXUNITS) return gamefilefail("loadfor: no free unr for unit %d", u);
      umoves.emplace_back(u, nextu);
    }
  for (const auto &[c, rec] : coms)
    if (heldc[c]) {
      if (++nextc >= MAXCOMS) return gamefilefail("loadfor: no free cnr for commander %d", c);
      cmoves.emplace_back(c, nextc);
    }
  auto moved = [](const std::vector<std::pair<int32_t, int32_t>> &moves, int32_t n) {
    for (const auto &[from, to] : moves)
      if (from == n) return to;
    return n;
  };
  for (const auto &[u, rec] : units) {
    int32_t to = moved(umoves, u);
    if (to != u) {
      unit[to] = rec;
      noteunitchange(to);
      dbgprintf("loadfor: unit %d moved to %d\n", u, to);
    }
    if (rec.cnr >= 0) unit[to].cnr = moved(cmoves, rec.cnr);
  }
  for (const auto &[c, rec] : coms) {
    int32_t to = moved(cmoves, c);
    if (to != c) {
      com[to] = rec;
      dbgprintf("loadfor: commander %d moved to %d\n", c, to);
    }
    com[to].unr = moved(umoves, rec.unr);
  }
  *utop = std::max(*utop, nextu);
  *ctop = std::max(*ctop, nextc);
  return true;
}

}  // namespace

void tmpflpath(char *dest, int32_t size) {
  int32_t n = snprintf(dest, size, "%s/tmp_fl", temppath);
  quitif(n < 0 || n >= size, "tmp_fl path too long");
}

void sf(int32_t lnr, FILE *f) {
  if (putint(TMPUNITSMARK, f) != 4) quit("sf: Write error! Disc full?");
  putunits(f, keepunit, lnr);
  putcoms(f, keepcom, lnr);
  if (putint(CHECKWORD, f) != 4) quit("sf: Write error! Disc full?");
}

namespace {

// The file's and the memory's way back share this: readunits and readcoms
// take the kept records, marking their numbers held and raising the tops.
// restored: they come back as they were when set aside.
template <typename U, typename C>
bool takeback(U readunits, C readcoms, bool restored) {
  // Units made in the battle may stand at numbers the kept ones come back
  // to: they are kept aside and moved to numbers above both the kept ones'
  // and the game's.
  static std::vector<std::pair<int32_t, unitrec>> units;
  static std::vector<std::pair<int32_t, comrec>> coms;
  units.clear();
  coms.clear();
  for (int32_t u = nextlivingunit(0); u >= 0 && u <= highestunit; u = nextlivingunit(u + 1))
    units.emplace_back(u, unit[u]);
  for (int32_t c = 0; c <= highestcom && c < MAXCOMS; c++)
    if (com[c].unr >= 0) coms.emplace_back(c, com[c]);
  std::vector<bool> heldu(MAXUNITS), heldc(MAXCOMS);
  int32_t utop = -1, ctop = -1;
  bool ok = readunits(heldu, &utop);
  ok = ok && readcoms(heldc, &ctop);
  if (ok && !filecheckonly) ok = moveclashing(units, coms, heldu, heldc, &utop, &ctop);
  if (ok && utop > highestunit) setcounter(highestunit, utop);
  if (ok && ctop > highestcom) setcounter(highestcom, ctop);
  if (restored && !filecheckonly)
    relistrestored();
  else
    relisttaken();
  return ok;
}

}  // namespace

int32_t loadfor(FILE *f) {
  if (fgetint(f) != TMPUNITSMARK || ended(f)) return gamefilefail("loadfor: bad header");
  bool ok = takeback(
      [&](std::vector<bool> &held, int32_t *top) {
        return readlist(f, MAXUNITS, "loadfor: bad unr", top, [&](int32_t u) {
          held[u] = true;
          return get_unit(u, f, 0, -1);
        });
      },
      [&](std::vector<bool> &held, int32_t *top) {
        return readlist(f, MAXCOMS, "loadfor: bad cnr", top, [&](int32_t c) {
          held[c] = true;
          return get_com(c, f, 0, -1);
        });
      },
      false);
  if (!ok) return 0;
  if (fgetint(f) != CHECKWORD || ended(f)) return gamefilefail("readfor: bad CHECK");
  return 1;
}

void keepaside(int32_t lnr, keptaside &k, bool empty) {
  k.units.clear();
  k.coms.clear();
  // The commanders first: whether one is kept asks where its body stood.
  for (int32_t c = 0; c <= highestcom && c < MAXCOMS; c++)
    if (keepcom(c, lnr)) k.coms.emplace_back(c, com[c]);
  // Room for every unit at once, as the file's buffer had: grown by halves
  // it would take up to twice that.
  k.units.reserve(static_cast<size_t>(std::min<int32_t>(highestunit + 1, MAXUNITS)));
  // Kept and emptied in one pass: each record is read once.
  for (int32_t u = 0; u <= highestunit && u < MAXUNITS; u++) {
    if (keepunit(u, lnr)) {
      k.units.emplace_back();
      k.units.back().first = u;
      packunit(u, k.units.back().second.data());
    }
    if (empty && (unit[u].hp <= 0 || unit[u].lnr != lnr)) blankunit(u);
  }
}

void takeaside(const keptaside &k) {
  takeback(
      [&](std::vector<bool> &held, int32_t *top) {
        for (const auto &[u, rec] : k.units) {
          held[static_cast<size_t>(u)] = true;
          takeunitform(unit[u], rec.data());
          *top = std::max(*top, u);
        }
        return true;
      },
      [&](std::vector<bool> &held, int32_t *top) {
        for (const auto &[c, rec] : k.coms) {
          held[static_cast<size_t>(c)] = true;
          takecomform(com[c], rec);
          if (com[c].unr >= 0) unit[com[c].unr].cnr = c;
          *top = std::max(*top, c);
        }
        return true;
      },
      true);
}
