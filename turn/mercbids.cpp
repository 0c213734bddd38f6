/*
 * Prices mercenary companies for a nation, words the offer and moves gold between the treasury and
 * a bid. The bid in progress is held by the caller: startmercbid returns it, and raisemercbid and
 * lowermercbid take it and return it while the treasury pays or is repaid at each step.
 * placemercbid only records the final figure and moves no gold. withdrawmercbid reverses a
 * recorded bid, and startmercbid runs it first so that the company isn't paid for twice.
 */
#include "turn/mercbids.h"

#include <algorithm>
#include <cstdio>

#include "foundation/fatal.h"
#include "foundation/strings.h"
#include "game/mercbands.h"
#include "game/plurals.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_merc.h"
#include "game/records_unit.h"
#include "game/rules_kingdomvalue.h"
#include "game/rules_leadership.h"
#include "game/rules_paths.h"
#include "gamedata/monsters.h"

namespace mercbids_file {
namespace {

enum { COSTLYNATION = 48, PLAINTYPE = 150, HUGESIZE = 4, SENTENCE = 2500 };

void checkbid(int32_t player, int32_t company) {
  quitif(player < 0 || player >= MAXKINGDOMS, "mercbid: bad player");
  quitif(company < 0 || company >= MAXMERCS, "mercbid: bad merc");
}

void addgold(int32_t player, int64_t gold) {
  // Summed in 64 bits and held to the 32-bit range, so neither a large refund nor a large charge
  // can wrap the treasury.
  kingdom[player].gold = static_cast<int32_t>(std::clamp<int64_t>(kingdom[player].gold + gold, INT32_MIN, INT32_MAX));
}

}  // namespace
}  // namespace mercbids_file

using namespace mercbids_file;

int32_t mercprice(int32_t player, int32_t company) {
  checkbid(player, company);
  const mercrec &m = merc[company];
  // With mercminbid 120 and minpay 200 the price is 240; nation 48 would pay 300, and the current
  // employer 120. The divisions drop fractions.
  int32_t price = mercminbid(player, company) * m.minpay / 100;
  if (player == COSTLYNATION) price += price / 4;
  if (player == m.employer) price /= 2;
  return price;
}

int32_t mercbiddable(int32_t company) {
  quitif(company < 0 || company >= MAXMERCS, "mercbid: bad merc");
  // A company in the last month of its contract is already open to bids.
  return merc[company].monthsleft <= 1;
}

void mercoffer(int32_t company, int32_t player, char *text, int32_t size, char *others, int32_t othersize) {
  checkbid(player, company);
  const mercrec &m = merc[company];
  quitif(m.leader < 0 || m.leader >= MAXCOMS, "mercbox: bad cnr");
  const int32_t u = com[m.leader].unr;
  quitif(u < 0 || u >= MAXUNITS, "mercbox: bad unr");
  const char *name = com[m.leader].name;
  const int32_t men = leadership(m.leader), mage = magicsum(m.leader) > 0, mnr = unit[u].mnr;
  char first[SENTENCE];
  if (men > 0 && mage) snprintf(first, sizeof first, "The mage %s commands %d men", name, men);
  else if (men > 0) snprintf(first, sizeof first, "%s commands %d men", name, men);
  else if (mage) snprintf(first, sizeof first, "The mage %s doesn't command any men", name);
  else if (mnr != PLAINTYPE && mnr >= 0 && mnr < MONROWS && mondata[mnr].size >= HUGESIZE)
    snprintf(first, sizeof first, "%s doesn't command any men but is quite huge %sself.", name, himher(u));
  else snprintf(first, sizeof first, "%s doesn't command any men", name);
  const int32_t price = mercprice(player, company);
  // Cleared before the early return, so a company still under contract leaves no stale second
  // line.
  others[0] = 0;
  if (m.monthsleft > 1) {
    snprintf(text, static_cast<size_t>(size), "%s and has %d month remaining on current contract", first, m.monthsleft);
    return;
  }
  if (player == m.employer)
    snprintf(text, static_cast<size_t>(size), "%s and demands %d pounds of gold for another three months of service.",
             first, price);
  else snprintf(text, static_cast<size_t>(size), "%s and demands %d pounds of gold for employment.", first, price);
  if (price != m.minpay)
    snprintf(others, static_cast<size_t>(othersize), "(Demands %d pounds of gold for employment by most other nations)",
             m.minpay);
}

void withdrawmercbid(int32_t player, int32_t company) {
  checkbid(player, company);
  // What the host would give back: a stored word past the signed range was
  // never paid.
  addgold(player, paidbid(player, company));
  kingdom[player].mercbid[company] = 0;
  kingdom[player].mercland[company] = -1;
}

int32_t startmercbid(int32_t player, int32_t company) {
  // The refund comes first, so that its gold can count towards the new bid: 50 in the treasury,
  // 100 refunded and a price of 120 give a bid of 120 and leave 30.
  withdrawmercbid(player, company);
  int32_t bid = std::min(mercprice(player, company), static_cast<int32_t>(MAXMERCBID));
  // A treasury below zero gives a bid of 0 rather than a negative one.
  bid = std::max(0, std::min(bid, kingdom[player].gold));
  addgold(player, -bid);
  return bid;
}

int32_t mercbidplusok(int32_t player, int32_t bid) {
  quitif(player < 0 || player >= MAXKINGDOMS, "mercbid: bad player");
  return kingdom[player].gold > 0 && bid < MAXMERCBID;
}

int32_t raisemercbid(int32_t player, int32_t bid) {
  // A refused step hands the bid back unchanged and takes no gold.
  if (!mercbidplusok(player, bid)) return bid;
  addgold(player, -1);
  return bid + 1;
}

int32_t lowermercbid(int32_t player, int32_t bid) {
  quitif(player < 0 || player >= MAXKINGDOMS, "mercbid: bad player");
  if (bid <= 0) return bid;
  addgold(player, 1);
  return bid - 1;
}

void placemercbid(int32_t player, int32_t company, int32_t bid, int32_t lnr) {
  checkbid(player, company);
  if (bid <= 0) return;
  kingdom[player].mercbid[company] = static_cast<uint16_t>(std::min<int32_t>(bid, MAXMERCBID));
  kingdom[player].mercland[company] = static_cast<int16_t>(lnr);
}
