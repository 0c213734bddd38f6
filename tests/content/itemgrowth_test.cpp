// The shipped magic items: enough of them, of every slot, path and forging
// level; each one the forge makes at its own construction level from its
// own paths and gems, with rows and effects the rules read. And the troop
// types a nation recruits: no two of them carry the same whole equipment.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/armies.h"
#include "game/guardwords.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_numbers.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/settings.h"
#include "gamedata/general.h"
#include "gamedata/items.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "gamedata/weapons.h"
#include "tests/support/game/testgames.h"
#include "turn/forging.h"
#include "turn/orders.h"

namespace {

enum { IT_ONE = 1, IT_TWO = 2, IT_SHIELD = 4, IT_BODY = 5, IT_HELMET = 6, IT_BOOTS = 7, IT_MISC = 8 };
enum { LASTFORGED = 4, ITEMSPRITES = 256, SHIPPEDITEMS = 300, FIRSTGROWNITEM = 134, FIRSTWISHED = 350 };
constexpr uint64_t WF_TWOHANDED = 0x2;

bool endrow(int32_t i) { return itemdata[i].constlevel == CL_END; }
bool deleted(int32_t i) { return itemdata[i].constlevel == CL_DELETED; }
// The rows the table's growth filled; older rows keep what they had.
bool grown(int32_t i) { return i >= FIRSTGROWNITEM && i < FIRSTWISHED; }
bool forged(const itemrow &r) { return r.constlevel >= 0 && r.constlevel <= LASTFORGED; }

// The item abilities some rule reads for the bearer: his paths, the month's
// effects, battle, his stats, leadership, forging, research, movement.
const std::set<int32_t> &readcodes() {
  static const std::set<int32_t> codes = {
      10, 11, 12, 13, 14, 15, 16, 17, 20, 21, 22,           // path boosts
      30, 31, 32, 33, 34, 35, 36, 37, 114, 123, 124, 290,   // monthly effects
      262, 344, 345, 346, 347, 348, 349, 350, 351, 354,     // taint, battle gems, healing
      105, 150, 151, 160, 161, 162, 181, 183, 189, 190,     // battle and stats
      198, 199, 200, 201, 227, 228, 281, 305, 308, 370, 377, 379, 382,
      117, 122, 157, 158, 159, 368,                         // endurance, supply, command
      118, 121, 155, 278, 363, 453, 452,                    // forging, research, gold
      108, 113, 421, 422, 423, 424, 425};                   // stealth and movement
  return codes;
}

// The armour type each slot holds, 0 for a slot that takes no armour row.
int32_t armortypeof(int32_t slot) {
  switch (slot) {
    case IT_SHIELD: return 4;
    case IT_BODY: return 5;
    case IT_HELMET: return 6;
    case IT_MISC: return 8;
  }
  return 0;
}

}  // namespace

TEST(ItemGrowth, ManyItemsOfEverySlotPathAndForgingLevel) {
  int32_t items = 0;
  std::map<int32_t, int32_t> slots, paths, levels;
  std::set<std::string> names;
  for (int32_t i = 1; i < ITEMROWS && !endrow(i); i++) {
    if (deleted(i)) continue;
    const itemrow &r = itemdata[i];
    items++;
    std::string low = r.name;
    for (char &c : low) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    EXPECT_TRUE(names.insert(low).second) << "two items named " << r.name;
    if (!forged(r)) continue;
    slots[r.type]++;
    paths[r.mainpath]++;
    levels[r.constlevel]++;
  }
  EXPECT_GE(items, int32_t{SHIPPEDITEMS});
  for (int32_t s : {IT_ONE, IT_TWO, IT_SHIELD, IT_BODY, IT_HELMET, IT_BOOTS, IT_MISC})
    EXPECT_GE(slots[s], 20) << "forgeable items of slot " << s;
  for (int32_t p = 0; p < NGEMS; p++) EXPECT_GE(paths[p], 20) << "forgeable items of path " << p;
  for (int32_t l = 0; l <= LASTFORGED; l++) EXPECT_GE(levels[l], 15) << "items of construction level " << l;
}

// Every forgeable row holds a valid path, slot, picture, weapon or armour
// row that fits its slot, and effects that the rules read.
TEST(ItemGrowth, ForgeableRowsHoldRowsAndEffectsTheRulesRead) {
  int32_t checked = 0;
  for (int32_t i = 1; i < ITEMROWS && !endrow(i); i++) {
    const itemrow &r = itemdata[i];
    if (deleted(i) || !forged(r)) continue;
    SCOPED_TRACE(r.name);
    checked++;
    EXPECT_TRUE(r.mainpath >= 0 && r.mainpath < NGEMS);
    EXPECT_TRUE(r.mainlevel >= 1 && r.mainlevel <= 5);
    if (r.secondarypath != 255) {
      EXPECT_LT(r.secondarypath, NGEMS);
      EXPECT_NE(r.secondarypath, r.mainpath);
      EXPECT_GE(r.secondarylevel, 1);
      EXPECT_LE(r.secondarylevel, r.mainlevel);
    }
    EXPECT_TRUE(r.spr >= 0 && r.spr < ITEMSPRITES);
    const std::set<int32_t> types = {IT_ONE, IT_TWO, IT_SHIELD, IT_BODY, IT_HELMET, IT_BOOTS, IT_MISC};
    EXPECT_EQ(types.count(r.type), 1u) << int{r.type};
    if (r.weapon != 0) {
      ASSERT_TRUE(r.weapon > 0 && r.weapon < WEAPONROWS);
      const weaponrow &w = weapondata[r.weapon];
      EXPECT_NE(w.dmg, -999);
      EXPECT_STRNE(w.name, "Unused Weapon");
      EXPECT_TRUE(r.type == IT_ONE || r.type == IT_TWO) << "a weapon in another slot";
      if (w.flags & WF_TWOHANDED) {
        EXPECT_EQ(r.type, IT_TWO) << "a two-handed weapon held in one hand";
      }
    } else {
      EXPECT_TRUE(r.type != IT_ONE && r.type != IT_TWO) << "a weapon item without a weapon";
    }
    if (r.armor != 0) {
      ASSERT_TRUE(r.armor > 0 && r.armor < ARMORROWS);
      EXPECT_NE(armordata[r.armor].def, -999);
      EXPECT_EQ(armordata[r.armor].type, armortypeof(r.type)) << armordata[r.armor].name;
    } else {
      EXPECT_TRUE(r.type != IT_SHIELD && r.type != IT_BODY) << "a shield or armour without an armour row";
    }
    bool any = r.weapon != 0 || r.armor != 0 || r.ben != 0 || r.ben2 != 0;
    for (int32_t f = 0; f < ITEMFX && r.fxid[f]; f++) {
      EXPECT_EQ(readcodes().count(r.fxid[f]), 1u) << "effect " << r.fxid[f] << " no rule reads";
      EXPECT_NE(r.fxval[f], 0) << "effect " << r.fxid[f];
      any = true;
    }
    if (grown(i)) {
      EXPECT_TRUE(any) << "an item that does nothing";
    }
  }
  EXPECT_GE(checked, 250);
}

// The forge makes each forgeable item once the kingdom's construction reaches
// twice its level, and not a level earlier or a path level short; it costs
// the gems of its path levels.
TEST(ItemGrowth, TheForgeMakesEachAtItsConstructionLevel) {
  resetsettings();
  initgeneral();
  setguardwords();
  ASSERT_TRUE(maketestgame("economy"));
  const int32_t c = popgang(unit[2].mnr, unit[1].mnr, 0, FIXA, FIXCAPA);
  ASSERT_GE(c, 0);
  memset(itemsinplay, 0, sizeof itemsinplay);
  int32_t forgeable = 0;
  for (int32_t i = 1; i < ITEMROWS && !endrow(i); i++) {
    const itemrow &r = itemdata[i];
    if (deleted(i) || !forged(r) || itemfx(i, FX_RESTRICTED) != 0) continue;
    SCOPED_TRACE(r.name);
    const int32_t second = itemsecondpath(i);
    auto mage = [&](int32_t shortby) {
      memset(com[c].paths, 0, sizeof com[c].paths);
      com[c].paths[r.mainpath] = static_cast<uint8_t>(r.mainlevel - shortby);
      if (second >= 0) com[c].paths[second] = static_cast<uint8_t>(r.secondarylevel);
    };
    for (int16_t &g : kingdom[FIXA].gems) g = 200;
    mage(0);
    research[FIXA].level[SCHOOL_CONSTRUCTION] = static_cast<int16_t>(2 * r.constlevel);
    ASSERT_EQ(canforge(c, i), 1);
    EXPECT_LE(forgecost[0], leveltable(r.mainlevel));
    EXPECT_GE(forgecost[0], 1);
    if (second >= 0) {
      EXPECT_LE(forgecost[1], leveltable(r.secondarylevel));
    }
    if (r.constlevel > 0) {
      research[FIXA].level[SCHOOL_CONSTRUCTION] = static_cast<int16_t>(2 * r.constlevel - 1);
      EXPECT_EQ(canforge(c, i), -1) << "forged a research level early";
      research[FIXA].level[SCHOOL_CONSTRUCTION] = static_cast<int16_t>(2 * r.constlevel);
    }
    mage(1);
    EXPECT_EQ(canforge(c, i), -1) << "forged a path level short";
    mage(0);
    for (int16_t &g : kingdom[FIXA].gems) g = 0;
    EXPECT_EQ(canforge(c, i), -3) << "forged without gems";
    forgeable++;
  }
  EXPECT_GE(forgeable, 250);
}

// The troop types of a nation's own and foreign unit lists and of the feats
// that recruit units: no two of them carry the same weapons and armour.
TEST(TroopEquipment, NoTwoTroopTypesOfANationShareTheirWholeEquipment) {
  const std::set<int32_t> unitfeats = {11, 29, 160, 161, 162, 165, 166, 189, 190, 191,
                                       213, 214, 294, 296, 298, 300, 302};
  int32_t nations = 0, troops = 0;
  for (int32_t n = 5; n < NATIONROWS && nationdata[n].state != NS_END; n++) {
    const nationrow &r = nationdata[n];
    if (r.state == NS_FREE) continue;
    nations++;
    std::set<int32_t> types;
    bool units = true;
    for (int32_t i = 0; i < NATIONRECRUIT && r.recruit[i] != NR_END; i++) {
      const int32_t m = r.recruit[i];
      if (m < 0) units = m == NR_FOREIGNUNITS;
      else if (units && m > 0) types.insert(m);
    }
    for (int32_t f = 0; f < NATIONATTRS && r.featid[f] > 0; f++)
      if (unitfeats.count(r.featid[f]) && r.featval[f] > 0) types.insert(r.featval[f]);
    std::map<std::vector<int32_t>, int32_t> kits;
    for (int32_t m : types) {
      ASSERT_LT(m, MONROWS);
      const monrow &t = mondata[m];
      std::vector<int32_t> w, a;
      for (int32_t i = 0; i < MONWEAPONS && t.weapons[i]; i++) {
        ASSERT_TRUE(t.weapons[i] > 0 && t.weapons[i] < WEAPONROWS) << t.name;
        EXPECT_STRNE(weapondata[t.weapons[i]].name, "Unused Weapon") << t.name;
        w.push_back(t.weapons[i]);
      }
      for (int32_t i = 0; i < MONARMORS && t.armors[i]; i++) a.push_back(t.armors[i]);
      std::sort(w.begin(), w.end());
      std::sort(a.begin(), a.end());
      w.push_back(-1);
      w.insert(w.end(), a.begin(), a.end());
      const auto [it, fresh] = kits.emplace(w, m);
      EXPECT_TRUE(fresh) << r.name << ": " << t.name << " (" << m << ") is equipped as "
                         << mondata[it->second].name << " (" << it->second << ")";
      troops++;
    }
  }
  EXPECT_EQ(nations, 80);
  EXPECT_GT(troops, 500);
}
