/*
 * Builds the named fixture battles by setting up the plain battle and then changing its armies,
 * land or weather in place. kindbattle() is the way in: it checks the name, calls plainbattle()
 * and applies the one change that belongs to the name. The helpers walk the units and commanders
 * already standing in PB_LAND, so they must run after plainbattle().
 */
#include "tests/support/battle/battlekinds.h"

#include <cstring>

#include "battle/target.h"
#include "foundation/strings.h"
#include "game/enchantments.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_links.h"
#include "game/rules_predicates.h"
#include "game/units.h"
#include "gamedata/monsters.h"
#include "tests/support/battle/plainbattle.h"

// kindbattle() accepts only names listed here and stops at the nullptr, so a new kind needs an
// entry as well as its own branch there.
const char *const battlekinds[] = {"plain", "archers", "siege", "summons", "fire", nullptr};

namespace {

enum {
  T_ARCHER = 17,      // short bow and dagger
  FORT_CASTLE = 4,    // stone walls, towers every 10 cells
  FX_SPAWNS = 289,    // a dying unit brings forth a spawn
  FX_TURNSUMMON = 395,  // the first of the kinds summoned at each turn's start
  EN_FIREWALLS = 73,
};
constexpr uint64_t BEN_FLAMINGARROWS = 0x800000;

// An id of 0 marks a free slot. With all four taken the effect is dropped without notice.
void addownfx(int32_t u, int32_t fx, int32_t v) {
  unitrec &r = unit[u];
  for (int32_t i = 0; i < 4; i++)
    if (r.fxid[i] == 0) {
      r.fxid[i] = (uint16_t)fx;
      r.fxval[i] = (int16_t)v;
      return;
    }
}

// The side's soldiers (not its commanders' bodies) become archers that fire.
void archers(int32_t owner, uint64_t ben) {
  for (int32_t u = firstlandunit(PB_LAND); u >= 0; u = nextlandunit(PB_LAND, u)) {
    if (unit[u].owner != owner || u2c(u) >= 0) continue;
    // The kind is changed first, then hit points and ammunition are filled up to suit it.
    setunitmnr(u, T_ARCHER);
    setunithp(u, mondata[T_ARCHER].hp);
    unit[u].ben |= ben;
    fullammo(u);
  }
  for (int32_t c = firstlandcom(PB_LAND); c >= 0; c = nextlandcom(PB_LAND, c))
    if (unit[com[c].unr].owner == owner)
      for (int32_t j = 0; j < 5; j++) com[c].sord[j] = SO_FIRE;
}

void summons() {
  for (int32_t c = firstlandcom(PB_LAND); c >= 0; c = nextlandcom(PB_LAND, c))
    if (unit[com[c].unr].owner == PB_DEF) addownfx(com[c].unr, FX_TURNSUMMON, PB_DEFTYPE);
  // Only attacking soldiers whose unit number divides by 3 get the effect: 3, 6 and 9, but not 4
  // or 5.
  for (int32_t u = firstlandunit(PB_LAND); u >= 0; u = nextlandunit(PB_LAND, u))
    if (unit[u].owner == PB_ATT && u2c(u) < 0 && u % 3 == 0) addownfx(u, FX_SPAWNS, 2);
}

void fire() {
  mystrcpy(land[PB_LAND].name, "Inferno", sizeof land[PB_LAND].name);
  int32_t c = firstlandcom(PB_LAND);
  while (c >= 0 && unit[com[c].unr].owner != PB_DEF) c = nextlandcom(PB_LAND, c);
  // The first defending commander owns the enchantment; c is negative when the defender has none,
  // and then it is left out.
  if (c >= 0) newench(EN_FIREWALLS, PB_LAND, com[c].unr, 10);
  archers(PB_ATT, BEN_FLAMINGARROWS);
  weatherrain = 1;
}

}  // namespace

int32_t kindbattle(const char *name, int32_t n, int32_t spread) {
  int32_t k = 0;
  while (battlekinds[k] && strcmp(battlekinds[k], name) != 0) k++;
  if (!battlekinds[k]) return 0;
  plainbattle(n, spread);
  // The fire battle turns rain on, so it is reset here for a different kind set up later in the
  // same process.
  weatherrain = 0;
  if (!strcmp(name, "archers")) archers(PB_ATT, 0);
  if (!strcmp(name, "siege")) {
    land[PB_LAND].fort = FORT_CASTLE;
    land[PB_LAND].fortowner = PB_DEF;
    pb_castlemode = 1;
  }
  if (!strcmp(name, "summons")) summons();
  if (!strcmp(name, "fire")) fire();
  return 1;
}
