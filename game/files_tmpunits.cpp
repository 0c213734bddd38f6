#include "game/files_tmpunits.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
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
                  const std::vector<bool> &heldc, int32_t *utop, int32_t *ctop,
                  std::vector<int32_t> *movedto = nullptr) {
  std::vector<std::pair<int32_t, int32_t>> umoves, cmoves;
  int32_t nextu = std::max(*utop, highestunit), nextc = std::max(*ctop, highestcom);
  for (const auto &[u, rec] : units)
    if (heldu[u]) {
      if (++nextu >= MAXUNITS) return gamefilefail("loadfor: no free unr for unit %d", u);
      umoves.emplace_back(u, nextu);
      if (movedto) movedto->push_back(nextu);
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

// The battle's living units and the commanders with a body, before anything
// comes back to their numbers.
void battlemade(std::vector<std::pair<int32_t, unitrec>> &units, std::vector<std::pair<int32_t, comrec>> &coms) {
  units.clear();
  coms.clear();
  for (int32_t u = nextlivingunit(0); u >= 0 && u <= highestunit; u = nextlivingunit(u + 1))
    units.emplace_back(u, unit[u]);
  for (int32_t c = 0; c <= highestcom && c < MAXCOMS; c++)
    if (com[c].unr >= 0) coms.emplace_back(c, com[c]);
}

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
  battlemade(units, coms);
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

namespace {

// The battle's own unit table: empty records up to the highest top a battle
// was fought at (the battle reads past its top only what it made there, and
// a new unit is written whole), zero or empty past it.
unitrec *fieldtable = nullptr;
int32_t fieldmade = 0;
int32_t apartlnr = -1, aparttop = -1, apartkept = -1;
std::vector<int32_t> staying;
// The records kept at the set-aside, a bit each: settling a kept record can
// take away what kept it (a famous commander's dead body loses its link).
std::vector<uint64_t> keptbits((MAXUNITS + 63) / 64);
#ifndef NDEBUG
std::vector<unitrec> checkpre, checkb;  // the game's records before, the battle's after
#endif

const unitrec &emptyunit() {
  static unitrec r;
  static bool made = false;
  if (!made) blankrecord(r);
  made = true;
  return r;
}

// The bytes of a record that are not the unit's form: the gap inside the
// form and everything after it.
static_assert(offsetof(unitrec, order) + 1 < offsetof(unitrec, a1) &&
                  offsetof(unitrec, tmp) + 1 <= offsetof(unitrec, morbns),
              "the form's fields lie in the record's front");
constexpr size_t GAPFROM = offsetof(unitrec, order) + 1, GAPTO = offsetof(unitrec, a1);
constexpr size_t TAILFROM = offsetof(unitrec, tmp) + 1;

// Whether a kept record already is what taking its form back onto an empty
// record would give.
bool settled(const unitrec &r) {
  const auto *a = reinterpret_cast<const uint8_t *>(&r);
  const auto *b = reinterpret_cast<const uint8_t *>(&emptyunit());
  return memcmp(a + GAPFROM, b + GAPFROM, GAPTO - GAPFROM) == 0 &&
         memcmp(a + TAILFROM, b + TAILFROM, sizeof(unitrec) - TAILFROM) == 0;
}

// Record u of the game's table with its form taken back onto base.
void takeformonto(int32_t u, const unitrec &base) {
  uint8_t form[UNITFORM];
  packunit(u, form);
  unitrec r;
  memcpy(&r, &base, sizeof r);
  takeunitform(r, form);
  memcpy(&unit[u], &r, sizeof r);
}

}  // namespace

namespace {

// Records 0..settledtop are, since the last set-aside, as the set-aside
// leaves a bystander (a kept record settled, any other dead one empty), but
// for those noted since (takeapartchanges), those the last battle wrote or
// moved (dirtied) and the commanders' bodies, whose link comes back after
// every battle: a set-aside reads only those and the province's own.
bool settledknown = false;
int32_t settledtop = -1;
std::vector<int32_t> dirtied;
// The records whose keeping the last set-aside decided, a bit each; the
// others were settled or empty already and are kept as keepunit has them.
std::vector<uint64_t> decidedbits((MAXUNITS + 63) / 64);

bool hasbit(const std::vector<uint64_t> &b, int32_t u) { return b[static_cast<size_t>(u) >> 6] >> (u & 63) & 1; }
void putbit(std::vector<uint64_t> &b, int32_t u) { b[static_cast<size_t>(u) >> 6] |= uint64_t{1} << (u & 63); }

// What the set-aside does to one record of the game's table.
void setaside(int32_t u, int32_t lnr) {
  unitrec &r = unit[u];
  putbit(decidedbits, u);
  if (r.hp > 0 && r.lnr == lnr) {
    memcpy(&fieldtable[u], &r, sizeof r);
    staying.push_back(u);
  } else if (keepunit(u, lnr)) {
    apartkept = std::max(apartkept, u);
    putbit(keptbits, u);
    if (!settled(r)) takeformonto(u, emptyunit());
  } else if (memcmp(&r, &emptyunit(), sizeof r) != 0) {
    blankrecord(r);
  }
}

// Whether the set-aside kept the record (asked before the battle's records
// come back over the game's).
bool waskept(int32_t u) {
  if (u < 0 || u > aparttop) return false;
  if (hasbit(decidedbits, u)) return hasbit(keptbits, u);
  return keepunit(u, apartlnr);
}

}  // namespace

void fightapart(int32_t lnr, keptaside &k) {
  quitif(unit != gameunits, "fightapart: a battle is fought apart already");
  k.units.clear();
  k.coms.clear();
  for (int32_t c = 0; c <= highestcom && c < MAXCOMS; c++)
    if (keepcom(c, lnr)) k.coms.emplace_back(c, com[c]);
  if (!fieldtable) {
    fieldtable = static_cast<unitrec *>(calloc(MAXUNITS, sizeof(unitrec)));
    quitif(!fieldtable, "fightapart: out of memory");
  }
  const int32_t top = std::min<int32_t>(highestunit, MAXUNITS - 1);
#ifndef NDEBUG
  checkpre.assign(unit, unit + top + 1);
#endif
  for (; fieldmade <= top; fieldmade++) blankrecord(fieldtable[fieldmade]);
  staying.clear();
  apartkept = -1;
  std::fill(keptbits.begin(), keptbits.end(), 0);
  std::fill(decidedbits.begin(), decidedbits.end(), 0);
  static std::vector<int32_t> look;
  look.clear();
  const bool known = takeapartchanges(look) && settledknown && !filecheckonly;
  if (!known) {
    // Each record read once; only those the set-aside would change are written.
    for (int32_t u = 0; u <= top; u++) setaside(u, lnr);
  } else {
    // The records to look at, each once and in rising order: a bit each.
    static std::vector<uint64_t> marks((MAXUNITS + 63) / 64);
    auto mark = [&](int32_t u) {
      if (u >= 0 && u <= top) putbit(marks, u);
    };
    for (int32_t u : look) mark(u);
    for (int32_t u : dirtied) mark(u);
    for (int32_t u = firstlandunit(lnr); u >= 0; u = nextlandunit(lnr, u)) mark(u);
    for (int32_t c = nextheldcom(0); c >= 0 && c <= highestcom; c = nextheldcom(c + 1)) mark(com[c].unr);
    for (int32_t u = settledtop + 1; u <= top; u++) mark(u);
#ifndef NDEBUG
    // Every record not looked at is one the walk of all would leave as it is.
    for (int32_t u = 0; u <= top; u++) {
      if (hasbit(marks, u)) continue;
      const unitrec &r = unit[u];
      failif(r.hp > 0 && r.lnr == lnr, "fightapart: unit %d of province %d not looked at", u, lnr);
      failif(keepunit(u, lnr) ? !settled(r) : memcmp(&r, &emptyunit(), sizeof r) != 0,
             "fightapart: unit %d changed since the last battle without being noted", u);
    }
#endif
    for (size_t w = 0; w <= static_cast<size_t>(top) >> 6; w++)
      for (uint64_t bits = marks[w]; bits; bits &= bits - 1)
        setaside(static_cast<int32_t>(w << 6) + __builtin_ctzll(bits), lnr);
    std::fill(marks.begin(), marks.begin() + (static_cast<size_t>(top) >> 6) + 1, 0);
    // The highest kept record: the walk down passes the province's own and
    // the empty ones.
    for (int32_t u = top; u > apartkept; u--)
      if (hasbit(decidedbits, u) ? hasbit(keptbits, u) : keepunit(u, lnr)) apartkept = u;
#ifndef NDEBUG
    int32_t walked = -1;
    for (int32_t u = 0; u <= top; u++)
      if (!(checkpre[u].hp > 0 && checkpre[u].lnr == lnr)) {
        unitrec *was = unit;
        unit = checkpre.data();
        if (keepunit(u, lnr)) walked = u;
        unit = was;
      }
    failif(walked != apartkept, "fightapart: highest kept unit %d, the walk gave %d", apartkept, walked);
#endif
  }
  dirtied.clear();
  settledknown = true;
  settledtop = top;
  apartlnr = lnr;
  aparttop = top;
  unit = fieldtable;
  listapart(staying);
  // From here on every record noted may differ from the set-aside's form.
  look.clear();
  takeapartchanges(look);
}

#ifndef NDEBUG
// The game's records up to the set-aside's top against what emptying the
// table, fighting and taking the kept records back would have left, before
// the moves of the clashing units (which go above the tops) and the relisting.
static void checkapart(const keptaside &k, const std::vector<int32_t> &written) {
  std::vector<unitrec> e = checkpre;
  std::vector<bool> noted(e.size());
  for (int32_t u : written)
    if (u >= 0 && u <= aparttop) noted[static_cast<size_t>(u)] = true;
  std::vector<std::pair<int32_t, std::array<uint8_t, UNITFORM>>> forms;
  unit = e.data();
  for (int32_t u = 0; u <= aparttop; u++) {
    if (keepunit(u, apartlnr)) {
      forms.emplace_back();
      forms.back().first = u;
      packunit(u, forms.back().second.data());
    }
    if (e[u].hp <= 0 || e[u].lnr != apartlnr) blankrecord(e[u]);
    if (noted[u])
      e[u] = checkb[u];
    else
      failif(memcmp(&checkb[u], &e[u], sizeof(unitrec)) != 0,
             "checkgame: unit %d changed during a battle without being filed", u);
  }
  for (const auto &[u, form] : forms) takeunitform(e[u], form.data());
  for (const auto &[c, rec] : k.coms)
    if (rec.unr >= 0 && rec.unr <= aparttop) e[rec.unr].cnr = c;
  unit = gameunits;
  for (int32_t u = 0; u <= aparttop; u++)
    failif(memcmp(&e[u], &unit[u], sizeof(unitrec)) != 0, "checkgame: unit %d came back from a battle otherwise", u);
}
#endif

void comeback(const keptaside &k, std::vector<int32_t> &written) {
  quitif(unit != fieldtable || !fieldtable, "comeback: no battle fought apart");
  // As takeback: the battle's living units and the commanders with a body,
  // before anything comes back.
  static std::vector<std::pair<int32_t, unitrec>> units;
  static std::vector<std::pair<int32_t, comrec>> coms;
  battlemade(units, coms);
  written.insert(written.end(), staying.begin(), staying.end());
  std::sort(written.begin(), written.end());
  written.erase(std::unique(written.begin(), written.end()), written.end());
#ifndef NDEBUG
  checkb.assign(fieldtable, fieldtable + aparttop + 1);
#endif
  unit = gameunits;
  static std::vector<bool> heldu(MAXUNITS), heldc(MAXCOMS);
  auto kept = [](int32_t u) { return waskept(u); };
  for (const auto &[u, rec] : units) heldu[static_cast<size_t>(u)] = kept(u);
  // The battle's records onto the game's: a kept unit's form onto what the
  // battle left at its number, any other record as the battle left it.
  for (int32_t u : written) {
    if (u < 0 || u >= MAXUNITS) continue;
    unitrec &b = fieldtable[u];
    if (kept(u))
      takeformonto(u, b);
    else
      memcpy(&unit[u], &b, sizeof b);
    blankrecord(b);
  }
  int32_t utop = apartkept, ctop = -1;
  for (const auto &[c, rec] : k.coms) {
    heldc[static_cast<size_t>(c)] = true;
    takecomform(com[c], rec);
    if (com[c].unr >= 0) unit[com[c].unr].cnr = c;
    ctop = std::max(ctop, c);
  }
#ifndef NDEBUG
  checkapart(k, written);
#endif
  bool ok = true;
  static std::vector<int32_t> moved;
  moved.clear();
  if (!filecheckonly) ok = moveclashing(units, coms, heldu, heldc, &utop, &ctop, &moved);
  if (ok && utop > highestunit) setcounter(highestunit, utop);
  if (ok && ctop > highestcom) setcounter(highestcom, ctop);
  // Every other record is as it was when the game's lists were set aside.
  listback(written, moved, heldc, !filecheckonly);
  dirtied.insert(dirtied.end(), written.begin(), written.end());
  dirtied.insert(dirtied.end(), moved.begin(), moved.end());
  for (const auto &[u, rec] : units) heldu[static_cast<size_t>(u)] = false;
  for (const auto &[c, rec] : k.coms) heldc[static_cast<size_t>(c)] = false;
}

