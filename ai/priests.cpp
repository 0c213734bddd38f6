// The computer player's priests, blood mages and monster makers: a
// prophet, preaching, calling the dead god back, reanimation, blood hunts,
// slave raids, sacrifices and summoned allies.
#include <algorithm>

#include "ai/driver.h"
#include "ai/ordercount.h"
#include "ai/phases_pending.h"
#include "ai/strength.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "frontend/teams.h"
#include "game/items_fx.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_orvanes.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/rules_alliance.h"
#include "game/rules_orvane.h"
#include "game/rules_paths.h"
#include "game/unitstr.h"
#include "gamedata/monsters.h"
#include "turn/orders.h"

namespace {

enum {
  PR_PROPHETGOOD = 350,
  PR_PREACHGOOD = 7,
  PR_NAT_NOPREACH = 169,
  PR_NAT_BLOOD = 207,
  PR_NAT_SACRIFICE = 132,
  // Nations whose priests raise the kinds of the reanimation orders 26, 24, 25.
  PR_NAT_RAISE26 = 125,
  PR_NAT_RAISE24 = 126,
  PR_NAT_RAISE25 = 127,
  PR_FX_BLOODHUNT = 116,
  PR_FX_CAPTURESLAVES = 197,
  PR_FX_SACRIFICE = 216,
  // First of three consecutive effects, reached by adding 0 to 2.
  PR_FX_MAKEMONSTERS1 = 164,
  PR_SCH_BLOOD = 6,
  PR_ORD_CAPTURESLAVES = 51,
  // First of three consecutive orders, 54 to 56, chosen by holy level.
  PR_ORD_SUMMONSPIRITS = 54,
};

int32_t holy(int32_t cnr) { return getpath(cnr, P_HOLY); }
bool sea(int32_t lnr) { return (landgeo[lnr].terrain & TER_SEA) != 0; }

// The commanders these phases consider: knr's, alive, standing in a province.
int32_t comland(int32_t cnr, int32_t knr) { return aiowncom(cnr, knr) ? aicomland(cnr) : -1; }

}  // namespace

// Scores all eligible commanders first and gives the order only to the best one, unlike the phases
// below, which treat each commander by itself.
void ai_prophet(int32_t knr) {
  dbgprintf2("  ai_prophet\n");
  if (isdisciple(knr) || isteamleader(knr) || kingdom[knr].prophet >= 0) return;
  int32_t best = -1, bests = 0;
  for (int32_t c : aiowncoms(knr)) {
    if (comland(c, knr) < 1 || kingdom[knr].god == c) continue;
    const int32_t u = com[c].unr;
    // Skipping a quarter of the candidates at random varies the choice between turns.
    if (unit[u].home == -2 || random(100) >= 75) continue;
    int32_t s = unitstr(u);
    const int32_t h = holy(c);
    // Level 1 or none leaves the score alone, while level 2 lowers it: strength 30 gives 50 at
    // level 3 and 10 at level 2, under the 36 needed below.
    if (h >= 4) s += 50;
    else if (h == 3) s += 20;
    else if (h == 2) s -= 20;
    // The range test guards the table lookup for units without a valid monster number.
    if (unit[u].mnr >= 0 && unit[u].mnr < MONROWS && (mondata[unit[u].mnr].flags3 & MF3_LDRNONE)) s -= 40;
    // While the god is away, up to 24 points make a prophet likelier to reach the threshold.
    if (orvanes[knr].godstate != GOD_AWAKE) s += random(25);
    if (best < 0 || s > bests) best = c, bests = s;
  }
  // There is no second choice: if the best one is too weak or already has a better order, no
  // prophet is named this time.
  if (best < 0 || bests < 36 || aigood[best] >= PR_PROPHETGOOD || !aigive(best, PR_PROPHETGOOD, ORD_PROPHET, 0)) return;
  dbgprintf("%s becoming prophet (good %d)\n", com[best].name, PR_PROPHETGOOD);
}

void ai_preach(int32_t knr) {
  dbgprintf2("  ai_preach\n");
  if (natattr(knr, PR_NAT_NOPREACH) > 0) return;
  for (int32_t c : aiowncoms(knr)) {
    const int32_t p = comland(c, knr), h = p >= 1 ? holy(c) : 0;
    if (h < 1) continue;
    // The orvane level a priest works towards: level 3 in a province with a temple gives 2 * 3 + 1
    // = 7. Once friendly orvane is that strong, preaching is left to weaker spots.
    const int32_t need = 2 * h + (land[p].temple == 1 ? 1 : 0);
    if (friendlyorv(knr, p) > 0 && land[p].orvane >= need) continue;
    if (aigood[c] >= PR_PREACHGOOD || !rho(c)) continue;
    // Holding the fort is enough to preach openly, even when another kingdom owns the province.
    const bool abroad = !allied(land[p].owner, knr) && land[p].fortowner != knr;
    // Order and score are written directly, without aigive, so they must be set together: other
    // phases read the score to judge whether this order may be replaced.
    com[c].host_order = abroad ? ORD_SNEAKPREACH : ORD_PREACH;
    aigood[c] = PR_PREACHGOOD;
    dbgprintf2("%s preaching (good %d)\n", com[c].name, PR_PREACHGOOD);
  }
}

void ai_callgod(int32_t knr) {
  dbgprintf2("  ai_callgod\n");
  const int32_t god = kingdom[knr].god;
  if (god >= 0 && god < MAXCOMS && com[god].unr >= 0 && com[god].unr < MAXUNITS && unit[com[god].unr].hp > 0)
    return;
  // A dormant or imprisoned god comes back by itself; prayer cannot call it.
  if (orvanes[knr].godstate != GOD_AWAKE) return;
  // One commander in ten is left out at random. The rest offer 20 points per holy level, so level
  // 3 weighs 60 against other orders.
  for (int32_t c : aiowncoms(knr)) {
    if (comland(c, knr) < 1 || random(100) >= 90) continue;
    const int32_t h = holy(c), good = 20 * h;
    if (h >= 1 && aigive(c, good, ORD_CALLGOD, 0)) dbgprintf2("%s calling god (good %d)\n", com[c].name, good);
  }
}

// Tries the kinds of reanimation in sequence, and a later match overwrites order and value of an
// earlier one, even a higher value. The order of the tests is therefore the priority.
void ai_reanimate(int32_t knr) {
  dbgprintf2("  ai_reanimate\n");
  for (int32_t c : aiowncoms(knr)) {
    const int32_t p = comland(c, knr);
    if (p < 1 || !allied(land[p].owner, knr)) continue;
    const int32_t h = holy(c), base = 5 * h + 15;
    const int32_t corpses = land[p].corpses[0] + land[p].corpses[1];
    const bool water = sea(p), bless = canbless(c) > 0;
    int32_t o = 0, g = 0;
    if (bless) {
      // Many corpses double the value: at level 2 the base is 25, so 50 corpses give 50. At level
      // 3 and above with fewer corpses, a failed 75% roll falls through to the cases below.
      if (h >= 2 && !water && corpses >= 50) o = 22, g = 2 * base;
      else if (h >= 3 && random(100) < 75) o = 23, g = base;
      else if (h >= 2 && !water && corpses >= 5) o = 22, g = base;
      else if (h >= 1 && land[p].population >= 6) o = 21, g = base;
    }
    if (undeadpriest(c) >= 1 && h >= 1 && !water) o = 27, g = 15 * h;
    if (bless && natattr(knr, PR_NAT_RAISE24) > 0 && h >= 4 && random(100) < 75) o = 24, g = base;
    // The level picks the order: level 1 gives 54 worth 20, level 2 gives 55 worth 40, level 3
    // gives 56 worth 60.
    if (unholypriest(c) > 0) {
      if (h >= 3) o = PR_ORD_SUMMONSPIRITS + 2, g = 2 * base;
      else if (h == 2) o = PR_ORD_SUMMONSPIRITS + 1, g = 8 * h + 24;
      else if (h == 1) o = PR_ORD_SUMMONSPIRITS, g = base;
    }
    // The two nation kinds come last and override the spirits when their rolls succeed.
    if (bless && natattr(knr, PR_NAT_RAISE26) > 0 && h >= 4 && random(100) < 90) o = 26, g = base;
    if (bless && natattr(knr, PR_NAT_RAISE25) > 0 && h >= 5 && random(100) < 90) o = 25, g = base;
    if (g > 0 && aigive(c, g, o, 0)) dbgprintf2("%s reanimating %d (good %d)\n", com[c].name, o, g);
  }
}

void ai_bloodhunt(int32_t knr) {
  dbgprintf2("  ai_bloodhunt\n");
  if (natattr(knr, PR_NAT_BLOOD) <= 0) return;
  // Without any blood research there is little use for more slaves, so hunting stops at a stock of
  // 25.
  if (research[knr].level[PR_SCH_BLOOD] <= 0 && kingdom[knr].gems[P_BLOOD] >= 25) return;
  for (int32_t c : aiowncoms(knr)) {
    const int32_t p = comland(c, knr), b = p >= 1 ? getpath(c, P_BLOOD) : 0;
    if (b < 1 || !aiheldland(knr, p)) continue;
    const landrec &l = land[p];
    // A province needs a laboratory, more than 500 people and unrest under 35, and takes no
    // further hunter once two have the order.
    if (!l.lab || l.population < 501 || l.unrest >= 35 || sea(p) || nbrorders(p, ORD_BLOODHUNT) >= 2) continue;
    const int32_t good = drn(40) + 5 * (getitemfx(c, PR_FX_BLOODHUNT, 1) + b);
    if (aigive(c, good, ORD_BLOODHUNT, 0)) dbgprintf2("%s bloodhunt (good %d)\n", com[c].name, good);
  }
}

void ai_captureslaves(int32_t knr) {
  dbgprintf2("  ai_captureslaves\n");
  for (int32_t c : aiowncoms(knr)) {
    const int32_t p = comland(c, knr);
    // The ability comes from unit or items; the population must be at least 11.
    if (p < 1 || getitemfx(c, PR_FX_CAPTURESLAVES, 0) < 1 || !aiheldland(knr, p) || land[p].population < 11) continue;
    const int32_t good = drn(30) + 5;
    if (aigive(c, good, PR_ORD_CAPTURESLAVES, 0)) dbgprintf2("%s capture slaves (good %d)\n", com[c].name, good);
  }
}

void ai_sacrifice(int32_t knr) {
  dbgprintf2("  ai_sacrifice\n");
  if (natattr(knr, PR_NAT_SACRIFICE) <= 0) return;
  // Only the stock is tested; nothing is deducted when the orders are given.
  if (kingdom[knr].gems[P_BLOOD] < 10) {
    dbgprintf2("too few blood slaves\n");
    return;
  }
  for (int32_t c : aiowncoms(knr)) {
    const int32_t p = comland(c, knr);
    if (p < 1 || getpath(c, P_BLOOD) < 1 || priestlvl(c) < 1 || !aiheldland(knr, p)) continue;
    // One sacrifice per temple: the count is asked anew for each commander.
    if (!land[p].temple || nbrorders(p, ORD_SACRIFICE) > 0) continue;
    const int32_t good = drn(30) + 20 * getitemfx(c, PR_FX_SACRIFICE, 0) + 10;
    if (aigive(c, good, ORD_SACRIFICE, 0)) dbgprintf2("%s sacrifices (good %d)\n", com[c].name, good);
  }
}

void ai_makemonster(int32_t knr) {
  dbgprintf2("  ai_makemonster\n");
  for (int32_t c : aiowncoms(knr)) {
    if (comland(c, knr) < 1 || random(100) >= 90) continue;
    int32_t good = 0;
    for (int32_t k = 0; k < 3; k++) {
      const int32_t m = getitemfx(c, PR_FX_MAKEMONSTERS1 + k, 0);
      // Later effects weigh more: a monster of strength 10 adds 10, 20 or 30 points depending on
      // which of the three makes it.
      if (m > 0) good += (k + 1) * aimonstr(m);
    }
    if (aigive(c, good, ORD_SUMMONALLIES, 0)) dbgprintf("%s makemonster (good %d)\n", com[c].name, good);
  }
}
