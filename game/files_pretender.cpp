/*
 * Writes one pretender god to a file of its own and reads it back, or counts the saved ones. The
 * body is the god type, a mark, the unit, the commander, the sway record and a second mark, so snl
 * and lnl must keep the same order. lnl reads straight into the live tables, so it copies the old
 * records first and puts them back on failure. loadnewlords runs lnl with filecheckonly set, which
 * makes the record readers parse without storing.
 */
#include "game/files_pretender.h"

#include <cstdio>
#include <cstring>

#include "foundation/binio.h"
#include "foundation/fatal.h"
#include "foundation/files.h"
#include "game/files_crc.h"
#include "game/files_header.h"
#include "game/files_records.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "gamedata/nations.h"

int32_t snl(const char *gname, int32_t nation, int32_t, int32_t cnr, const char *password, int32_t godtype) {
  quitif(cnr < 0 || cnr >= MAXCOMS, "snl1");
  int32_t unr = com[cnr].unr;
  quitif(unr < 0 || unr >= MAXUNITS, "snl2");
  FILE *f = createfileheader(gname, -1, 0, 0, nation, password, 0, 0);
  putint(godtype, f);
  putint(NEWLORDMARK1, f);
  put_unit(unr, f);
  put_com(cnr, f);
  put_orvanes(0, f);
  putint(NEWLORDMARK2, f);
  if (!closegamefilecrc(f)) quit("snl: error closing file");
  dbgprintf("Created newlord file here: %s (godtype %d)\n", lastcreatedpath, godtype);
  return 1;
}

namespace {

int32_t refused(FILE *f) {
  if (f) fclose(f);
  return -1;
}

}  // namespace

int32_t lnl(const char *gname, int32_t nation, int32_t cnr, int32_t unr, char *password, int32_t index,
            int32_t *godtype, orvanesrec *sway) {
  dbgprintf("Load newlord (%s) %d %d %d %d\n", gname, nation, cnr, unr, index);
  quitif(nation < 0 || nation >= MAXKINGDOMS || cnr < 0 || cnr >= MAXCOMS || unr < 0 || unr >= MAXUNITS, "lnl");
  const char *who = nationdata[nation].name;
  if (!strcmp(gname, "newlords") && (index < 0 || index >= MAXNEWLORDS)) {
    gamefilefail("lnl: no saved god %d", index);
    return -1;
  }
  newlordindex = index;
  char pw[PASSWORDLEN];
  int32_t turn = 0;
  // Quiet: a god file may come from anywhere, and a bad one is refused, not fatal.
  FILE *f = readfileheader(gname, -1, 0, 0, nation, &turn, password ? password : pw, nullptr, nullptr, 1);
  if (!f) {
    if (rfherror == RFH_VERSION && fileversion < 350) gamefilefail("God for %s is from an old version of Orv.", who);
    return -1;
  }
  // The file is still open here, so this exit and the next go through refused, which closes it.
  if (!checkcrc(lastreadpath)) {
    gamefilefail("2h God-file for %s is corrupted", who);
    return refused(f);
  }
  int32_t type = fgetint(f);
  int32_t mark = fgetint(f);
  dbgprintf2("Load newlord: godtype %d, check %d\n", type, mark);
  if (mark != NEWLORDMARK1) {
    gamefilefail("corrupt newlord file 1");
    return refused(f);
  }
  // What a refused file would leave half changed is put back.
  const unitrec oldunit = unit[unr];
  const comrec oldcom = com[cnr];
  const orvanesrec oldsway = orvanes[nation];
  // Host mode 0 takes the unit whole, with no owner check. The chain stops at the first reader
  // that fails, and the mark is compared only if all three succeeded.
  bool ok = get_unit(unr, f, 0, -1) && get_com_nu(cnr, f) && get_orvanes(nation, f);
  if (ok && fgetint(f) != NEWLORDMARK2) ok = gamefilefail("corrupt newlord file 2");
  fclose(f);
  // Leaves before the linking below, which would otherwise tie the slots together though no god
  // was stored in them.
  if (filecheckonly) {
    if (ok && godtype) *godtype = type;
    return ok ? 1 : -1;
  }
  // The sway record was read into the nation's slot in either case; a caller who passed sway gets
  // a copy and the nation keeps its old one.
  if (!ok || sway) {
    if (ok) *sway = orvanes[nation];
    orvanes[nation] = oldsway;
  }
  if (!ok) {
    unit[unr] = oldunit;
    com[cnr] = oldcom;
    relistunit(unr);
    relistcom(cnr);
    return -1;
  }
  // get_unit left cnr at -1 and get_com_nu left unr at -1, so the two are joined here.
  unit[unr].cnr = cnr;
  relistunit(unr);
  setcomunr(cnr, unr);
  // Host mode refuses units and commanders above these marks, so orders for the god depend on
  // them.
  if (unr > highestunit) highestunit = unr;
  if (cnr > highestcom) highestcom = cnr;
  if (godtype) *godtype = type;
  return 1;
}

int32_t loadnewlords(int32_t nation, int32_t godtype) {
  quitif(nation < 0 || nation >= MAXKINGDOMS, "loadnewlords: bad nation");
  char path[GAMEPATHLEN];
  int32_t count = 0;
  int32_t oldcheck = filecheckonly;
  filecheckonly = 1;
  for (int32_t i = 0; i < MAXNEWLORDS; i++) {
    gamefilename(path, sizeof path, "newlords", 0, nation, i);
    // Gaps are skipped: with only indexes 0 and 2 present, both are still looked at.
    if (!fileexists(path)) continue;
    int32_t type = -1;
    // Slots 0 and 0 merely pass the range check. With readable gods of types 3, 7 and 3, asking
    // for 3 gives 2 and asking for -1 gives 3.
    if (lnl("newlords", nation, 0, 0, nullptr, i, &type) == 1 && (godtype == -1 || type == godtype)) count++;
  }
  filecheckonly = oldcheck;
  return count;
}
