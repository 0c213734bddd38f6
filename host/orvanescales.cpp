// The monthly pull of an orvane on the province scales, the defence that
// conscription raises and the population holds down, and hybrid breeding.
#include <algorithm>
#include <cstdlib>

#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/armies.h"
#include "game/enchantments.h"
#include "game/records_ench.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_orvanes.h"
#include "game/rules_abilities.h"
#include "game/rules_alliance.h"
#include "game/rules_predicates.h"
#include "host/orvaneeffects.h"
#include "host/phases.h"

namespace {

enum {
  OS_NATT_SCALEBONUS = 281,  // 281..286 for scales 0..5
  OS_NATT_CONSCRIPT = 130,
  OS_NATT_HYBRIDS = 157,
  OS_NATT_LOWPOPDEF = 290,
  OS_FX_INCPROVDEF = 352,
  OS_ENCH_CALM = 53,
  OS_ENCH_UNREST = 44,
  OS_MAXDEFENCE = 100,
  OS_UNITDEFENCE = 19,
};

// natsiteattr scans every province; it stays the same through the phase.
struct scalebonuses {
  int16_t known[MAXKINGDOMS] = {};
  int32_t v[MAXKINGDOMS][NSCALES] = {};
  int32_t get(int32_t k, int32_t s) {
    // All scales of a nation are fetched on its first request. k is not checked here; host_scales
    // passes only 0 to MAXKINGDOMS - 1.
    if (!known[k]) {
      for (int32_t i = 0; i < NSCALES; i++) v[k][i] = natsiteattr(k, OS_NATT_SCALEBONUS + i, 1, 1);
      known[k] = 1;
    }
    return v[k][s];
  }
};

// Moves a scale at most one step towards the god's scale plus the site bonus. The pull grows with
// orvane and distance: orvane 4 and a scale at 1 with target 3 give d = 2, so the roll must be
// below 8.
void driftscales(landrec &l, int32_t o, scalebonuses &bonus) {
  for (int32_t k = 0; k < NSCALES; k++) {
    const int32_t t = orvanes[o].godscales[k] + bonus.get(o, k);
    const int32_t d = std::abs(l.scales[k] - t);
    if (random(20) < l.orvane + 2 * d) {
      if (l.scales[k] < t) l.scales[k]++;
      else if (l.scales[k] > t) l.scales[k]--;
    }
  }
}

// A neighbour's orvane that spreads a scale up to a limit.
void pushscale(int8_t &scale, int32_t c) {
  // Only raises, and slows as the gap closes: from 0 towards 3 the roll must be below 3, from 2
  // below 1.
  if (c > 0 && scale < c && random(9) < std::abs(scale - c)) scale++;
}

void neighbourpush(landrec &l, int32_t n, int32_t m) {
  const int8_t *gs = orvanes[m].godscales;
  // Cold is pushed both ways. A negative god scale becomes a positive size h: with -2 and a gf2orv
  // of 3, h is 2 and cold sinks no lower than -2. The sign of the god's scale lets only one of the
  // two cold pushes act.
  const int32_t h = std::min(gf2orv(n, 47, 1, 1), -gs[SC_COLD]);
  int8_t &cold = l.scales[SC_COLD];
  if (h > 0 && cold > -h && random(9) < std::abs(cold + h)) cold--;
  pushscale(cold, std::min(gf2orv(n, 46, 1, 1), static_cast<int32_t>(gs[SC_COLD])));
  pushscale(l.scales[SC_TURMOIL], std::min(gf2orv(n, 48, 1, 1), static_cast<int32_t>(gs[SC_TURMOIL])));
  pushscale(l.scales[SC_SLOTH], std::min(gf2orv(n, 49, 1, 1), static_cast<int32_t>(gs[SC_SLOTH])));
  pushscale(l.scales[SC_DEATH], std::min(gf2orv(n, 50, 1, 1), static_cast<int32_t>(gs[SC_DEATH])));
}

int32_t enchowner(int32_t e) { return e >= 0 ? ench[e].eowner : -1; }

}  // namespace

void host_scales() {
  dbgprintf2("host: scales\n");
  const int32_t e53 = findench(OS_ENCH_CALM, -1, -1), e44 = findench(OS_ENCH_UNREST, -1, -1);
  scalebonuses bonus;
  for (int32_t p = 1; p <= landcount; p++) {
    landrec &l = land[p];
    int32_t o = -1;
    if (l.orvane > 0) {
      o = l.orvowner;
      failif(o >= MAXKINGDOMS, "host_scales: bad p %d %d", o, p);
      if (o >= 0) driftscales(l, o, bonus);
      if (e53 >= 0 && enchowner(e53) == l.owner) l.unrest = static_cast<int16_t>(l.unrest - 10);
    }
    if (e44 >= 0 && random(100) < 50) l.unrest = static_cast<int16_t>(std::min<int32_t>(l.unrest + drn(4), 500));
    for (int32_t i = 0; i < MAXNBR; i++) {
      const int32_t n = landgeo[p].nbr[i];
      if (n < 1) break;
      if (n > landcount) continue;
      const int32_t m = land[n].orvowner;
      // Without orvane here o is still -1, so every neighbour with a valid orvane owner may push.
      if (m >= 0 && m < MAXKINGDOMS && m != o) neighbourpush(l, n, m);
    }
    for (int8_t &s : l.scales) {
      // A drift step and several neighbours' pushes can carry a scale past 3 in one pass. Values
      // of 11 or beyond are stopped before the clamp could hide them.
      quitif(s >= 11 || s <= -11, "scale bounds check");
      s = static_cast<int8_t>(std::clamp<int32_t>(s, -3, 3));
    }
    l.unrest = static_cast<int16_t>(std::clamp<int32_t>(l.unrest, 0, 500));
  }
}

void host_conscription() {
  dbgprintf2("host: conscription\n");
  for (int32_t p = 1; p <= landcount; p++) {
    landrec &l = land[p];
    const int32_t q = l.owner;
    if (q < 0 || q >= MAXKINGDOMS || l.fortowner != q || l.orvowner != q || l.orvane < 1) continue;
    const int32_t v = natattr(q, OS_NATT_CONSCRIPT);
    if (v < 1 || ((landgeo[p].terrain & TER_SEA) && !watnation(q))) continue;
    if (l.scales[SC_TURMOIL] >= 0) continue;
    // Turmoil is negative here, so the minus makes a positive percentage. Orvane 6, turmoil -2, v
    // 3 and defence 9 give 36 / 9 = 4; the more defence stands, the slower it grows.
    const int32_t chance = -(l.orvane * l.scales[SC_TURMOIL] * v) / std::max<int32_t>(1, l.defence);
    if (random(100) < chance && l.defence < OS_MAXDEFENCE) l.defence++;
  }
  for (int32_t p = 1; p <= landcount; p++) {
    landrec &l = land[p];
    if (l.owner < 0 || l.owner != l.fortowner) continue;
    const int32_t m = landfxsum(p, l.owner, OS_FX_INCPROVDEF, 0);
    // The test against 19 keeps min from lowering a stronger defence: 17 with m = 5 becomes 19,
    // while 40 stays 40.
    if (m > 0 && l.defence < OS_UNITDEFENCE) l.defence = static_cast<uint8_t>(std::min<int32_t>(OS_UNITDEFENCE, l.defence + m));
  }
}

void host_undefence() {
  dbgprintf2("host: undefence\n");
  for (int32_t p = 1; p <= landcount; p++) {
    landrec &l = land[p];
    // Must come first, since a negative population cast to the unsigned defence would wrap to a
    // large number.
    if (l.population < 0) l.population = 0;
    if (natattr(l.owner, OS_NATT_LOWPOPDEF) < 1) {
      if (l.defence > l.population) {
        l.defence = static_cast<uint8_t>(l.population);
        dbgprintf2("  reducing defence in %d due to low pop\n", p);
      }
    } else if (!l.fort && l.defence >= l.population + 2) {
      // These nations may keep one point above the population, or more with a fort. Population 10
      // leaves 11 alone but cuts 12 to 10; population 0 still leaves 1.
      l.defence = static_cast<uint8_t>(std::max<int32_t>(l.population, 1));
      dbgprintf2("  reducing defence in %d due to low pop (und)\n", p);
    }
  }
}

int32_t randhybrid() { return random(4) + 967; }

void host_hybrids() {
  dbgprintf2("host: hybrids\n");
  for (int32_t p = 1; p <= landcount; p++) {
    const landrec &l = land[p];
    const int32_t f = l.fortowner;
    if (!l.fort || f < 0 || f >= MAXKINGDOMS || l.orvowner != f || !iscoastal(p)) continue;
    if (natattr(f, OS_NATT_HYBRIDS) <= 0 || l.owner != f) continue;
    popgang(randhybrid(), -1, 1, f, p);
    // One gang is certain; each of these rolls adds another with orvane in ten, so orvane 10
    // brings all three.
    for (int32_t i = 0; i < 2; i++)
      if (random(10) < land[p].orvane) popgang(randhybrid(), -1, 1, f, p);
  }
}
