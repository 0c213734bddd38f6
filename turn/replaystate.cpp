#include "turn/replaystate.h"

#include <cstdio>
#include <cstring>

#include "foundation/binio.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/files_header.h"
#include "game/files_tmpunits.h"
#include "game/landunits.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_ench.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_merc.h"
#include "game/records_orvanes.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/reset.h"
#include "game/rules_links.h"
#include "game/rules_morale.h"
#include "game/sitelists.h"
#include "gamedata/names.h"
#include "turn/infolevel.h"
#include "turn/transfer.h"

namespace {

enum { SNAPMARK = 7731, SNAPVERSION = 1 };

// The snapshot is read back by the program that wrote it, in the same run,
// so each table goes as its memory image; its size is checked on the way
// back all the same.
struct snapregion {
  void *p;
  int32_t recsize;
  int32_t records;       // all of them
  const int32_t *last;   // only 0..*last when set
};

#define SNAP(x) {(void *)&(x), (int32_t)sizeof(x), 1, nullptr}
#define SNAPTAB(x, hi) {(void *)(x), (int32_t)sizeof((x)[0]), (int32_t)(sizeof(x) / sizeof((x)[0])), &(hi)}

const snapregion snapregions[] = {
    SNAP(highestunit), SNAP(highestcom), SNAP(highestench), SNAP(landcount), SNAP(highestmsg),
    SNAPTAB(gameunits, highestunit), SNAP(com), SNAP(kingdom), SNAP(land), SNAP(landgeo), SNAP(orvanes),
    SNAP(ench), SNAP(gameinfo), SNAP(merc), SNAP(usedbands), SNAP(spellbook), SNAP(research),
    SNAP(scorelist), SNAP(warmatrix), SNAP(natpassword), SNAP(masterpassword), SNAP(eventcal),
    SNAP(evthappen), SNAP(itemsinplay), SNAP(usedheroes), SNAP(endstats), SNAP(provnamehigh),
    SNAP(gameturn), SNAP(endcondition), SNAPTAB(msg, highestmsg), SNAP(armycacheplayer),
    // a replay seeds the game's generator anew
    SNAP(randpos), SNAP(randshift), SNAP(randmix),
};

// The runtime generator as the turn left it: a replay fought again draws
// from it where the hidden battle did (the colours of scorched ground), and
// the hosting later in the same run draws event values and the turn key
// from it, so a watched replay must not move it.
uint32_t crandatsave;
bool crandsaved = false;

int32_t regioncount(const snapregion &r) {
  if (!r.last) return r.records;
  const int32_t n = *r.last + 1;
  return n < 0 ? 0 : n > r.records ? r.records : n;
}

bool readfail(FILE *f, const char *why) {
  dbgprintf("*** Warning: replay state: %s\n", why);
  fclose(f);
  cleargame(1);
  return false;
}

}  // namespace

bool savereplaystate(const char *gamename) {
  char path[1024];
  tmpflpath(path, sizeof path);
  dbgprintf("savereplaystate %s\n", gamename ? gamename : "");
  crandatsave = crandpeek();
  crandsaved = true;
  FILE *f = opengamefile(path);
  if (!f) {
    dbgprintf("*** Warning: replay state: cannot write %s\n", path);
    return false;
  }
  putint(SNAPMARK, f);
  putint(SNAPVERSION, f);
  for (const snapregion &r : snapregions) {
    const int32_t n = regioncount(r);
    putint(r.recsize, f);
    putint(n, f);
    fwrite(r.p, (size_t)r.recsize, (size_t)n, f);
  }
  // The letters: only the used slots, each with its number.
  int32_t used = 0;
  for (const pmessrec &m : pmess) used += m.receiver != -1;
  putint(used, f);
  for (int32_t i = 0; i < MAXKINGDOMS * LETTERSPERKDM; i++) {
    if (pmess[i].receiver == -1) continue;
    putint(i, f);
    fwrite(&pmess[i], sizeof pmess[i], 1, f);
  }
  putint(CHECKWORD, f);
  if (!closegamefile(f)) {
    dbgprintf("*** Warning: replay state: cannot write %s\n", path);
    return false;
  }
  return true;
}

bool restorereplaystate(const char *gamename) {
  char path[1024];
  tmpflpath(path, sizeof path);
  dbgprintf("restorereplaystate %s\n", gamename ? gamename : "");
  if (crandsaved) csrand(crandatsave);
  setfileversion(FILEVERSION);
  cleargame(1);
  FILE *f = fopen(path, "rb");
  if (!f) {
    dbgprintf("*** Warning: replay state: no %s\n", path);
    return false;
  }
  if (fgetint(f) != SNAPMARK || fgetint(f) != SNAPVERSION) return readfail(f, "not a snapshot");
  for (const snapregion &r : snapregions) {
    const int32_t size = fgetint(f), n = fgetint(f);
    if (size != r.recsize || n < 0 || n > r.records) return readfail(f, "a table of another size");
    if (fread(r.p, (size_t)r.recsize, (size_t)n, f) != (size_t)n) return readfail(f, "the file ends early");
  }
  const int32_t used = fgetint(f);
  if (used < 0 || used > MAXKINGDOMS * LETTERSPERKDM) return readfail(f, "bad letter count");
  for (int32_t k = 0; k < used; k++) {
    const int32_t i = fgetint(f);
    if (i < 0 || i >= MAXKINGDOMS * LETTERSPERKDM) return readfail(f, "bad letter slot");
    if (fread(&pmess[i], sizeof pmess[i], 1, f) != 1) return readfail(f, "the file ends early");
  }
  if (fgetint(f) != CHECKWORD || feof(f)) return readfail(f, "bad check word");
  fclose(f);
  relistunits();
  relistsites();
  // Squad caches filled while the replay ran hold the replay's squads.
  clearsqlookup();
  clearsqcache();
  const int32_t pl = armycacheplayer;
  if (pl >= 0 && pl < MAXKINGDOMS) {
    updinfolevels(pl, 0);
    cachearmysizes(pl);
  }
  return true;
}
