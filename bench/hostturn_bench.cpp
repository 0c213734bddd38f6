// Hosting one turn of a full-size game of 1504 provinces with recruitment
// queues, researchers, pillaging armies and famous commanders, sieges,
// forts in construction and mercenary companies, commanders leading squads,
// sneaking scouts, raiders, site searchers and blood hunters, marked
// units, horror seeds, agents and units lost off the map, sea and barren
// provinces, in the tenth month of a year, at 75000 and
// 150000 units, with the phases built so far; the recruitment phase alone
// turning 1000 or 2000 queued units into new ones; and the movement phase
// with 40 or 80 battles; the two event steps, and the ritual and enchantment
// steps, at 75000 and 150000 units, and at 752 and 1504 provinces with the
// same units per province.
#include <benchmark/benchmark.h>

#include <ftw.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "battle/battlemap.h"
#include "bench/benchsquads.h"
#include "bench/gamedirfiles.h"
#include "foundation/fatal.h"
#include "foundation/paths.h"
#include "foundation/random.h"
#include "foundation/strings.h"
#include "game/commanders.h"
#include "game/guardwords.h"
#include "game/landunits.h"
#include "game/mercbands.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_merc.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/runpaths.h"
#include "game/squadunits.h"
#include "game/unitfx.h"
#include "gamedata/general.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "host/hostturn.h"
#include "host/phases.h"
#include "game/msgs.h"
#include "game/armies.h"
#include "game/enchantments.h"
#include "game/records_ench.h"
#include "host/hostinit.h"
#include "host/provbattle.h"
#include "magic/spells.h"
#include "tests/support/game/testgames.h"
#include "tests/support/game/fixturegame.h"

// From game/settings.h, whose setting "benchmark" would hide the library's
// namespace here.
extern int32_t textonly;
void resetsettings();

namespace {

const char *const GAME = "fullsize";

gamedirfiles files;

std::string gamedir() { return std::string(savepath) + "/" + GAME; }


// The three fixture nations' rows as shipped, put back before every game: the
// game below rewrites their recruitment lists and adds feats, and a later
// benchmark of the same run makes its game from the shipped lists.
void shippednations() {
  static std::vector<nationrow> rows;
  if (rows.empty()) rows.assign(nationdata + FIXA, nationdata + FIXC + 1);
  std::copy(rows.begin(), rows.end(), nationdata + FIXA);
}

// Every fort province of a nation queues ten paid units; the prophets research.
void queuesandresearch() {
  for (int32_t p = 1; p <= landcount; p++) {
    landrec &l = land[p];
    if (l.fortowner < FIXA || l.fortowner > FIXC) continue;
    l.uqlen = 10;
    for (int32_t i = 0; i < 10; i++) l.uqueue[i] = FIXTROOPTYPE;
    l.upaid = 10;
    l.urepeat = 1;
  }
  for (int32_t k = FIXA; k <= FIXC; k++) {
    research[k].alloc[k - FIXA] = 100;
    const int32_t list[] = {FIXTROOPTYPE, -2, FIXLEADERTYPE, -1};
    memcpy(nationdata[k].recruit, list, sizeof list);
  }
  com[FIXPROPHETA].host_order = 4;
  com[FIXPROPHETA].paths[0] = 2;
}

// Every tenth province of a nation holds an army of that nation pillaging
// it, the nation's units there its squad; the leaders' kills and experience
// make them famous. Their bodies come after the first units.
void pillagersandfame(int32_t units) {
  int32_t u = units, c = highestcom + 1;
  for (int32_t p = FIXTUREPROVS + 1; p <= MAXLNR; p += 10) {
    const int32_t owner = land[p].owner;
    if (owner < FIXA || owner > FIXC) continue;
    const int32_t snr = owner * SQUADSPERKDM + 100 + c;
    for (int32_t t = p - 1; t < units; t += MAXLNR)
      if (t >= FIXUNITS && unit[t].owner == owner) setunitsnr(t, snr);
    unitrec &b = unit[u];
    clearunit(u);
    b.owner = static_cast<int16_t>(owner);
    b.mnr = FIXLEADERTYPE;
    b.hp = 12;
    b.lnr = b.home = static_cast<int16_t>(p);
    b.age = 30;
    b.xp = static_cast<int16_t>(c % 200);
    b.cnr = c;
    comrec &r = com[c];
    clearcom(c);
    snprintf(r.name, COMNAMELEN, "Pillager %d", c);
    r.unr = u;
    r.snr[0] = snr;
    r.host_order = 30;
    r.kills = static_cast<int16_t>(c % 97);
    u++;
    c++;
  }
  highestunit = u - 1;
  highestcom = c - 1;
}

// Sieges of every fourth fort, forts begun in fifty provinces with their
// builders, patrols, and five mercenary companies with bids.
void siegesandcompanies() {
  for (int32_t p = FIXTUREPROVS + 1; p <= MAXLNR; p++) {
    landrec &l = land[p];
    if (l.fort > 0 && p % 40 == 0 && l.fortowner >= FIXA) l.owner = static_cast<int16_t>(l.fortowner == FIXC ? FIXA : FIXC);
    if (l.fort > 0 || p % 30 != 5 || l.fortowner < FIXA) continue;
    l.fortinconstr = 1;
    l.constrturns = 1;
    for (int32_t order : {20, 20, 3}) {
      const int32_t c = newcom(FIXLEADERTYPE, l.fortowner);
      if (c < 0) continue;
      setunitlnr(com[c].unr, p);
      com[c].host_order = static_cast<uint8_t>(order);
      com[c]._a1 = order == 20 ? 1 : 0;
    }
  }
  for (int32_t b = 1; b < MAXMERCS; b++)
    popmercs("Bench Company", "", FIXLEADERTYPE, FIXTROOPTYPE, 20, 5, 50, 0, 80);
  for (int32_t b = 0; b < MAXMERCS; b++) {
    kingdom[FIXA].mercbid[b] = 60;
    kingdom[FIXA].mercland[b] = FIXCAPA;
    kingdom[FIXB].mercbid[b] = static_cast<uint16_t>(40 + b);
    kingdom[FIXB].mercland[b] = FIXCAPB;
  }
}

// Horror marks on every leader and on one unit in 200, a seed in one unit
// in 500 (one in 5000 spreading), spies stirring up unrest in one foreign
// province in 30, and one unit in 1000 lost in the void or a hell.
void horrorsagentsandlost(int32_t units) {
  for (int32_t c = 0; c <= highestcom; c++)
    if (com[c].unr >= 0) addunitfx(com[c].unr, 261, 1, 1);
  for (int32_t u = FIXUNITS; u < units; u++) {
    if (unit[u].hp <= 0) continue;
    if (u % 200 == 0) addunitfx(u, 261, 2, 1);
    if (u % 500 == 7) addunitfx(u, 289, u % 5000 == 7 ? 2 : 1, 0);
    if (u % 1000 == 11 && unit[u].cnr < 0) setunitlnr(u, -11 - (u / 1000) % 3);
  }
  for (int32_t p = FIXTUREPROVS + 1; p <= MAXLNR; p += 30) {
    const int32_t owner = land[p].owner == FIXA ? FIXC : FIXA;
    const int32_t c = newcom(FIXLEADERTYPE, owner);
    if (c < 0) continue;
    setunitlnr(com[c].unr, p);
    addunitfx(com[c].unr, 214, 1, 0);
    com[c].host_order = 34;
  }
}

// Every seventh added province is sea, every eleventh a barren waste; one
// unit in sixty leads the nation's units of its province as a squad.
void armiesandterrain(int32_t units) {
  // Each province its own battle field, as a real map has them: its own
  // seed, and a mix of forests, mountains, swamps and farms.
  static const uint32_t kinds[] = {0, TER_FOREST, TER_MOUNTAIN, TER_SWAMP, TER_FARM, TER_FOREST | TER_FRESHWATER};
  for (int32_t p = FIXTUREPROVS + 1; p <= MAXLNR; p++) {
    landgeo[p].hfseed = 1 + static_cast<int32_t>((static_cast<uint32_t>(p) * 2654435761u) % 1000000u);
    landgeo[p].terrain = (landgeo[p].terrain & ~(TER_FOREST | TER_MOUNTAIN | TER_SWAMP | TER_FARM)) | kinds[p % 6];
    if (p % 7 == 0) landgeo[p].terrain = TER_SEA;
    if (p % 11 == 0) {
      landgeo[p].terrain = TER_WASTE;
      land[p].population = 0;
    }
  }
  // A leader stands in his own nation's land: one seen in foreign land
  // would be found and fought by the patrols there.
  benchsquads(units, [](int32_t u) {
    const int32_t owner = land[unit[u].lnr].owner;
    return owner >= FIXA && owner <= FIXC ? owner : 0;
  });
}

// One in 1500 units each: sneaking scouts of A and C in the other's land,
// raiders of C striking A's land next door, and searchers and blood hunters
// in their own provinces; their types are rows of the bench's own.
enum { BENCHSNEAKER = FIXMONSTERTYPE + 1, BENCHRAIDER };

void benchleader(int32_t mnr, int32_t owner, int32_t lnr, int32_t order, int32_t a1, int32_t path) {
  const int32_t c = newcom(mnr, owner);
  if (c < 0) return;
  setunitlnr(com[c].unr, lnr);
  unit[com[c].unr].age = 30;
  com[c].host_order = static_cast<uint8_t>(order);
  com[c]._a1 = a1;
  if (path >= 0) com[c].paths[path] = 2;
}

void spiesandraiders(int32_t units) {
  mondata[BENCHSNEAKER] = mondata[FIXLEADERTYPE];
  mondata[BENCHSNEAKER].flags |= MF_STEALTHY;
  mondata[BENCHRAIDER] = mondata[FIXLEADERTYPE];
  mondata[BENCHRAIDER].fxid[0] = 131;  // pillage bonus
  mondata[BENCHRAIDER].fxval[0] = 3;
  mondata[BENCHRAIDER].fxid[1] = 0;
  highestmon = BENCHRAIDER;
  const int32_t n = units / 1500;
  int32_t made[5] = {};
  for (int32_t p = FIXTUREPROVS + 2; p < MAXLNR; p++) {
    const int32_t o = land[p].owner, next = land[p + 1].owner;
    if (landgeo[p].terrain & TER_SEA) continue;
    if ((o == FIXA && next == FIXC) || (o == FIXC && next == FIXA)) {
      if (made[0] < n) made[0]++, benchleader(BENCHSNEAKER, o, p + 1, 2, 0, -1);
      if (o == FIXC && made[1] < n) made[1]++, benchleader(BENCHRAIDER, FIXC, p, 65, p + 1, -1);
    }
    if (o >= FIXA && o <= FIXC && p % 3 == 0 && made[2] < n) made[2]++, benchleader(FIXLEADERTYPE, o, p, 7, 0, p % 9);
    if (o >= FIXA && o <= FIXC && p % 3 == 1 && made[3] < n) made[3]++, benchleader(FIXLEADERTYPE, o, p, 8, 0, 7);
  }
}

// The orvane over the map: every province under its holder's orvane at
// strength 1..9, a temple in every fifth, a site with holy feats in every
// third and a claimed throne in every fiftieth; every tenth leader preaches,
// and nation A's orvane brings unrest, deaths and the long dead.
void orvaneandsites() {
  for (int32_t p = 1; p <= landcount; p++) {
    landrec &l = land[p];
    const int32_t h = l.fortowner;
    l.orvane = static_cast<int16_t>(h >= FIXA ? 1 + p % 9 : 0);
    l.orvowner = static_cast<int16_t>(h >= FIXA ? kingdom[h].teamleader : -1);
    if (p % 5 == 0 && h >= FIXA) l.temple = 1;
    if (p > FIXTUREPROVS && p % 3 == 0) {
      l.sites[0] = 130;  // holy power
      l.siteknown[0] = 1;
    }
    if (p > FIXTUREPROVS && p % 50 == 0) {
      l.sites[1] = 52;  // a throne
      l.siteknown[1] = 1;
      l.sitevalue = static_cast<uint16_t>(h >= FIXA ? kingdom[h].teamleader : 0);
    }
  }
  int32_t n = 0;
  for (int32_t c = 0; c <= highestcom; c++)
    if (com[c].unr >= 0 && strncmp(com[c].name, "Leader ", 7) == 0 && n++ % 10 == 0) {
      com[c].host_order = 6;
      com[c].paths[P_HOLY] = 2;
    }
  const int32_t feats[][2] = {{37, 1}, {35, 1}, {36, 1}};
  nationrow &r = nationdata[FIXA];
  int32_t i = 0;
  while (i < NATIONATTRS - 4 && r.featid[i] > 0) i++;
  for (const auto &f : feats) r.featid[i] = f[0], r.featval[i++] = f[1];
  r.featid[i] = 0;
}

// One in 1500 units each: leaders summoning beasts a month and by the Summon
// Allies order, healers curing afflictions and diseases, undead priests
// raising horses, bearers of gem-making and plague items, and forgers in
// laboratories; one unit in 1500 stirs up unrest and one eats people.
enum { BENCHSUMMONER = FIXMONSTERTYPE + 3, BENCHHEALER, BENCHPRIEST };

void abilitiesandforges(int32_t units) {
  mondata[BENCHSUMMONER] = mondata[FIXLEADERTYPE];
  mondata[BENCHSUMMONER].fxid[0] = 139;  // one beast a month
  mondata[BENCHSUMMONER].fxval[0] = FIXTROOPTYPE;
  mondata[BENCHSUMMONER].fxid[1] = 164;  // and one more by the order
  mondata[BENCHSUMMONER].fxval[1] = FIXTROOPTYPE;
  mondata[BENCHSUMMONER].fxid[2] = 0;
  mondata[BENCHHEALER] = mondata[FIXLEADERTYPE];
  mondata[BENCHHEALER].fxid[0] = 354;
  mondata[BENCHHEALER].fxval[0] = 5;
  mondata[BENCHHEALER].fxid[1] = 355;
  mondata[BENCHHEALER].fxval[1] = 5;
  mondata[BENCHHEALER].fxid[2] = 0;
  mondata[BENCHPRIEST] = mondata[FIXLEADERTYPE];
  mondata[BENCHPRIEST].flags |= MF_UNDEAD;
  mondata[BENCHPRIEST].fxid[0] = 0;
  highestmon = BENCHPRIEST;
  const int32_t gemitem = 17, plague = 71, forged = 4;  // shipped: fire gems, a disease carrier, a charm
  const int32_t n = units / 1500;
  int32_t made = 0;
  for (int32_t p = FIXTUREPROVS + 1; p < MAXLNR && made < n; p++) {
    const int32_t o = land[p].owner;
    if (o < FIXA || o > FIXC || (landgeo[p].terrain & TER_SEA)) continue;
    made++;
    benchleader(BENCHSUMMONER, o, p, 17, 0, -1);
    benchleader(BENCHHEALER, o, p, 16, 0, -1);
    benchleader(BENCHPRIEST, o, p, 24, 0, P_HOLY);
    benchleader(FIXLEADERTYPE, o, p, 0, 0, -1);
    if (highestcom >= 0 && com[highestcom].unr >= 0) {
      com[highestcom].items[0] = gemitem;
      com[highestcom].items[1] = plague;
    }
    land[p].lab = 1;
    benchleader(FIXLEADERTYPE, o, p, 11, forged, P_NATURE);
  }
  for (int32_t u = FIXUNITS; u < units; u += 1500) {
    if (unit[u].hp <= 0 || unit[u].cnr >= 0) continue;
    addunitfx(u, 223, 5, 0);
    if (u + 1 < units && unit[u + 1].hp > 0) addunitfx(u + 1, 288, 1, 0);
  }
}

// The fixture game grown to full size: a long chain of farmland beyond its
// twenty provinces, and armies of every nation spread over the map.
void makegame(int32_t units) {
  enterbenchdir();
  resetsettings();
  textonly = 1;
  dbglevel = 0;
  fixclock(1700000000);  // two builds' hosted turns compare file by file
  initgeneral();
  setguardwords();
  shippednations();
  makefixturegame();
  highestmon = FIXMONSTERTYPE;
  for (int32_t p = FIXTUREPROVS + 1; p <= MAXLNR; p++) {
    land[p] = land[FIXTUREPROVS - 1];
    landgeo[p] = landgeo[FIXTUREPROVS - 1];
    land[p].owner = land[p].fortowner = static_cast<int16_t>(p % 4 == 0 ? 0 : FIXA + p % 3);
    land[p].fort = static_cast<uint8_t>(p % 10 == 0 ? 1 : 0);
    memset(landgeo[p].nbr, 0, sizeof landgeo[p].nbr);
    landgeo[p].nbr[0] = static_cast<int16_t>(p - 1);
    if (p < MAXLNR) landgeo[p].nbr[1] = static_cast<int16_t>(p + 1);
  }
  landgeo[FIXTUREPROVS - 1].nbr[3] = FIXTUREPROVS + 1;
  landcount = MAXLNR;
  for (int32_t u = FIXUNITS; u < units; u++) {
    unitrec &r = unit[u];
    clearunit(u);
    r.owner = static_cast<int16_t>(u % 4 == 0 ? 0 : FIXA + u % 3);
    r.mnr = r.owner == 0 ? FIXMONSTERTYPE : FIXTROOPTYPE;
    r.hp = 10;
    r.lnr = static_cast<int16_t>(1 + u % MAXLNR);
    r.home = r.lnr;
    r.age = 20;
  }
  highestunit = units - 1;
  armiesandterrain(units);
  pillagersandfame(units);
  relistunits();  // the tables were filled in directly
  queuesandresearch();
  siegesandcompanies();
  spiesandraiders(units);
  orvaneandsites();
  horrorsagentsandlost(units);
  abilitiesandforges(units);
  writefixturegame(GAME, FIXTURETURN + 10);  // the tenth month: everyone ages
  files = readgamedir(gamedir());
}

void BM_HostTurn(benchmark::State &state) {
  static int32_t made = 0;
  int32_t units = static_cast<int32_t>(state.range(0));
  if (made != units) makegame(units);
  made = units;
  for (auto _ : state) {
    state.PauseTiming();
    writegamedir(gamedir(), files);
    state.ResumeTiming();
    hostturn(GAME, -1);
    benchmark::DoNotOptimize(turnkey);
  }
  // ORV4_BENCH_KEEP names a directory that gets the hosted game's files, so
  // that two builds' turns can be compared.
  if (const char *keep = getenv("ORV4_BENCH_KEEP")) {
    const std::string to = std::string(keep) + "/" + std::to_string(units);
    mkdirs(to.c_str());
    writegamedir(to, readgamedir(gamedir()));
  }
}
BENCHMARK(BM_HostTurn)->Arg(75000)->Arg(150000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The recruitment phase alone: n paid units queued, 100 in each of n / 100
// forts, on a game of 150000 units.
void BM_Recruit(benchmark::State &state) {
  static bool made = false;
  if (!made) makegame(150000);
  made = true;
  int32_t n = static_cast<int32_t>(state.range(0));
  const int32_t top = highestunit;
  for (auto _ : state) {
    state.PauseTiming();
    for (int32_t u = top + 1; u <= highestunit; u++) clearunit(u);
    highestunit = top;
    int32_t left = n;
    for (int32_t p = 1; p <= landcount; p++) {
      landrec &l = land[p];
      l.uqlen = 0;
      l.upaid = 0;
      if (left <= 0 || l.fort == 0 || l.fortowner != FIXA) continue;
      l.unrest = 0;
      l.respool = 10000;
      for (; l.uqlen < UQUEUELEN && left > 0; left--) l.uqueue[l.uqlen++] = FIXTROOPTYPE;
      l.upaid = static_cast<uint16_t>(l.uqlen);
    }
    state.ResumeTiming();
    host_buildarmies();
  }
}
BENCHMARK(BM_Recruit)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The movement phase on the full-size game whose filler units all stand in
// their owner's provinces: n small armies of C each move into a province of
// A defended by a small army, so that every call of the battles but n finds
// no battle, and each battle sets aside the whole unit table.
void BM_MoveBattles(benchmark::State &state) {
  static int32_t made = 0;
  static std::vector<unitrec> units;
  static std::vector<comrec> coms;
  static std::vector<landrec> lands;
  static int32_t top = -1, ctop = -1, troop = -1, leader = -1;
  const int32_t n = static_cast<int32_t>(state.range(0)), battles = static_cast<int32_t>(state.range(1));
  if (made != n) {
    enterbenchdir();
    resetsettings();
    textonly = 1;
    initgeneral();
    setguardwords();
    if (troop < 0) {  // two shipped types that can fight, before a game changes the tables
      shippednations();
      maketestgame("economy");
      troop = unit[2].mnr;
      leader = unit[1].mnr;
    }
    makegame(n);
    for (int32_t u = FIXUNITS; u <= highestunit; u++) unit[u].owner = land[unit[u].lnr].owner;
    relistunits();
    units.assign(unit, unit + highestunit + 1);
    coms.assign(com, com + highestcom + 1);
    lands.assign(land, land + landcount + 1);
    top = highestunit;
    ctop = highestcom;
    made = n;
  }
  for (auto _ : state) {
    state.PauseTiming();
    std::copy(units.begin(), units.end(), unit);
    for (int32_t u = top + 1; u <= highestunit; u++) clearunit(u);
    std::copy(coms.begin(), coms.end(), com);
    for (int32_t c = ctop + 1; c <= highestcom; c++) clearcom(c);
    std::copy(lands.begin(), lands.end(), land);
    highestunit = top;
    highestcom = ctop;
    relistunits();
    for (int32_t b = 0; b < battles; b++) {
      const int32_t p = 30 + b * 17;
      land[p].owner = land[p].fortowner = FIXA;
      land[p].fort = 0;
      land[p].defence = 0;
      for (int32_t u = firstlandunit(p); u >= 0; u = nextlandunit(p, u)) {
        unit[u].owner = land[p + 1].owner;
        setunitlnr(u, p + 1);
      }
      popgang(troop, leader, 4, FIXA, p);
      int32_t c = popgang(troop, leader, 4, FIXC, p - 1);
      com[c].host_order = 1;
      com[c]._a1 = p;
    }
    forgetbattlefields();  // as at a turn's start: no field kept from the last run
    state.ResumeTiming();
    host_move();
  }
}
BENCHMARK(BM_MoveBattles)
    ->Args({75000, 40})
    ->Args({75000, 80})
    ->Args({150000, 40})
    ->Args({150000, 80})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The two event steps (random events, global events) on the full-size game
// with every land province held by a nation: at provs provinces with units
// units; the units of provinces past provs fold onto the first ones.
void makeeventgame(int32_t provs, int32_t units) {
  makegame(units);
  for (int32_t p = 1; p <= MAXLNR; p++)
    if (land[p].owner == 0 && !(landgeo[p].terrain & TER_SEA))
      land[p].owner = land[p].fortowner = static_cast<int16_t>(FIXA + p % 3);
  for (int32_t u = 0; u <= highestunit; u++)
    if (unit[u].hp > 0 && unit[u].lnr > provs && unit[u].lnr <= MAXLNR) setunitlnr(u, 1 + (unit[u].lnr - 1) % provs);
  landcount = provs;
  landgeo[provs].nbr[1] = 0;
  gameturn = FIXTURETURN + 10;
}

void BM_EventSteps(benchmark::State &state) {
  const int32_t provs = static_cast<int32_t>(state.range(0)), units = static_cast<int32_t>(state.range(1));
  makeeventgame(provs, units);
  hostluck();  // once untimed, so that every size is measured warm
  hostglobalevents();
  for (auto _ : state) {
    hostluck();
    hostglobalevents();
    benchmark::DoNotOptimize(highestmsg);
  }
  state.counters["units"] = units;
}
BENCHMARK(BM_EventSteps)
    ->Args({1504, 75000})
    ->Args({1504, 150000})
    ->Args({752, 37500})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The orvane, preaching, claim, blessing, feat and knowledge steps at provs
// provinces with the same units per province.
// The steps run one after the other in the event game of the arguments.
template <size_t N>
void runsteps(benchmark::State &state, void (*const (&steps)[N])()) {
  const int32_t provs = static_cast<int32_t>(state.range(0)), units = static_cast<int32_t>(state.range(1));
  makeeventgame(provs, units);
  for (auto _ : state)
    for (void (*step)() : steps) step();
  state.counters["units"] = units;
}

void BM_OrvaneSteps(benchmark::State &state) {
  static void (*const steps[])() = {host_preach,  host_fhtagn,   host_tartarian, host_claim,
                                    host_blessings, host_spreadorv, host_scales,  host_orvanefx,
                                    host_hybrids, host_featfx,   host_deadeater, host_conscription,
                                    host_undefence, updknowby};
  runsteps(state, steps);
}
BENCHMARK(BM_OrvaneSteps)
    ->Args({1504, 75000})
    ->Args({752, 37500})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The ritual and enchantment steps with every global enchantment that acts
// active, province enchantments and casters over the map, and a ritual
// ordered by every tenth commander: at provs provinces with units units.
int32_t enchantmentsover(int32_t provs) {
  clearenchs();
  std::vector<int32_t> casters;
  for (int32_t c = 0; c <= highestcom; c++) {
    const int32_t u = com[c].unr;
    if (u < 0 || unit[u].hp <= 0 || unit[u].owner != FIXC || unit[u].lnr < 1 || unit[u].lnr > provs) continue;
    casters.push_back(u);
    com[c].paths[4] = 4;
    com[c].paths[7] = 1;
  }
  if (casters.empty()) return 0;
  static const int32_t kinds[] = {79, 14, 50, 19, 24, 30, 26, 42, 29, 10, 43, 75, 80, 56, 52, 44, 87, 82, 90, 93};
  size_t i = 0;
  for (int32_t kind : kinds) {
    const int32_t u = casters[i++ % casters.size()];
    const int32_t e = newench(kind, -1, u, 1000);
    ench[e].spell = 600;
    ench[e].eaux2 = unit[u].lnr;
    if (kind == 80) ench[e].edata[0] = ench[e].edata[1] = ench[e].edata[2] = 1;
  }
  for (int32_t n = 0; n < 30; n++) {
    const int32_t u = casters[i++ % casters.size()];
    const int32_t t = 1 + (n * 47) % provs;
    for (int32_t kind : {72, 67, 37}) ench[newench(kind, t, u, 5)].spell = 670;
  }
  nexusowner = FIXC;
  ritualpower = 400;
  int32_t n = 0;
  for (int32_t c = 0; c <= highestcom; c++)
    if (com[c].unr >= 0 && n++ % 10 == 0) {
      com[c].host_order = 9;
      com[c]._a1 = 728;  // alchemy: a ritual without a battle
      com[c]._a2 = 5;
      com[c]._a3 = 0;
    }
  for (int32_t k = FIXA; k <= FIXC; k++) addtospellbook(728, k);
  return static_cast<int32_t>(casters.size());
}

void BM_EnchantmentSteps(benchmark::State &state) {
  const int32_t provs = static_cast<int32_t>(state.range(0)), units = static_cast<int32_t>(state.range(1));
  makeeventgame(provs, units);
  beginhostbattles();
  for (auto _ : state) {
    state.PauseTiming();
    state.counters["casters"] = enchantmentsover(provs);
    state.ResumeTiming();
    host_cast();
    host_enchar(gameturn);
    state.counters["battles"] = hostbattlecount;
    benchmark::DoNotOptimize(highestmsg);
  }
  state.counters["units"] = units;
}
BENCHMARK(BM_EnchantmentSteps)
    ->Args({1504, 75000})
    ->Args({1504, 150000})
    ->Args({752, 37500})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The forging, item effect, unit effect and commander ability steps, which
// the summoners, healers, reanimators, bearers and forgers keep busy.
void BM_AbilitySteps(benchmark::State &state) {
  static void (*const steps[])() = {host_forgeitems, host_magicitems, host_unitfx, comstuff};
  runsteps(state, steps);
}
BENCHMARK(BM_AbilitySteps)
    ->Args({1504, 75000})
    ->Args({1504, 150000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
