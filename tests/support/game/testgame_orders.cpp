/*
 * Gives each human nation simple orders, one nation at a time, on the shared global tables.
 * writescriptorders loads a nation's turn file, lets scriptorders change commanders and the
 * capital's queue, and saves the result before the next nation's file replaces the tables. The
 * marching target comes from a breadth-first search over land, so equal tables give equal orders.
 */
#include "tests/support/game/testgame_orders.h"

#include <cstdio>
#include <initializer_list>
#include <map>
#include <vector>

#include "foundation/fatal.h"
#include "foundation/strings.h"
#include "game/files_header.h"
#include "game/files_turn.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/reset.h"
#include "game/rules_alliance.h"
#include "gamedata/nations.h"
#include "turn/orders.h"

namespace {

bool scriptplayer(int32_t k) {
  uint16_t c = kingdom[k].controller;
  return c == CTRL_HUMAN || c == CTRL_AI;
}

// A province of a nation in play that is not k's friend.
bool scriptenemyland(int32_t k, int32_t l) {
  // The owner and the fort's owner are checked separately, so a friend's province with an enemy in
  // its fort counts too.
  for (int32_t o : {land[l].owner, land[l].fortowner})
    if (o >= FIRSTNATION && o < MAXKINGDOMS && scriptplayer(o) && !allied(o, k)) return true;
  return false;
}

// The first step from `from` towards the nearest enemy province over land,
// the lowest-numbered neighbour first; 0 when none can be reached.
int32_t scriptstep(int32_t k, int32_t from) {
  // For each province reached, first holds the neighbour of the start through which the path
  // began; -1 means not reached yet. Going from 1 through 2 to 3 gives first[3] = 2, so the answer
  // on finding an enemy in 3 is 2. The start gets 0 so that it is never queued again.
  std::vector<int32_t> first(MAXLANDS, -1), queue{from};
  first[from] = 0;
  for (size_t i = 0; i < queue.size(); i++) {
    int32_t l = queue[i];
    if (l != from && scriptenemyland(k, l)) return first[l];
    for (int32_t n = 0; n < MAXNBR; n++) {
      int32_t m = landgeo[l].nbr[n];
      if (m <= 0) break;
      if (m > landcount || first[m] >= 0 || (landgeo[m].terrain & TER_SEA)) continue;
      first[m] = l == from ? m : first[l];
      queue.push_back(m);
    }
  }
  return 0;
}

int32_t scripttroop(int32_t k) {
  const nationrow &n = nationdata[k];
  for (int32_t i = 0; i < NATIONRECRUIT && n.recruit[i] != NR_END; i++)
    if (n.recruit[i] > 0) return n.recruit[i];
  return -1;
}

}  // namespace

void scriptorders(int32_t k) {
  // Troops led by each of k's commanders, through their squads.
  std::map<int32_t, int32_t> squadsize;
  for (int32_t u = 0; u <= highestunit && u < MAXUNITS; u++)
    if (unit[u].hp > 0 && unit[u].owner == k && unit[u].snr >= 0) squadsize[unit[u].snr]++;
  for (int32_t c = 0; c <= highestcom && c < MAXCOMS; c++) {
    int32_t u = com[c].unr;
    if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].owner != k) continue;
    int32_t troops = 0;
    for (int32_t s : com[c].snr)
      if (s >= 0) troops += squadsize[s];
    int32_t at = unit[u].lnr;
    // Commanders without living troops keep the orders they had in the turn file.
    if (troops == 0 || at < 1 || at > landcount) continue;
    comrec &cm = com[c];
    const landrec &l = land[at];
    cm._a1 = 0;
    // This comes before the search, which skips the starting province and would march the army
    // away from its siege.
    if (l.fort > 0 && l.owner == k && l.fortowner != k && !allied(l.fortowner, k)) {
      // At an enemy fort: storm it once the walls are down, else besiege it.
      cm.host_order = l.defleft <= 0 ? ORD_STORM : ORD_DEFEND;
      continue;
    }
    int32_t step = scriptstep(k, at);
    cm.host_order = step > 0 ? ORD_MOVE : ORD_DEFEND;
    cm._a1 = step;
  }
  int32_t cap = kingdom[k].capital, troop = scripttroop(k);
  if (cap >= 1 && cap <= landcount && land[cap].fortowner == k && troop > 0) {
    // Tops up what is already queued: with one entry present, three are added. A queue of four or
    // more is left alone.
    landrec &l = land[cap];
    while (l.uqlen < SCRIPTQUEUE && l.uqlen < UQUEUELEN) l.uqueue[l.uqlen++] = static_cast<int16_t>(troop);
  }
}

int32_t writescriptorders(const char *gname) {
  int32_t written = 0;
  for (int32_t k = FIRSTNATION; k < MAXKINGDOMS; k++) {
    if (!nationdata[k].stem[0]) continue;
    int32_t turn = -1, key = 0;
    char pw[100] = "";
    FILE *f = readfileheader(gname, 0, -1, 1, k, &turn, pw, nullptr, nullptr, 1, nullptr, &key);
    if (!f) continue;
    // Clears what the previous nation's file left behind; the key and password from this header
    // wait in locals until the save.
    cleargame(1);
    int32_t gamenbr = lastgamenbr;
    bool ok = getturndata(k, f);
    fclose(f);
    // Orders files already written for earlier nations stay on disk, whereas a turn file that
    // cannot be opened is merely passed over.
    if (!ok) return -1;
    if (kingdom[k].controller != CTRL_HUMAN) continue;
    scriptorders(k);
    mystrcpy(natpassword[k], pw, PASSWORDLEN);
    save2h(k, gname, turn, gamenbr, 0, key);
    written++;
  }
  return written;
}
