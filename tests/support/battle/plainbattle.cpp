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
#include "game/monflags.h"
#include "gamedata/monsters.h"
#include "game/squadunits.h"

int32_t pb_castlemode = 0;

static void nation(int32_t k, const char *name) {
  kingdomrec &r = kingdom[k];
  r.controller = CTRL_AI;
  r.teamleader = (int16_t)k;
  r.god = r.prophet = -1;
  r.capital = -1;
  mystrcpy(r.name, name, sizeof r.name);
}

// A soldier in the given slot, as unit creation leaves one.
static void soldier(int32_t u, int32_t mnr, int32_t owner, int32_t snr) {
  clearunit(u);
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

// One side's army: the type and squad order of each of its squads, in turn.
struct army {
  const int32_t *types;
  const uint8_t *sords;
  int32_t n;
};

// The side's soldiers from *slot on, stride apart, in squads of its commanders.
static void troops(int32_t k, const army &a, int32_t n, const int32_t *coms, int32_t *slot, int32_t stride) {
  int32_t squads = (n + PB_SQUAD - 1) / PB_SQUAD;
  int32_t made = 0;
  for (int32_t s = 0; s < squads; s++) {
    comrec &c = com[coms[s / PB_COMSQUADS]];
    int32_t snr = k * 5000 + s;
    int32_t j = s % PB_COMSQUADS;
    c.snr[j] = snr;
    c.sord[j] = a.sords[s % a.n];
    c.sxpos[j] = (int8_t)(j * 2);
    for (int32_t i = 0; i < PB_SQUAD && made < n; i++, made++) {
      soldier(*slot, a.types[s % a.n], k, snr);
      *slot += stride;
    }
  }
}

static void armies(int32_t n, int32_t spread, const army &def, const army &att) {
  if (n < 1) n = 1;
  cleargame(1);
  pb_castlemode = 0;
  seedrandom(4711);
  landcount = 2;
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
  int32_t stride = spread ? (MAXUNITS - 1 - first) / (2 * n - 1 > 0 ? 2 * n - 1 : 1) : 1;
  std::vector<int32_t> defcoms(comsfor(n)), attcoms(comsfor(n));
  int32_t defslot = first, attslot = first + n * stride;
  // Both sides' commanders before any soldier, so that newcom's slots stay
  // below the soldiers'.
  leaders(PB_DEF, n, defcoms.data());
  leaders(PB_ATT, n, attcoms.data());
  troops(PB_DEF, def, n, defcoms.data(), &defslot, stride);
  troops(PB_ATT, att, n, attcoms.data(), &attslot, stride);
}

static const uint8_t attacking[] = {SO_ATTACK, SO_ATTACK, SO_ATTACK};

void plainbattle(int32_t n, int32_t spread) {
  static const int32_t deftypes[] = {PB_DEFTYPE}, atttypes[] = {PB_ATTTYPE};
  armies(n, spread, {deftypes, attacking, 1}, {atttypes, attacking, 1});
}

// A made-up row past the shipped types: a copy of the base with a new name.
static monrow &beast(int32_t row, int32_t base, const char *name) {
  mondata[row] = mondata[base];
  mystrcpy(mondata[row].name, name, sizeof mondata[row].name);
  return mondata[row];
}

static void beastfx(monrow &m, uint16_t fx, int32_t value) {
  int32_t i = 0;
  while (i < MONFX - 1 && m.fxid[i]) i++;
  m.fxid[i] = fx;
  m.fxval[i] = value;
}

void beastbattle(int32_t n) {
  monrow &t = beast(PB_TRAMPLER, PB_DEFTYPE, "Fixture Trampler");
  t.size = 4;
  t.hp = 30;
  t.flags |= MF_TRAMPLE;
  beast(PB_ETHEREAL, PB_DEFTYPE, "Fixture Shade").flags |= MF_ETHEREAL;
  monrow &w = beast(PB_SWALLOWER, PB_DEFTYPE, "Fixture Swallower");
  w.size = 5;
  w.hp = 40;
  w.flags |= MF_TRAMPLE;
  beastfx(w, 373, 1);  // swallows what it tramples
  beastfx(w, 374, 3);  // and digests it
  beastfx(beast(PB_SHAPER, PB_ATTTYPE, "Fixture Shifter"), 194, PB_SECONDSHAPE);
  beast(PB_SECONDSHAPE, PB_ATTTYPE, "Fixture Shifted").hp = 6;
  beastfx(beast(PB_BERSERKER, PB_ATTTYPE, "Fixture Berserker"), 190, 1);
  static const int32_t deftypes[] = {PB_TRAMPLER, PB_ETHEREAL, PB_SWALLOWER};
  static const int32_t atttypes[] = {PB_SHAPER, PB_BERSERKER, PB_ETHEREAL};
  armies(n, 0, {deftypes, attacking, 3}, {atttypes, attacking, 3});
}

void flierbattle(int32_t n) {
  monrow &f = beast(PB_FLIER, PB_ATTTYPE, "Fixture Flier");
  f.flags |= MF_FLYING;
  f.mor = 4;  // soon routed, and then gone at once
  static const int32_t deftypes[] = {PB_DEFTYPE, PB_FLIER}, atttypes[] = {PB_FLIER};
  static const uint8_t defsords[] = {SO_ATTACK, SO_FLYATK}, attsords[] = {SO_FLYATK};
  armies(n, 0, {deftypes, defsords, 2}, {atttypes, attsords, 1});
}

int32_t fixturebattle(const char *name, int32_t n, int32_t spread) {
  if (!strcmp(name, "plain"))
    plainbattle(n, spread);
  else if (!strcmp(name, "beasts"))
    beastbattle(n);
  else if (!strcmp(name, "fliers"))
    flierbattle(n);
  else
    return 0;
  return 1;
}

int32_t fightbattle(uint32_t seed, int32_t keep, int16_t abort) {
  if (!keep) memset(checksums, 0, sizeof checksums);
  seedrandom(seed);
  initbattle(PB_LAND, PB_DEF, PB_ATT, pb_castlemode, 0, 0);
  return dobatl(PB_DEF, PB_ATT, 0, 1, abort, PB_LAND);
}

int32_t fightrecorded(uint32_t seed, char *path, int32_t size) {
  path[0] = 0;
  FILE *f = crvcr(PB_DEF, PB_LAND, PB_DEF, PB_ATT, pb_castlemode, (int32_t)seed, 0, 0, PB_LAND);
  if (!f) return -3;
  int32_t w = fightbattle(seed, 0, 0);
  putchecksums(f);
  for (int32_t i = 0; i < MAXVCRS; i++) {
    vcrpath(path, size, PB_DEF, i);
    if (gamefilepending(path)) break;
  }
  if (closegamefile(f) != 1) path[0] = 0;
  return w;
}

int32_t replayrecord(const char *path) {
  FILE *f = fopen(path, "rb");
  if (!f) return -3;
  cleargame(1);
  setfileversion(FILEVERSION);
  int32_t lnr, def, att, castle, seed, lsatt, lsdef, provarg;
  int32_t ok = findvcr(f, 0) && readvcr(&lnr, &def, &att, &castle, &seed, &lsatt, &lsdef, &provarg, 1, f) &&
               readchecksums(f) >= 0;
  fclose(f);
  if (!ok) return -3;
  seedrandom((uint32_t)seed);
  initbattle(lnr, def, att, castle, (int16_t)lsdef, (int16_t)lsatt);
  return dobatl(def, att, 1, 1, 1, provarg);
}
