/*
 * Answers questions about a whole kingdom by walking the global tables: the strength of its god,
 * the abilities of its living units, its provinces, thrones and sway, its mercenary bids and the
 * research it has paid for. It also counts the nations available in an era. Nothing is cached or
 * changed, so each call reflects the records as they stand.
 */
#include "game/rules_kingdom.h"
#include <cstring>
#include "foundation/fatal.h"
#include "game/records_com.h"
#include "game/records_ench.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_merc.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/rules_alliance.h"
#include "game/rules_orvane.h"
#include "gamedata/nations.h"

// Cost of each research level, shifted by the research speed. Level 10 at speed 3 reads index 13,
// so the table needs all 14 entries.
const int32_t levelcost[LEVELCOSTS] = {0, 25, 50, 100, 200, 400, 700, 1300, 2400, 4400, 8100, 14900, 14900, 14900};

int32_t mapallowedflag;
uint8_t mapallowed[MAXKINGDOMS];

enum { RESEARCHSCHOOLS = 7, MAXRESEARCHLEVEL = 10 };

namespace {

bool living(const unitrec &u) { return u.hp > 0; }

template <class F>
void eachliving(int32_t k, F f) {
  for (int32_t u = 0; u <= highestunit; u++)
    if (unit[u].owner == k && living(unit[u]) && unit[u].lnr >= 0) f(unit[u]);
}

}  // namespace

int32_t gds(int32_t k) {
  quitif(k >= MAXKINGDOMS, "gds1");
  if (k < FIRSTNATION) return 0;
  int32_t t = kingdom[k].teamleader;
  // Without a team leader or a god the answer is a plain 5.
  if (t < 0 || t >= MAXKINGDOMS) return 5;
  int32_t god = kingdom[t].god;
  quitif(god >= MAXCOMS, "gds2");
  if (god < 0) return 5;
  int32_t team = 0;
  for (int32_t j = 0; j < MAXKINGDOMS; j++)
    if (kingdom[j].controller != CTRL_NONE && allied(t, j)) team++;
  int32_t temples = 0;
  for (int32_t p = 1; p <= landcount && p <= MAXLNR; p++)
    if (land[p].temple && allied(land[p].fortowner, t)) temples++;
  // Temples of the whole alliance count, five per team member for one point: 20 temples in a team
  // of two give 20 / 10 = 2, added to the god's own strength.
  return temples / (5 * (team > 1 ? team : 1)) + com[god].orvanestr;
}

uint64_t getkinben(int32_t k) {
  quitif(k >= MAXKINGDOMS, "getkinben: bad player");
  uint64_t b = 0;
  eachliving(k, [&](const unitrec &u) { b |= u.ben; });
  return b;
}

int32_t getkinben2(int32_t k, uint32_t lowmask, uint32_t highmask) {
  quitif(k >= MAXKINGDOMS, "getkinben: bad player");
  uint64_t mask = (uint64_t)highmask << 32 | lowmask;
  int32_t n = 0;
  // A unit must have every bit of the mask. An empty mask therefore counts all living units of k
  // on the map.
  eachliving(k, [&](const unitrec &u) { n += (u.ben & mask) == mask; });
  return n;
}

int32_t nbrench(int32_t unr) {
  int32_t n = 0;
  for (int32_t e = 0; e <= highestench && e < MAXENCH; e++)
    if (ench[e].kind >= 1 && ench[e].elnr == -1 && ench[e].caster == unr) n++;
  return n;
}

int32_t orvanesum(int32_t k) {
  int32_t s = 0;
  for (int32_t p = 1; p <= landcount && p <= MAXLNR; p++)
    if (friendlyorv(k, p) > 0) s += land[p].orvane + 10;
  // The 10 per province rewards spread: two provinces with sway 5 give 30, one with sway 10 gives
  // 20.
  return s;
}

int32_t nbrlandsof(int32_t k) {
  int32_t n = 0;
  for (int32_t p = 1; p <= landcount && p <= MAXLNR; p++) n += land[p].fortowner == k;
  return n;
}

int32_t nbrthrones(int32_t k) {
  int32_t n = 0;
  for (int32_t p = 1; p <= landcount && p <= MAXLNR; p++)
    if (k == -1 || land[p].fortowner == k) n += land[p].lflags & LF_VPMASK;
  return n;
}

int32_t countnations(int32_t era) {
  int32_t end = 0;
  while (end < NATIONROWS && nationdata[end].state != NS_END) end++;
  int32_t n = 0;
  for (int32_t i = FIRSTNATION; i < end; i++) {
    const nationrow &r = nationdata[i];
    if (r.state == NS_FREE || r.era != era) continue;
    if (mapallowedflag && !mapallowed[i]) continue;
    // A nation patched into a later row replaces the earlier one.
    bool later = false;
    for (int32_t j = i + 1; j < end && !later; j++)
      later = nationdata[j].state != NS_FREE && nationdata[j].era == era && strcmp(nationdata[j].name, r.name) == 0;
    if (!later) n++;
  }
  return n;
}

int32_t recmercs(int32_t k, int32_t lnr) {
  quitif(k < 0 || k >= MAXKINGDOMS, "recmercs: bad p");
  int32_t n = 0;
  // A bid above 32767 reads as negative, so it counts as none.
  for (int32_t i = 0; i < MAXMERCS; i++)
    if ((int16_t)kingdom[k].mercbid[i] > 0 && (lnr == -1 || kingdom[k].mercland[i] == lnr)) n++;
  return n;
}

int32_t resspent(int32_t k) {
  quitif(k >= MAXKINGDOMS, "grs: bad p");
  if (k < 0) return 0;
  int32_t s = gameinfo.researchspeed;
  if (s > 3) s = 3;
  int32_t total = 0;
  for (int32_t i = 0; i < RESEARCHSCHOOLS; i++) {
    int32_t l = research[k].level[i];
    if (l > MAXRESEARCHLEVEL) l = MAXRESEARCHLEVEL;
    // Levels are paid one by one: level 2 at speed 1 costs 50 + 100 = 150. Points gathered towards
    // the next level are added after this.
    for (int32_t j = 1; j <= l; j++) total += levelcost[j + s];
    total += research[k].points[i];
  }
  return total;
}
