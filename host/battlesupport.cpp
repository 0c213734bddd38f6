/*
 * Keeps the records that surround a battle and puts dead or returning units back on the map.
 * Recent seeds sit in a ring that noteseed fills and seedused searches. The counts of the units on
 * each side travel through the shared battlecounts: countbattleunits fills it, putbattlecounts
 * writes it to a replay, and getbattlecount finds that replay again by seed and reads it back.
 * Writer and reader must agree on the tag, the field order and the closing check value.
 */
#include "host/battlesupport.h"
#include "battle/aftermath.h"
#include "game/landunits.h"

#include <cstring>

#include "foundation/binio.h"
#include "foundation/fatal.h"
#include "game/files_header.h"
#include "game/files_replay.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_links.h"
#include "game/rules_orvane.h"
#include "game/rules_predicates.h"
#include "gamedata/monsters.h"

uint32_t seedring[SEEDRING];
int32_t seedringpos;
battlecountrec battlecounts;

namespace {

// Marks the start of a count block. The first byte does not occur again in the tag, and the
// restart in getbattlecountfromvcr relies on that.
const uint8_t COUNTTAG[4] = {66, 67, 68, 22};

// Back to the capital when the kingdom still holds its fort (and, for a
// killed immortal, its orvane) and the unit can be there; else gone for good.
void bringback(int32_t i, bool needorvane, const char *back, const char *gone) {
  unitrec &u = unit[i];
  int32_t c = u2c(i);
  if (c >= 0) com[c].host_order = 0;
  int32_t p = u.owner;
  int32_t cap = p >= 0 && p < MAXKINGDOMS ? kingdom[p].capital : -1;
  // An owner outside the kingdom table also ends here, with cap at -1, so land is never indexed
  // with a bad number.
  if (cap <= 0 || cap >= MAXLANDS) {
    prophetdied(i);
    return;
  }
  bool ok = land[cap].fortowner == p && (!needorvane || friendlyorv(p, cap) > 0) &&
            (!(landgeo[cap].terrain & TER_SEA) || canseeinsea(i));
  if (ok) {
    setunitlnr(i, cap);
    dbgprintf(back, cap);
    return;
  }
  dbgprintf("%s", gone);
  prophetdied(i);
}

}  // namespace

void noteseed(uint32_t seed) {
  // Once the ring is full the oldest seed is overwritten. Slots not yet written hold zero, so
  // seedused reports seed 0 as used until they are filled.
  seedring[seedringpos] = seed;
  seedringpos = (seedringpos + 1) % SEEDRING;
}

int32_t seedused(uint32_t seed) {
  for (uint32_t s : seedring)
    if (s == seed) return 1;
  return 0;
}

void returnimmortals() {
  static std::vector<int32_t> at;
  offmapunits(LNR_DEADIMMORTAL, at);
  // The list was made before any unit was handled, so hit points and place are tested again for
  // each.
  for (int32_t i : at)
    if (unit[i].hp > 0 && unit[i].lnr == LNR_DEADIMMORTAL)
      bringback(i, true, "Killed Immortal has been repositioned in %d\n", "Killed Immortal stayed dead\n");
  offmapunits(LNR_RETURNINGMAGE, at);
  for (int32_t i : at)
    if (unit[i].hp > 0 && unit[i].lnr == LNR_RETURNINGMAGE)
      bringback(i, false, "Returned mage has been repositioned in %d\n", "Returned mage died\n");
}

void countbattleunits(int32_t kdm, int32_t side) {
  failif(side < 0 || side >= BATTLESIDES, "bac: bad side %d", side);
  memset(battlecounts.units[side], 0, sizeof battlecounts.units[side]);
  memset(battlecounts.coms[side], 0, sizeof battlecounts.coms[side]);
  // Each living unit of kdm in the unit table counts, wherever it stands. Commanders go to coms,
  // the rest to units, and only the given side is cleared first.
  for (int32_t i = nextlivingunit(0); i >= 0 && i <= highestunit; i = nextlivingunit(i + 1)) {
    const unitrec &u = unit[i];
    if (u.hp <= 0 || u.owner != kdm) continue;
    quitif(u.mnr < 0 || u.mnr > MAXMNR, "bac: bad m");
    if (u2c(i) >= 0)
      battlecounts.coms[side][u.mnr]++;
    else
      battlecounts.units[side][u.mnr]++;
  }
}

void putbattlecounts(FILE *f) {
  fwrite(COUNTTAG, 1, sizeof COUNTTAG, f);
  for (int32_t s = 0; s < BATTLESIDES; s++)
    for (int32_t m = 0; m <= MAXMNR; m++) {
      // Types with no units and no commanders are left out. The reader stops at the first negative
      // side, which is why -1 closes the list.
      if (!battlecounts.units[s][m] && !battlecounts.coms[s][m]) continue;
      putvint(s, f);
      putvint(m, f);
      putvint(battlecounts.units[s][m], f);
      putvint(battlecounts.coms[s][m], f);
    }
  putvint(-1, f);
  putint(BATTLECOUNTCHECK, f);
}

bool getbattlecountfromvcr(FILE *f) {
  dbgprintf("getbattlecountfromvcr\n");
  memset(&battlecounts, 0, sizeof battlecounts);
  int32_t matched = 0;
  // On a mismatch the byte may itself begin the tag: in 66 66 67 68 22 the second 66 sets matched
  // back to 1 and the tag is still found. Reaching the end of the file counts as success with all
  // counts zero.
  while (matched < 4) {
    int c = fgetc(f);
    if (c == EOF) return true;
    if (c == COUNTTAG[matched])
      matched++;
    else
      matched = c == COUNTTAG[0] ? 1 : 0;
  }
  for (;;) {
    int32_t side = getvint(f);
    if (side < 0) break;
    int32_t m = getvint(f), units = getvint(f), coms = getvint(f);
    bool known = side < BATTLESIDES && m >= 0 && m <= MAXMNR;
    dbgprintf("  %d:  %d %d %s\n", side, coms, units, known ? mondata[m].name : "?");
    // The entry has been read in full by now, so skipping an unknown one keeps the stream in step.
    if (!known) continue;
    battlecounts.units[side][m] = units;
    battlecounts.coms[side][m] = coms;
  }
  if (fgetint(f) != BATTLECOUNTCHECK) {
    memset(&battlecounts, 0, sizeof battlecounts);
    return gamefilefail("gbcfvcr bad check");
  }
  return true;
}

int32_t getbattlecount(int32_t pl, const char *gname, int32_t seed, int32_t *defender, int32_t *attacker) {
  int32_t turn = -1;
  FILE *f = readfileheader(gname, 0, -1, 1, pl, &turn, nullptr, nullptr, nullptr, 1);
  if (!f) {
    // Asked during a player's turn: the summary shows no counts and play goes on.
    dbgprintf("gbc: failed to open trn file\n");
    memset(&battlecounts, 0, sizeof battlecounts);
    return 0;
  }
  int32_t lnr = -1, provarg = -1, s = 0;
  bool found = false;
  // defender and attacker are overwritten by each replay read, so they mean the wanted battle only
  // when 1 is returned.
  while (!found && findvcr(f, 0) && rvcri(&lnr, &provarg, defender, attacker, &s, f)) {
    dbgprintf("getbattlecount: seed %d, def %d, att %d, wanted %d, lnr %d, sl %d\n", s, *defender, *attacker, seed, lnr,
              provarg);
    // A damaged count block is as good as none: the summary shows no counts.
    if (s == seed) found = getbattlecountfromvcr(f);
    // The right replay was found but its counts are damaged; stopping here avoids a search through
    // the later ones.
    if (s == seed && !found) break;
  }
  fclose(f);
  if (found) return 1;
  memset(&battlecounts, 0, sizeof battlecounts);
  dbgprintf("getbattlecount %d %d failed\n", pl, seed);
  return 0;
}

void clearbattlesums() { memset(checksums, 0, sizeof checksums); }
