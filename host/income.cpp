// Every player's gems and gold come in; then the unrest of every province
// changes and patrols kill brigands.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/rules_income.h"
#include "game/rules_orvane.h"
#include "game/rules_predicates.h"
#include "game/rules_squads.h"
#include "gamedata/general.h"
#include "gamedata/nations.h"
#include "host/patrol.h"
#include "host/phases.h"
#include "host/population.h"
#include "turn/orders.h"

namespace {

enum { MAXUNREST = 500 };

// Counters fill up and stay full rather than wrap.
int16_t addsat16(int32_t a, int32_t b) { return static_cast<int16_t>(std::clamp(a + b, INT16_MIN, INT16_MAX)); }

void income(int32_t k, const int32_t *fromunits) {
  kingdomrec &kd = kingdom[k];
  // Must run before the loop, which reads the gemincome of this kingdom.
  visinc(k);
  for (int32_t g = 0; g < NGEMS; g++) kd.gems[g] = addsat16(kd.gems[g], gemincome[g]);
  // getkinc, with the units' part of every kingdom taken in one pass.
  const int32_t gold = landkinc(k) + fromunits[k];
  // A total of zero or less leaves the treasury as it is; a loss is not charged.
  if (gold <= 0) return;
  // Added in 64 bits and cut at INT32_MAX, so a full treasury stays full instead of turning
  // negative.
  kd.gold = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(kd.gold) + gold, INT32_MAX));
  dbgprintf("Income for %s = %d gold\n", nationdata[k].name, gold);
}

// Patrols kill brigands among the unruly; the unrest after them.
int32_t patrols(int32_t lnr, int32_t o, int32_t unrest, const squadleaderindex &leaders) {
  landrec &l = land[lnr];
  const int32_t p = destealthstr(lnr, 0, &leaders);
  // With a strength of 10 a roll of 36 or more finds no brigands, while 35 still does.
  if (p + 25 < drn(50)) return unrest;
  // The kills are drawn up to the patrol strength, but can never exceed the unrest there is.
  const int32_t k = std::min(random(p + 1), unrest);
  if (k <= 0) return unrest;
  unrest -= k;
  l.corpses[0] = addsat16(l.corpses[0], std::min(k, 10 * l.population));
  // One unit of population goes for every five kills, rounded up: 1 kill costs 1, 12 kills cost 3.
  killpop(lnr, (k + 4) / 5, 50);
  t2msg(newmsg(-1, o, MSG_PROVINCE, lnr),
        unrest < 8 && k >= 2 ? "Patrolling troops in %s have killed %d filthy brigands and trouble makers. This land "
                               "is now safe and orderly."
                             : "Patrolling troops in %s have killed %d filthy brigands and trouble makers. There are "
                               "still many unruly subjects in this land that have to be eliminated.",
        l.name, k);
  return unrest;
}

void unrestof(int32_t lnr, const squadleaderindex &leaders) {
  landrec &l = land[lnr];
  const int32_t o = l.owner;
  quitif(o >= MAXKINGDOMS, "h_inc: bad land owner");
  int32_t unrest = l.unrest;
  if (o >= 5) {
    // Defence 25 lowers the unrest by 2 more than unrestdrop alone.
    unrest -= unrestdrop + l.defence / 10;
    // Half the orvane, rounded up: 5 gives 3. It adds to the unrest when friendlyorv is below 1
    // and lowers it otherwise.
    const int32_t h = (l.orvane + 1) / 2, fo = friendlyorv(o, lnr);
    unrest += fo < 1 ? h : -h;
    if (unrest > 0) {
      int32_t t = getlandscale(lnr, SC_TURMOIL);
      if (fo < 0) t = std::abs(t);
      // The unrest loses one part in d. At scale 0, d is 10 and an unrest of 45 falls to 41. The
      // lower bound of 1 keeps the divisor from reaching zero or below, and at 1 all unrest goes.
      const int32_t d = std::max(t * turmoildamp + 10, 1);
      unrest -= unrest / d;
      unrest = patrols(lnr, o, unrest, leaders);
    }
  } else {
    unrest -= 2;
  }
  unrest = std::min<int32_t>(unrest, MAXUNREST);
  // Unrest cannot exceed the population number: 80 in a land of 30 becomes 30. The floor of 0
  // comes last and catches what the subtractions above took below zero.
  unrest = std::min<int32_t>(unrest, l.population);
  l.unrest = static_cast<int16_t>(std::max(unrest, 0));
}

}  // namespace

void host_inc() {
  dbgprintf2("host: inc\n");
  std::vector<int32_t> fromunits(MAXKINGDOMS);
  // Fills the units' share for all kingdoms, so it has to run before the first income call.
  unitgold(fromunits.data());
  for (int32_t k = 0; k < MAXKINGDOMS; k++)
    if (kingdom[k].controller == CTRL_HUMAN || kingdom[k].controller == CTRL_AI) income(k, fromunits.data());
  // The unrest changes no squad: its patrols' leaders are looked up once.
  squadleaderindex leaders;
  leaders.build();
  // Follows the income loop, because patrols change the population that the lands are left with.
  // Land numbers start at 1.
  for (int32_t lnr = 1; lnr <= landcount; lnr++) unrestof(lnr, leaders);
  for (int32_t c = 0; c <= highestcom && c < MAXCOMS; c++)
    if (com[c].host_order == ORD_PATROL) com[c]._a1 = 0;
}
