/*
 * Gathers gems from the commanders at a kingdom's laboratories, turns surplus of some kinds into
 * others, and spends large stocks on empowering mages. The phases share the kingdom's gems array,
 * so each finds what the one before it left. An empowerment is paid for when the order is written,
 * and its worth goes into aigood for comparison with later ideas.
 */
#include "ai/gems.h"

#include <algorithm>
#include <vector>

#include "ai/driver.h"
#include "ai/phases_pending.h"
#include "battle/pickers.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_alliance.h"
#include "game/rules_paths.h"
#include "game/rules_prices.h"
#include "turn/orders.h"

namespace {

enum {
  GM_DEPOSITFULL = 300,
  GM_TRAINGEMS = 165,
  GM_RICHGEMS = 400,
  GM_NAT_PEARLS = 204,
  GM_NAT_DEATHGEMS = 205,
  GM_PEARLCAP = 100,
  GM_DEATHCAP = 150,
};

// The sum is formed in 32 bits and clamped, because a plain store into the 16-bit field could
// wrap.
void addtreasury(int32_t knr, int32_t kind, int32_t n) {
  int16_t &g = kingdom[knr].gems[kind];
  g = static_cast<int16_t>(std::clamp<int32_t>(g + n, INT16_MIN, INT16_MAX));
}

// One empowerment order, when the treasury holds its gems.
bool train(int32_t cnr, int32_t knr, int32_t path, int32_t good) {
  const int32_t cost = empowercost(cnr, path);
  if (kingdom[knr].gems[path] < cost || !rho(cnr)) return false;
  com[cnr].host_order = ORD_EMPOWER;
  com[cnr]._a1 = path;
  addtreasury(knr, path, -cost);
  aigood[cnr] = good;
  dbgprintf2("%s training (good %d)\n", com[cnr].name, good);
  return true;
}

}  // namespace

void ai_depos(int32_t knr) {
  dbgprintf2("  ai_depos\n");
  for (int32_t c : ailabcoms(knr)) {
    comrec &cm = com[c];
    // The treasury has eight kinds; the purse's ninth is never filled.
    for (int32_t k = 0; k < NGEMS; k++) {
      const int32_t carried = cm.gems[k], lv = getpath(c, k);
      if (lv > 0 && (carried <= 2 * lv || kingdom[knr].gems[k] >= GM_DEPOSITFULL)) continue;
      // A mage of level 3 carrying 10 fire gems keeps 6 and hands in 4; of 10 blood he keeps 3.
      // Without the path everything goes, even into a treasury above GM_DEPOSITFULL.
      const int32_t keep = lv > 0 ? (k == P_BLOOD ? lv : 2 * lv) : 0;
      const int32_t room = INT16_MAX - kingdom[knr].gems[k];
      // Limiting the deposit to the free range means addtreasury's clamp cannot swallow gems
      // already taken from the purse.
      const int32_t d = std::min(std::max(0, carried - keep), room);
      if (d <= 0) continue;
      cm.gems[k] = static_cast<int8_t>(carried - d);
      addtreasury(knr, k, d);
    }
  }
}

int32_t bestlabmage(int32_t knr, int32_t path, int32_t excluded) {
  int32_t best = -1, bestlv = -1;
  for (int32_t c : ailabcoms(knr)) {
    if (c == excluded || !ismage(c) || (unit[com[c].unr].aff & AFF_FEEBLEMINDED)) continue;
    const int32_t lv = getpath(c, path);
    if (lv > bestlv) best = c, bestlv = lv;
  }
  return best;
}

void ai_empowerment(int32_t knr) {
  dbgprintf2("  ai_empowerment\n");
  for (int32_t p = 0; p < NGEMS; p++) {
    const int32_t g = kingdom[knr].gems[p];
    if (g < GM_TRAINGEMS) continue;
    const int32_t a = bestlabmage(knr, p, -1), b = bestlabmage(knr, p, a);
    const int32_t good = 2 * g;
    dbgprintf2("maybe train %d or %d (good %d)\n", a, b, good);
    auto level = [p](int32_t c) { return static_cast<int32_t>(com[c].paths[p]); };
    // The chain favours beginners: the best mage below 4, then the second below 4, then the best
    // below 10, then the second below 8.
    auto fits = [&](int32_t c, int32_t below) { return c >= 0 && level(c) < below && good > aigood[c]; };
    int32_t t = -1, s = -1;
    if (fits(a, 4)) t = a, s = b;
    else if (fits(b, 4)) t = b, s = a;
    else if (fits(a, 10)) t = a, s = b;
    else if (fits(b, 8)) t = b, s = a;
    else if (g >= GM_RICHGEMS) {
      for (int32_t i = 0; i < 100 && t < 0; i++) {
        const int32_t r = randownland(knr);
        if (r < 1) continue;
        const int32_t c = randcom(r, knr, 0);
        if (c >= 0 && ailabland(knr, r) && good > aigood[c]) t = c;
      }
      if (t < 0) continue;
    } else {
      continue;
    }
    // A smaller stock narrows the pick again: a best mage of level 8 passed the limit of 10 above
    // but is dropped here, while his partner may still train.
    if (g < GM_RICHGEMS) {
      if (t >= 0 && level(t) >= 8) t = -1;
      if (s >= 0 && level(s) >= 6) s = -1;
    }
    if (t >= 0) train(t, knr, p, good);
    // The partner needs GM_TRAINGEMS left after the first has paid, and his good comes from the
    // remainder: 200 gems less a cost of 30 give 340.
    if (s >= 0 && s != t && level(s) < 8 && kingdom[knr].gems[p] >= GM_TRAINGEMS)
      train(s, knr, p, 2 * kingdom[knr].gems[p]);
  }
}

void aialchemy(int32_t knr) {
  dbgprintf2("  aialchemy\n");
  int16_t *gems = kingdom[knr].gems;
  // Surplus into astral pearls; water and astral stay as they are.
  if (natattr(knr, GM_NAT_PEARLS) > 0 && random(100) < 10)
    for (int32_t k : {P_FIRE, P_AIR, P_EARTH, P_DEATH, P_NATURE})
      if (gems[k] >= 51 && gems[P_ASTRAL] < GM_PEARLCAP) {
        // 71 fire gems become 50 and add 10 pearls. The cap is tested before each kind, so one
        // exchange may pass it.
        const int32_t s = gems[k] - 50;
        gems[k] = 50;
        addtreasury(knr, P_ASTRAL, s / 2);
      }
  // Surplus into death gems; death gems are not turned into themselves.
  if (natattr(knr, GM_NAT_DEATHGEMS) > 0 && random(100) < 10)
    for (int32_t k = P_FIRE; k <= P_NATURE; k++)
      if (k != P_DEATH && gems[k] > 10 && gems[P_DEATH] < GM_DEATHCAP) {
        const int32_t s = gems[k] - 10;
        gems[k] = 10;
        addtreasury(knr, P_DEATH, k == P_ASTRAL ? s / 2 : s / 4);
      }
}
