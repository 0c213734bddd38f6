#include "battle/fieldench.h"

#include <initializer_list>

#include "battle/battlestate.h"
#include "battle/fieldquery.h"
#include "battle/grid.h"
#include "battle/newround.h"
#include "battle/tempunits.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/enchantments.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/names.h"
#include "game/records_ench.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_hp.h"
#include "game/rules_links.h"
#include "game/rules_paths.h"
#include "game/rules_predicates.h"
#include "gamedata/monsters.h"
#include "magic/blast.h"

void (*fieldblasthook)(const fieldblastseen &b) = nullptr;

namespace {

// Battlefield-wide areas: everybody, or a random share of the field.
enum { AREA_5PCT = 662, AREA_HALF = 663, AREA_10PCT = 664, AREA_ALL = 666 };

struct fieldblast {
  int64_t dmg;
  int32_t area, effect;
  uint32_t flags;
  int32_t spr, len, pen, path;
};

void blast(int32_t caster, int32_t x, int32_t y, const fieldblast &b) {
  if (fieldblasthook) fieldblasthook({caster, x, y, b.dmg, b.area, b.effect, b.flags, b.path});
  blastland = batland;
  blastsquare(caster, x, y, 10, b.dmg, b.area, b.effect, b.flags, 0, b.spr, b.len, b.pen, b.path, 0);
}

bool livecaster(int32_t c) { return c >= 0 && c < MAXUNITS && unit[c].hp > 0; }
bool wounded(int32_t u) { return unit[u].hp < getmaxhp(u); }
int32_t coldscale() { return getlandscale(batland, SC_COLD); }
bool localhas(int32_t kind) { return findench(kind, batland, -1) >= 0; }

// Summons of a type or monster tag on a random square.
void summonat(int32_t caster, int64_t code, int32_t x, int32_t y, int32_t path) {
  blast(caster, x, y, {code, 0, 1, 0, -1, 0, 1, path});
}

void seaplague() {
  if (!(landgeo[batland].terrain & TER_SEA)) return;
  for (int32_t i = firstlandunit(batland); i >= 0; i = nextlandunit(batland, i))
    if (unit[i].hp > 0 && wounded(i) && !isdemon(i) && !islifeless(i)) unit[i].aff |= AFF_DISEASED;
}

void madness(int32_t owner) {
  for (int32_t i = firstlandunit(batland); i >= 0; i = nextlandunit(batland, i)) {
    unitrec &u = unit[i];
    // Off the field (swallowed, fled) a unit is out of the enchantment's reach.
    if (u.hp <= 0 || u.owner != owner || u.x < 0 || ismor50(i)) continue;
    bool go = getunitfx(i, 190, 0) > 0;
    if (!go) go = random(100) < 5 || wounded(i);
    if (go) u.ben |= 0x100;
  }
}

// Wounded units spawn beings, ever less often as the battle goes on.
void spawn(int32_t owner, bool second) {
  int32_t &count = second ? spawncount86 : spawncount78;
  for (int32_t i = firstlandunit(batland); i >= 0; i = nextlandunit(batland, i)) {
    const unitrec &u = unit[i];
    if (u.hp <= 0 || u.x < 0 || !wounded(i) || islifeless(i) || isundead(i)) continue;  // on the field only
    if (u.mnr == (second ? 1821 : 816)) continue;
    int32_t chance = second ? 2 * (10 - count) : 25 - 2 * count;
    if (random(100) >= chance) continue;
    if (second) {
      newtempunit(1821, u.x, u.y, owner, -1);
    } else {
      int32_t t = random(100) < 50 ? 815 : 816;
      int32_t y = random(100) < 50 ? bg.h - 2 : 1;
      newtempunit(t, u.x, y, owner, -1);
    }
  }
  count++;
}

// The swarm falls on the undead and the plagued first.
void swarm(int32_t caster) {
  const uint32_t masks[][2] = {{0x20, 0x8}, {0x20, 0}, {0, 0x8}, {0, 0}};
  int32_t v = -1;
  for (auto &m : masks)
    if (v < 0) v = randfieldunit(0, m[0], 0, m[1], 0);
  if (v < 0) return;
  dbgprintf("ravenous swarm smiting %s\n", unitname(v));
  int32_t x = unit[v].x, y = unit[v].y;
  blast(caster, x, y, {1ll << 35, 1, 11, 0x204080, -1, 0, 1, 6});
  blast(caster, x, y, {7, 1, 24, 0x204080, 10060, 4, 1, 6});
}

void phantasms(int32_t caster) {
  int32_t c = u2c(caster);
  int32_t n = c >= 0 ? getpath(c, P_AIR) : 0;
  for (int32_t k = 0; k < n; k++) {
    int32_t t = randphantasm();
    int32_t x = random(bg.w);
    int32_t y = random(bg.h);
    summonat(caster, t, x, y, 1);
  }
}

void hordes(int32_t caster) {
  for (int64_t code : {-2, -1}) {
    int32_t n = code == -2 ? ndrn(6, 2) - battleturn / 2 : ndrn(6, 4);
    for (int32_t k = 0; k < n; k++) {
      int32_t x = 1 + random(bg.w - 2);
      int32_t y = 1 + random(bg.h - 2);
      summonat(caster, code, x, y, 5);
    }
  }
}

void act(const enchrec &e) {
  const int32_t c = e.caster;
  const int32_t owner = livecaster(c) ? unit[c].owner : e.eowner;
  auto at11 = [c](const fieldblast &b) { blast(c, 1, 1, b); };
  switch (e.kind) {
    case 3: at11({1, AREA_HALF, 2, 0x21080, 10204, 9, 3, 4}); break;
    case 4: at11({10, AREA_HALF, 3, 0x20080080, 10234, 9, 1, 5}); break;
    case 5: at11({2, AREA_HALF, 103, 0x20001080, 10249, 9, 2, 4}); break;
    case 6:
      if (!localhas(9)) {
        bool wet = israin(batland) || issnow(batland);
        at11({5 - coldscale() - (wet ? 3 : 0), AREA_HALF, 3, 0xa0, 10227, 5, 1, 0});
      }
      break;
    case 9:
      if (!localhas(6)) at11({coldscale() + 4 + (issnow(batland) ? 2 : 0), AREA_HALF, 3, 0x280, 10228, 5, 1, 2});
      break;
    case 10: seaplague(); break;
    case 11:
      at11({4, AREA_HALF, 2, 0x40, 10180, 9, 1, -1});
      at11({0x400, AREA_ALL, 11, 0, -1, 0, 1, -1});
      break;
    case 12: at11({1, AREA_ALL, 4, 0x40080, 10060, 9, 1, 5}); break;
    case 13: madness(e.eowner); break;
    case 15:
      if (c >= 0 && c < MAXUNITS && land[batland].orvane > 0 && land[batland].orvowner == unit[c].owner)
        at11({999, AREA_ALL, 105, 0x41080, -1, 0, 1, 4});
      break;
    case 21:
      at11({5, AREA_HALF, 2, 0x1000048, -1, 0, 3, 4});
      at11({0x1000, AREA_HALF, 11, 0x1000000, -1, 0, 1, 4});
      break;
    case 25: at11({6, AREA_HALF, 2, 0x60, 10248, 9, 1, 0}); break;
    case 34: at11({15, isstorm(batland) ? AREA_10PCT : AREA_5PCT, 2, 0x880, 10219, 9, 1, 1}); break;
    case 45: at11({5, AREA_10PCT, 7, 0x2080, 10059, 5, 1, 6}); break;
    case 58: at11({2, AREA_HALF, 56, 0x1080, -1, 0, 1, 0}); break;
    case 71:
      if (livecaster(c)) phantasms(c);
      break;
    case 78: spawn(owner, false); break;
    case 86: spawn(owner, true); break;
    case 88:
      if (livecaster(c)) {
        int32_t n = drn(6);
        if (landgeo[batland].terrain & (0x90 | 0x400000)) n *= 2;
        for (int32_t k = 0; k < n; k++) blast(c, 0, 0, {284, 0, 43, 0, -1, 0, 1, 6});
      }
      break;
    case 92: swarm(c); break;
    case 96:
      if (livecaster(c)) hordes(c);
      break;
    default: break;
  }
}

}  // namespace

void fieldenchs() {
  for (int32_t i = 0; i <= highestench && i < MAXENCH; i++) {
    const enchrec &e = ench[i];
    if (e.kind > 0 && (e.elnr == batland || e.elnr == -1)) act(e);
  }
}
