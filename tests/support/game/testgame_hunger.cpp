#include "tests/support/game/testgame_hunger.h"

#include <cstdio>
#include <cstring>

#include "foundation/fatal.h"
#include "foundation/strings.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/squadunits.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "tests/support/game/fixturegame.h"

namespace {

enum { FX_FORCED = 195, FX_LANDFORM = 245, FX_SEAFORM = 246, FX_FORESTFORM = 322, FX_SEACARRY = 111 };  // own abilities
enum { FX_AGESFASTER = 303, FX_INSANE = 309, FX_TARTARIAN = 328 };
constexpr uint64_t STARVING = 0x4;

int32_t fastager = -1;

// The first shipped type that the test accepts, in type order.
int32_t firsttype(bool (*fits)(int32_t), const char *what) {
  for (int32_t m = 1; m <= highestmon && m < FIXGODTYPE; m++)
    if (mondata[m].hp > 0 && fits(m)) return m;
  failif(1, "hunger: no shipped type is %s", what);
  return -1;
}

// A living unit of the owner with its type's hit points.
int32_t place(int32_t mnr, int32_t owner, int32_t lnr, int32_t snr) {
  const int32_t u = highestunit + 1;
  unitrec &r = unit[u];
  clearunit(u);
  r.owner = static_cast<int16_t>(owner);
  r.cnr = -1;
  setunitmnr(u, mnr);
  setunithp(u, mondata[mnr].hp);
  setunitlnr(u, lnr);
  r.home = static_cast<int16_t>(lnr);
  setunitsnr(u, snr);
  r.age = 25;
  highestunit = u;
  return u;
}

int32_t lead(int32_t c, int32_t mnr, int32_t owner, int32_t lnr, const char *name) {
  const int32_t u = place(mnr, owner, lnr, -1);
  clearcom(c);
  mystrcpy(com[c].name, name, COMNAMELEN);
  unit[u].cnr = c;
  setcomunr(c, u);
  if (c > highestcom) highestcom = c;
  return u;
}

int32_t ownfx(int32_t u, int32_t id, int32_t value) {
  unitrec &r = unit[u];
  for (int32_t i = 0; i < 4; i++)
    if (r.fxid[i] == 0) {
      r.fxid[i] = static_cast<uint16_t>(id);
      r.fxval[i] = static_cast<int16_t>(value);
      break;
    }
  return u;
}

// A's ordinary troop type, found among the living.
int32_t troopof(int32_t k) {
  for (int32_t u = firstlandunit(kingdom[k].capital); u >= 0; u = nextlandunit(kingdom[k].capital, u))
    if (unit[u].owner == k && unit[u].cnr < 0) return unit[u].mnr;
  failif(1, "hunger: no troop of %d", k);
  return -1;
}

}  // namespace

int32_t hungerfastager() { return fastager; }

void hunger() {
  gameturn = HUNGERTURN;
  const int32_t troop = troopof(FIXA);
  const int32_t leader = unit[com[FIXSCOUTA].unr].mnr;
  const int32_t fish = firsttype([](int32_t m) { return (mondata[m].flags & MF_AQUATIC) != 0; }, "aquatic");
  const int32_t skipper = firsttype([](int32_t m) { return (mondata[m].flags & MF_AMPHIBIAN) != 0; }, "amphibian");

  // The barren waste: no people to feed the troops, far too many troops,
  // and no fort of A's near enough to send supplies.
  landrec &b = land[HUNGERBARREN];
  b.owner = b.fortowner = FIXA;
  b.fort = 0;
  landgeo[HUNGERBARREN].terrain = TER_WASTE;
  b.population = 0;
  const int32_t squad = FIXA * SQUADSPERKDM + 30;
  for (int32_t i = 0; i < 40; i++) {
    const int32_t u = place(troop, FIXA, HUNGERBARREN, i < 20 ? squad : -1);
    if (i < HUNGERSTARVING) unit[u].aff |= STARVING;
    if (i == 0) unit[u].aff |= AFF_DISEASED;
  }
  lead(15, leader, FIXA, HUNGERBARREN, "Hungry Hal");
  com[15].snr[0] = squad;

  // Sea creatures ashore, landsmen at sea, and a skipper who can carry only
  // some of his troops.
  for (int32_t i = 0; i < 3; i++) place(fish, FIXA, HUNGERSHORE, -1);
  for (int32_t i = 0; i < 2; i++) place(troop, FIXA, FIXSEA, -1);
  // He carries troops of this size: two of his four.
  ownfx(lead(HUNGERSKIPPER, skipper, FIXA, FIXSEA, "Skipper Sam"), FX_SEACARRY, 2 * mondata[troop].size);
  const int32_t crew = FIXA * SQUADSPERKDM + 31;
  com[HUNGERSKIPPER].snr[0] = crew;
  for (int32_t i = 0; i < 4; i++) place(troop, FIXA, FIXSEA, crew);
  lead(HUNGERLANDLUBBER, leader, FIXA, FIXSEA, "Landlubber Lew");

  // Units of other forms, their own: a troop that swims at sea, a sea
  // creature that walks ashore, one of the forests, one under a forced form.
  ownfx(place(troop, FIXA, FIXCAPA, -1), FX_SEAFORM, fish);
  ownfx(place(fish, FIXA, FIXSEA, -1), FX_LANDFORM, troop);
  ownfx(place(troop, FIXA, FIXCAPA, -1), FX_FORESTFORM, leader);
  ownfx(place(troop, FIXA, FIXCAPA, -1), FX_FORCED, leader);

  // Madness, and aging in the tenth month.
  ownfx(lead(HUNGERMADCOM, leader, FIXA, FIXCAPA, "Mad Mab"), FX_INSANE, 100);
  ownfx(lead(HUNGERTARTARCOM, unit[com[5].unr].mnr, FIXB, FIXCAPB, "Grim Gorm"), FX_TARTARIAN, 100);
  fastager = ownfx(place(troop, FIXA, FIXCAPA, -1), FX_AGESFASTER, HUNGERFASTAGE);
}
