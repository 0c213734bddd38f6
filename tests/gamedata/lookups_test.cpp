// Name lookups and derived values of the built-in tables, on small rows
// written into the tables as a mod would.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/random.h"
#include "gamedata/items.h"
#include "gamedata/monsters.h"
#include "gamedata/sites.h"
#include "gamedata/weapons.h"
#include "tablefixture.h"

// The tests that write rows use this fixture, so their rows are gone before the next test.
// ArmorTypeName and DmgTypeText write no table and do without it.
class Lookups : public TablesTest {};

// Fills rows from 1 on and closes them with an END row, which is marked by spr -1 and not by its
// name. Row 0 keeps its shipped name, so "no one" can still be found there. Each row's spr equals
// its number, which makes the highest picture known.
static void monsters(std::initializer_list<const char *> names) {
  int m = 1;
  for (const char *n : names) {
    setname(mondata[m].name, n);
    mondata[m].spr = m;
    m++;
  }
  setname(mondata[m].name, "end");
  mondata[m].spr = -1;
}

TEST_F(Lookups, MonnrFirstMatchIgnoringCaseAndNeverTheEndRow) {
  monsters({"Heavy Infantry", "Knight", "heavy infantry"});
  // Rows 1 and 3 differ only in case, so 1 shows that the first match wins. "Knigh" shows that a
  // prefix is no match, and "end" that the marker row ends the search before its name counts.
  struct {
    const char *name;
    int32_t want;
  } cases[] = {{"HEAVY INFANTRY", 1}, {"knight", 2}, {"no one", 0}, {"end", -1}, {"Knigh", -1}, {"", -1}};
  for (auto &c : cases) EXPECT_EQ(monnr(c.name), c.want) << c.name;
  EXPECT_EQ(monnr(nullptr), -1);
  EXPECT_EQ(lastbuiltinmon(), 3);
  // The highest spr in rows 1 to 3 is 3, so the next one is 4.
  EXPECT_EQ(monsprnext(), 4);
}

TEST_F(Lookups, MonnrStopsAtTheCapacityWithoutAnEndRow) {
  // Giving all rows spr 1 removes the shipped END marker, so the table's capacity is the one thing
  // left to stop the search. The name in the last row proves that the search gets that far.
  for (int m = 0; m < MONROWS; m++) mondata[m].spr = 1;
  setname(mondata[MONROWS - 1].name, "Last");
  EXPECT_EQ(monnr("last"), MONROWS - 1);
  EXPECT_EQ(monnr("missing"), -1);
}

// For type 7, key 53 gives the holy 3, while key 55 adds fire 2, holy 3 and one level for the 100
// % random path, which makes 6. For type 8 the 10 % path adds no whole level, so key 55 stays at
// 1, while key 57 reports the percentage itself.
TEST_F(Lookups, GetsaSumsAndSingleKeys) {
  // type 7: fire 2, holy 3, one certain random path; type 8: a 10 % random
  // path and an elemental group level, rows of the two types interleaved
  spellabrow rows[] = {{7, 0, 2}, {8, 0x80 | 0x100, 10}, {7, 8, 3}, {8, 51, 1},
                       {7, 0x80 | 0x4000, 100}, {9, 1, 70000}, {-1, -1, 65535}};
  for (size_t i = 0; i < sizeof rows / sizeof rows[0]; i++) spellab[i] = rows[i];
  // Type 9 holds 70000, which does not fit 16 bits: 70000 - 65536 leaves 4464 as the expected
  // value.
  struct {
    int32_t mnr, key, want;
  } cases[] = {
      {7, 53, 3}, {7, 55, 6}, {7, 57, 100}, {7, 8, 3}, {7, 0, 2}, {7, 1, 0},
      {8, 53, 1}, {8, 55, 1}, {8, 57, 10}, {8, 51, 1},
      {9, 1, (int16_t)70000},  // a single key is read as a 16-bit number
      {10, 55, 0},
  };
  for (auto &c : cases) EXPECT_EQ(getsa(c.mnr, c.key), c.want) << c.mnr << " key " << c.key;
}

// Key 55 divides row by row and drops each remainder: 250 gives 2, 300 gives 3 and 99 gives 0, so
// 5 in all. Dividing the total 649 at the end would give 6. Key 57 returns that undivided total.
TEST_F(Lookups, GetsaSumsTwoAndThreeLevelMasks) {
  spellabrow rows[] = {{4, 0x80, 250}, {4, 0x100, 300}, {4, 0x200, 99}, {-1, -1, 65535}};
  for (size_t i = 0; i < sizeof rows / sizeof rows[0]; i++) spellab[i] = rows[i];
  EXPECT_EQ(getsa(4, 55), 2 + 3);
  EXPECT_EQ(getsa(4, 57), 649);
}

TEST_F(Lookups, GetsaOfAnEmptyTableIsZero) {
  spellab[0] = {-1, -1, 65535};
  spellab[1] = {5, 0, 3};  // behind the end: never read
  for (int32_t key : {0, 8, 53, 55, 57}) EXPECT_EQ(getsa(5, key), 0) << key;
}

// The damage of 5 keeps the row from counting as the END row, whose marker is dmg -999.
static void weapon(int w, const char *name, uint64_t flags) {
  setname(weapondata[w].name, name);
  weapondata[w].flags = flags;
  weapondata[w].dmg = 5;
}

TEST_F(Lookups, WeaponnrPrefersTheStrengthBit) {
  // Two rows share the name. Row 2 wins although row 1 comes first, because it carries
  // WF_STRENGTH; "Pike" has no such row and is still found.
  weapon(1, "Spear", 0);
  weapon(2, "Spear", WF_STRENGTH);
  weapon(3, "Pike", 0);
  weapon(4, "end", 0);
  // This must follow the helper call, which has just set dmg to 5.
  weapondata[4].dmg = -999;
  weapon(5, "Broad Sword", WF_STRENGTH);  // behind the end row
  struct {
    const char *name;
    int32_t want;
  } cases[] = {{"spear", 2}, {"PIKE", 3}, {"Nothing", 0}, {"Broad Sword", -1}, {"end", -1}};
  for (auto &c : cases) EXPECT_EQ(weaponnr(c.name), c.want) << c.name;
}

TEST_F(Lookups, ArmornrAndProtection) {
  // Body protection weighs the body part twice: Ring Mail gives (2 * 7 + 3 + 3) / 4 = 5. AP_WHOLE
  // counts for body and head but not for the shield, and entries with the same part add up, as the
  // Buckler's 3 + 1 does.
  struct {
    const char *name;
    std::initializer_list<std::pair<int, int>> prot;  // (part, value)
    int32_t body, head, shield;
  } cases[] = {
      {"Robe", {{AP_WHOLE, 2}}, 2, 2, 0},
      {"Ring Mail", {{AP_BODY, 7}, {AP_ARM, 3}, {AP_LEG, 3}}, 5, 0, 0},  // 20 / 4
      {"Iron Cap", {{AP_HEAD, 4}}, 0, 4, 0},
      {"Buckler", {{AP_SHIELD, 3}, {AP_SHIELD, 1}}, 0, 0, 4},
      {"Odd", {{AP_BODY, 1}, {AP_ARM, 1}}, 0, 0, 0},  // 3 / 4 truncates
      {"Cursed Hide", {{AP_BODY, -3}}, -1, 0, 0},     // -6 / 4 toward zero
      {"Six", {{AP_HEAD, 1}, {AP_HEAD, 1}, {AP_HEAD, 1}, {AP_HEAD, 1}, {AP_HEAD, 1}, {AP_HEAD, 1}}, 0, 6, 0},
  };
  int a = 1;
  for (auto &c : cases) {
    setname(armordata[a].name, c.name);
    // Any def but -999 would do here, since -999 marks the END row written after the loop.
    armordata[a].def = 0;
    int i = 0;
    for (auto &p : c.prot) {
      armordata[a].protpart[i] = p.first;
      armordata[a].protval[i] = p.second;
      i++;
    }
    a++;
  }
  // "Six" fills every entry without a part 0: read to the sixth and no further
  armordata[a].def = -999;
  setname(armordata[a].name, "end");
  // The second pass walks the cases in the order they were written, so a is again the row number
  // of each.
  a = 1;
  for (auto &c : cases) {
    EXPECT_EQ(armornr(c.name), a) << c.name;
    EXPECT_EQ(armorbodyprot(a), c.body) << c.name;
    EXPECT_EQ(armorheadprot(a), c.head) << c.name;
    EXPECT_EQ(armorshieldprot(a), c.shield) << c.name;
    a++;
  }
  EXPECT_EQ(armornr("end"), -1);
  EXPECT_EQ(armornr("nothing"), 0);
  // Row 0 and negative numbers give 0 protection, while a number at the capacity ends the program.
  // EXPECT_EXIT runs that call in a child process, so the test run goes on.
  for (int32_t none : {0, -1}) {
    EXPECT_EQ(armorbodyprot(none), 0);
    EXPECT_EQ(armorheadprot(none), 0);
    EXPECT_EQ(armorshieldprot(none), 0);
  }
  EXPECT_EXIT(armorbodyprot(ARMORROWS), testing::ExitedWithCode(1), "armorbodyprot: bad armor");
}

TEST(ArmorTypeName, PartsAndOthers) {
  const char *want[] = {"nil", "head", "body", "arm", "leg", "shield"};
  for (int p = 0; p <= 5; p++) EXPECT_STREQ(armortypename(p), want[p]);
  EXPECT_STREQ(armortypename(6), "nil");
  EXPECT_STREQ(armortypename(-1), "nil");
}

TEST(DmgTypeText, PartsInOrderWithTheirCommas) {
  // The two masks are read apart: 0x40 and 0x80 in low give "ap" and "an", while 0x40, 0x80 and
  // 0x100 in high give "pierce", "blunt" and "slash". Bit 0x1 of low adds no text.
  struct {
    uint32_t low, high;
    const char *want;
  } cases[] = {
      {0x40, 0x140, "ap, pierce, slash, "},
      {0, 0, ""},
      {0xc0, 0x1c0, "ap, an, pierce, blunt, slash, "},
      {0x1, 0x80, "blunt, "},
  };
  for (auto &c : cases) EXPECT_STREQ(dmgtypetext(c.low, c.high), c.want);
}

static void item(int i, const char *name, int8_t constlevel) {
  setname(itemdata[i].name, name);
  itemdata[i].constlevel = constlevel;
}

TEST_F(Lookups, MitemnrSkipsRowZeroAndDeletedRows) {
  item(1, "Fire Sword", 1);
  item(2, "Ice Sword", CL_DELETED);
  item(3, "ice sword", 2);
  item(4, "end", CL_END);
  item(5, "Lost", 1);
  // A miss gives 0 here, not -1 as in monnr, so "Lost" behind the END row and "end" itself look
  // the same as "No Item" in row 0.
  struct {
    const char *name;
    int32_t want;
  } cases[] = {{"FIRE SWORD", 1}, {"Ice Sword", 3}, {"no item", 0}, {"Lost", 0}, {"end", 0}};
  for (auto &c : cases) EXPECT_EQ(mitemnr(c.name), c.want) << c.name;
}

TEST_F(Lookups, RandmitemCandidates) {
  item(1, "A", 1);
  item(2, "B", CL_UNFORGEABLE);
  item(3, "C", 1);
  itemdata[3].fxid[0] = FX_RESTRICTED;  // a nation's own item
  itemdata[3].fxval[0] = 105;
  item(4, "D", CL_DELETED);
  item(5, "E", 1);
  itemdata[5].fxid[0] = 189;
  itemdata[5].fxval[0] = 10;
  item(6, "F", CL_UNFORGEABLE);
  itemdata[6].fxid[0] = FX_RESTRICTED;  // a value below 1 is no restriction
  itemdata[6].fxval[0] = 0;
  item(7, "end", CL_END);
  // Level -1 accepts both levels used here but still leaves out the deleted D and the restricted
  // C. Attribute 0 sets no condition; 189 leaves E alone.
  struct {
    int32_t level, attribute;
    std::initializer_list<int32_t> want;
  } cases[] = {
      {1, 0, {1, 5}}, {CL_UNFORGEABLE, 0, {2, 6}}, {-1, 0, {1, 2, 5, 6}}, {-1, 189, {5}}, {3, 0, {}}, {1, 999, {}},
  };
  for (auto &c : cases) {
    std::vector<int32_t> want(c.want);
    for (int draw = 0; draw < 40; draw++) {
      // The three variables are the generator's state, saved so that an empty candidate list can
      // be shown to leave it unchanged.
      int32_t pos = randpos, shift = randshift, mix = randmix;
      int32_t got = randmitem(c.level, c.attribute);
      if (want.empty()) {
        EXPECT_EQ(got, 0);
        // no candidate: no draw
        EXPECT_EQ(randpos, pos);
        EXPECT_EQ(randshift, shift);
        EXPECT_EQ(randmix, mix);
        break;
      }
      EXPECT_NE(std::find(want.begin(), want.end(), got), want.end()) << c.level << " " << got;
    }
  }
  seedrandom(77);
  // Peeking tells what the next draw below 4 will be without using it up, so the pick can be
  // foretold. It indexes the candidates in table order.
  int32_t expect = peekrandom(4);
  const int32_t any[] = {1, 2, 5, 6};
  EXPECT_EQ(randmitemlvl(-1), any[expect]);
}

TEST_F(Lookups, Sitename2nr) {
  setname(sitedata[1].name, "The Smouldercone");
  sitedata[1].path = 0;
  setname(sitedata[2].name, "end");
  sitedata[2].path = SITE_ENDPATH;
  setname(sitedata[3].name, "Beyond");
  sitedata[3].path = 1;
  struct {
    const char *name;
    int32_t want;
  } cases[] = {{"none", 0}, {"the smouldercone", 1}, {"end", -1}, {"Beyond", -1}};
  for (auto &c : cases) EXPECT_EQ(sitename2nr(c.name), c.want) << c.name;
  // With the marker in row 0 even "none" is not found, so the END check comes before the name
  // comparison.
  sitedata[0].path = SITE_ENDPATH;
  EXPECT_EQ(sitename2nr("none"), -1);
  EXPECT_EXIT(sitename2nr(nullptr), testing::ExitedWithCode(1), "sitename2nr: bad ptr");
}
