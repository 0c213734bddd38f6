/*
 * Writes and reads the body of the master file. getfatherland calls the readers in exactly the
 * order in which putfatherland calls the writers, since nothing in the file names the sections; a
 * section added to one belongs at the same place in the other. Order also matters within the
 * reader: the settings give the hall of fame its length, and units come before commanders.
 * fileversion must already hold the version of the file, as the event counts depend on it.
 */
#include "game/files_master.h"

#include <cstring>

#include "foundation/binio.h"
#include "foundation/fatal.h"
#include "game/files_keyed.h"
#include "game/files_lists.h"
#include "game/passwords.h"
#include "game/records_gameinfo.h"
#include "game/records_merc.h"
#include "game/records_tables.h"

float mapzoom = 1.0f;

namespace {

bool ended(FILE *f) { return feof(f) || ferror(f); }

void putspells(FILE *f) {
  for (int32_t k = 0; k < MAXKINGDOMS; k++) {
    putint(k, f);
    put_spellstuff(k, f);
  }
  putint(LISTEND, f);
}

bool getspells(FILE *f) {
  return readlist(f, MAXKINGDOMS, "get_splstf", nullptr, [&](int32_t k) { return get_splstf(k, f, 0, -1); });
}

// The first hofsize entries of the hall of fame; the settings reader has
// refused a longer one.
int32_t hofentries() { return gameinfo.hofsize < HOFLEN ? static_cast<int32_t>(gameinfo.hofsize) : int32_t{HOFLEN}; }

// No count is stored; writer and reader both take the length from gameinfo.hofsize, capped at
// HOFLEN.
void putscores(FILE *f) { putmany(scorelist, 2, hofentries(), f); }

bool getscores(FILE *f) {
  int16_t s[HOFLEN];
  int32_t n = hofentries();
  getmany(s, 2, n, f);
  if (ended(f)) return gamefilefail("getfather: file ends inside the hall of fame");
  if (!filecheckonly) memcpy(scorelist, s, n * sizeof s[0]);
  return true;
}

void putpasswords(FILE *f) {
  for (const char *pw : natpassword) putpassword(pw, f);
}

bool getpasswords(FILE *f) {
  // All passwords are gathered here first, so a file that breaks off among them changes none in
  // natpassword.
  static char pw[MAXKINGDOMS][PASSWORDLEN];
  for (auto &p : pw)
    if (!getpassword(p, f)) return gamefilefail("getfather: file ends inside the passwords");
  if (!filecheckonly)
    for (int32_t k = 0; k < MAXKINGDOMS; k++) memcpy(natpassword[k], pw[k], PASSWORDLEN);
  return true;
}

void putevthappen(FILE *f) {
  putint(EVENTCOUNTMARK, f);
  putint(MAXEVENTS, f);
  putmany(evthappen, 2, MAXEVENTS, f);
}

bool getevthappen(FILE *f) {
  // For a version 390 file, from which nothing is read here, these zeros become the counts.
  uint16_t counts[MAXEVENTS] = {};
  if (fileversion >= 391) {
    int32_t mark = fgetint(f);
    int32_t n = 0;
    // The old mark stands for a fixed 1000 counts with no number behind it; the newer mark is
    // followed by its number.
    if (mark == OLDEVENTCOUNTMARK)
      n = 1000;
    else if (mark == EVENTCOUNTMARK)
      n = fgetint(f);
    else
      return gamefilefail("getfather: bad 4474");
    if (n < 0 || n > MAXEVENTS) return gamefilefail("gf: bad ME");
    // Counts an older writer did not have keep their reset value.
    for (int32_t i = n; i < MAXEVENTS; i++) counts[i] = evthappen[i];
    getmany(counts, 2, n, f);
    if (ended(f)) return gamefilefail("getfather: file ends inside the event counts");
  }
  if (!filecheckonly) memcpy(evthappen, counts, sizeof counts);
  return true;
}

}  // namespace

void putfatherland(FILE *f) {
  dbgprintf("putfatherland\n");
  putsettingshead(f);
  putlands(f);
  putkingdoms(f);
  putunits(f, nullptr, 0);
  putcoms(f, nullptr, 0);
  putswaylist(f);
  putspells(f);
  putmercs(f);
  fwrite(usedbands, 1, sizeof usedbands, f);
  putenchs(f);
  putscores(f);
  putitemswar(f);
  put_usedheroes(f);
  putpasswords(f);
  put_endstats(f);
  putevthappen(f);
  putint(CHECKWORD, f);
}

bool getfatherland(FILE *f) {
  dbgprintf("getfatherland\n");
  static uint8_t bands[sizeof usedbands];
  bool ok = getsettingshead(f) && getlands(f, "getfather: bad lnr") && getkingdoms(f, "getfather: bad kdm") &&
            getunits(f, "getfather: bad unr") && getcoms(f, "getfather: bad cnr") && getswaylist(f) &&
            getspells(f) && getmercs(f);
  // Sections read before the failure have already been taken unless filecheckonly is set, so after
  // a false result the tables may mix old and new state.
  if (!ok) return false;
  if (fread(bands, 1, sizeof bands, f) != sizeof bands) return gamefilefail("getfather: file ends early");
  if (!filecheckonly) memcpy(usedbands, bands, sizeof bands);
  ok = getenchs(f, "getfather: bad ench") && getscores(f) && getitemswar(f) && get_usedheroes(f) &&
       getpasswords(f) && get_endstats(f) && getevthappen(f);
  if (!ok) return false;
  // The check word shows that the last section ended where the writer ended it.
  if (fgetint(f) != CHECKWORD || ended(f)) return gamefilefail("getfather: bad CHECK");
  dbgprintf("  [eof]\n");
  return true;
}
