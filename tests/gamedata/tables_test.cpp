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

static bool zero(const void *p, size_t n) {
  const unsigned char *c = (const unsigned char *)p;
  for (size_t i = 0; i < n; i++)
    if (c[i]) return false;
  return true;
}

TEST(ShippedTables, EndRowAfterTheShippedRowsThenZeros) {
  struct {
    const char *table;
    const void *rows;
    size_t rowsize, capacity, endrow;
    bool endok;
  } cases[] = {
      {"mondata", mondata, sizeof(monrow), MONROWS, 1, mondata[1].spr == -1 && !strcmp(mondata[1].name, "end")},
      {"spellab", spellab, sizeof(spellabrow), SPELLABROWS, 0,
       spellab[0].mnr == -1 && spellab[0].key == -1 && spellab[0].value == 65535},
      {"weapondata", weapondata, sizeof(weaponrow), WEAPONROWS, 1, weapondata[1].dmg == -999},
      {"armordata", armordata, sizeof(armorrow), ARMORROWS, 1, armordata[1].def == -999},
      {"itemdata", itemdata, sizeof(itemrow), ITEMROWS, 1, itemdata[1].constlevel == CL_END},
      {"spelldata", spelldata, sizeof(spellrow), SPELLROWS, 1, spelldata[1].researchlevel == RL_END},
      {"sitedata", sitedata, sizeof(siterow), SITEROWS, 1, sitedata[1].path == SITE_ENDPATH},
      {"nationdata", nationdata, sizeof(nationrow), NATIONROWS, 5, nationdata[5].state == NS_END},
      {"mercdata", mercdata, sizeof(mercrow), MERCROWS, 1, mercdata[1].level == MERC_ENDLEVEL},
      {"fortdata", fortdata, sizeof(fortrow), FORTROWS, 20, fortdata[20].picture == -1},
  };
  for (auto &c : cases) {
    EXPECT_TRUE(c.endok) << c.table;
    const char *after = (const char *)c.rows + (c.endrow + 1) * c.rowsize;
    EXPECT_TRUE(zero(after, (c.capacity - c.endrow - 1) * c.rowsize)) << c.table;
  }
}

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
  for (int f = 0; f < 20; f++) {
    EXPECT_STREQ(fortdata[f].name, names[f]) << f;
    EXPECT_NE(fortdata[f].picture, -1) << f;
  }
  EXPECT_EQ(fortdata[18].flags & FORT_ROADS, FORT_ROADS);
}

TEST(ShippedTables, ListsAreClosed) {
  for (int l = 0; l < NAMELISTS; l++) {
    if (l <= 52) EXPECT_STREQ(namelist[l][0], "end") << l;
    else EXPECT_EQ(namelist[l][0], nullptr) << l;
  }
  for (int l = 0; l < PROVNAMELISTS; l++) EXPECT_EQ(namelisthigh(provnamelists[l], PROVNAMELEN), -1) << l;
  EXPECT_STREQ(descrdata[0], "no description available");
  EXPECT_STREQ(descrdata[1], ":end");
  EXPECT_STREQ(spldscrdata[0], "No description available.");
  EXPECT_STREQ(spldscrdata[1], ":end");
  for (int p = 0; p <= 24; p++) {
    EXPECT_EQ(poptypedata[p].mon[0], -2) << p;
    EXPECT_EQ(poptypedata[p].mon[1], -1) << p;
  }
  EXPECT_TRUE(zero(popdefdata, sizeof popdefdata));
}

TEST(NameLists, HighestIndexIsBeforeTheFirstEnd) {
  const char *a[] = {"Ann", "Bo", "end", "Cy"};
  const char *b[] = {"Ann", nullptr};
  const char *c[] = {"Ann", "Bo", "Cy"};
  EXPECT_EQ(namelisthigh(a, 4), 1);
  EXPECT_EQ(namelisthigh(b, 2), 0);
  EXPECT_EQ(namelisthigh(c, 3), 2);  // full list without an end
}
