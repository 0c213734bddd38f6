/*
 * Sets up a small battle in the global game tables and fights it, either directly, while writing a
 * record, or again from such a record. The armies must be built before a direct or recorded fight,
 * which takes them from the tables, whereas a replay clears the tables and loads them from its
 * file. Building and fighting each seed the random generator, so neither depends on draws made
 * earlier.
 */
#include "tests/support/battle/plainbattle.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "battle/battlestate.h"
#include "battle/driver.h"
#include "battle/target.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "foundation/strings.h"
#include "game/commanders.h"
#include "game/files_header.h"
#include "game/files_replay.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/reset.h"
#include "game/units.h"
#include "gamedata/monsters.h"
#include "game/squadunits.h"

static void nation(int32_t k, const char *name) {
  kingdomrec &r = kingdom[k];
  r.controller = CTRL_AI;
  // Each nation leads its own team, so the two are not on the same one.
  r.teamleader = (int16_t)k;
  r.god = r.prophet = -1;
  r.capital = -1;
  mystrcpy(r.name, name, sizeof r.name);
}

// A soldier in the given slot, as unit creation leaves one.
static void soldier(int32_t u, int32_t mnr, int32_t owner, int32_t snr) {
  clearunit(u);
  // Raised to cover this slot, which may lie far above the last one when the soldiers are spread
  // out.
  if (u > highestunit) highestunit = u;
  setunitmnr(u, mnr);
  unitrec &r = unit[u];
  r.owner = (int16_t)owner;
  r.home = PB_LAND;
  r.age = 20;
  setunitsnr(u, snr);
  setunitlnr(u, PB_LAND);
  setunithp(u, mondata[mnr].hp);
  fullammo(u);
}

// Rounds up, with 20 * 5 = 100 soldiers to a commander: 100 soldiers need one commander and 101
// need two.
static int32_t comsfor(int32_t n) {
  const int32_t perc = (int32_t)PB_SQUAD * (int32_t)PB_COMSQUADS;
  return (n + perc - 1) / perc;
}

// The side's commanders, in the first free slots.
static void leaders(int32_t k, int32_t n, int32_t *coms) {
  for (int32_t i = 0; i < comsfor(n); i++) {
    coms[i] = newcom(PB_COMTYPE, k);
    quitif(coms[i] < 0, "plainbattle: no commander");
    setunitlnr(com[coms[i]].unr, PB_LAND);
  }
}

// The side's soldiers from *slot on, stride apart, in squads of its commanders.
static void troops(int32_t k, int32_t mnr, int32_t n, const int32_t *coms, int32_t *slot, int32_t stride) {
  // Rounds up as well: 45 soldiers make three squads of 20, 20 and 5.
  int32_t squads = (n + PB_SQUAD - 1) / PB_SQUAD;
  int32_t made = 0;
  for (int32_t s = 0; s < squads; s++) {
    // Squad 7 belongs to commander 7 / 5 = 1 in place 7 % 5 = 2, which gives it sxpos 4.
    comrec &c = com[coms[s / PB_COMSQUADS]];
    // Squad numbers start at 25000 for the defender and 30000 for the attacker, so they stay
    // distinct while a side has at most 5000 squads.
    int32_t snr = k * 5000 + s;
    int32_t j = s % PB_COMSQUADS;
    c.snr[j] = snr;
    c.sord[j] = SO_ATTACK;
    c.sxpos[j] = (int8_t)(j * 2);
    // made runs on across the squads, so the last one takes only the soldiers that remain.
    for (int32_t i = 0; i < PB_SQUAD && made < n; i++, made++) {
      soldier(*slot, mnr, k, snr);
      *slot += stride;
    }
  }
}

void plainbattle(int32_t n, int32_t spread) {
  if (n < 1) n = 1;
  cleargame(1);
  seedrandom(4711);
  landcount = 2;
  // Entry 0 is cleared too, so the loop covers three entries for two provinces.
  for (int32_t p = 0; p <= landcount; p++) {
    memset(&landgeo[p], 0, sizeof landgeo[p]);
    landgeo[p].hfseed = 1000 + p;
  }
  mystrcpy(land[PB_LAND].name, "Plainfield", sizeof land[PB_LAND].name);
  mystrcpy(land[2].name, "Far Hills", sizeof land[2].name);
  land[PB_LAND].owner = PB_DEF;
  nation(PB_DEF, "Defenders");
  nation(PB_ATT, "Attackers");
  // Commanders take the first slots; the soldiers follow them, or spread
  // over the whole table.
  int32_t first = 2 * comsfor(n);
  // The 2 * n soldiers have 2 * n - 1 gaps between them, so rounding down keeps the last slot,
  // first + (2 * n - 1) * stride, at or below MAXUNITS - 1.
  int32_t stride = spread ? (MAXUNITS - 1 - first) / (2 * n - 1 > 0 ? 2 * n - 1 : 1) : 1;
  std::vector<int32_t> defcoms(comsfor(n)), attcoms(comsfor(n));
  // The attackers start n strides on, one stride past the last defender.
  int32_t defslot = first, attslot = first + n * stride;
  // Both sides' commanders before any soldier, so that newcom's slots stay
  // below the soldiers'.
  leaders(PB_DEF, n, defcoms.data());
  leaders(PB_ATT, n, attcoms.data());
  troops(PB_DEF, PB_DEFTYPE, n, defcoms.data(), &defslot, stride);
  troops(PB_ATT, PB_ATTTYPE, n, attcoms.data(), &attslot, stride);
}

int32_t fightbattle(uint32_t seed, int32_t keep, int16_t abort) {
  if (!keep) memset(checksums, 0, sizeof checksums);
  // Seeded before initbattle, so random draws made while preparing the battle follow the seed too.
  seedrandom(seed);
  initbattle(PB_LAND, PB_DEF, PB_ATT, 0, 0, 0);
  return dobatl(PB_DEF, PB_ATT, 0, 1, abort, PB_LAND);
}

int32_t fightrecorded(uint32_t seed, char *path, int32_t size) {
  path[0] = 0;
  FILE *f = crvcr(PB_DEF, PB_LAND, PB_DEF, PB_ATT, 0, (int32_t)seed, 0, 0, PB_LAND);
  if (!f) return -3;
  int32_t w = fightbattle(seed, 0, 0);
  // Written after the fight, which is when the checksums exist.
  putchecksums(f);
  // Finds the record's path by looking for the file still pending, so it has to run before
  // closegamefile.
  for (int32_t i = 0; i < MAXVCRS; i++) {
    vcrpath(path, size, PB_DEF, i);
    if (gamefilepending(path)) break;
  }
  // A record that did not close properly leaves the path empty, but the winner is still returned.
  if (closegamefile(f) != 1) path[0] = 0;
  return w;
}

int32_t replayrecord(const char *path) {
  FILE *f = fopen(path, "rb");
  if (!f) return -3;
  cleargame(1);
  setfileversion(FILEVERSION);
  int32_t lnr, def, att, castle, seed, lsatt, lsdef, provarg;
  // The parts are read in file order, and the first one that fails stops the rest.
  int32_t ok = findvcr(f, 0) && readvcr(&lnr, &def, &att, &castle, &seed, &lsatt, &lsdef, &provarg, 1, f) &&
               readchecksums(f) >= 0;
  fclose(f);
  if (!ok) return -3;
  seedrandom((uint32_t)seed);
  // Takes lsdef before lsatt, the reverse of the order in which readvcr delivers them. The
  // checksums just read are left in place for the fight.
  initbattle(lnr, def, att, castle, (int16_t)lsdef, (int16_t)lsatt);
  return dobatl(def, att, 1, 1, 1, provarg);
}
