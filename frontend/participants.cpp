/*
 * Keeps the table of who plays a new game, judges it, and turns its rows into kingdom records. The
 * live rows run from 0 to lastparticipant. checkparticipants and randomrowsfit only read, and
 * report trouble by their result, while s2k stops the program on a bad row, so the checks belong
 * before it. nationfree looks at the kingdoms' controllers, so its answers change as s2k seats one
 * row after another.
 */
#include "frontend/participants.h"

#include <cstring>

#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/records_kingdom.h"
#include "game/rules_alliance.h"
#include "game/rules_kingdom.h"
#include "gamedata/nations.h"

participantrow participants[MAXPARTICIPANTS];
int32_t lastparticipant = -1;
int32_t (*participantsscreen)(int32_t era);

// Draws 1 to 1999 heed a wish for land or water; draws 2000 to 5000 take either kind.
enum { ANYNATIONDRAW = 2000, MAXNATIONDRAWS = 5000 };

// A zeroed row is a removed one, but its nation is 0 and not a random code, so a new row needs its
// nation set.
void clearparticipants() {
  memset(participants, 0, sizeof participants);
  lastparticipant = -1;
}

// Keeps loops inside the table when lastparticipant is too large; -1 passes through and the loops
// do nothing.
static int32_t lastrow() { return lastparticipant < MAXPARTICIPANTS ? lastparticipant : MAXPARTICIPANTS - 1; }

// A shared nation returns at once from the loop, so -1 wins over -4 and -5.
int32_t checkparticipants() {
  int32_t last = lastrow();
  if (last < 0) return -4;
  int32_t humans = 0;
  int32_t counted[MAXKINGDOMS] = {};
  int32_t firstteam = 0;  // 0 no row yet, -1 rows differ or lack a team
  for (int32_t r = 0; r <= last; r++) {
    const participantrow &p = participants[r];
    if (p.kind == PK_HUMAN) humans++;
    // Random codes are negative and skipped here, so several random rows don't clash.
    if (p.kind > 0 && p.nation >= 0 && p.nation < MAXKINGDOMS && ++counted[p.nation] > 1) return -1;
    // A removed row's old team has no say.
    if (p.kind == PK_REMOVED) continue;
    // Once -1, firstteam stays -1. Teams 2, 2 end as 2 and give -5; teams 1, 1, 2 end as -1 and
    // pass.
    if (p.team < 1)
      firstteam = -1;
    else if (firstteam == 0)
      firstteam = p.team;
    else if (firstteam != p.team)
      firstteam = -1;
  }
  if (humans == 0) return -4;
  if (firstteam > 0) return -5;
  return 1;
}

int32_t nationinera(int32_t n, int32_t era) {
  if (n < 0 || n >= NATIONROWS) return 0;
  return nationdata[n].state >= -997 && nationdata[n].era == era;
}

int32_t nationfree(int32_t n) {
  quitif(n < 0, "kia");
  if (n >= NATIONROWS || n >= MAXKINGDOMS) return 0;
  if (kingdom[n].controller != CTRL_NONE || nationdata[n].state < -997) return 0;
  // Compares names and not just numbers, so two nation slots with the same name can't both be
  // played by humans or computers.
  for (int32_t o = 0; o < MAXKINGDOMS && o < NATIONROWS; o++) {
    uint16_t c = kingdom[o].controller;
    if ((c == CTRL_HUMAN || c == CTRL_AI) && strcmp(nationdata[o].name, nationdata[n].name) == 0) return 0;
  }
  return 1;
}

// Land and water wishes are not counted, since randomnation drops them in its later draws.
int32_t randomrowsfit(int32_t era) {
  const int32_t last = lastrow();
  int32_t randoms = 0;
  for (int32_t r = 0; r <= last; r++) randoms += participants[r].kind > 0 && participants[r].nation < 0;
  if (randoms == 0) return 1;
  int32_t end = 0;
  while (end < NATIONROWS && end < MAXKINGDOMS && nationdata[end].state != NS_END) end++;
  auto open = [&](int32_t n) {
    const nationrow &d = nationdata[n];
    return d.state != NS_FREE && d.state >= -997 && (era < 1 || d.era == era) && (!mapallowedflag || mapallowed[n]);
  };
  int32_t room = 0;
  // Stops as soon as there is room enough, so room is not the full number of open nations.
  for (int32_t n = FIRSTNATION; n < end && room < randoms; n++) {
    if (!open(n)) continue;
    // A name counts once, and not at all when a chosen row holds it.
    bool taken = false;
    const char *name = nationdata[n].name;
    for (int32_t m = FIRSTNATION; m < n && !taken; m++) taken = open(m) && strcmp(nationdata[m].name, name) == 0;
    for (int32_t r = 0; r <= last && !taken; r++) {
      const participantrow &p = participants[r];
      taken = p.kind > 0 && p.nation >= 0 && p.nation < end && strcmp(nationdata[p.nation].name, name) == 0;
    }
    room += !taken;
  }
  return room >= randoms;
}

// Leaves the team leader alone, because the leader's nation may not be drawn yet.
static void seat(int32_t r, int32_t n) {
  const participantrow &p = participants[r];
  kingdomrec &k = kingdom[n];
  k.controller = p.kind;
  k.ailevel = (int16_t)p.ai[0];
  for (int32_t i = 0; i < 3; i++) k.aistate[i] = (int16_t)p.ai[1 + i];
  k.aitype = (int16_t)p.ai[4];
  for (int32_t i = 0; i < 3; i++) k.aistate2[i] = (int16_t)p.ai[5 + i];
}

static int32_t randomnation(int32_t era, int32_t want) {
  for (int32_t draw = 1; draw <= MAXNATIONDRAWS; draw++) {
    int32_t n = random(MAXKINGDOMS);
    quitif(n < 0, "sp2k: bad k");
    if (era >= 1 && !nationinera(n, era)) continue;
    if (!nationfree(n)) continue;
    if (draw < ANYNATIONDRAW) {
      if (want == PN_RANDOMLAND && watnation(n)) continue;
      if (want == PN_RANDOMWATER && !watnation(n)) continue;
    }
    if (mapallowedflag && !mapallowed[n]) continue;
    return n;
  }
  failf("no nation available");
}

void s2k(int32_t era) {
  int32_t last = lastrow();
  for (kingdomrec &k : kingdom)
    if (k.controller != CTRL_SPECIAL) k.controller = CTRL_NONE;
  // Holds row numbers, not nations: a leader with a random nation gets its number only in a later
  // pass. Index 0 is unused, as teams count from 1.
  int32_t leading[MAXTEAMS + 1];
  for (int32_t &l : leading) l = -1;
  for (int32_t r = 0; r <= last; r++) {
    const participantrow &p = participants[r];
    if (p.kind >= 1 && p.disciple == 0 && p.team >= 1 && p.team <= MAXTEAMS) leading[p.team] = r;
  }
  // Chosen nations are seated before any draw, or a random row could take a nation that a later
  // row names.
  for (int32_t r = 0; r <= last; r++) {
    const participantrow &p = participants[r];
    if (p.kind == 0 || p.nation < 0) continue;
    quitif(p.nation >= MAXKINGDOMS, "sp2k: bad k");
    quitif(kingdom[p.nation].controller != CTRL_NONE, "s2k: two players on same nation");
    if (!nationfree(p.nation)) {
      dbgprintf("%d %s\n", p.nation, nationdata[p.nation].name);
      quit("kingdom not available");
    }
    seat(r, p.nation);
  }
  for (int32_t r = 0; r <= last; r++) {
    participantrow &p = participants[r];
    if (p.kind == 0 || p.nation >= 0) continue;
    int32_t n = randomnation(era, p.nation);
    seat(r, n);
    // Written back because the team pass below reads the nation from the row, and skips rows where
    // it is still negative.
    p.nation = (int16_t)n;
  }
  for (kingdomrec &k : kingdom)
    if (k.controller == CTRL_AI && k.aitype == 0) k.aitype = (int16_t)(1 + random(3));
  // Each kingdom first leads itself, which is what those without a team keep.
  for (int32_t k = 0; k < MAXKINGDOMS; k++) kingdom[k].teamleader = (int16_t)k;
  for (int32_t r = 0; r <= last; r++) {
    const participantrow &p = participants[r];
    // Removed rows keep no team.
    if (p.kind == 0 || p.nation < 0 || p.team <= 0) continue;
    quitif(p.team > MAXTEAMS, "sp2k: bt");
    // A team with disciples but no pretender row still has -1 here and stops the program.
    int32_t lead = leading[p.team];
    failif(lead < 0, "sp2k: bad tk %d for %d on team %d", lead, p.nation, p.team);
    kingdom[p.nation].teamleader = participants[lead].nation;
  }
}
