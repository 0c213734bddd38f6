// The monster, magic skill and nation table operations the monster and
// nation sections rest on.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "mods/modtableops.h"
#include "tests/mods/modfixture.h"

namespace {

// These tables have no kept copy yet: the test puts them back itself.
class ModTableOps : public ModTest {
 protected:
  // The copies are taken after ModTest::SetUp, so they hold the tables as the base fixture leaves
  // them. The byte counts come from sizeof on the tables, which works only while these are arrays
  // and not pointers.
  void SetUp() override {
    ModTest::SetUp();
    mons.reset(new monrow[MONROWS]);
    memcpy(mons.get(), mondata, sizeof mondata);
    memcpy(sa, spellab, sizeof spellab);
    nats.reset(new nationrow[NATIONROWS]);
    memcpy(nats.get(), nationdata, sizeof nationdata);
  }
  // The tables go back before ModTest::TearDown, so the base fixture does not meet this test's
  // changes.
  void TearDown() override {
    memcpy(mondata, mons.get(), sizeof mondata);
    memcpy(spellab, sa, sizeof spellab);
    memcpy(nationdata, nats.get(), sizeof nationdata);
    ModTest::TearDown();
  }
  std::unique_ptr<monrow[]> mons;
  spellabrow sa[SPELLABROWS];
  std::unique_ptr<nationrow[]> nats;
};

// Stops at the first row with a negative monster number, so it counts correctly only while the
// used rows have no gap.
int32_t sarows(int32_t mon) {
  int32_t n = 0;
  for (int32_t r = 0; r < SPELLABROWS && spellab[r].mnr >= 0; r++) n += spellab[r].mnr == mon;
  return n;
}

TEST_F(ModTableOps, MonstersAndMagicSkills) {
  clearmonster(6600, 1, 1, 1);
  const monrow &m = mondata[6600];
  EXPECT_EQ(m.ap, 12);
  EXPECT_EQ(m.hp, 10);
  EXPECT_EQ(m.mor, 10);
  EXPECT_EQ(m.weapons[0], 0);
  EXPECT_EQ(m.fxid[0], 0);
  clearmonster(7001, 1, 1, 1);  // outside the table: nothing

  newsa(6600, 3, 2);
  newsa(6600, 3, 4);  // a path replaces its row
  newsa(6600, 128, 50);
  newsa(6600, 128, 60);  // a mask always adds
  newsa(6600, 5, 0);     // no value: nothing
  newsa(-1, 5, 1);
  // Three rows: one for path 3, whose value 2 became 4, and two for mask 128. The value 0 and the
  // monster -1 added none.
  EXPECT_EQ(sarows(6600), 3);
  EXPECT_EQ(getsa(6600, 3), 4);
  // Added behind the rows of 6600 on purpose: a row left negative by remsa would stop sarows
  // before it reached this one.
  newsa(6601, 1, 1);
  remsa(6600);
  EXPECT_EQ(sarows(6600), 0);
  EXPECT_EQ(sarows(6601), 1) << "the rows after the removed ones move up";

  // The flag 0x4 is set once: removing it gives 1, a second try 0, and a monster outside the table
  // -1.
  mondata[6600].flags = 0x5;
  EXPECT_EQ(removeres(6600, 0x4), 1);
  EXPECT_EQ(removeres(6600, 0x4), 0);
  EXPECT_EQ(removeres(7001, 0x4), -1);
  // Starting from all bits shows that the three calls clear their own groups of five and nothing
  // else: 0xe0ffe007 remains.
  mondata[6600].flags3 = 0xffffffffu;
  clearleader(6600);
  clearmagicleader(6600);
  clearundeadleader(6600);
  EXPECT_EQ(mondata[6600].flags3, 0xffffffffu & ~0x1f000000u & ~0xf8u & ~0x1f00u);

  prepmonsters();
  EXPECT_EQ(mondata[7000].spr, -1);
  EXPECT_STREQ(mondata[7000].name, "end");
  const int32_t free1 = freemonsterslot();
  EXPECT_GE(free1, 3000);
  EXPECT_EQ(mondata[free1].name[0], 0);
}

TEST_F(ModTableOps, Nations) {
  nationrow &n = nationdata[20];
  memset(n.pretenders, 0, sizeof n.pretenders);
  // The repeated 500 is stored once, so the list becomes 500, -501, 0.
  addgod(20, 500);
  addgod(20, 500);
  addgod(20, -501);
  EXPECT_EQ(n.pretenders[0], 500);
  EXPECT_EQ(n.pretenders[1], -501);
  EXPECT_EQ(n.pretenders[2], 0);
  // Offers NATIONGODS more gods with two entries already taken, so the last ones do not fit and
  // the closing 0 must survive.
  for (int32_t i = 0; i < NATIONGODS; i++) addgod(20, 1000 + i);
  EXPECT_EQ(n.pretenders[NATIONGODS - 1], 0) << "the last entry stays 0";

  const int32_t rec[] = {18, -2, 34, -1};
  memcpy(n.recruit, rec, sizeof rec);
  // The two markers take the place of the end at index 3, and the end moves to index 5.
  needforeignmarkers(20);
  EXPECT_EQ(n.recruit[2], 34);
  EXPECT_EQ(n.recruit[3], NR_FOREIGNUNITS);
  EXPECT_EQ(n.recruit[4], NR_FOREIGNCOMS);
  EXPECT_EQ(n.recruit[5], NR_END);

  n.featid[0] = 7, n.featid[1] = 8, n.featid[2] = 7, n.featid[3] = 0;
  n.featval[1] = 80;
  // Both entries 7 go, and 8 moves to the front together with its value 80; ids and values must
  // shift in step.
  delnationattr(20, 7);
  EXPECT_EQ(n.featid[0], 8);
  EXPECT_EQ(n.featval[0], 80);
  EXPECT_EQ(n.featid[1], 0);
  // Here -1 stands for any attribute and empties the list.
  delnationattr(20, -1);
  EXPECT_EQ(n.featid[0], 0);

  // The old end has to be found before movenationend, which turns that row into a free one.
  int32_t end = 0;
  while (end < NATIONROWS && nationdata[end].state != NS_END) end++;
  movenationend();
  for (int32_t k = end; k < NATIONROWS; k++) {
    EXPECT_EQ(nationdata[k].state, NS_FREE);
    EXPECT_EQ(nationdata[k].recruit[0], NR_COMMANDERS);
    EXPECT_EQ(nationdata[k].recruit[1], NR_END);
    EXPECT_EQ(std::string(nationdata[k].stem), "modnat_" + std::to_string(k));
  }
  const int32_t f = freenationslot();
  EXPECT_GE(f, 100);
  EXPECT_EQ(nationdata[f].name[0], 0);
}

}  // namespace
