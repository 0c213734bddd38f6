// Gazing into the void through a void gate: the beings that answer, the
// horrors that come instead, and the summoners lost or driven mad.
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/armies.h"
#include "game/enchantments.h"
#include "game/items_fx.h"
#include "game/landunits.h"
#include "game/msgs.h"
#include "game/names.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/rules_linkrepair.h"
#include "game/rules_paths.h"
#include "game/unitfx.h"
#include "gamedata/monsters.h"
#include "host/comstuff.h"
#include "host/heroes.h"
#include "host/horrors.h"

namespace voidsummon_file {
namespace {

enum {
  MON_VOIDLORD = 754,
  MON_STARBORN = 1406,  // comes once a game, as a commander
  MON_ABOMINATION = 651,
  VOIDPLACE = -11,
  RECHOICES = 20,  // fresh choices for a sea creature in a land province
};

constexpr uint64_t MF_AQUATIC = 0x800;

struct being {
  int32_t mnr, count, chance;  // chance in percent that it turns on the summoner
};

// The one Starborn a game: the first to roll him gets him, later rolls (and
// every roll once the list of used heroes is full) bring a Void Lord.
int32_t starborn() {
  if (isusedhero(MON_STARBORN)) return MON_VOIDLORD;
  if (usedheroes.last >= MAXUSEDHEROES - 1) {
    dbgprintf("  used heroes list full, %d counts as used\n", MON_STARBORN);
    return MON_VOIDLORD;
  }
  usedheroes.mnr[++usedheroes.last] = MON_STARBORN;
  return MON_STARBORN;
}

being bytable(int32_t roll) {
  if (roll >= 21) return {MON_VOIDLORD, dn(2), 20};
  switch (roll) {
    case 20: return {762, 1, 20};
    case 18: return {starborn(), 1, 20};
    case 17: case 19: return {MON_VOIDLORD, 1, 20};
    case 16: return {762, 1, 20};
    case 15: return {751, 1, 20};
    case 14: return {MON_VOIDLORD, dn(4), 20};
    case 13: return {759, dn(2), 40};
    case 12: return {750, dn(3), 20};
    case 11: return {755, dn(4), 20};
    case 10: return {966, dn(4), 20};
    case 9: return {752, dn(5), 20};
    case 8: return {753, dn(3), 20};
    case 7: return {758, dn(3), 20};
    case 6: return {757, dn(4), 20};
    case 4: case 5: return {756, dn(6), 20};
    default: return {MON_HORROR, 1, 100};
  }
}

being choose(bool corruption, int32_t roll) {
  if (corruption && random(100) < 50) return {random(100) < 25 ? static_cast<int32_t>(MON_ABOMINATION) : static_cast<int32_t>(MON_HORROR), 1, 100};
  return bytable(roll);
}

// The table holds one sea creature; a land province rolls the same dice
// afresh a few times, then settles on a Void Lord.
being choosefor(int32_t lnr, bool corruption, int32_t roll, int32_t skill) {
  being b = choose(corruption, roll);
  const bool sea = (landgeo[lnr].terrain & TER_SEA) != 0;
  for (int32_t i = 0; i < RECHOICES && !sea && (mondata[b.mnr].flags & MF_AQUATIC); i++)
    b = choose(corruption, ndn(6, 2) + skill / 2);
  if (!sea && (mondata[b.mnr].flags & MF_AQUATIC)) b = {MON_VOIDLORD, 1, 20};
  return b;
}

}  // namespace
}  // namespace voidsummon_file

using namespace voidsummon_file;

void voidsummon(int32_t cnr) {
  quitif(cnr < 0 || cnr >= MAXCOMS, "h_vs: bad cnr");
  dbgprintf2("host: voidsummon cnr %d\n", cnr);
  const int32_t u = com[cnr].unr;
  if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].lnr <= 0 || unit[u].lnr > MAXLNR) return;
  if (getpath(cnr, P_ASTRAL) <= 0) return;
  addunitfx(u, FX_VOIDPROGRESS, 20, 1);
  const int32_t a = getitemfx(cnr, FX_VOIDPROGRESS, 1);
  if (a <= random(100)) return;
  addunitfx(u, FX_VOIDPROGRESS, -a, 1);
  const int32_t lnr = unit[u].lnr, owner = unit[u].owner;
  const int32_t skill = getitemfx(cnr, FX_VOIDSKILL, 1);
  const int32_t roll = ndn(6, 2) + skill / 2;
  addunitfx(u, FX_VOIDSKILL, dn(3), 1);
  const bool corruption = findench(ENCH_ASTRALCORRUPTION, -1, -1) >= 0;
  being b = choosefor(lnr, corruption, roll, skill);
  if (owner != 84 && owner != 88 && owner != 92) b.chance *= 4;
  const int32_t sanity = getitemfx(cnr, FX_VOIDSANITY, 0);
  const int32_t lost = sanity > 1 ? 65 / sanity : 65;
  bool feeble = false;
  if (random(100) < 2) {
    unit[u].aff |= AFF_FEEBLEMINDED;
    com[cnr].host_order = 0;
    feeble = true;
  }
  const bool lostnow = random(100) < lost;
  if (random(100) < lost) {
    const int32_t d = drn(lost);
    addunitfx(u, FX_INSANITY, d < 100 ? d : 100, 1);
  }
  int32_t m = -1;
  const bool answered = random(100) >= b.chance;
  dbgprintf2("  void roll %d: %d %s %s\n", roll, b.count, montypename(b.mnr, b.count), answered ? "answered" : "attacked");
  if (answered) {
    if (b.mnr == MON_STARBORN)
      popgang(-1, MON_STARBORN, 0, owner, lnr);
    else
      comunits(cnr, b.mnr, b.count);
    m = newmsg(-1, owner, MSG_COMMANDER, cnr);
    if (feeble)
      t2msg(m, "%s's summoning was successful, but unfortunately his mind was permanently damaged in the process.\n\n",
            com[cnr].name);
    else
      t2msg(m, "%s's summoning was successful.\n\n", com[cnr].name);
    t2msg(m, " %d %s responded to the summoning. ", b.count, montypename(b.mnr, b.count));
  } else {
    if (feeble) {
      m = newmsg(-1, owner, MSG_PROVINCE, lnr);
      t2msg(m, "%s's summoning was a complete failure, his mind was permanently damaged and he was attacked by the "
            "creatures he tried to summon. ", com[cnr].name);
    }
    monsterassassination(cnr, b.mnr, b.count, "", 1, 0);
  }
  if (lostnow && com[cnr].unr == u && unit[u].hp > 0) {
    if (m < 0) m = newmsg(-1, owner, MSG_PROVINCE, lnr);
    t2msg(m, "%s is lost in time and space. ", com[cnr].name);
    setunitlnr(u, VOIDPLACE);
    fixunitrefs();
  }
}
