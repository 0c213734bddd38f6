#include "host/hostinit.h"
#include "host/orderchecks.h"

#include <algorithm>
#include <vector>

#include "battle/driver.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/enchantments.h"
#include "game/files_replay.h"
#include "game/msgs.h"
#include "game/names.h"
#include "game/records_com.h"
#include "game/records_ench.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_kingdomvalue.h"
#include "game/rules_morale.h"
#include "game/unithooks.h"
#include "gamedata/nations.h"
#include "magic/spellevents.h"
#include "turn/orders.h"

int16_t nexusowner = -1;
int16_t ritualpower;
cheatbaserec cheatbase[MAXKINGDOMS];

namespace {

enum {
  ENCH_NEXUS = 19,
  FX_MADNESS = 310,  // acting mad this month
  GEMDRAWBUDGET = 10000,
  ITEMTRIES = 50000,
};

bool aliveunit(int32_t unr) { return unr >= 0 && unr < MAXUNITS && unit[unr].hp > 0; }

}  // namespace

namespace {

// The parts of each human kingdom's gold value before its orders were read:
// what the treasury cannot pay back is taken from the new parts first.
std::vector<goldclaim> baseclaims[MAXKINGDOMS];

}  // namespace

void setcheatbase() {
  takeorderbase();
  for (int32_t k = 0; k < MAXKINGDOMS; k++) {
    baseclaims[k].clear();
    if (kingdom[k].controller != CTRL_HUMAN) continue;
    cheatbase[k] = {kdv(k), kv(k), kiv(k)};
    baseclaims[k] = goldclaimlist(k);
  }
}

void host_init() {
  dbgprintf2("-----------------------------------\n");
  dbgprintf2("host: init\n");
  kingdom[0].controller = CTRL_SPECIAL;
  setsqcache(0);
  delvcrs();
  for (int32_t l = 0; l < MAXLANDS; l++) {
    land[l].lflags &= static_cast<uint16_t>(~(LF_BATTLE | LF_PILLAGED | LF_BATTLE2));
    land[l].pillaged = 0;
  }
  nexusowner = -1;
  ritualpower = static_cast<int16_t>(drn(4));
  clearspellevents();
  int32_t e = findench(ENCH_NEXUS, -1, -1);
  if (e >= 0) nexusowner = ench[e].eowner;
  for (kingdomrec &k : kingdom)
    if (k.controller == CTRL_ELIMINATED) k.controller = CTRL_OUT;
}

void host_itembenaffs() {
  dbgprintf2("host: itembenaffs\n");
  for (int32_t c = 0; c <= highestcom; c++) {
    if (!aliveunit(com[c].unr)) continue;
    clearbattlestatus(com[c].unr);
    if (unit_hooks.getiba) unit_hooks.getiba(c);
  }
}

void host_validatecomorders() {
  dbgprintf2("host: validatecomorders\n");
  for (int32_t c = 0; c <= highestcom; c++) {
    int32_t u = com[c].unr;
    if (!aliveunit(u) || getunitfx(u, FX_MADNESS, 1) > 0 || orderok(c, -1) > 0) continue;
    int32_t l = unit[u].lnr;
    bool onmap = l >= 0 && l < MAXLANDS;
    dbgprintf("%s has an invalid host_order %d (lnr %d, myland %d, myfort %d, lab %d)\n", comnamestr(c),
              com[c].host_order, onmap ? l : 0, onmap && land[l].owner == unit[u].owner,
              onmap && land[l].fortowner == unit[u].owner, onmap ? land[l].lab : 0);
    com[c].host_order = 0;
  }
}

int32_t takerandomitem(int32_t kdm) {
  failif(kdm < 0 || kdm >= MAXKINGDOMS, "takerandomitem: bad kdm %d", kdm);
  for (int32_t t = 0; t < ITEMTRIES; t++) {
    if (random(100) < 25) {
      int16_t &slot = kingdom[kdm].labitems[random(LABITEMS)];
      if (slot > 0) {
        int32_t item = slot;
        slot = -1;
        return item;
      }
      continue;
    }
    int32_t c = random(highestcom + 1);
    if (c < 0 || c >= MAXCOMS) continue;
    int32_t u = com[c].unr;
    if (!aliveunit(u) || unit[u].owner != kdm) continue;
    int16_t &slot = com[c].items[random(COMITEMS)];
    if (slot > 0) {
      int32_t item = slot;
      slot = 0;
      return item;
    }
  }
  return -1;
}

void host_cheatdet() {
  if (gameinfo.gflags & GF_NOCHEATDET) return;
  int32_t budget = GEMDRAWBUDGET;
  for (int32_t k = 0; k < MAXKINGDOMS; k++) {
    kingdomrec &kd = kingdom[k];
    if (kd.controller != CTRL_HUMAN) continue;
    int32_t goldrise = kdv(k) - cheatbase[k].gold;
    int32_t itemrise = kiv(k) - cheatbase[k].items;
    int32_t gemrise = kv(k) - cheatbase[k].gems;
    // Gems of one kind for another count kind by kind: what alchemy's rate
    // does not explain rose from nowhere.
    const int64_t exchanged = unexplainedgems(k);
    if (exchanged > 0) gemrise = std::max<int32_t>(gemrise, static_cast<int32_t>(std::min<int64_t>(10 * exchanged, INT32_MAX)));
    if (goldrise <= 0 && itemrise <= 0 && gemrise <= 0) continue;
    for (int32_t r = 0; r < MAXKINGDOMS; r++)
      t2msg(newmsg(-1, r, MSG_GENERAL, 0),
            "Message from Host\n\n%s had an unexplainable increase of wealth (gold %d, item %d, gems %d) this "
            "turn. This could be caused by cheating.",
            nationdata[k].name, goldrise, itemrise, gemrise);
    // The kinds that rose beyond the rate go back first.
    if (exchanged > 0) {
      const int64_t back = takeexchangedgems(k, exchanged);
      if (back > 0) tellrefused(k, "%d gems gained by an exchange no alchemy makes were taken back.", static_cast<int32_t>(back));
      gemrise -= static_cast<int32_t>(std::min<int64_t>(back, gemrise));
    }
    while (gemrise > 0 && budget > 0) {
      int32_t g = random(NGEMS);
      if (kd.gems[g] >= 1) {
        kd.gems[g]--;
        gemrise--;
      } else {
        budget--;
      }
    }
    // Gems the stock cannot give back are first taken from the gifts and
    // orders that hold them, so that none of them is delivered or used.
    if (gemrise > 0) {
      const int64_t back = dropgemclaims(k, gemrise);
      if (back > 0)
        tellrefused(k, "Gem gifts or orders holding gems that the treasury could not pay were taken back.");
      gemrise -= static_cast<int32_t>(std::min<int64_t>(back, gemrise));
    }
    // Then carried gems the treasury never paid for.
    if (gemrise > 0) gemrise -= static_cast<int32_t>(std::min<int64_t>(dropcarriedgems(k, gemrise), gemrise));
    // Value the orders lost is no wealth from nowhere: it neither pays nor
    // costs gold here. Gems that could not be taken back cost 25 gold each;
    // a treasury already in debt is left as it is.
    int32_t old = kd.gold;
    int64_t owed = (goldrise > 0 ? goldrise : 0) + 25 * static_cast<int64_t>(gemrise > 0 ? gemrise : 0);
    int64_t gold = static_cast<int64_t>(old) - owed;
    if (gold < 0) gold = 0;
    kd.gold = gold > old ? old : static_cast<int32_t>(gold);
    // What the treasury could not pay is taken from what the orders bought
    // with it: undelivered gifts, void bids, unpaid recruits and buildings.
    int64_t shortfall = owed - std::max(old, 0);
    // Defence bought beyond what the treasury could pay is not built; the
    // turn's defence comes first, since nothing else was bought with it.
    if (shortfall > 0) shortfall -= dropbuiltdefence(k, shortfall);
    if (shortfall > 0 && dropgoldclaims(k, shortfall, baseclaims[k]) > 0)
      tellrefused(k, "Gifts, bids, recruits or buildings that the treasury could not pay were taken back.");
    if (itemrise > 0)
      for (int32_t n = (itemrise - 1) / 5 + 1; n > 0; n--) takerandomitem(k);
  }
}
