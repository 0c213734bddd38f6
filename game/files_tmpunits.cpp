#include "game/files_tmpunits.h"

#include "foundation/binio.h"
#include "foundation/fatal.h"
#include "game/files_lists.h"
#include "game/halloffame.h"
#include "game/records_com.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/runpaths.h"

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

int32_t loadfor(FILE *f) {
  if (fgetint(f) != TMPUNITSMARK || ended(f)) return gamefilefail("loadfor: bad header");
  int32_t top = -1;
  bool ok = readlist(f, MAXUNITS, "loadfor: bad unr", &top, [&](int32_t u) { return get_unit(u, f, 0, -1); });
  if (ok && top > highestunit) setcounter(highestunit, top);
  top = -1;
  ok = ok && readlist(f, MAXCOMS, "loadfor: bad cnr", &top, [&](int32_t c) { return get_com(c, f, 0, -1); });
  if (ok && top > highestcom) setcounter(highestcom, top);
  relisttaken();
  if (!ok) return 0;
  if (fgetint(f) != CHECKWORD || ended(f)) return gamefilefail("readfor: bad CHECK");
  return 1;
}
