/*
 * Writes and reads two streams for one nation: the turn data it receives and the smaller set of
 * its own lands, units, commanders and letters that it sends back. The sections carry no tags, so
 * each reader takes them in exactly the order its writer puts them: lists are number and record
 * pairs closed by LISTEND, and CHECKWORD closes the stream. Records move directly between the file
 * and the global tables. With filecheckonly set, the same readers walk a file without taking it.
 */
#include "game/files_turn.h"

#include <cstring>

#include "foundation/binio.h"
#include "foundation/fatal.h"
#include "game/files_lists.h"
#include "game/files_master.h"
#include "game/files_replay.h"
#include "game/halloffame.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_ench.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/rules_alliance.h"
#include "game/statsvisibility.h"

namespace {

// End of file shows only after a read has run past it, so this is asked after the read whose value
// is in doubt.
bool ended(FILE *f) { return feof(f) || ferror(f); }

// Nations that get files: players, the special sides, and a human eliminated
// this turn, who receives one last turn file.
bool getsfiles(int32_t nation) {
  uint16_t c = kingdom[nation].controller;
  return c == CTRL_HUMAN || c == CTRL_AI || c == CTRL_SPECIAL || c == CTRL_ELIMINATED;
}

void checknation(int32_t nation, const char *who) {
  failif(nation < 0 || nation >= MAXKINGDOMS, "%s: bad player %d", who, nation);
}

// What a nation sees of the units: its own living ones, named mercenaries,
// the famous commanders and every pretender god.
bool seenunit(int32_t unr, int32_t nation) {
  // Only the first test asks for hp: a mercenary, famous commander or pretender is seen by every
  // nation even when dead.
  const unitrec &u = unit[unr];
  return (u.hp > 0 && u.owner == nation) || u.home == -2 || (u.cnr >= 0 && isinhof(u.cnr)) ||
         (u.ben2 & BEN2_PRETENDER);
}

// A commander is seen exactly when its body is. The link is range-checked before it indexes unit,
// since a commander without a body has a negative unr.
bool seencom(int32_t cnr, int32_t nation) {
  int32_t u = com[cnr].unr;
  return u >= 0 && u <= highestunit && seenunit(u, nation);
}

bool ownliving(int32_t unr, int32_t nation) { return unit[unr].hp > 0 && unit[unr].owner == nation; }

// Unlike ownliving this does not ask for hp, so a commander whose body is dead still goes into the
// file while the body does not.
bool owncom(int32_t cnr, int32_t nation) {
  int32_t u = com[cnr].unr;
  return u >= 0 && u <= highestunit && unit[u].owner == nation;
}

// A message reaches its receiver, everybody, or every ally of the kingdom it
// names beyond RCV_ALLIES.
bool addressed(const msgrec &m, int32_t nation) {
  if (m.receiver == nation || m.receiver == RCV_ALL) return true;
  // With receiver RCV_ALLIES + 5, the message reaches the nations allied with kingdom 5.
  return m.receiver >= RCV_ALLIES && allied(m.receiver - RCV_ALLIES, nation);
}

void putmessages(int32_t nation, FILE *f) {
  for (int32_t m = 0; m <= highestmsg && m < MAXMSGS; m++) {
    if (!addressed(msg[m], nation)) continue;
    putint(m, f);
    put_mess(m, f);
  }
  putint(LISTEND, f);
}

// The nation's own number and spell block, as a list of one.
void putownspells(int32_t nation, FILE *f) {
  putint(nation, f);
  put_spellstuff(nation, f);
  putint(LISTEND, f);
}

// Mirrors putturndata section by section, so a change to one needs the same change in the other.
// There is no rehearsal as in get2hdata: sections taken before a failure stay taken. The nation
// serves only the log lines.
bool getturnbody(int32_t nation, FILE *f) {
  // A body walked past to reach the replays behind it says nothing.
  bool say = !filecheckonly;
  if (say) dbgprintf2("  gtd\n");
  if (!getsettingshead(f)) return false;
  if (say) {
    dbgprintf("got turn info for player %d\n", nation);
    dbgprintf("get turn data for player %d global_mappic %s fileversion %d\n", nation, global_mappic, fileversion);
  }
  if (!getlands(f, "gettrndta: bad lnr")) return false;
  if (say) dbgprintf("lands %d ", landcount + 1);
  if (!getkingdoms(f, "gettrndta: bad kdm")) return false;
  if (say) dbgprintf("kingdoms ");
  if (!getunits(f, "gettrndta: bad unr")) return false;
  if (say) dbgprintf("units %d ", highestunit + 1);
  if (!getcoms(f, "gettrndta: bad cnr")) return false;
  if (say) dbgprintf("coms %d ", highestcom + 1);
  if (!getswaylist(f)) return false;
  if (!readlist(f, MAXKINGDOMS, "get_splstf", nullptr, [&](int32_t k) { return get_splstf(k, f, 0, -1); }))
    return false;
  if (!getmercs(f) || !getenchs(f, "gettrndta: bad ench")) return false;
  // Read into a local array first, so a file that ends here leaves scorelist whole.
  int16_t scores[HOFLEN];
  getmany(scores, 2, HOFLEN, f);
  if (ended(f)) return gamefilefail("getturndata: file ends inside the hall of fame");
  if (!filecheckonly) memcpy(scorelist, scores, sizeof scores);
  int32_t top = -1;
  if (!readlist(f, MAXMSGS, "gettrndta: bad msg", &top, [&](int32_t m) { return get_mess(m, f); }))
    return false;
  // The counter is set, not merely raised, because the file's messages replace the previous ones;
  // top starts at -1, which stands for no messages.
  setcounter(highestmsg, top);
  if (!getitemswar(f)) return false;
  int32_t stats = fgetint(f);
  if (stats == 1) {
    if (!get_endstats(f)) return false;
  } else if (!filecheckonly) {
    // Without statistics in the file, those of an earlier turn must not remain in force.
    endstats.last = -1;
  }
  if (fgetint(f) != CHECKWORD || ended(f)) return gamefilefail("getturndata: bad CHECK");
  if (say) dbgprintf("[eof]\n");
  return true;
}

bool get2hbody(int32_t nation, FILE *f, int32_t duringhost) {
  // The record readers learn whose file this is only on the host; -1 names no nation.
  int32_t player = duringhost ? nation : -1;
  auto land1 = [&](int32_t l) {
    if (!filecheckonly) dbgprintf2("  get lnr %d\n", l);
    return getland(l, f, duringhost, player);
  };
  if (!readlist(f, MAXLANDS, "get2hdata: bad lnr", nullptr, land1)) return false;
  auto kingdom1 = [&](int32_t k) {
    // One list number covers both the kingdom and its spell block, as put2hdata writes them; in
    // the turn file the spell block is a list of its own.
    return get_kingdom(k, f, duringhost, player) && get_splstf(k, f, duringhost, player);
  };
  if (!readlist(f, MAXKINGDOMS, "get2hdata: bad kdm", nullptr, kingdom1)) return false;
  int32_t top = -1;
  bool ok = readlist(f, MAXUNITS, "get2hdata: bad unr", &top,
                     [&](int32_t u) { return get_unit(u, f, duringhost, player); });
  // The host takes no unit beyond its own, so only the player's program raises the counters.
  if (ok && !duringhost && top > highestunit) setcounter(highestunit, top);
  top = -1;
  ok = ok && readlist(f, MAXCOMS, "get2hdata: bad cnr", &top,
                      [&](int32_t c) { return get_com(c, f, duringhost, player); });
  if (ok && !duringhost && top > highestcom) setcounter(highestcom, top);
  // Stands before the test of ok, so the lists are also mended when the units or commanders broke
  // off partway.
  if (!duringhost) relisttaken();
  if (!ok) return false;
  if (!readlist(f, LETTERSPERKDM, "get_pmess: msgnr", nullptr, [&](int32_t s) { return get_pmess(nation, s, f); }))
    return false;
  if (fgetint(f) != CHECKWORD || ended(f)) return gamefilefail("get2hdata: bad CHECK");
  return true;
}

}  // namespace

void putturndata(int32_t nation, FILE *f) {
  checknation(nation, "putturndata");
  dbgprintf("put turn data for p%d (controller%d)\n", nation, kingdom[nation].controller);
  // Such a nation gets nothing at all, not even the CHECKWORD.
  if (!getsfiles(nation)) return;
  putsettingshead(f);
  putlands(f);
  putkingdoms(f);
  putunits(f, seenunit, nation);
  putcoms(f, seencom, nation);
  putswaylist(f);
  putownspells(nation, f);
  putmercs(f);
  dbgprintf2("turn file: highestench %d\n", highestench);
  putenchs(f);
  putmany(scorelist, 2, HOFLEN, f);
  putmessages(nation, f);
  putitemswar(f);
  if (anyinfo(nation, -1)) {
    putint(1, f);
    put_endstats(f);
  } else {
    putint(0, f);
  }
  putint(CHECKWORD, f);
  // The replays follow the CHECKWORD, where getturnbody has already stopped reading.
  appendvcrs(nation, f);
}

bool getturndata(int32_t nation, FILE *f) {
  checknation(nation, "getturndata");
  return getturnbody(nation, f);
}

// The units argument goes to putunits alone; lands, commanders and letters are chosen without it.
void put2hdata(int32_t nation, FILE *f, const std::vector<int32_t> *units) {
  checknation(nation, "put2hdata");
  if (!getsfiles(nation)) return;
  for (int32_t l = 0; l <= landcount && l < MAXLANDS; l++) {
    if (land[l].owner != nation) continue;
    putint(l, f);
    put_land(l, f);
  }
  putint(LISTEND, f);
  putint(nation, f);
  put_kingdom(nation, f);
  put_spellstuff(nation, f);
  putint(LISTEND, f);
  putunits(f, ownliving, nation, units);
  putcoms(f, owncom, nation);
  for (int32_t s = 0; s < LETTERSPERKDM; s++) {
    // Empty slots have receiver -1 and are skipped. The file holds the slot within the nation, not
    // the table index: slot 3 of nation 2 stands at 2 * LETTERSPERKDM + 3 but is written as 3.
    if (pmess[nation * LETTERSPERKDM + s].receiver == -1) continue;
    putint(s, f);
    put_pmess(nation, s, f);
  }
  putint(LISTEND, f);
  putint(CHECKWORD, f);
}

bool get2hdata(int32_t nation, FILE *f, int32_t duringhost) {
  checknation(nation, "get2hdata");
  dbgprintf("get 2h data for player %d (duringhost %d)\n", nation, duringhost);
  // A caller that is only checking gets a single pass; going on would clear its filecheckonly and
  // then take the records.
  if (filecheckonly) return get2hbody(nation, f, duringhost);
  // A first pass takes nothing, so that a file refused halfway has changed nothing.
  long start = ftell(f);
  if (start < 0) return gamefilefail("get2hdata: the file cannot be read twice");
  filecheckonly = 1;
  bool ok = get2hbody(nation, f, duringhost);
  // Cleared before ok is looked at, or a refused file would leave every later read only checking.
  filecheckonly = 0;
  if (!ok) return false;
  if (fseek(f, start, SEEK_SET) != 0) return gamefilefail("get2hdata: the file cannot be read twice");
  if (!get2hbody(nation, f, duringhost)) return false;
  dbgprintf2("  get 2h done\n");
  return true;
}

void save2h(int32_t nation, const char *gname, int32_t turn, int32_t gamenbr, int32_t stardate, int32_t turnkey) {
  checknation(nation, "save2h");
  FILE *f = createfileheader(gname, gamenbr, turn, 0, nation, natpassword[nation], stardate, turnkey);
  put2hdata(nation, f);
  // A failed write or close ends the program here. For a nation that gets no files, only the
  // header is written.
  if (!closegamefilecrc(f)) quit("ppt: error creating turn file");
}

bool gettrninfo(FILE *f) {
  dbgprintf("got turn info from trn file\n");
  return get_gameinfo(f);
}

bool readgameinfo(FILE *f) { return get_gameinfo(f); }
