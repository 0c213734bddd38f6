/*
 * Answers questions about commanders by reading com and, through its unr, the unit that holds
 * owner, province and hit points. The searches walk com from 0 to highestcom and share livingunit
 * and matches, so a commander without a living unit is passed over. No record is changed here.
 */
#include "game/rules_comquery.h"
#include "foundation/fatal.h"
#include "game/records_com.h"
#include "game/records_unit.h"
#include "gamedata/items.h"

namespace {

enum { ORDER_FORGE = 11 };

// The commander's living unit, -1 none.
int32_t livingunit(int32_t cnr) {
  int32_t u = com[cnr].unr;
  // A unit at 0 hit points already counts as dead.
  if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0) return -1;
  return u;
}

// u indexes unit unchecked, so callers must first rule out livingunit's -1.
bool matches(int32_t u, int32_t owner, int32_t lnr) {
  return (owner == -1 || unit[u].owner == owner) && (lnr == -1 || unit[u].lnr == lnr);
}

// Guards the upper end only; callers answer a negative number themselves beforehand.
void checkcnr(int32_t cnr, const char *msg) { quitif(cnr >= MAXCOMS, msg); }

}  // namespace

int32_t pathboostsum(int32_t cnr) {
  if (cnr < 0) return 0;
  checkcnr(cnr, "pathboostsum: bad cnr");
  if (com[cnr].unr < 0) return 0;
  int32_t s = 0;
  for (int32_t i = 0; i < NGEMS; i++) s += com[cnr].gems[i];
  return s;
}

// Unlike hasitem, this doesn't ask for a unit, so items left in an entry without one still count.
int32_t countitem(int32_t cnr, int32_t item) {
  if (cnr < 0 || item < 1) return 0;
  checkcnr(cnr, "countitem: bad cnr");
  int32_t n = 0;
  for (int32_t i = 0; i < COMITEMS; i++)
    if (com[cnr].items[i] == item) n++;
  return n;
}

int32_t hasitem(int32_t cnr, int32_t item) {
  if (cnr < 0 || item < 1) return 0;
  checkcnr(cnr, "hasitem: bad cnr");
  if (com[cnr].unr < 0) return 0;
  return countitem(cnr, item) > 0;
}

int32_t hasspecialitem(int32_t cnr) {
  if (cnr < 0) return 0;
  checkcnr(cnr, "hasspecialitem: bad cnr");
  if (com[cnr].unr < 0) return 0;
  for (int32_t i = 0; i < COMITEMS; i++) {
    int32_t it = com[cnr].items[i];
    if (it > 0 && it < ITEMROWS && itemdata[it].spell[0]) return 1;
  }
  return 0;
}

int32_t cominland(int32_t cnr, int32_t lnr) {
  if (cnr < 0) return 0;
  checkcnr(cnr, "cominland: bad cnr");
  int32_t u = livingunit(cnr);
  return u >= 0 && unit[u].lnr == lnr;
}

int32_t findcom(int32_t owner, int32_t lnr, int32_t order) {
  for (int32_t c = 0; c <= highestcom; c++) {
    int32_t u = livingunit(c);
    // The order is compared as a signed byte, so a stored 255 matches an order of -1.
    if (u >= 0 && (int8_t)com[c].host_order == order && matches(u, owner, lnr)) return c;
  }
  return -1;
}

int32_t comsinland(int32_t owner, int32_t lnr, int32_t order) {
  int32_t n = 0;
  for (int32_t c = 0; c <= highestcom; c++) {
    int32_t u = livingunit(c);
    if (u >= 0 && (int8_t)com[c].host_order == order && matches(u, owner, lnr)) n++;
  }
  return n;
}

int32_t cfgrs(int32_t owner, int32_t lnr, int32_t level) {
  int32_t n = 0;
  for (int32_t c = 0; c <= highestcom; c++) {
    int32_t u = livingunit(c);
    if (u < 0 || com[c].host_order != ORDER_FORGE || !matches(u, owner, lnr)) continue;
    // Under a forge order _a1 holds the item number; 0 or less means nothing is counted.
    int32_t item = com[c]._a1;
    if (item <= 0) continue;
    quitif(item >= MAXITEMS, "cfgrs");
    if (level == -1 || itemdata[item].constlevel == level) n++;
  }
  return n;
}

// Hit points are not looked at: a dead unit's owner is still returned, while comdest gives -1 for
// it.
int32_t comowner(int32_t cnr) {
  if (cnr < 0 || cnr > highestcom) return -1;
  int32_t u = com[cnr].unr;
  if (u < 0 || u >= MAXUNITS) return -1;
  return unit[u].owner;
}

int32_t comdest(int32_t cnr) {
  if (cnr < 0 || cnr > highestcom) return -1;
  int32_t u = livingunit(cnr);
  if (u < 0) return -1;
  switch (com[cnr].host_order) {
    case 1: case 2: case 46: case 47: case 68:  // the moving orders
      // Under these orders _a1 is the target province; without a positive one the commander's own
      // province is the answer.
      if (com[cnr]._a1 > 0) return com[cnr]._a1;
      break;
  }
  return unit[u].lnr;
}
