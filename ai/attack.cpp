/*
 * Turns comparisons of strength and dice rolls into orders for one kingdom's commanders, one
 * function per phase. The siege phases walk the provinces, the others walk aiowncoms. An order
 * goes through aigive or, in ai_attack, straight into host_order and _a1. The phases share aigood,
 * the worth of what a commander already does: siege, attack and assassination bids are compared
 * with it, so what earlier phases stored there changes the result. Gems move between treasury and
 * purse as orders are given.
 */
#include "ai/attack.h"

#include <vector>

#include "ai/driver.h"
#include "ai/pathtables.h"
#include "ai/strength.h"
#include "battle/pickers.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/enchantments.h"
#include "game/items_fx.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/findpath.h"
#include "game/rules_alliance.h"
#include "game/rules_comquery.h"
#include "game/rules_move.h"
#include "game/rules_orvane.h"
#include "game/rules_paths.h"
#include "game/rules_predicates.h"
#include "game/unitstr.h"
#include "host/planes.h"
#include "host/progress.h"
#include "turn/orders.h"

namespace {

// ATK_ bits are tested against monflags, ATKFX_ numbers go to getitemfx and ATKORD_ numbers to
// aigive. ATKPURSEMAX is the largest value a signed byte holds, and ATK_MAXCOMPANIONS sizes the
// tags array in ai_attack.
enum {
  ATK_IMMORTAL = 0x8000,
  ATK_STEALTHY = 0x8000000,
  ATK_MAXCOMPANIONS = 100,
  ATKFX_ASSASSIN = 213,
  ATKFX_SUCCUBUS = 210,
  ATKFX_SEDUCE = 298,
  ATKFX_CORRUPT = 224,
  ATKFX_BECKON = 247,
  ATKENCH_ARENA = 38,
  ATKORD_SEDUCE = 72,
  ATKORD_CORRUPT = 58,
  ATKORD_LURE = 61,
  ATKORD_ASSASSINATE = 48,
  ATKPURSEMAX = 127,
};

// Gives -1 for a commander without a living unit. The stored province is returned unchecked
// otherwise, so callers still test it, mostly with atkvalid.
int32_t atkland(int32_t cnr) {
  int32_t u = com[cnr].unr;
  if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0) return -1;
  return unit[u].lnr;
}

bool atkvalid(int32_t lnr) { return lnr >= 1 && lnr <= landcount && lnr <= MAXLNR; }

// The strength of the commanders in the province: not knr's (enemies) and
// knr's that may lead an army (own).
void atksums(int32_t knr, int32_t lnr, int32_t *own, int32_t *enemy) {
  *own = *enemy = 0;
  for (int32_t c = firstlandcom(lnr); c >= 0; c = nextlandcom(lnr, c)) {
    int32_t u = com[c].unr;
    if (u < 0 || unit[u].hp <= 0 || !cominland(c, lnr)) continue;
    if (unit[u].owner != knr)
      *enemy += comstr(c);
    else if (canleadarmy(c))
      *own += comstr(c);
  }
}

// Gives the siege order to the qualified own commanders of the province.
void atksiegeorders(int32_t knr, int32_t lnr, int32_t order, int32_t good, bool immortalonly, int32_t gems) {
  for (int32_t c = firstlandcom(lnr); c >= 0; c = nextlandcom(lnr, c)) {
    if (!aiowncom(c, knr) || !cominland(c, lnr) || !canleadarmy(c)) continue;
    if (immortalonly && !(monflags(com[c].unr) & ATK_IMMORTAL)) continue;
    // A commander whose present task is worth as much or more keeps it; a tie does not replace it.
    if (aigood[c] >= good) continue;
    if (!aigive(c, good, order, 0)) continue;
    if (gems) aigivegems(c, gems);
    if (order == ORD_BREAKSIEGE) dbgprintf("%s breaking the siege of %s (good %d)\n", com[c].name, land[lnr].name, good);
  }
}

// Whether the kingdom holds the countryside of any province: one that holds
// only forts under siege has no income and nothing to wait for.
bool atkcountryside(int32_t knr) {
  for (int32_t l = 1; l <= landcount && l <= MAXLNR; l++)
    if (land[l].owner == knr) return true;
  return false;
}

}  // namespace

// Works path by path: the wanted purse is the path level times m, doubled from 50 gems in the
// treasury and quadrupled from 120, and the difference is moved. A dead commander, or one in a
// province without a laboratory, is left as he is.
void aigivegems(int32_t cnr, int32_t m) {
  if (cnr < 0 || cnr >= MAXCOMS) return;
  int32_t u = com[cnr].unr;
  if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0) return;
  int32_t lnr = unit[u].lnr;
  if (lnr < 0 || lnr > MAXLNR || !land[lnr].lab) return;
  int32_t k = unit[u].owner;
  if (k < 0 || k >= MAXKINGDOMS) return;
  for (int32_t p = 0; p < NGEMS; p++) {
    int32_t lv = getpath(cnr, p);
    if (lv <= 0) continue;
    int32_t g = kingdom[k].gems[p];
    int32_t want = lv;
    if (g >= 120)
      want = 4 * lv;
    else if (g >= 50)
      want = 2 * lv;
    if (unit[u].ben & BEN_AIRES) want /= 2;
    // At level 3 with 60 gems in the treasury, m 1 and 2 in the purse, want is 6 and d is 4,
    // leaving 56 and 6. With 10 in the purse d is -4 and the surplus goes back to the treasury.
    int32_t d = want * m - com[cnr].gems[p];
    if (d > 20) d = 20;
    if (com[cnr].gems[p] + d > ATKPURSEMAX) d = ATKPURSEMAX - com[cnr].gems[p];
    // Gems handed back must not push the treasury past its 16 bits: at 32760 a return of 20
    // shrinks to 7.
    if (g + (d < 0 ? -d : 0) > INT16_MAX) d = g - INT16_MAX;
    // A path is served in full or not at all; a treasury short of d gives nothing for it.
    if (g < d) continue;
    kingdom[k].gems[p] = static_cast<int16_t>(g - d);
    com[cnr].gems[p] = static_cast<int8_t>(com[cnr].gems[p] + d);
  }
}

void ai_breaksiege(int32_t knr) {
  dbgprintf2("  ai_breaksiege\n");
  // -1 means not worked out yet: the walk over the map is made at most once a call, and only if
  // some fort is cut off from its land.
  int32_t countryside = -1;
  for (int32_t l = 1; l <= landcount && l <= MAXLNR; l++) {
    if (land[l].fortowner != knr || land[l].owner == knr) continue;
    int32_t own, enemy;
    atksums(knr, l, &own, &enemy);
    if (countryside < 0) countryside = atkcountryside(knr);
    // Normally the relief must outweigh the enemy, but a kingdom with no countryside left tries
    // with any strength above zero. Failing both, only the immortal commanders are sent, and only
    // where friendlyorv is at least 1, with the smaller gem multiplier.
    if (own > enemy || (countryside == 0 && own > 0))
      atksiegeorders(knr, l, ORD_BREAKSIEGE, 2000, false, 2);
    else if (friendlyorv(knr, l) >= 1)
      atksiegeorders(knr, l, ORD_BREAKSIEGE, 2000, true, 1);
  }
}

void ai_stormcastle(int32_t knr) {
  dbgprintf2("  ai_stormcastle\n");
  for (int32_t l = 1; l <= landcount && l <= MAXLNR; l++) {
    // Storming needs the land in the kingdom's hands, the fort in another's and no defence left in
    // it.
    if (land[l].owner != knr || land[l].fortowner == knr || land[l].defleft > 0) continue;
    int32_t own, enemy;
    atksums(knr, l, &own, &enemy);
    if (own > enemy) atksiegeorders(knr, l, ORD_STORM, 1000, false, 0);
  }
}

void ai_attack(int32_t knr) {
  dbgprintf2("  ai_attack\n");
  aipathbegin(knr);
  // The phase writes orders, goods and gems, none of which a province's
  // strength reads: each one asked for is worked out once.
  static std::vector<int32_t> lstrs, ldefs;
  // The vectors are static and outlive the call, so each call must reset them or it would read
  // strengths of an earlier one. -1 marks a province not asked for yet.
  lstrs.assign(static_cast<size_t>(landcount + 1), -1);
  ldefs.assign(static_cast<size_t>(landcount + 1), -1);
  auto lstr = [](int32_t lnr) {
    int32_t &v = lstrs[static_cast<size_t>(lnr)];
    if (v < 0) v = landstr(lnr);
    return v;
  };
  auto ldef = [](int32_t lnr) {
    int32_t &v = ldefs[static_cast<size_t>(lnr)];
    if (v < 0) v = landdefstr(lnr);
    return v;
  };
  int32_t tags[ATK_MAXCOMPANIONS];
  // The walk of the neighbours for an army of strength s led by c: true when
  // the attack was given. A sure strike leaves out the small chance of an
  // attack on a stronger province.
  auto strike = [&](int32_t c, int32_t p, int32_t s, int32_t flags, int32_t ntags, int32_t g, bool pooled, bool sure) {
    // The first neighbour that passes every test is taken, not the weakest one. The random skip of
    // about a quarter of them keeps the choice from always following the order of the list.
    for (int32_t i = 0; i < MAXNBR; i++) {
      int32_t n = landgeo[p].nbr[i];
      if (n < 1) break;
      if (!atkvalid(n) || !hostileland(knr, n)) continue;
      if (random(100) >= 75) continue;
      if (aipathmovecost(c, p, n, flags) == 0) continue;
      int32_t d = aifixeddef == 1 ? ldef(n) : lstr(n);
      // The army must be over one and a half times the defence: 200 beats 130 (400 > 390) but not
      // 134 (400 < 402). Unless the strike is sure, 3 in 100 go ahead regardless.
      if (!(2 * s > 3 * d || (!sure && random(100) < 3))) continue;
      if (!rho(c)) continue;
      com[c].host_order = ORD_MOVE;
      com[c]._a1 = n;
      aigivegems(c, 1);
      aigood[c] = s / 5;
      dbgprintf("%s (str%d) attacking %s (str%d) (good %d)\n", com[c].name, s, land[n].name, lstr(n), g);
      for (int32_t t = 0; t < ntags; t++) {
        int32_t c2 = tags[t];
        quitif(c2 < 0 || c2 > highestcom, "ai_attack: bad bc");
        if (!rho(c2)) continue;
        com[c2].host_order = ORD_MOVE;
        com[c2]._a1 = n;
        aigivegems(c2, 1);
        // In a pooled attack each companion carries the worth of the whole army, since that was
        // what outbid his own task; otherwise he carries only his own share.
        aigood[c2] = pooled ? s / 5 : comstr(c2) / 5;
        dbgprintf2("%s tag (good %d)\n", com[c2].name, aigood[c2]);
      }
      return true;
    }
    return false;
  };
  const bool seanation = aiseanation(knr);
  for (int32_t c : aiowncoms(knr)) {
    if (!aiowncom(c, knr)) continue;
    waitscreen("");
    int32_t p = atkland(c);
    if (!atkvalid(p) || land[p].owner != knr || land[p].fortowner != knr || !canleadarmy(c)) continue;
    // A unit with home -2 skips the one in ten chance of sitting out and counts 500 stronger:
    // strength 120 becomes 620, and its bid 124 instead of 24.
    const bool named = unit[com[c].unr].home == -2;
    if (random(100) >= 90 && !named) continue;
    waitscreen("");
    int32_t s = comstr(c) + (named ? 500 : 0);
    const int32_t g = s / 5;
    const uint32_t own = aiarmymove(c);
    bool given = false;
    if (g > aigood[c]) {
      int32_t flags = (int32_t)own;
      int32_t ntags = 0;
      // Starts after c in the province's list, so commanders before him are not considered here;
      // the pooled attempt below starts from the first.
      for (int32_t c2 = nextlandcom(p, c); c2 >= 0; c2 = nextlandcom(p, c2)) {
        if (!aiowncom(c2, knr) || !cominland(c2, p) || !canleadarmy(c2)) continue;
        if (aigood[c2] >= comstr(c2) / 5) continue;
        // A companion that cannot go where the army can would keep it from
        // crossing the coast.
        if ((flags & ~(int32_t)aiarmymove(c2)) & (MV_SEA | MV_LAND)) continue;
        // From strength 250 on, each further companion joins only half the time, which leaves some
        // free for other work.
        if (s >= 250 && random(100) >= 50) continue;
        if (ntags >= ATK_MAXCOMPANIONS) continue;
        tags[ntags++] = c2;
        s += comstr(c2);
        // The army keeps only the movement abilities all its members share, and the path cost is
        // asked with these.
        flags &= (int32_t)aiarmymove(c2);
      }
      if (s > 150) given = strike(c, p, s, flags, ntags, g, false, false);
    }
    if (given || !seanation) continue;
    // A sea nation's troops are spread over mages that lead a few each and
    // are busy with research: none is strong enough alone and none is free
    // to follow. The whole province's army goes together when the attack is
    // worth more than what its commanders are doing.
    int32_t ps = comstr(c) + (named ? 500 : 0);
    int32_t ntags = 0;
    for (int32_t c2 = firstlandcom(p); c2 >= 0 && ntags < ATK_MAXCOMPANIONS; c2 = nextlandcom(p, c2)) {
      if (c2 == c || !aiowncom(c2, knr) || !cominland(c2, p) || !canleadarmy(c2)) continue;
      if ((own & ~aiarmymove(c2)) & (MV_SEA | MV_LAND)) continue;
      tags[ntags++] = c2;
      ps += comstr(c2);
    }
    // Two steps: the bid of the full pool decides who may be pulled from his task, then the
    // strength is summed again from those left. With a leader of 60 and companions of 50 and 40,
    // pg is 30; if the last has a task worth 35 he drops out, ks is 110 and the final bid 22.
    const int32_t pg = ps / 5;
    int32_t kept = 0, ks = comstr(c) + (named ? 500 : 0);
    // Compacts tags in place; kept never passes t, so no unread entry is overwritten.
    for (int32_t t = 0; t < ntags; t++)
      if (aigood[tags[t]] < pg) tags[kept++] = tags[t], ks += comstr(tags[t]);
    // What is left of a small sea nation is never over the usual 150: it
    // still takes a province it surely beats.
    if (ks / 5 <= aigood[c]) continue;
    strike(c, p, ks, (int32_t)own, kept, ks / 5, true, ks <= 150);
  }
}

int32_t sneaktarget(int32_t knr, int32_t lnr, int32_t flags) {
  if (lnr < 0 || lnr > MAXLNR) return lnr;
  // Room for three entries per neighbour, as a hostile one is listed three times.
  int32_t list[3 * MAXNBR], n = 0;
  for (int32_t i = 0; i < MAXNBR; i++) {
    int32_t nb = landgeo[lnr].nbr[i];
    if (nb < 1) break;
    if (!passablestep(lnr, nb, flags)) continue;
    list[n++] = nb;
    int32_t f = land[nb].fortowner;
    // The extra weight goes by the fort's owner, not the land's. With one such neighbour and two
    // others the list has five entries, and the first is drawn 3 times in 5.
    if (!allied(f, knr) && (f < 5 || (f < MAXKINGDOMS && warmatrix[knr][f] > 0))) {
      list[n++] = nb;
      list[n++] = nb;
    }
  }
  if (n == 0) return lnr;
  return list[random(n)];
}

void ai_sneak(int32_t knr) {
  dbgprintf2("  ai_sneak\n");
  for (int32_t c : aiowncoms(knr)) {
    if (!aiowncom(c, knr)) continue;
    int32_t p = atkland(c);
    if (!atkvalid(p)) continue;
    int32_t u = com[c].unr;
    if (!(monflags(u) & ATK_STEALTHY) || stealthstr(c) < 15 || comstr(c) >= 150 || !canleadarmy(c)) continue;
    // A mage sneaks only if he has the assassin effect.
    if (ismage(c) && getitemfx(c, ATKFX_ASSASSIN, 1) <= 0) continue;
    waitscreen("");
    int32_t t = sneaktarget(knr, p, (int32_t)aiarmymove(c));
    int32_t good = 0;
    if (t >= 1) good = land[t].owner != knr ? drn(50) + 10 : drn(10);
    if (aigive(c, good, ORD_SNEAK, t)) {
      aigivegems(c, 1);
      dbgprintf("%s sneaking to %d (good %d)\n", com[c].name, t, good);
    }
  }
}

void ai_assassinate(int32_t knr) {
  dbgprintf2("  ai_assassinate\n");
  for (int32_t c : aiowncoms(knr)) {
    if (!aiowncom(c, knr)) continue;
    int32_t p = atkland(c);
    if (!atkvalid(p)) continue;
    int32_t order, good;
    const char *text;
    // The first matching effect decides when a commander has several. The beckon effect away from
    // the coast falls through to the assassin test.
    if (getitemfx(c, ATKFX_SUCCUBUS, 1) >= 1 || getitemfx(c, ATKFX_SEDUCE, 1) >= 1) {
      order = ATKORD_SEDUCE, good = 150, text = "%s seducing (good %d)\n";
    } else if (getitemfx(c, ATKFX_CORRUPT, 1) >= 1) {
      order = ATKORD_CORRUPT, good = 150, text = "%s corruptor (good %d)\n";
    } else if (getitemfx(c, ATKFX_BECKON, 1) > 0 && iscoastal(p)) {
      order = ATKORD_LURE, good = 100, text = "%s lure (good %d)\n";
    } else if (getitemfx(c, ATKFX_ASSASSIN, 1) > 0) {
      order = ATKORD_ASSASSINATE, good = 50, text = "%s assassinating (good %d)\n";
    } else {
      continue;
    }
    int32_t owner = land[p].owner;
    if (owner == knr || !hostileland(knr, p) || random(100) >= 50) continue;
    if (randcom(p, owner, 0) < 0 || aigood[c] >= good) continue;
    if (aigive(c, good, order, 0)) dbgprintf(text, com[c].name, good);
  }
}

void ai_arena(int32_t knr) {
  dbgprintf2("  ai_arena\n");
  if (findench(ATKENCH_ARENA, 0, -1) < 0) return;
  int32_t best = -1, beststr = 0;
  for (int32_t c : aiowncoms(knr)) {
    if (!aiowncom(c, knr) || atkland(c) < 1 || !canleadarmy(c)) continue;
    if (random(100) >= 30) continue;
    // Checked after the 30 in 100 roll, so the god is a candidate only about 3 times in 100.
    if (kingdom[knr].god == c && random(100) >= 10) continue;
    int32_t s = unitstr(com[c].unr);
    if (best < 0 || s > beststr) {
      best = c;
      beststr = s;
    }
  }
  // One fighter per kingdom: nobody is sent when a commander already has the order.
  if (best < 0 || findcom(knr, -1, ORD_DEATHMATCH) >= 0) return;
  if (aigive(best, 300, ORD_DEATHMATCH, 0)) dbgprintf("%s going to arena (good %d)\n", com[best].name, 300);
}
