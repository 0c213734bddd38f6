// The shipped tables as every reader first sees them: row 0, the END row
// right after the shipped rows, zero rows up to the capacity.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gamedata/descriptions.h"
#include "gamedata/forts.h"
#include "gamedata/items.h"
#include "gamedata/mercs.h"
#include "gamedata/monsters.h"
#include "gamedata/names.h"
#include "gamedata/nations.h"
#include "gamedata/population.h"
#include "gamedata/sites.h"
#include "gamedata/spells.h"
#include "gamedata/weapons.h"

// Compares raw bytes, so padding inside the rows has to be zero too. A length of 0 counts as zero.
static bool zero(const void *p, size_t n) {
  const unsigned char *c = (const unsigned char *)p;
  for (size_t i = 0; i < n; i++)
    if (c[i]) return false;
  return true;
}

// The first row holding the table's END marker, the capacity when none does.
template <typename Row, typename Pred>
static size_t endrow(const Row *rows, size_t capacity, Pred isend) {
  // The bound is tested before the row is read, so a table without a marker gives its capacity and
  // is not read past its end.
  size_t i = 0;
  while (i < capacity && !isend(rows[i])) i++;
  return i;
}

// Each table marks its END row in a field of its own, hence one predicate per table. The rows are
// kept as void pointers with their size, so one loop can check tables of different types by byte
// offset.
TEST(ShippedTables, EndRowAfterTheShippedRowsThenZeros) {
  struct {
    const char *table;
    const void *rows;
    size_t rowsize, capacity, endrow;
  } cases[] = {
      {"mondata", mondata, sizeof(monrow), MONROWS,
       endrow(mondata, MONROWS, [](const monrow &r) { return r.spr == -1; })},
      {"spellab", spellab, sizeof(spellabrow), SPELLABROWS,
       endrow(spellab, SPELLABROWS, [](const spellabrow &r) { return r.mnr < 0; })},
      {"weapondata", weapondata, sizeof(weaponrow), WEAPONROWS,
       endrow(weapondata, WEAPONROWS, [](const weaponrow &r) { return r.dmg == -999; })},
      {"armordata", armordata, sizeof(armorrow), ARMORROWS,
       endrow(armordata, ARMORROWS, [](const armorrow &r) { return r.def == -999; })},
      {"itemdata", itemdata, sizeof(itemrow), ITEMROWS,
       endrow(itemdata, ITEMROWS, [](const itemrow &r) { return r.constlevel == CL_END; })},
      {"spelldata", spelldata, sizeof(spellrow), SPELLROWS,
       endrow(spelldata, SPELLROWS, [](const spellrow &r) { return r.researchlevel == RL_END; })},
      {"sitedata", sitedata, sizeof(siterow), SITEROWS,
       endrow(sitedata, SITEROWS, [](const siterow &r) { return r.path == SITE_ENDPATH; })},
      {"nationdata", nationdata, sizeof(nationrow), NATIONROWS,
       endrow(nationdata, NATIONROWS, [](const nationrow &r) { return r.state == NS_END; })},
      {"mercdata", mercdata, sizeof(mercrow), MERCROWS,
       endrow(mercdata, MERCROWS, [](const mercrow &r) { return r.level == MERC_ENDLEVEL; })},
      {"fortdata", fortdata, sizeof(fortrow), FORTROWS,
       endrow(fortdata, FORTROWS, [](const fortrow &r) { return r.picture == -1; })},
  };
  for (auto &c : cases) {
    // Has to be an ASSERT: without an END row the offsets computed below would lie beyond the
    // table.
    ASSERT_LT(c.endrow, c.capacity) << c.table << " has no END row";
    EXPECT_GT(c.endrow, 0u) << c.table << " ships no rows";
    // the END rows of the tables whose rows begin with a name array say "end"
    std::string t = c.table;
    // These three are checked after the loop instead: spellab by its numbers, fortdata and
    // mercdata through their name fields.
    if (t != "spellab" && t != "fortdata" && t != "mercdata") {
      EXPECT_STREQ((const char *)c.rows + c.endrow * c.rowsize, "end") << t;
    }
    // Skips the END row itself. If that is the last row of the table, the length comes out as 0
    // and the check passes.
    const char *after = (const char *)c.rows + (c.endrow + 1) * c.rowsize;
    EXPECT_TRUE(zero(after, (c.capacity - c.endrow - 1) * c.rowsize)) << c.table;
  }
  // The search accepts any negative mnr, so the exact values of the closing row are checked here.
  const spellabrow &skillend = spellab[endrow(spellab, SPELLABROWS, [](const spellabrow &r) { return r.mnr < 0; })];
  EXPECT_EQ(skillend.mnr, -1);
  EXPECT_EQ(skillend.key, -1);
  EXPECT_EQ(skillend.value, 65535);
  EXPECT_STREQ(mercdata[endrow(mercdata, MERCROWS, [](const mercrow &r) { return r.level == MERC_ENDLEVEL; })].name,
               "end");
  // The fort types have fixed numbers from 0 to 19, which puts the END row at 20.
  EXPECT_STREQ(fortdata[20].name, "end");
  EXPECT_EQ(fortdata[20].picture, -1);
}

// Lookups in these tables return 0 for the name of row 0, so this row must stay a placeholder and
// not a real entry.
TEST(ShippedTables, RowZeroStandsForNone) {
  EXPECT_STREQ(mondata[0].name, "no one");
  EXPECT_STREQ(weapondata[0].name, "Nothing");
  EXPECT_STREQ(armordata[0].name, "Nothing");
  EXPECT_STREQ(itemdata[0].name, "No Item");
  EXPECT_EQ(itemdata[0].constlevel, CL_NOITEM);
  EXPECT_STREQ(spelldata[0].name, "Nothing");
  EXPECT_STREQ(sitedata[0].name, "None");
  EXPECT_STREQ(fortdata[0].name, "None");
  EXPECT_STREQ(nationdata[0].name, "Independents");
  for (int k = 1; k <= 4; k++) EXPECT_STREQ(nationdata[k].name, "Special Monsters");
}

TEST(ShippedTables, FortTypes) {
  const char *names[20] = {"None", "Palisades", "Wooden Towers", "Fortress", "Castle", "Citadel", "Gate House",
                           "Towers", "Additional Towers", "Killing Ground", "Deep Well", "Supply Storage",
                           "Underground Storage", "Crystal Citadel", "Magic Tower", "Kelp Palisades",
                           "Kelp Fortress", "Basalt Castle", "Roads", ""};
  // Type 19 has an empty name but is still a shipped row, which is why the picture, the END marker
  // of this table, is checked along with the name.
  for (int f = 0; f < 20; f++) {
    EXPECT_STREQ(fortdata[f].name, names[f]) << f;
    EXPECT_NE(fortdata[f].picture, -1) << f;
  }
  EXPECT_EQ(fortdata[18].flags & FORT_ROADS, FORT_ROADS);
}

TEST(ShippedTables, ListsAreClosed) {
  for (int l = 0; l < NAMELISTS; l++) {
    // namelisthigh gives the index of the last name, so the entry right after it must be the
    // "end".
    int32_t high = namelisthigh(namelist[l], NAMELISTLEN);
    // Lists 0 to 52 are filled; the later ones must have no first entry at all.
    if (l <= 52) {
      // every list a commander may draw from holds names, then its "end"
      EXPECT_GE(high, 0) << l;
      EXPECT_STREQ(namelist[l][high + 1], "end") << l;
    } else {
      EXPECT_EQ(namelist[l][0], nullptr) << l;
    }
  }
  for (int l = 0; l < PROVNAMELISTS; l++) {
    int32_t high = namelisthigh(provnamelists[l], PROVNAMELEN);
    EXPECT_GE(high, 59) << l;  // at least 60 names in each
    EXPECT_STREQ(provnamelists[l][high + 1], "end") << l;
  }
  EXPECT_STREQ(descrdata[0], "no description available");
  // Starts at 1 because entry 0 is the default text and not part of the keys and texts that
  // follow.
  int32_t close = 1;
  while (close < DESCRROWS && descrdata[close] && strcmp(descrdata[close], ":end") != 0) close++;
  // The search also stops at a null entry. That passes this check but fails the comparison with
  // ":end" below.
  ASSERT_LT(close, DESCRROWS);
  EXPECT_STREQ(descrdata[close], ":end");
  if (close > 1) {
    // Keys begin with a colon, so a colon right before the close would mean a key without a text.
    EXPECT_NE(descrdata[close - 1][0], ':') << "every key has its text before the close";
  }
  EXPECT_STREQ(spldscrdata[0], "No description available.");
  int32_t sclose = 1;
  while (sclose < SPLDSCRROWS && spldscrdata[sclose] && strcmp(spldscrdata[sclose], ":end") != 0) sclose++;
  ASSERT_LT(sclose, SPLDSCRROWS);
  EXPECT_STREQ(spldscrdata[sclose], ":end");
  // Needs no guard for an empty list: the entry before the close would then be the default text,
  // which has no colon in front.
  EXPECT_NE(spldscrdata[sclose - 1][0], ':') << "every spell key has its text before the close";
  // The types fall into three ranges: 0 to 24 hold the markers -2 and -1 and have no defenders'
  // data, 25 to 92 name real units and have some, and from 93 on the rows are zero.
  for (int p = 0; p < POPTYPES; p++) {
    if (p <= 24) {
      EXPECT_EQ(poptypedata[p].mon[0], -2) << p;
      EXPECT_EQ(poptypedata[p].mon[1], -1) << p;
      EXPECT_TRUE(zero(&popdefdata[p], sizeof popdefdata[p])) << p;
    } else if (p <= 92) {
      EXPECT_GT(poptypedata[p].mon[0], 0) << p;  // the types recruit units
      EXPECT_GT(popdefdata[p].featid[0], 0) << p;
    } else {
      EXPECT_TRUE(zero(&poptypedata[p], sizeof poptypedata[p])) << p;
    }
  }
}

// The three arrays show the three ways a list can stop: at an "end" in index 2, which gives 1 and
// hides "Cy"; at a null entry in index 1, which gives 0; and at the given length 3, which gives 2.
TEST(NameLists, HighestIndexIsBeforeTheFirstEnd) {
  const char *a[] = {"Ann", "Bo", "end", "Cy"};
  const char *b[] = {"Ann", nullptr};
  const char *c[] = {"Ann", "Bo", "Cy"};
  EXPECT_EQ(namelisthigh(a, 4), 1);
  EXPECT_EQ(namelisthigh(b, 2), 0);
  EXPECT_EQ(namelisthigh(c, 3), 2);  // full list without an end
}
