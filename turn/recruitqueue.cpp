/*
 * Queues recruits in a province against immediate payment and empties the queues with a refund.
 * recruitunit and recruitcom check type, owner and unrest, then share enqueue, which works on the
 * queue, length and paid count handed to it by reference. refundrecruits prices what is still
 * queued through queuegold.
 */
#include "turn/recruitqueue.h"

#include <algorithm>

#include "foundation/fatal.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/rules_costs.h"

namespace {

enum { RECRUITUNREST = 100 };  // unrest from which nothing is recruited

bool validtype(int32_t t) { return t >= 0 && t <= MAXMNR; }

bool mayrecruit(int32_t lnr, int32_t player) {
  return lnr >= 0 && lnr <= MAXLNR && player >= 0 && player < MAXKINGDOMS && land[lnr].owner == player &&
         land[lnr].unrest < RECRUITUNREST;
}

// Appends to one queue when the gold and its room allow.
int32_t enqueue(int32_t player, int32_t type, int32_t ascom, int16_t *queue, int16_t &len, uint16_t &paid,
                int32_t room) {
  int32_t cost = getgcost(type, ascom);
  kingdomrec &k = kingdom[player];
  // Gold equal to the cost is enough. Nothing is written before this test, so a refusal leaves
  // queue and gold as they were.
  if (cost > k.gold || len < 0 || len >= room) return 0;
  queue[len++] = static_cast<int16_t>(type);
  paid = static_cast<uint16_t>(len);
  k.gold -= cost;
  return 1;
}

// Prices entries by getgcost as it stands now, not by a stored payment. The clamp keeps a bad
// length inside the array, and invalid types add nothing.
int64_t queuegold(const int16_t *queue, int32_t len, int32_t room, int32_t ascom) {
  int64_t g = 0;
  for (int32_t i = 0; i < std::clamp(len, 0, room); i++)
    if (validtype(queue[i])) g += getgcost(queue[i], ascom);
  return g;
}

}  // namespace

int32_t recruitunit(int32_t lnr, int32_t player, int32_t type) {
  if (!validtype(type) || !mayrecruit(lnr, player)) return 0;
  landrec &l = land[lnr];
  return enqueue(player, type, 0, l.uqueue, l.uqlen, l.upaid, UQUEUELEN);
}

int32_t recruitcom(int32_t lnr, int32_t player, int32_t type) {
  quitif(type > MAXMNR, "buar20000");
  if (!validtype(type) || !mayrecruit(lnr, player)) return 0;
  landrec &l = land[lnr];
  return enqueue(player, type, 1, l.cqueue, l.cqlen, l.cpaid, CQUEUELEN);
}

// Each attempt is checked anew, so gold for 3 out of 10 queues 3.
int32_t recruitunits(int32_t lnr, int32_t player, int32_t type, int32_t times) {
  int32_t n = 0;
  for (int32_t i = 0; i < times; i++) n += recruitunit(lnr, player, type);
  return n;
}

void refundrecruits(int32_t lnr) {
  if (lnr < 0) return;
  quitif(lnr > MAXLNR, "refundrecruits: bad lnr");
  landrec &l = land[lnr];
  if (l.fortowner >= 0 && l.fortowner < MAXKINGDOMS) {
    // Summed in 64 bits and capped at INT32_MAX, so a large refund cannot overflow the gold.
    int64_t g = kingdom[l.fortowner].gold;
    g += queuegold(l.cqueue, l.cqlen, CQUEUELEN, 1);
    g += queuegold(l.uqueue, l.uqlen, UQUEUELEN, 0);
    kingdom[l.fortowner].gold = static_cast<int32_t>(std::min<int64_t>(g, INT32_MAX));
  }
  // Cleared after the refund, because queuegold counts by these lengths. Without a valid fort
  // owner the queues are emptied and nobody is paid.
  l.cqlen = l.uqlen = 0;
  l.cpaid = l.upaid = 0;
  l.lflags &= static_cast<uint16_t>(~(LF_CSLOW | LF_USLOW));
  l.respool = 0;
}
