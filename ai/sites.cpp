/*
 * Sends a computer kingdom's commanders to search for magic sites, enter known ones and claim
 * thrones. Each pass walks the kingdom's commanders, works out points for the province they are in
 * and offers the order through aigive, which decides whether it is taken. Site slots go through
 * slotsite, so an invalid site number reads as an empty slot. Searching and claiming are limited
 * to one commander in a province by counting the orders already given there.
 */
#include "ai/sites.h"

#include <algorithm>

#include "ai/driver.h"
#include "ai/ordercount.h"
#include "ai/phases_pending.h"
#include "ai/strength.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/items_fx.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_alliance.h"
#include "game/rules_paths.h"
#include "gamedata/sites.h"
#include "turn/ordermenu.h"
#include "turn/orders.h"

namespace {

enum {
  ST_SEARCHGOOD = 150,
  ST_SEARCHLEVELMAX = 3,
  ST_FX_VOIDSUM = 206,
  ST_FX_VOIDSANITY = 277,
  ST_FEAT_SUMMON = 18,
  ST_FEAT_VOID = 57,
  ST_FEAT_THRONE = 276,
  ST_ORD_CLAIM = 69,
};

// The site of a slot, when it names a row of the site table; else 0.
int32_t slotsite(int32_t lnr, int32_t slot) {
  const int32_t s = land[lnr].sites[slot];
  return s >= 1 && s < SITEROWS ? s : 0;
}

}  // namespace

int32_t cansearchmore(int32_t cnr, int32_t lnr) {
  if (cnr < 0 || cnr >= MAXCOMS || lnr < 1 || lnr > MAXLNR) return 0;
  const int32_t u = com[cnr].unr;
  if (u < 0 || u >= MAXUNITS) return 0;
  const int32_t o = unit[u].owner;
  if (o < 0 || o >= MAXKINGDOMS) return 0;
  // Skill above 3 finds nothing more: level 5 counts as 3, so a province searched to 2 in that
  // path is worth another look and one searched to 3 is not.
  for (int32_t p = 0; p < NPATHS; p++)
    if (std::min(getpath(cnr, p), static_cast<int32_t>(ST_SEARCHLEVELMAX)) > land[lnr].searched[o][p]) return 1;
  return 0;
}

void ai_search(int32_t knr) {
  dbgprintf2("  ai_search\n");
  for (int32_t c : aiowncoms(knr)) {
    if (!aiowncom(c, knr) || !ismage(c)) continue;
    const int32_t p = aicomland(c);
    // Strong commanders are kept for other work: strength 150 passes about half the time, 300 or
    // more never.
    if (!aiheldland(knr, p) || comstr(c) > random(300)) continue;
    for (int32_t i = 0; i < LANDSITES; i++) {
      const int32_t s = slotsite(p, i);
      if (s == 0 || land[p].siteknown[i]) continue;
      const int32_t path = sitedata[s].path;
      // The hidden site's own path and level are read, so a mage searches only where he can really
      // find something.
      if (path < 0 || path >= NPATHS || getpath(c, path) < sitedata[s].level) continue;
      if (nbrorders(p, ORD_SEARCH) == 0 && aigood[c] < ST_SEARCHGOOD && aigive(c, ST_SEARCHGOOD, ORD_SEARCH, 0))
        dbgprintf2("%s searching (good %d)\n", com[c].name, ST_SEARCHGOOD);
      // One findable site settles the matter, whether or not the order was given.
      break;
    }
  }
}

void ai_entersite(int32_t knr) {
  dbgprintf2("  ai_entersite\n");
  // First the commanders who feed on the void, then everyone for what a site gives.
  for (int32_t pass = 0; pass < 2; pass++) {
    for (int32_t c : aiowncoms(knr)) {
      if (!aiowncom(c, knr) || magicsum(c) <= 0) continue;
      const int32_t p = aicomland(c);
      if (p < 1) continue;
      const int32_t voidsum = pass == 0 ? getitemfx(c, ST_FX_VOIDSUM, 1) : 0;
      if (pass == 0 && voidsum <= 0) continue;
      if (pass == 1 && random(100) >= 90) continue;
      const bool sane = getitemfx(c, ST_FX_VOIDSANITY, 1) > 0;
      const bool god = kingdom[knr].god == c;
      for (int32_t i = 0; i < LANDSITES; i++) {
        const int32_t s = slotsite(p, i);
        if (s == 0 || !land[p].siteknown[i] || ces(c, i) <= 0) continue;
        int32_t good = 0;
        for (int32_t f = 0; f < SITEFEATS && sitedata[s].featid[f] != 0; f++) {
          const int32_t code = sitedata[s].featid[f];
          // A voidsum of 10 gives 300 points. The god is left out, as is anyone without the sanity
          // effect.
          if (pass == 0 && code == ST_FEAT_VOID && sane && !god) good += (voidsum + 5) * 20;
          if (pass == 1 && code == ST_FEAT_SUMMON) good += aimonstr(sitedata[s].featval[f]);
          if (pass == 1 && code == ST_FEAT_VOID && sane) good += 75;
        }
        // A site with nothing for this pass is offered at 0 points, and the loop goes on to the
        // remaining slots.
        if (!aigive(c, good, ORD_ENTERSITE, i)) continue;
        if (pass == 0)
          dbgprintf("%s entersite (cont. voidsum) (good %d)\n", com[c].name, good);
        else
          dbgprintf("%s entersite (good %d)\n", com[c].name, good);
      }
    }
  }
}

void ai_claimthrones(int32_t knr) {
  dbgprintf2("  ai_claimthrones\n");
  dbgprintf("ai_claimthrones\n");
  for (int32_t c : aiowncoms(knr)) {
    if (!aiowncom(c, knr)) continue;
    const int32_t p = aicomland(c);
    // Claiming takes holy level 3 or the kingdom's god himself.
    if (p < 1 || (getpath(c, P_HOLY) < 3 && kingdom[knr].god != c)) continue;
    // The site value is read as signed, so one with the top bit set counts as negative and passes.
    if (!allied(land[p].fortowner, knr) || static_cast<int16_t>(land[p].sitevalue) > 0) continue;
    if (gf2(p, ST_FEAT_THRONE, 0, 0, 0, 0) <= 0 || nbrorders(p, ST_ORD_CLAIM) > 0) continue;
    // At least 500 points, well above the 150 of a search.
    const int32_t good = drn(2000) + 500;
    if (aigive(c, good, ST_ORD_CLAIM, 0)) dbgprintf2("%s claiming (good %d)\n", com[c].name, good);
  }
}
