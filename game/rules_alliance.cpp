/*
 * Answers who stands with whom, and what value a numbered attribute has for a nation, population
 * type, site, province or kingdom. Province questions go through walksites, which decides which
 * sites and entries count, and combine, which adds values or keeps the largest. gf2 builds on both
 * and adds the province's population type and, on request, its owners' nations; the kingdom-wide
 * functions repeat it over provinces 1 to landcount. Kingdom and nation numbers share one range
 * check, and unknown numbers mostly give 0 or the caller's default.
 */
#include "game/rules_alliance.h"
#include "foundation/fatal.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_orvanes.h"
#include "gamedata/general.h"
#include "gamedata/nations.h"
#include "gamedata/population.h"
#include "gamedata/sites.h"

// The site of the last match in the latest gf2 call, or -1 when no site matched, even if the
// population type or a nation supplied the value.
int32_t gf2lastsite = -1;

enum { FEAT_CLAIM = 276, FEAT_UWNATION = 293, FEAT_IDEALCOLD = 73 };

static int32_t iskdm(int32_t k) { return k >= 0 && k < MAXKINGDOMS; }

int32_t teamleader(int32_t k) {
  if (!iskdm(k)) return -1;
  return kingdom[k].teamleader;
}

int32_t isdisciple(int32_t k) {
  if (!iskdm(k)) return 0;
  return kingdom[k].teamleader != k;
}

int32_t allied(int32_t a, int32_t b) {
  // Tested before the range check, so two equal numbers count as allied even when neither is a
  // kingdom.
  if (a == b) return 1;
  if (!iskdm(a) || !iskdm(b)) return 0;
  if (kingdom[a].controller == CTRL_NONE || kingdom[b].controller == CTRL_NONE) return 0;
  return kingdom[a].teamleader == kingdom[b].teamleader;
}

int32_t isplayer(int32_t k) {
  if (!iskdm(k)) return 0;
  uint16_t c = kingdom[k].controller;
  return c == CTRL_HUMAN || c == CTRL_AI;
}

int32_t isplayer2(int32_t k) {
  if (!iskdm(k)) return 0;
  uint16_t c = kingdom[k].controller;
  return c == CTRL_HUMAN || c == CTRL_AI || c == CTRL_ELIMINATED || c == CTRL_OUT;
}

int32_t getnatattr(int32_t n, int32_t code, int32_t def, int32_t nth) {
  if (!iskdm(n)) return def;
  const nationrow &r = nationdata[n];
  // nth counts down only on entries with the right code, so 0 asks for the first match and 1 for
  // the second. An id of 0 or less ends the list.
  for (int32_t i = 0; i < NATIONATTRS && r.featid[i] > 0; i++)
    if (r.featid[i] == code && nth-- == 0) return r.featval[i];
  return def;
}

int32_t natattr(int32_t n, int32_t code) { return getnatattr(n, code, 0, 0); }
int32_t natattr2(int32_t n, int32_t code) { return getnatattr(n, code, 0, 0); }

int32_t natattrpair(int32_t n, int32_t code, int32_t value) {
  if (!iskdm(n)) return 0;
  const nationrow &r = nationdata[n];
  for (int32_t i = 0; i < NATIONATTRS && r.featid[i] > 0; i++)
    if (r.featid[i] == code && r.featval[i] == value) return 1;
  return 0;
}

int32_t watnation(int32_t n) { return natattr(n, FEAT_UWNATION) > 0; }
int32_t natheat(int32_t n) { return natattr(n, FEAT_IDEALCOLD); }

int32_t poptypeattr(int32_t pt, int32_t code) {
  if (pt < 0 || pt >= POPTYPES) return 0;
  const popdefrow &r = popdefdata[pt];
  for (int32_t i = 0; i < POPDEFS && r.featid[i] >= 1; i++)
    if (r.featid[i] == code) return r.featval[i];
  return 0;
}

static int32_t issite(int32_t site) { return site >= 1 && site < SITEROWS; }

// Site codes are stored unsigned and compared as signed.
static int32_t sitecode(const siterow &r, int32_t i) { return (int16_t)r.featid[i]; }

int32_t siteattr(int32_t site, int32_t code) {
  if (!issite(site)) return 0;
  const siterow &r = sitedata[site];
  // The list ends at a stored 0, not at a negative code, so entries whose signed code is below 0
  // are still reached.
  for (int32_t i = 0; i < SITEFEATS && r.featid[i]; i++)
    if (sitecode(r, i) == code) return r.featval[i];
  return 0;
}

int32_t sitepair(int32_t site, int32_t code, int32_t value) {
  if (!issite(site)) return 0;
  const siterow &r = sitedata[site];
  for (int32_t i = 0; i < SITEFEATS && r.featid[i]; i++)
    if (sitecode(r, i) == code && r.featval[i] == value) return 1;
  return 0;
}

// Callers mostly start r at 0, so a largest value cannot then be negative: 2, -3 and 4 give 3
// summed and 4 as the largest.
static void combine(int32_t &r, int32_t v, int16_t sum) {
  if (sum)
    r += v;
  else if (v > r)
    r = v;
}

// Walks the sites of p that count; fn(site, code, value) returns 1 to stop
// the whole walk. What follows a claim entry acts only on a claimed throne.
template <class F>
static void walksites(int32_t p, int16_t all, F fn) {
  const landrec &l = land[p];
  // The first empty slot ends the province's list; a site number outside the table is merely
  // skipped.
  for (int32_t s = 0; s < LANDSITES && l.sites[s] > 0; s++) {
    // Unless all is set, only sites marked as known count.
    if (!all && !l.siteknown[s]) continue;
    int32_t site = l.sites[s];
    if (!issite(site)) continue;
    const siterow &r = sitedata[site];
    for (int32_t i = 0; i < SITEFEATS && r.featid[i]; i++) {
      int32_t code = sitecode(r, i);
      if (fn(site, code, r.featval[i])) return;
      // The claim entry itself has already reached fn. The break leaves only this site, and the
      // walk goes on with the next one.
      if (code == FEAT_CLAIM && l.sitevalue < 1) break;
    }
  }
}

int32_t gf2(int32_t p, int32_t code, int16_t sum, int16_t all, int16_t orv, int16_t holder) {
  quitif(p >= MAXLANDS, "gf2");
  // Cleared before the early return, so a negative province does not keep an older call's site.
  gf2lastsite = -1;
  if (p < 0) return 0;
  int32_t r = 0;
  walksites(p, all, [&](int32_t site, int32_t c, int32_t v) {
    if (c == code) {
      // Later matches overwrite earlier ones, so with several this is not necessarily the site
      // with the largest value.
      gf2lastsite = site;
      combine(r, v, sum);
    }
    return 0;
  });
  const landrec &l = land[p];
  combine(r, poptypeattr(l.poptype, code), sum);
  if (orv && l.orvane >= 1 && iskdm(l.orvowner)) combine(r, natattr(l.orvowner, code), sum);
  if (holder) combine(r, natattr(l.fortowner, code), sum);
  return r;
}

int32_t gf2orv(int32_t p, int32_t code, int16_t sum, int16_t all) { return gf2(p, code, sum, all, 1, 0); }

// Gathers a whole range of codes in one walk instead of a gf2 call for each. sums must hold hi -
// lo + 1 values: codes 10 to 12 fill sums[0] to sums[2]. gf2lastsite is left alone.
void gf2sums(int32_t p, int32_t lo, int32_t hi, int16_t all, int32_t *sums) {
  quitif(p >= MAXLANDS, "gf2");
  for (int32_t c = lo; c <= hi; c++) sums[c - lo] = 0;
  if (p < 0) return;
  walksites(p, all, [&](int32_t, int32_t c, int32_t v) {
    if (c >= lo && c <= hi) sums[c - lo] += v;
    return 0;
  });
  for (int32_t c = lo; c <= hi; c++) sums[c - lo] += poptypeattr(land[p].poptype, c);
}

int32_t gf2all(int32_t code, int16_t sum, int16_t all) {
  int32_t r = 0;
  // Each gf2 call resets gf2lastsite, so afterwards it speaks only of the last province.
  for (int32_t p = 1; p <= landcount; p++) combine(r, gf2(p, code, sum, all, 0, 0), sum);
  return r;
}

int32_t hassitepair(int32_t p, int32_t code, int32_t value, int16_t all) {
  quitif(p >= MAXLANDS, "gf2");
  if (p < 0) return 0;
  int32_t found = 0;
  // The result is stored and returned at once, so the first match stops the walk.
  walksites(p, all, [&](int32_t, int32_t c, int32_t v) { return found = c == code && v == value; });
  return found;
}

int32_t hassiteattr(int32_t code, int32_t value, int16_t all) {
  // Compares each province's largest value, not its single entries: with entries 3 and 5, asking
  // for 3 fails where hassitepair would succeed. A value of 0 also matches a province that lacks
  // the code.
  for (int32_t p = 1; p <= landcount; p++)
    if (gf2(p, code, 0, all, 0, 0) == value) return 1;
  return 0;
}

int32_t kingsiteattr(int32_t k, int32_t code, int32_t value) {
  // The nation is not asked about 0, because natattr also gives 0 for an absent attribute.
  if (value != 0 && natattr(k, code) == value) return 1;
  for (int32_t p = 1; p <= landcount; p++)
    if (land[p].fortowner == k && hassitepair(p, code, value, 0)) return 1;
  return 0;
}

// Two different kingdoms, both in play, under one team leader.
static int32_t teammates(int32_t a, int32_t b) { return a != b && allied(a, b); }

// r is the starting value that the provinces' values are combined into. Provinces are chosen by
// fortowner, and only known sites count.
static int32_t heldsites(int32_t k, int32_t code, int16_t sum, int16_t team, int32_t r) {
  for (int32_t p = 1; p <= landcount; p++) {
    int32_t h = land[p].fortowner;
    if (h == k || (team && teammates(k, h))) combine(r, gf2(p, code, sum, 0, 0, 0), sum);
  }
  return r;
}

int32_t natsiteattr(int32_t k, int32_t code, int16_t sum, int16_t team) {
  // Starts from the nation's own attribute, which teamsiteattr leaves out by starting from 0.
  return heldsites(k, code, sum, team, natattr(k, code));
}

int32_t teamsiteattr(int32_t k, int32_t code, int16_t sum) { return heldsites(k, code, sum, 1, 0); }

int32_t getbes(int32_t k, int32_t id) {
  if (!iskdm(k)) return 0;
  const orvanesrec &o = orvanes[k];
  for (int32_t i = 0; i < GODEFFECTS && o.effid[i]; i++)
    if (o.effid[i] == (uint32_t)id) return o.effval[i];
  return 0;
}

int32_t scaleidx(int32_t v) {
  if (v < -3) v = -3;
  if (v > 3) v = 3;
  if (researchscale == 2) {
    // Differs from the formula below at -1 and 1, where the division would give 0 and the table
    // gives 1 and -1.
    static const int32_t two[7] = {2, 1, 1, 0, -1, -1, -2};
    return two[v + 3];
  }
  // The sign is turned round and the division cuts toward 0: with researchscale 1 a v of 2 gives 0
  // and 3 gives -1, and with researchscale 3 a v of 2 gives -2.
  return -(researchscale * v) / 3;
}
