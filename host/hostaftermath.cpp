// The end of the month's fighting: bodies, items, squads and orders put
// right, dead commanders struck off, provinces within their bounds; and the
// thinning of a unit table that is nearly full.
#include <cstdint>
#include <unordered_map>

#include "battle/aftermath.h"
#include "foundation/fatal.h"
#include "game/checkgame.h"
#include "game/enchantments.h"
#include "game/files_header.h"
#include "game/halloffame.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/units.h"
#include "host/armytidy.h"
#include "host/battlesupport.h"
#include "host/phases.h"
#include "host/recruit.h"
#include "host/unitforms.h"
#include "magic/enchantments.h"

namespace {

enum {
  FX_AUTOCOMPETE = 459,
  ORD_ENTERARENA = 49,
  OVERPOPFREE = 3000,   // free unit slots the table keeps
  OVERPOPTRIES = 10000,
  OVERPOPCROWD = 10,    // at most this many of a kind are never thinned
};

template <class T>
T bounded(T v, T lo, T hi) {
  return v < lo ? lo : v > hi ? hi : v;
}

void aftermathcoms() {
  for (int32_t c = 0; c <= highestcom && c < MAXCOMS; c++)
    if (com[c].unr >= 0) eir(com[c].unr, 2);
  for (int32_t c = 0; c <= highestcom && c < MAXCOMS; c++)
    if (com[c].unr >= 0) {
      splitmor50(c);
      fixundisc(c);
    }
  for (int32_t c = 0; c <= highestcom && c < MAXCOMS; c++) clearbadorders(c);
}

void removedeadcoms() {
  for (int32_t c = 0; c <= highestcom && c < MAXCOMS; c++) {
    int32_t u = com[c].unr;
    if (u < 0 || u >= MAXUNITS || unit[u].hp >= 1) continue;
    if (isinhof(c) || (unit[u].ben2 & BEN2_PRETENDER)) continue;
    dbgprintf2("  com removed (c%d u%d hp%d %s)\n", c, u, unit[u].hp, com[c].name);
    // A struck-off commander's order would act for a free slot.
    com[c].host_order = 0;
    setcomunr(c, -1);
    if (unit[u].cnr == c) unit[u].cnr = -1;
  }
}

void boundlands() {
  for (int32_t l = 0; l <= landcount && l < MAXLANDS; l++) {
    landrec &r = land[l];
    if (r.fort == 0 && r.owner != r.fortowner) {
      dbgprintf("  land %d has double ownership %d/%d\n", l, r.owner, r.fortowner);
      r.fortowner = r.owner;
    }
  }
  for (int32_t l = 0; l <= landcount && l < MAXLANDS; l++) {
    checkqueues(l);
    landrec &r = land[l];
    landgeo[l].terrain &= ~TER_OTHERPLANE;
    r.defence2 = static_cast<int8_t>(r.defence);
    for (int8_t &s : r.scales) s = bounded<int8_t>(s, -3, 3);
    int16_t top = bounded<int16_t>(r.population, 0, 500);
    r.unrest = bounded<int16_t>(r.unrest, 0, 500);
    if (r.unrest > top) r.unrest = top;
  }
}

// Overpopulation's own draws: a small generator seeded by the game and the
// month, so that the game's sequence stays as it is and every host of the
// same files thins the same units.
struct overpopdraw {
  uint64_t s;
  explicit overpopdraw(uint64_t seed) : s(seed * 0x9e3779b97f4a7c15ull + 0x2545f4914f6cdd1dull) {}
  uint32_t next() {
    s ^= s >> 12;
    s ^= s << 25;
    s ^= s >> 27;
    return static_cast<uint32_t>((s * 0x2545f4914f6cdd1dull) >> 32);
  }
};

uint64_t overpopkey(int32_t lnr, int32_t mnr, int32_t owner) {
  return (static_cast<uint64_t>(lnr) << 32) | (static_cast<uint64_t>(mnr & 0xffff) << 16) |
         static_cast<uint64_t>(owner & 0xffff);
}

}  // namespace

void host_aftermath(int32_t) {
  dbgprintf2("host: aftermath\n");
  revertshapes();
  returnimmortals();
  checkgame(dbglevel);
  dbgprintf2("  shape people \n");
  dowatershape();
  aftermathcoms();
  for (int32_t u = 0; u <= highestunit && u < MAXUNITS; u++) unit[u].order = 0;
  checkgame(dbglevel);
  dbgprintf2("  drown people \n");
  host_drown();
  checkgame(dbglevel);
  dbgprintf2("  remove dead commanders \n");
  removedeadcoms();
  illcasters();
  if (findench(ENCH_ARENA, 0, -1) >= 0)
    for (int32_t c = 0; c <= highestcom && c < MAXCOMS; c++)
      if (com[c].unr >= 0 && com[c].unr < MAXUNITS && getunitfx(com[c].unr, FX_AUTOCOMPETE, 1) >= 1)
        com[c].host_order = ORD_ENTERARENA;
  boundlands();
}

void host_overpop() {
  int32_t n = 0;
  for (int32_t m = 0; m <= MAXMNR; m++) n += livingunits(m);
  int32_t free = MAXUNITS - n;
  if (free >= OVERPOPFREE || highestunit < 0) return;
  // Crowds by province, type and owner, counted once and kept as units go.
  std::unordered_map<uint64_t, int32_t> crowd;
  for (int32_t l = 1; l <= MAXLNR; l++)
    for (int32_t u = firstlandunit(l); u >= 0; u = nextlandunit(l, u))
      crowd[overpopkey(l, unit[u].mnr, unit[u].owner)]++;
  overpopdraw draw(static_cast<uint64_t>(static_cast<uint32_t>(lastgamenbr)) << 20 ^
                   static_cast<uint64_t>(static_cast<uint32_t>(gameturn)));
  int32_t killed = 0, tries = 0;
  while (tries < OVERPOPTRIES && free < OVERPOPFREE) {
    tries++;
    int32_t u = static_cast<int32_t>(draw.next() % static_cast<uint32_t>(highestunit + 1));
    const unitrec &r = unit[u];
    if (r.hp <= 0 || r.lnr < 1 || r.lnr > MAXLNR || firstholder(u) >= 0) continue;
    auto it = crowd.find(overpopkey(r.lnr, r.mnr, r.owner));
    if (it == crowd.end() || it->second <= OVERPOPCROWD) continue;
    int32_t lnr = r.lnr, mnr = r.mnr, owner = r.owner;
    killunit(u);
    if (unit[u].hp > 0) continue;
    it = crowd.find(overpopkey(lnr, mnr, owner));
    if (it != crowd.end()) it->second--;
    killed++;
    free++;
  }
  dbgprintf("overpopulation killed %d units (tries %d)\n", killed, tries);
}
