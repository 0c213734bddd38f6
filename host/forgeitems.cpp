// The "Forge items" phase: forge orders become magic items in the nation's
// laboratory pool.
#include <vector>

#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/landunits.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/rules_links.h"
#include "game/units.h"
#include "gamedata/items.h"
#include "host/horrors.h"
#include "host/phases.h"
#include "host/shuffle.h"
#include "magic/summon.h"
#include "turn/forging.h"
#include "turn/orders.h"

namespace forgeitems_file {
namespace {

enum {
  ARTIFACT = 4,        // construction level of an artifact
  FX_BANISHJINN = 155,  // as first attribute: forging it frees every Jinn
  MON_JINN = 490,
  MAXFORGED = 127,     // the forged count is kept in a signed byte
};

// Indexed by owner, so host_forgeitems checks the owner's range before calling forge and clears
// all counts at the start of the phase.
int32_t artifacts[MAXKINGDOMS];  // artifacts forged this month per kingdom

bool isartifact(int32_t item) { return itemdata[item].constlevel >= ARTIFACT; }

// Items an orders file may name that no forge can make.
const char *unforgeable(int32_t item) {
  // The range test has to come first, since the later tests read the item's table row. A null
  // result means the item can be forged.
  if (item < 1 || item >= ITEMROWS || !isitemrow(item)) return "no item";
  const int32_t cl = itemdata[item].constlevel;
  if (cl >= CL_UNFORGEABLE) return "not forgeable";
  if (itemdata[item].mainpath < 0 || itemdata[item].mainpath >= NPATHS) return "no main path";
  return nullptr;
}

void freejinn() {
  if (livingunits(MON_JINN) <= 0) return;
  for (int32_t u = nextlivingunit(0); u >= 0 && u <= highestunit; u = nextlivingunit(u + 1)) {
    if (unit[u].mnr != MON_JINN) continue;
    // These are read before killunit, because the message needs the owner and province once the
    // unit is dead.
    const int32_t c = u2c(u), lnr = unit[u].lnr, owner = unit[u].owner;
    killunit(u);
    if (c >= 0) t2msg(newmsg(-1, owner, MSG_PROVINCE, lnr), "%s the Jinn vanished in a puff of smoke.", com[c].name);
  }
}

// Puts the item into the pool: the first empty slot, else the last one,
// whose item is lost (and named to the owner).
void intopool(int32_t c, int32_t p, int32_t item) {
  int16_t *pool = kingdom[p].labitems;
  // Starting at the last slot makes it the fallback: the loop changes it only when it finds an
  // empty slot, so a full pool gives up its last item.
  int32_t slot = LABITEMS - 1;
  for (int32_t i = 0; i < LABITEMS; i++)
    if (pool[i] <= 0) {
      slot = i;
      break;
    }
  const int32_t old = pool[slot];
  if (old > 0) {
    // The old number comes from the pool and may lie beyond the item table, so its name is looked
    // up only when the row exists.
    const char *oldname = old < ITEMROWS ? itemdata[old].name : "an unknown item";
    t2msg(newmsg(-1, p, MSG_COMMANDER, c), "The laboratory had no room for %s, and %s was lost to make room for it.",
          itemdata[item].name, oldname);
  }
  pool[slot] = static_cast<int16_t>(item);
}

void forge(int32_t c, int32_t p) {
  comrec &cm = com[c];
  const int32_t item = cm._a1;
  if (const char *why = unforgeable(item)) {
    dbgprintf("forge order of cnr %d for item %d dropped: %s\n", c, item, why);
    cm.host_order = 0;
    return;
  }
  const itemrow &it = itemdata[item];
  const bool art = isartifact(item);
  // The count rises for each artifact order even without the restriction flag. With the flag, a
  // kingdom's first order makes it 1 and passes; the second makes it 2 and is refused here, before
  // any call of hgu.
  if (art && ++artifacts[p] >= 2 && (gameinfo.gflags & GF_ARTRESTRICT)) {
    t2msg(newmsg(-1, p, MSG_COMMANDER, c),
          "%s failed in the creation of %s. A maximum of one artifact can be forged each month.", cm.name, it.name);
    cm.host_order = 0;
    return;
  }
  // An artifact already in play yields no item, yet control goes on to hgu below, so the attempt
  // still has the side effects of using gems.
  if (art && itemsinplay[item] >= 1) {
    t2msg(newmsg(-1, p, MSG_COMMANDER, c), "%s failed in the creation of %s. Someone else has already forged that artifact.",
          cm.name, it.name);
  } else {
    // No copy is counted in play, so stray ones are cleared out until vanishitem answers -1. The
    // bound ends the loop even if that answer does not come.
    if (art)
      for (int32_t i = 0; i < MAXCOMS + MAXKINGDOMS && vanishitem(item, 0) != -1; i++) {
      }
    intopool(c, p, item);
    if (itemsinplay[item] < MAXFORGED) itemsinplay[item]++;
    if (it.fxid[0] == FX_BANISHJINN) freejinn();
  }
  // The order carries the gems used on the main path in _a2 and on the second path in _a3. Either
  // call can lead to an attack on the commander, with a battle fought before it returns.
  hgu(c, it.mainpath, cm._a2);
  const int32_t second = itemsecondpath(item);
  if (second >= 0 && second < NPATHS) hgu(c, second, cm._a3);
  const bool monthly = cm.host_order == ORD_FORGEMONTHLY;
  cm.host_order = 0;
  // Only a monthly order for an ordinary item goes on, and only if it can be forged again. The
  // next forging is paid for now: the amounts taken from the kingdom's gems are written into the
  // renewed order, where hgu finds them next month.
  if (!monthly || art || canforge(c, item) < 1) return;
  int16_t *gems = kingdom[p].gems;
  // Paths at or above NGEMS have no entry in the gem array, so nothing is taken for them.
  if (it.mainpath < NGEMS) gems[it.mainpath] = static_cast<int16_t>(gems[it.mainpath] - forgecost[0]);
  if (second >= 0 && second < NGEMS) gems[second] = static_cast<int16_t>(gems[second] - forgecost[1]);
  cm.host_order = ORD_FORGEMONTHLY;
  cm._a1 = item;
  cm._a2 = forgecost[0];
  cm._a3 = forgecost[1];
}

}  // namespace
}  // namespace forgeitems_file

using namespace forgeitems_file;

void host_forgeitems() {
  dbgprintf2("host: forgeitems\n");
  for (int32_t &a : artifacts) a = 0;
  shuffleunits(-1, -1, 1, 0);
  // The order is copied because battles started from forge may use the shared shuffle arrays
  // again. The field last is an index, hence the + 1.
  const std::vector<int32_t> order(shuffledunits, shuffledunits + unitshuffle.last + 1);
  for (int32_t u : order) {
    // Tested at each unit's turn, since an earlier forging may have killed it, as freejinn does.
    if (unit[u].hp <= 0) continue;
    const int32_t c = u2c(u);
    if (c < 0) continue;
    const int32_t p = unit[u].owner;
    if ((com[c].host_order != ORD_FORGE && com[c].host_order != ORD_FORGEMONTHLY) || p < 0 || p >= MAXKINGDOMS) continue;
    forge(c, p);
  }
}
