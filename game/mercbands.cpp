/*
 * Builds companies out of band table rows and answers questions about them later. newmercband
 * draws a row and hands its figures to popmercs, which takes a slot in merc and raises the army,
 * then adds the row's prices and items. A slot counts as free while its leader is negative, so
 * mercok, by clearing the leader of a company whose commander is dead, makes room for the next
 * popmercs.
 */
#include "game/mercbands.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "foundation/strings.h"
#include "game/armies.h"
#include "game/names.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_merc.h"
#include "game/records_unit.h"
#include "game/rules_alliance.h"
#include "game/rules_move.h"
#include "game/rules_predicates.h"
#include "gamedata/mercs.h"

namespace {

enum { FEAT_MERCCOST = 271 };
enum { BANDDRAWS = 100, MINPRICE = 10 };

// Eras 1, 2 and 3 test bits 1, 2 and 4 of the mask: mask 5 admits eras 1 and 3 but not 2. Any
// other era admits every band.
int32_t eraallows(int32_t era, int32_t mask) {
  switch (era) {
    case 1: return (mask & 1) != 0;
    case 2: return (mask & 2) != 0;
    case 3: return (mask & 4) != 0;
  }
  return 1;
}

}  // namespace

int32_t popmercs(const char *name, const char *bossname, int32_t comtype, int32_t unittype, int32_t nrunits,
                 int32_t minmen, int32_t minpay, int32_t xp, int32_t recrate) {
  quitif(comtype < 0, "popmercs: bad commnr");
  // The slot is found before the army is raised, so a full table leaves no leaderless troops
  // behind.
  int32_t slot = 0;
  while (slot < MAXMERCS && merc[slot].leader >= 0) slot++;
  if (slot == MAXMERCS) {
    dbgprintf("Can't create new mercs\n");
    return -1;
  }
  int32_t c = popgang(unittype, comtype, nrunits, MERCHOLDER, MERCPROVINCE);
  if (c < 0) {
    dbgprintf("popmercs: popgang failed\n");
    return -1;
  }
  dbgprintf("Creating new mercs %s cnr %d comtype %s unittype %s\n", name, c, montypename(comtype, 1),
            montypename(unittype, 1));
  const int32_t snr = com[c].snr[0];
  if (snr != -1)
    for (int32_t u = 0; u <= highestunit; u++)
      if (unit[u].hp > 0 && unit[u].snr == snr) {
        unit[u].home = MERCHOME;
        unit[u].xp = (int16_t)xp;
      }
  // Written after the squad loop, so the leader keeps double experience even if the loop reached
  // him too.
  unitrec &boss = unit[com[c].unr];
  boss.home = MERCHOME;
  boss.xp = (int16_t)(2 * xp);
  if (bossname && bossname[0]) mystrcpy(com[c].name, bossname, COMNAMELEN);

  mercrec &m = merc[slot];
  m.employer = -1;
  m.leader = (int16_t)c;
  m.minpay = (int16_t)minpay;
  mystrcpy(m.name, name, MERCNAMELEN);
  m.trooptype = (int16_t)unittype;
  m.minmen = (int16_t)minmen;
  // The slot may have held another company: none of its prices carry over.
  for (int16_t &p : m.prices) p = 0;
  m.monthsleft = 0;
  m.nrunits = (int16_t)nrunits;
  m.recrate = (int16_t)recrate;
  return c;
}

int32_t mercbandlast() {
  for (int32_t b = 0; b < MERCROWS; b++)
    if (mercdata[b].level == MERC_ENDLEVEL) return b - 1;
  return MERCROWS - 1;
}

int32_t newmercband(int32_t era, int32_t level) {
  int32_t last = mercbandlast();
  if (last < 0) return -1;
  int32_t b = -1;
  // Draws may repeat or hit unfit rows, so -1 does not prove that no fitting band is left.
  for (int32_t i = 0; i < BANDDRAWS && b < 0; i++) {
    int32_t d = random(last + 1);
    const mercrow &r = mercdata[d];
    if (!usedbands[d] && eraallows(era, r.eramask) && r.level == level) b = d;
  }
  if (b < 0) return -1;
  const mercrow &r = mercdata[b];
  int32_t c = popmercs(r.name, r.bossname, r.com, r.unit, r.nrunits, r.minmen, r.minpay, r.xp, r.recrate);
  if (c >= 0) {
    // popmercs returns the leader, not the slot, so the company is found again by its leader.
    for (mercrec &m : merc)
      if (m.leader == c)
        for (int32_t i = 0; i < MERCPRICES; i++) m.prices[i] = (int16_t)r.natprices[i];
    for (int32_t i = 0; i < MERCITEMS && r.items[i][0]; i++) additem(r.items[i], 100);
    boostcom(r.randequip);
  }
  // The band is spent even when popmercs failed; the caller still gets its number.
  usedbands[b] = 1;
  return b;
}

int32_t mercok(int32_t company, int32_t lnr) {
  quitif(company < 0 || company >= MAXMERCS, "mercok: bad merc");
  mercrec &m = merc[company];
  if (m.leader < 0) return 0;
  quitif(m.leader >= MAXCOMS, "mercok: bad cnr");
  int32_t u = com[m.leader].unr;
  quitif(u >= MAXUNITS, "mercok: bad u");
  // Tested before the province, so a dead leader frees the slot even when lnr is out of range.
  if (u < 0 || u > highestunit || unit[u].hp <= 0) {
    dbgprintf("*** Warning: merc commander dead\n");
    m.leader = -1;
    return 0;
  }
  if (lnr < 0 || lnr > MAXLNR) return 0;
  if (landgeo[lnr].terrain & TER_SEA) {
    if (!canseeinsea(u)) return 0;
    return watermove(m.leader, 0) > 0;
  }
  if (!canleavesea(u)) return 0;
  return landmove(m.leader, 0) > 0;
}

int32_t mercminbid(int32_t player, int32_t company) {
  if (player < 0 || company < 0) return 100;
  quitif(company >= MAXMERCS, "mercminbid: bad merc");
  const mercrec &m = merc[company];
  int32_t pct = 100 + natattr(player, FEAT_MERCCOST);
  // Prices lie in pairs of nation and percentage; the first pair naming the player replaces the
  // general rate. Without one, an attribute of 20 gives 120, and one of -95 gives 5, raised to 10.
  for (int32_t i = 0; i + 1 < MERCPRICES; i += 2)
    if (m.prices[i] == player) {
      pct = m.prices[i + 1];
      break;
    }
  return pct < MINPRICE ? MINPRICE : pct;
}
