/*
 * Keeps the per-turn history of the kingdoms' figures and decides who may look at it.
 * host_updateendstats first has recordstats write a slot of endstats and then has grantinfo raise
 * the viewing levels. recordstats gathers the unit sums once into unitparts, and figures combines
 * them with a walk of the lands for one kingdom.
 */
#include "info/stats.h"

#include "foundation/fatal.h"
#include "game/enchantments.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/rules_alliance.h"
#include "game/rules_income.h"
#include "game/rules_kingdom.h"
#include "game/rules_links.h"
#include "game/statsvisibility.h"
#include "host/progress.h"

namespace {

enum { ENCH_EYESOFGOD = 15, FX_REVEALSTATS = 262, REVEALALL = 999 };

// Holds a figure to the largest signed 16-bit value, so 40000 becomes 32767; negative values pass
// through.
int32_t capped(int64_t v) { return v > 32767 ? 32767 : static_cast<int32_t>(v); }

// With 250 slots, turn -1 goes to slot 0 and turn 300 to slot 249, overwriting what was there.
int32_t slotof(int32_t turn) { return turn < 0 ? 0 : turn >= STATTURNS ? STATTURNS - 1 : turn; }

// The parts of every kingdom's figures that come from the units, from one walk of them.
struct unitparts {
  int32_t gold[MAXKINGDOMS];
  int64_t army[MAXKINGDOMS];
  unitparts() {
    unitgold(gold);
    armysizes(army);
  }
};

void figures(int32_t k, const unitparts &units, int32_t out[STATSERIES]) {
  int32_t provinces = 0, forts = 0;
  int64_t orvane = 0;
  for (int32_t l = 1; l <= landcount && l < MAXLANDS; l++) {
    const landrec &r = land[l];
    if (r.owner == k) provinces++;
    if (r.fortowner == k && r.fort >= 1) forts++;
    // A land with r.orvane of 4 adds 14, which the halving below turns into 7.
    if (r.orvowner == k && r.orvane > 0) orvane += r.orvane + 10;
  }
  const int32_t gems = static_cast<int32_t>(allgeminc(k));
  const int64_t army = units.army[k];
  out[ST_PROVINCES] = provinces;
  out[ST_FORTS] = forts;
  out[ST_INCOME] = capped(landkinc(k) + units.gold[k]);  // getkinc
  out[ST_GEMINCOME] = gems;  // kept as it comes, uncapped
  out[ST_RESEARCH] = capped(resspent(k) / 3);
  out[ST_ORVANE] = capped(orvane / 2);
  out[ST_ARMYSIZE] = capped(army / 4);
  out[ST_VICTORYPOINTS] = gameinfo.victory == VIC_CUMPOINTS ? kingdom[k].cumvp : nbrthrones(k);
}

}  // namespace

void recordstats(int32_t turn) {
  int32_t slot = slotof(turn);
  const unitparts units;
  for (int32_t k = 0; k < MAXKINGDOMS; k++) {
    int32_t v[STATSERIES] = {};
    // The array starts at zero and the slot is written either way, so old figures of a kingdom no
    // longer in play are overwritten.
    if (static_cast<int16_t>(kingdom[k].controller) > 0) figures(k, units, v);
    for (int32_t s = 0; s < STATSERIES; s++) endstats.series[s][slot][k] = static_cast<uint16_t>(v[s]);
  }
  endstats.last = static_cast<int16_t>(slot);
}

void grantinfo(int32_t turn) {
  if (turn < 1) return;
  for (int32_t a = FIRSTNATION; a < MAXKINGDOMS; a++) {
    for (int32_t b = FIRSTNATION; b < MAXKINGDOMS; b++)
      if (allied(a, b) || (gameinfo.gflags & GF_SCOREGRAPHS)) setinfolevel(a, b, turn, -1);
    if (findench(ENCH_EYESOFGOD, -1, a) >= 0) setinfolevel(a, -1, turn, -1);
    if (kingsiteattr(a, FX_REVEALSTATS, REVEALALL) >= 1) setinfolevel(a, -1, turn, -1);
    for (int32_t v = 0; v < STATSERIES; v++) {
      // Here the attribute is asked for by series number, and just that series is opened, where
      // the calls above pass -1.
      int32_t r = kingsiteattr(a, FX_REVEALSTATS, v);
      if (r <= 0) continue;
      dbgprintf("fnf %d %d %d\n", a, v, r);
      setinfolevel(a, -1, turn, v);
    }
    if (gameinfo.winner >= 0) setinfolevel(a, -1, turn, -1);
  }
}

void host_updateendstats(int32_t turn) {
  dbgprintf2("host: updateendstats (turn %d)\n", turn);
  recordstats(turn);
  waitscreen("");
  grantinfo(turn);
}
