/*
 * Casts the spells that start by themselves in battle, for the living commanders of one side. With
 * repeat 0, autospells brings in summoned units and casts Storm, one-battle spells and the spells
 * of items without a repeat value; with repeat 1, just the items that have one. slotspells finds
 * the spell for a slot, and castauto checks it against the terrain and gives it a target. Spells
 * missing from the data are logged and skipped.
 */
#include "battle/autospells.h"

#include <cstring>
#include <initializer_list>

#include "battle/battlestate.h"
#include "battle/tempunits.h"
#include "battleview/battlemsgs.h"
#include "battleview/refresh.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "gamedata/items.h"
#include "gamedata/spells.h"
#include "magic/battlecast.h"
#include "magic/spells.h"

namespace {

enum {
  FX_AUTOSPELLREPEAT = 133,
  FX_ONEBATTLESPELL = 209,
  // k starts at 1, so 436 stands for one unit and 440 for five, while the dice effects begin at
  // 441: the two ranges do not overlap.
  FX_BATSTARTSUM = 435,    // + k: k units of the type, k 1..5
  FX_BATSTARTSUMD6 = 440,  // + k: k dice of units of the type
  STORMTYPE = 446,
};

// A spell named by data a mod may have renamed or removed: -1 with a log
// line rather than a stop.
int32_t autospellnr(const char *name) {
  int32_t s = spellname2nbr(name);
  if (s < 0) dbgprintf("  no spell %s for autospell, skipped\n", name);
  return s;
}

// The random spell of the one item that asks for one.
const char *nethgulspell() {
  struct {
    int32_t below;
    const char *name;
  } const chain[] = {{10, "Enslave Mind"}, {20, "Horror Mark"}, {5, "Blink"},   {15, "Body Ethereal"},
                     {20, "Soul Slay"},    {20, "Paralyze"}};
  // The chances are rolled one after another, so each applies to what is left: Enslave Mind 10 in
  // 100, Horror Mark 20 of the remaining 90, that is 18. About 37 fall through to Mind Burn.
  for (auto &c : chain)
    if (random(100) < c.below) return c.name;
  return "Mind Burn";
}

// Effects listed here have evalspell choose a square; others are cast on the caster's own.
bool needstarget(int32_t effect) {
  for (int32_t e : {2, 3, 4, 10, 11, 23, 24, 28, 66, 96, 103, 106, 600, 601})
    if (effect == e) return true;
  return false;
}

void castauto(int32_t c, int32_t spell, int32_t item, int32_t x, int32_t y) {
  const spellrow &s = spelldata[spell];
  dbgprintf("Autospell is %s\n", s.name);
  bool underwater = (landgeo[batland].terrain & TER_SEA) != 0;
  // The two bits work together: with neither a spell works on land only, with 0x800000 also under
  // water, with both under water only.
  if ((s.spec & 0x2000000) && !underwater) {
    dbgprintf("  no water for autospell\n");
    return;
  }
  if (!(s.spec & 0x800000) && underwater) {
    dbgprintf("  too much water for autospell\n");
    return;
  }
  if (!needstarget(s.effect)) {
    castspell(c, spell, 0, x, y, 2, bgvisible);
    return;
  }
  int32_t tx = -1, ty = -1;
  // A low rating, or a column or row below 1, means no worthwhile target, and the cast is dropped.
  if (evalspell(c, spell, 1, battleturn, 0, &tx, &ty) < 1 || tx < 1 || ty < 1) return;
  if (item > 0 && itemdata[item].fxid[0] == FX_AUTOSPELLREPEAT) {
    battlemsg("%s casts %s", itemdata[item].name, s.name);
    bgshow();
  }
  castspell(c, spell, 0, tx, ty, 2, bgvisible);
}

void summons(int32_t u, int32_t side) {
  const int32_t x = unit[u].x, y = unit[u].y;
  for (int32_t k = 1; k <= 5; k++) {
    // The effect's value is the type to summon, and its number says how many: k units here, the
    // sum of k six-sided dice below.
    int32_t t = getunitfx(u, FX_BATSTARTSUM + k, 0);
    for (int32_t n = 0; t > 0 && n < k; n++) newtempunit(t, x, y, side, -1);
  }
  // The attributes past the five dice ones have no keyword but still count.
  for (int32_t k = 1; k <= 9; k++) {
    int32_t t = getunitfx(u, FX_BATSTARTSUMD6 + k, 0);
    if (t <= 0) continue;
    int32_t n = ndn(6, k);
    for (int32_t j = 0; j < n; j++) newtempunit(t, x, y, side, -1);
  }
}

// The automatic spells of one item slot (0..15), or of the commander's
// one-battle spell (slot 16).
void slotspells(int32_t c, int32_t slot, int16_t repeat) {
  const int32_t u = com[c].unr, x = unit[u].x, y = unit[u].y;
  int32_t item = 0, rep = 0, spell = -1;
  if (slot < COMITEMS) {
    item = com[c].items[slot];
    if (item < 1 || item >= ITEMROWS || !itemdata[item].autospell[0]) return;
    rep = itemfx(item, FX_AUTOSPELLREPEAT);
    // Each item belongs to one pass: those with a repeat value are left out at repeat 0, the
    // others at repeat 1.
    if ((rep > 0 && repeat == 0) || (rep == 0 && repeat == 1) || rep < 0) return;
    dbgprintf("item %s casting autospell %s (cr%d)\n", itemdata[item].name, itemdata[item].autospell, repeat);
  } else {
    if (repeat != 0) return;
    spell = getunitfx(u, FX_ONEBATTLESPELL, 0);
    if (spell < 1) return;
    if (spell >= SPELLROWS) {
      dbgprintf("  no spell %d for autospell, skipped\n", spell);
      return;
    }
  }
  // A repeat value of 3 means three casts in this call, each with its own choice of target and,
  // for the random item, a new spell.
  int32_t n = rep > 0 ? rep : 1;
  for (int32_t k = 0; k < n; k++) {
    if (item > 0) {
      const char *name = itemdata[item].autospell;
      if (std::strcmp(name, "Nethgul") == 0) name = nethgulspell();
      spell = autospellnr(name);
      if (spell < 0) continue;
    }
    castauto(c, spell, item, x, y);
  }
}

}  // namespace

void autospells(int32_t side, int16_t repeat) {
  for (int32_t c = 0; c <= highestcom; c++) {
    const int32_t u = com[c].unr;
    if (u < 0 || unit[u].lnr != batland || unit[u].hp < 1 || unit[u].owner != side) continue;
    const int32_t x = unit[u].x, y = unit[u].y;
    if (repeat == 0 && x >= 0 && y >= 0) summons(u, side);
    if (repeat == 0 && unit[u].mnr == STORMTYPE) {
      int32_t s = autospellnr("Storm");
      if (s >= 0) castspell(c, s, 0, x, y, 2, bgvisible);
    }
    // Runs one past the last item slot on purpose, to reach the one-battle spell.
    for (int32_t slot = 0; slot <= COMITEMS; slot++) slotspells(c, slot, repeat);
  }
}
