/*
 * Builds test battles on top of the plain one. Each builder defined here first calls plainbattle,
 * which clears the game and sets up both armies, and then changes the shared tables of items,
 * commanders, provinces and enchantments. A table pairs names with builders, so a caller can look
 * one up and run it with a soldier count and a spread. Nothing here fights the battle; the result
 * is only the state left in those tables.
 */
#include "tests/support/battle/fixturebattles.h"

#include <cstring>
#include <initializer_list>

#include "foundation/strings.h"
#include "game/commanders.h"
#include "game/enchantments.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_ench.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "gamedata/items.h"
#include "magic/items.h"
#include "magic/spells.h"
#include "tests/support/battle/battlekinds.h"
#include "tests/support/battle/plainbattle.h"

// A lambda without captures converts to the plain function pointer that build holds. The beast and
// flier rows drop the spread, as their builders take only a count. The null row must stay last:
// the search below stops at it and knows no other length.
const battlefixture battlefixtures[] = {
    {"plain", plainbattle},
    {"mages", magebattle},
    {"defence", defencebattle},
    {"seadefence", seadefencebattle},
    {"beasts", [](int32_t n, int32_t) { beastbattle(n); }},
    {"fliers", [](int32_t n, int32_t) { flierbattle(n); }},
    {"archers", [](int32_t n, int32_t s) { kindbattle("archers", n, s); }},
    {"siege", [](int32_t n, int32_t s) { kindbattle("siege", n, s); }},
    {"summons", [](int32_t n, int32_t s) { kindbattle("summons", n, s); }},
    {"fire", [](int32_t n, int32_t s) { kindbattle("fire", n, s); }},
    {nullptr, nullptr},
};

// The match is exact, including case, and name must not be null because it goes straight to
// strcmp.
const battlefixture *findbattlefixture(const char *name) {
  for (const battlefixture *f = battlefixtures; f->name; f++)
    if (!strcmp(f->name, name)) return f;
  return nullptr;
}

namespace {

// Item rows of the fixture, past the shipped ones.
enum {
  // The rows count up from here to 907 and index itemdata directly.
  I_FIRESHIELD = 900,
  I_HEAT,
  I_POISON,
  I_ECHOROD,   // casts twice every turn
  I_NETHGUL,   // casts a random spell at the start
  I_CURSED,
  I_HORN,      // summons at the start
  I_ONCE,      // casts once at the start
};

// Fills only effect slot 0. The whole row is zeroed first, so a second effect or a flag has to be
// set after this call, and calling it again for the same row would wipe them.
void item(int32_t row, const char *name, int8_t type, uint16_t fx, int32_t val, const char *autospell) {
  itemrow &it = itemdata[row];
  memset(&it, 0, sizeof it);
  mystrcpy(it.name, name, sizeof it.name);
  it.type = type;
  it.constlevel = 1;
  it.secondarypath = 255;
  it.fxid[0] = fx;
  it.fxval[0] = val;
  // Without a spell name the field keeps the empty string left by the memset.
  if (autospell) mystrcpy(it.autospell, autospell, sizeof it.autospell);
}

void makeitems() {
  item(I_FIRESHIELD, "Fixture Fire Shield", 8, 163, 8, nullptr);
  item(I_HEAT, "Fixture Heat Amulet", 8, 316, 3, nullptr);
  item(I_POISON, "Fixture Poison Cloak", 5, 106, 2, nullptr);
  item(I_ECHOROD, "Fixture Echo Rod", 1, 133, 2, "Mind Burn");
  item(I_NETHGUL, "Fixture Skull", 8, 0, 0, "Nethgul");
  item(I_CURSED, "Fixture Cursed Crown", 6, 123, 3, nullptr);
  itemdata[I_CURSED].aff = 0x8000;
  item(I_HORN, "Fixture Horn", 8, 436, 30, nullptr);
  // The horn has two effects, so the second goes into slot 1 by hand, after item has zeroed the
  // row.
  itemdata[I_HORN].fxid[1] = 442;
  itemdata[I_HORN].fxval[1] = 30;
  item(I_ONCE, "Fixture Wand", 1, 0, 0, "Horror Mark");
}

// The side's commanders in the battle province, in commander order.
int32_t nthcom(int32_t owner, int32_t n) {
  // The count goes down only for commanders of this owner, since && skips n-- for the others. With
  // n = 1 the first match lowers it to 0 and the second match is returned.
  for (int32_t c = firstlandcom(PB_LAND); c >= 0; c = nextlandcom(PB_LAND, c))
    if (unit[com[c].unr].owner == owner && n-- == 0) return c;
  return -1;
}

void equip(int32_t c, std::initializer_list<int32_t> items, int32_t fire, int32_t astral) {
  // Lets callers pass the result of nthcom straight in, even when it found nobody.
  if (c < 0) return;
  for (int32_t i : items)
    if (i > 0) getitem(c, i);
  com[c].paths[P_FIRE] = (uint8_t)fire;
  com[c].paths[P_ASTRAL] = (uint8_t)astral;
  getiba(c);
}

// The spells both sides' mages know: a bolt, an area bolt, a blessing,
// status bits, healing, a summoning, raising the dead, a battlefield
// enchantment, the communion and a gem spell.
const char *const magespells[] = {"Flame Bolt", "Fireball",   "Barkskin",         "Fire Shield",
                                  "Heal",       "Summon Imp", "Raise Dead",       "Rain",
                                  "Earthquake", "Communion Master", "Communion Slave"};

// The path levels are taken by position from path 0 on. Paths beyond the end of the list keep what
// newcom gave them.
int32_t magecom(int32_t owner, std::initializer_list<int32_t> paths) {
  int32_t c = newcom(PB_COMTYPE, owner);
  if (c < 0) return -1;
  setunitlnr(com[c].unr, PB_LAND);
  int32_t p = 0;
  for (int32_t v : paths) com[c].paths[p++] = (uint8_t)v;
  return c;
}

// A null entry is stored as 0 and the slots after the list as -1, so {"Rain", "Barkskin", nullptr}
// becomes two spell numbers, a 0 and then -1 to the end. The list must not be longer than
// SCRIPTLEN, as the first loop does not check.
void script(int32_t c, std::initializer_list<const char *> entries) {
  if (c < 0) return;
  int32_t i = 0;
  for (const char *e : entries) com[c].script[i++] = (int16_t)(e ? spellname2nbr(e) : 0);
  while (i < SCRIPTLEN) com[c].script[i++] = -1;
}

// Scripted and freely chosen casts: the defender's mages open with a bolt and
// an enchantment, the attacker's master leads a communion of two slaves.
void magecasters() {
  for (int32_t k : {PB_DEF, PB_ATT})
    for (const char *n : magespells) addnametospellbook(n, k);
  int32_t d0 = nthcom(PB_DEF, 0);
  if (d0 >= 0) {
    com[d0].paths[P_EARTH] = 3;
    com[d0].gems[P_EARTH] = 2;
  }
  script(d0, {"Flame Bolt", nullptr, nullptr});
  // By position this is level 1 in path 2 and level 3 in path 6.
  int32_t healer = magecom(PB_DEF, {0, 0, 1, 0, 0, 0, 3});
  script(healer, {"Rain", "Barkskin", nullptr});
  int32_t necro = magecom(PB_DEF, {0, 0, 0, 0, 0, 2, 0, 1});
  script(necro, {nullptr, "Raise Dead", nullptr});
  int32_t master = magecom(PB_ATT, {3, 0, 0, 0, 1});
  script(master, {"Communion Master", "Fireball", nullptr, nullptr});
  // A commander that could not be made comes back as -1, which script ignores.
  for (int32_t i = 0; i < 2; i++) script(magecom(PB_ATT, {1, 0, 0, 0, 1}), {"Communion Slave"});
  script(nthcom(PB_ATT, 0), {nullptr, "Fire Shield", nullptr});
}

}  // namespace

// The order matters: plainbattle clears the game, the item rows must be filled before equip hands
// them out, and the extra mages come last.
void magebattle(int32_t n, int32_t spread) {
  plainbattle(n, spread);
  makeitems();
  int32_t heart = mitemnr("Crystal Heart");
  equip(nthcom(PB_DEF, 0), {I_FIRESHIELD, I_HEAT, I_ECHOROD, heart}, 2, 1);
  equip(nthcom(PB_ATT, 0), {I_POISON, I_NETHGUL, I_CURSED, I_HORN, I_ONCE}, 1, 2);
  int32_t blood = nthcom(PB_ATT, 0);
  if (blood >= 0) {
    com[blood].paths[P_BLOOD] = 2;
    com[blood].gems[P_BLOOD] = 6;  // carried blood slaves
  }
  int32_t mad = newench(13, PB_LAND, com[nthcom(PB_ATT, 0)].unr, 5);
  // The owner is written only when newench gave a usable index.
  if (mad >= 0) ench[mad].eowner = PB_ATT;
  int32_t spawn = newench(78, -1, com[nthcom(PB_DEF, 0)].unr, 5);
  if (spawn >= 0) ench[spawn].eowner = PB_DEF;
  magecasters();
}

void defencebattle(int32_t n, int32_t spread) {
  plainbattle(n, spread);
  // Set after plainbattle, which starts from a cleared game.
  land[PB_LAND].fort = 1;
  land[PB_LAND].fortowner = PB_DEF;
  land[PB_LAND].defence = 30;
  land[PB_LAND].population = 500;
}

void seadefencebattle(int32_t n, int32_t spread) {
  plainbattle(n, spread);
  // Adds the sea bit to the terrain, which plainbattle has just zeroed.
  landgeo[PB_LAND].terrain |= TER_SEA;
  land[PB_LAND].defence = 20;
  // Both -1 values stand where magebattle passes a province and a commander's unit, so this
  // enchantment is tied to neither.
  int32_t e = newench(52, -1, -1, 10);
  if (e >= 0) ench[e].eowner = PB_DEF;
}
