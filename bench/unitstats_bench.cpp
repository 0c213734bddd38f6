// Every statistic of 150000 units once: hit points, strength, magic
// resistance, morale, darkness, attack, defence, precision, action points,
// encumbrance, map move, weapon attack and range, age and upkeep. The units
// stand in armies of 100 under 1000 commanders and as loose troops, on land,
// in swamps and at sea, some under enchantments.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include "foundation/random.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_ench.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/reset.h"
#include "game/rules_actionpoints.h"
#include "game/rules_ages.h"
#include "game/rules_combat.h"
#include "game/rules_costs.h"
#include "game/rules_darkness.h"
#include "game/rules_hp.h"
#include "game/rules_mapmove.h"
#include "game/rules_morale.h"
#include "game/rules_unitstats.h"
#include "gamedata/monsters.h"
#include "gamedata/weapons.h"
#include "game/squadunits.h"

namespace {

// Computes unit statistics over a synthetic world and reports units per second. maketypes defines
// the equipment and six unit types, setup places 150000 units of them in provinces and squads, and
// the benchmarks then loop over the unit table, adding every result to a sum so that no call can
// be dropped. The first benchmark runs with squads and the squad cache, the second takes every
// unit out of its squad and asks for fewer statistics, so their times do not compare call for
// call.
enum { UNITS = 150000, COMS = 1000, SQUAD = 100, LANDS = 500, TYPES = 6, FIRSTTYPE = 6990 };
enum { SWORD = 1996, BOW = 1997, MAIL = 996, SHIELD = 997 };

void maketypes() {
  weapondata[SWORD] = {};
  strcpy(weapondata[SWORD].name, "Bench Sword");
  weapondata[SWORD].att = 1;
  weapondata[SWORD].len = 2;
  weapondata[SWORD].flags = WF_SLASH;
  // Copied once the sword is complete, so the bow differs only in name and range; the shield is
  // taken from the mail the same way.
  weapondata[BOW] = weapondata[SWORD];
  strcpy(weapondata[BOW].name, "Bench Bow");
  weapondata[BOW].range = 30;
  armordata[MAIL] = {};
  strcpy(armordata[MAIL].name, "Bench Mail");
  armordata[MAIL].type = 5;
  armordata[MAIL].def = 2;
  armordata[MAIL].enc = 2;
  armordata[SHIELD] = armordata[MAIL];
  armordata[SHIELD].type = 4;
  static const uint64_t flags[TYPES] = {0, MF_MOUNTED, MF_FLYING | MF_UNDEAD, MF_AMPHIBIAN | MF_COLDBLOOD,
                                        MF_HOLY | MF_ANIMAL, MF_INANIMATE};
  for (int32_t i = 0; i < TYPES; i++) {
    monrow &m = mondata[FIRSTTYPE + i];
    memset(&m, 0, sizeof m);
    snprintf(m.name, NAMELEN, "Bench Type %d", i);
    m.spr = 1;
    m.size = 2 + i % 3;
    m.hp = 10 + i;
    m.str = 10;
    m.att = m.def = m.prec = 10;
    m.mr = 10;
    m.mor = i == 5 ? 50 : 10;
    m.ap = 12;
    m.enc = 2;
    m.mapmove = 2;
    m.gcost = (int16_t)(10000 + 10 * i);
    m.flags = flags[i];
    m.weapons[0] = SWORD;
    // Types 1, 3 and 5 carry the bow, types 0 and 3 the shield, so type 3 has both and types 2 and
    // 4 neither.
    if (i % 2) m.weapons[1] = BOW;
    m.armors[0] = MAIL;
    if (i % 3 == 0) m.armors[1] = SHIELD;
    m.fxid[0] = 189;  // a little regeneration here and there
    m.fxval[0] = i == 4 ? 10 : 0;
    m.fxid[1] = 232;
    m.fxval[1] = 10;
  }
}

void setup() {
  cleargame(1);
  highestmon = MAXMNR;
  maketypes();
  landcount = LANDS;
  gameturn = 40;
  for (int32_t p = 1; p <= LANDS; p++) {
    // Sea is tested first, so province 70 is sea although 7 divides it too; province 7 is swamp.
    landgeo[p].terrain = p % 10 == 0 ? int32_t(TER_SEA) : p % 7 == 0 ? int32_t(TER_SWAMP) : 0;
    land[p].owner = land[p].fortowner = (int16_t)(5 + p % 20);
    // Taken modulo 25 against the owner's 20, so the two agree only where p % 100 is below 20:
    // province 19 has 24 for both, province 20 has owner 5 and orvowner 25.
    land[p].orvowner = (int16_t)(5 + p % 25);
    land[p].orvane = (int16_t)(p % 4);
    land[p].scales[2] = (int8_t)(p % 7 - 3);
  }
  for (int32_t k = 5; k < 25; k++) {
    kingdom[k].controller = CTRL_AI;
    // Each nation leads its own team, so no two are on the same one.
    kingdom[k].teamleader = (int16_t)k;
  }
  int32_t e = ++highestench;
  ench[e] = {-1, 1, 0, 6, 3, 10, 0, -1, 0, {}};  // a storm on province 3
  e = ++highestench;
  ench[e] = {-1, 32, 0, 7, -1, 10, 0, -1, 0, {}};  // the global darkness
  seedrandom(1);
  for (int32_t u = 0; u < UNITS; u++) {
    unitrec &r = unit[u];
    // Must come before the assignments below, which it would otherwise wipe.
    clearunit(u);
    r.mnr = (int16_t)(FIRSTTYPE + u % TYPES);
    r.owner = (int16_t)(5 + (u / SQUAD) % 20);
    // Each province gets three groups of 100: groups 0, 500 and 1000 all stand in province 1. They
    // share owner 5 while the province belongs to 6, and the same shift by one holds everywhere,
    // so no unit stands on its own nation's land.
    r.lnr = (int16_t)(1 + (u / SQUAD) % LANDS);
    r.home = r.lnr;
    r.hp = 10;
    r.age = (int16_t)(15 + u % 60);
    r.xp = (int16_t)(u % 250);
    if (u % 17 == 0) r.aff = AFF_LIMP;
    if (u % 29 == 0) r.ben = 0x1;  // blessed
  }
  highestunit = UNITS - 1;
  for (int32_t c = 0; c < COMS; c++) {
    // 1000 commanders cover units 0 to 99999; the last 50000 get no squad and are the loose
    // troops.
    int32_t u = c * SQUAD;  // the first unit of each army leads the others
    comrec &r = com[c];
    clearcom(c);
    r.unr = u;
    unit[u].cnr = c;
    // c counts through all nations and stays below 5000, so no two armies share a squad number:
    // commander 21 leads unit 2100 of owner 6 and gets 30021.
    r.snr[0] = unit[u].owner * 5000 + c;
    r.paths[c % 8] = (uint8_t)(1 + c % 3);
    for (int32_t i = 1; i < SQUAD; i++) setunitsnr(u + i, r.snr[0]);
  }
  highestcom = COMS - 1;
  relistunits();  // the tables were filled in directly
}

void BM_EveryStatistic(benchmark::State &state) {
  setup();
  int64_t sum = 0;
  for (auto _ : state) {
    // Switched on and off inside the timed loop, so each pass also pays for the cache itself.
    setsqcache(1);  // as a battle computes them
    for (int32_t u = 0; u < UNITS; u++) {
      sum += getmaxhp(u) + getundying(u) + getregen(u) + regenhp(u);
      sum += getstr(u) + getmr(u) + getmaxmorale(u) + getdarkvision(u) + darkpenalty(u);
      sum += getatt(u) + getprec(u) + gwa(u, 0) + getrange(u);
      for (int32_t mode = DEF_NOSHIELD; mode <= DEF_BARE; mode++) sum += getdef(u, mode);
      sum += getmaxap(u, 0) + getmaxap(u, 1) + getenc(u, 0) + getenc(u, 1) + getmapmove(u);
      sum += oldage(u) + getupkeep(u);
    }
    setsqcache(0);
    benchmark::DoNotOptimize(sum);
  }
  // An item is one unit with all its statistics, not one call.
  state.SetItemsProcessed(state.iterations() * UNITS);
}
BENCHMARK(BM_EveryStatistic)->Unit(benchmark::kMillisecond);

// The same without the squad morale, which scans the unit table per squad.
void BM_StatisticsOfLooseUnits(benchmark::State &state) {
  setup();
  // Has to follow setup, which puts the units into squads.
  for (int32_t u = 0; u < UNITS; u++) setunitsnr(u, -1);
  int64_t sum = 0;
  for (auto _ : state) {
    for (int32_t u = 0; u < UNITS; u++) {
      sum += getmaxhp(u) + getstr(u) + getmr(u) + getmaxmorale(u);
      sum += getatt(u) + getdef(u, DEF_ARMED) + getprec(u) + getmaxap(u, 1) + getenc(u, 1) + getmapmove(u);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * UNITS);
}
BENCHMARK(BM_StatisticsOfLooseUnits)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
