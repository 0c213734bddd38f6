/*
 * Gathers what stat calculations need about a unit into one record, then works out single terms
 * from it. The record is filled first and points into the live unit and type tables, so it follows
 * later changes there, while the copied province and hero values do not. Terms that depend on the
 * province give 0 or false without one.
 */
#include "game/rules_statterms.h"
#include <algorithm>
#include "game/enchantments.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/rules_abilities.h"
#include "game/rules_links.h"
#include "game/rules_orvane.h"
#include "game/rules_paths.h"
#include "game/rules_predicates.h"

statunit statunitof(int32_t unr) {
  statunit s{};
  s.unr = unr;
  s.u = &unit[unr];
  s.m = &mondata[s.u->mnr];
  // A negative p means no usable province; the terms test it before indexing the land tables.
  s.p = s.u->lnr <= MAXLNR ? s.u->lnr : -1;
  s.sea = s.p >= 0 && (landgeo[s.p].terrain & TER_SEA);
  int32_t c = u2c(unr);
  if (c >= 0) {
    s.heroab = com[c].heroab;
    s.herolvl = com[c].herolvl;
  }
  return s;
}

int32_t orvterm(const statunit &s, bool cap) {
  if (s.p < 0) return 0;
  int32_t o = land[s.p].orvane;
  if (friendlyorv(s.u->owner, s.p) >= 0) return o;
  // Hostile orvane 6 costs 4 when capped, 6 otherwise.
  return cap ? -std::min(o, 4) : -o;
}

int32_t climatepowers(const statunit &s) {
  if (s.p < 0) return 0;
  // Units with none of the six abilities skip the land and enchantment lookups.
  if (!anyfxslot(s.unr, {AB_STORMPOWER, AB_COLDPOWER, AB_FIREPOWER, AB_CHAOSPOWER, AB_MAGICPOWER, AB_DARKPOWER}))
    return 0;
  int32_t r = 0, v;
  if ((v = getunitfx(s.unr, AB_STORMPOWER, 1)) > 0 && isstorm(s.p)) r += v;
  if ((v = getunitfx(s.unr, AB_COLDPOWER, 1)) > 0) r += getlandscale(s.p, SC_COLD) * v;
  // Cold and fire read one scale with opposite signs: at 2, a cold power of 3 adds 6 and a fire
  // power of 3 takes 6 away.
  if ((v = getunitfx(s.unr, AB_FIREPOWER, 1)) > 0) r -= getlandscale(s.p, SC_COLD) * v;
  if ((v = getunitfx(s.unr, AB_CHAOSPOWER, 1)) > 0) r += unrestscale(s.p) * v;
  if ((v = getunitfx(s.unr, AB_MAGICPOWER, 1)) > 0) r -= std::clamp<int32_t>(land[s.p].scales[SC_DRAIN], -3, 3) * v;
  if ((v = getunitfx(s.unr, AB_DARKPOWER, 1)) > 0) {
    if (landdarkness(s.p)) r += v;
    if (findench(EN_DARKLIGHT, s.p, -1) >= 0) r -= v;
  }
  return r;
}

// Each threshold reached adds one: 120 gives 3.
int32_t xpsteps(int32_t xp) { return (xp >= 15) + (xp >= 50) + (xp >= 100) + (xp >= 200) + (xp >= 400); }

int32_t sacredgodpath(const statunit &s, int32_t path) {
  return issacred(s.unr) ? godpath(s.u->owner, path) : 0;
}

bool swampy(const statunit &s) {
  if (s.p < 0 || s.sea || (s.m->flags & MF_SWAMPSURVIVAL)) return false;
  return (landgeo[s.p].terrain & TER_SWAMP) || findench(EN_QUAGMIRE, s.p, -1) >= 0;
}

bool landlubber(const statunit &s) { return !(s.m->flags & (MF_AMPHIBIAN | MF_AQUATIC)); }
