// The ability icon row of the unit box, on the measured count and the laid
// out positions, and the rows of the random magic box.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/fxcodes.h"
#include "game/records_com.h"
#include "game/records_unit.h"
#include "gamedata/monsters.h"
#include "info/abilityrow.h"
#include "tests/support/game/fixturegame.h"

namespace abilityicons_test_file {
namespace {

// Checks which icons abilityiconlist gathers for a unit and where they are placed in the row. The
// list holds one entry for each icon with a number of copies, and a commander's path icons come
// first. iconcount then measures the row, iconspacing turns the count into a distance, and
// iconpositions gives each drawn copy its place. The last test covers a separate table, from which
// the rows of random magic are made.
constexpr int32_t SOLDIER = 2;  // one of A's soldiers, of the troop type

class AbilityIcons : public testing::Test {
 protected:
  void SetUp() override { makefixturegame(); }
  std::unique_ptr<iconrow> row(int32_t unr) {
    auto r = std::make_unique<iconrow>();
    abilityiconlist(unr, -1, 0, *r);
    return r;
  }
  // The entries of one icon number, in order.
  static std::vector<const rowicon *> find(const iconrow &r, int32_t icon) {
    // The sheet must match too, because path icons come from another sheet with numbers of its
    // own. The pointers lead into r, so they are good only as long as that row exists and is not
    // filled again.
    std::vector<const rowicon *> out;
    for (int32_t i = 0; i < r.n; i++)
      if (r.icon[i].sheet == RESSHEET && r.icon[i].sprite == icon) out.push_back(&r.icon[i]);
    return out;
  }
  static void typefx(int32_t mnr, uint16_t fx, int32_t v) {
    monrow &m = mondata[mnr];
    // The first slot with id 0 is taken, so several calls give the type several effects. A full
    // list has its last slot overwritten.
    int32_t k = 0;
    while (k < MONFX - 1 && m.fxid[k] != 0) k++;
    m.fxid[k] = fx;
    m.fxval[k] = v;
  }
};

// The spacing is 20 up to the 25 icons of the first row and then 500 divided by the count, rounded
// down: 21 eyes and 5 stars make 26, which gives 19, and 45 eyes make 50, which gives 10.
TEST_F(AbilityIcons, SpacingShrinksPastTwentyFiveOnTheMeasuredCount) {
  // Lost eyes count as afflictions one each; experience 400 gives five stars.
  const struct {
    int32_t eyes, spacing;
  } cases[] = {{20, 20}, {21, 500 / 26}, {45, 10}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.eyes);
    unit[SOLDIER].fxid[0] = AB_LOSTEYES;
    unit[SOLDIER].fxval[0] = static_cast<int16_t>(c.eyes);
    unit[SOLDIER].xp = 400;
    auto r = row(SOLDIER);
    const int32_t count = iconcount(*r);
    EXPECT_EQ(count, c.eyes + 5);
    EXPECT_EQ(iconspacing(count), c.spacing);
    float x[ROWICONS];
    ASSERT_EQ(iconpositions(*r, x, ROWICONS), count);
    // The last star stands at the end of a row that fits the box.
    EXPECT_LE(x[count - 1], ROWWIDTH - c.spacing + 10);
  }
}

TEST_F(AbilityIcons, PlainUnitHasNoCommanderPartAndStartsAtZero) {
  // Three flags give one entry with three copies, not three entries.
  unit[SOLDIER].aff = AFF_BLIND | AFF_LIMP | AFF_MUTE;
  auto r = row(SOLDIER);
  EXPECT_EQ(r->coms, 0);
  for (int32_t i = 0; i < r->n; i++) EXPECT_EQ(r->icon[i].sheet, RESSHEET) << "no path icon for a plain unit";
  const auto aff = find(*r, 0);
  ASSERT_EQ(aff.size(), 1u);
  EXPECT_EQ(aff[0]->copies, 3);
  EXPECT_STREQ(aff[0]->help, "Affliction");
  EXPECT_EQ(aff[0]->action, 200);
  float x[ROWICONS];
  ASSERT_EQ(iconpositions(*r, x, ROWICONS), 3);
  // Copies of the same icon overlap: they stand 10 apart, so three of them start at 0, 10 and 20.
  EXPECT_EQ(x[0], 0);
  EXPECT_EQ(x[1], 10);
  EXPECT_EQ(x[2], 20);
}

// The rows sit on both sides of a limit: 14 experience gives no star and 15 the first, 399 gives
// four and 400 the fifth. Fear needs a value of at least 5. The sign of effect 122 picks the icon,
// gluttony below zero and supply above.
TEST_F(AbilityIcons, ThresholdsOfStarsFearAndSeduction) {
  const struct {
    const char *what;
    int32_t xp;
    uint16_t fx;
    int32_t v;
    int32_t icon, copies;  // copies 0: no icon
  } cases[] = {
      {"experience 14", 14, 0, 0, 18, 0},     {"experience 15", 15, 0, 0, 18, 1},
      {"experience 399", 399, 0, 0, 18, 4},   {"experience 400", 400, 0, 0, 18, 5},
      {"fear 4", 0, 183, 4, 6, 0},            {"fear 5", 0, 183, 5, 6, 1},
      {"gluttony", 0, 122, -3, 111, 1},       {"supply", 0, 122, 3, 87, 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // typefx adds to what the type already has, so without a new game the effects of earlier rows
    // would pile up.
    makefixturegame();
    unit[SOLDIER].xp = static_cast<int16_t>(c.xp);
    if (c.fx) typefx(FIXTROOPTYPE, c.fx, c.v);
    auto r = row(SOLDIER);
    const auto found = find(*r, c.icon);
    if (c.copies == 0) {
      EXPECT_TRUE(found.empty());
    } else {
      ASSERT_EQ(found.size(), 1u);
      EXPECT_EQ(found[0]->copies, c.copies);
    }
  }
  makefixturegame();
  // Effects 298 and 210 share an icon but remain two entries, unlike afflictions, which are merged
  // into copies.
  typefx(FIXTROOPTYPE, 183, 7);
  typefx(FIXTROOPTYPE, 298, 1);
  typefx(FIXTROOPTYPE, 210, 1);
  auto r = row(SOLDIER);
  EXPECT_EQ(find(*r, 95).size(), 2u) << "one Seduction icon for each ability";
  ASSERT_EQ(find(*r, 6).size(), 1u);
  EXPECT_STREQ(find(*r, 6)[0]->help, "Fear (7)");
}

TEST_F(AbilityIcons, CommanderPathsComeFirstWithTheirLevels) {
  comrec &c = com[FIXSCOUTA];
  c.paths[0] = 2;
  c.paths[4] = 1;
  auto r = std::make_unique<iconrow>();
  // The last number, 0 in the helper above, is here 250 and adds a third commander icon after the
  // two paths, with a small 2 on it. The path icons start at sprite 98 and follow the index in
  // paths, so index 4 gives 102.
  abilityiconlist(c.unr, -1, 250, *r);
  ASSERT_GE(r->coms, 3);
  EXPECT_EQ(r->icon[0].sheet, MISCSHEET);
  EXPECT_EQ(r->icon[0].sprite, 98);
  EXPECT_EQ(r->icon[0].small, 2);
  EXPECT_STREQ(r->icon[0].help, "fire mage level 2");
  EXPECT_EQ(r->icon[1].sprite, 102);
  EXPECT_STREQ(r->icon[1].help, "astral mage level 1");
  EXPECT_EQ(r->icon[2].sprite, 108);
  EXPECT_EQ(r->icon[2].action, RANDMAGICACTION);
  EXPECT_EQ(r->icon[2].small, 2);
  // Each commander icon counts as two in the measured row, so twice their number is taken off
  // before comparing with the copies of the rest.
  EXPECT_EQ(iconcount(*r) - 2 * r->coms, [&] {
    int32_t n = 0;
    for (int32_t i = r->coms; i < r->n; i++) n += r->icon[i].copies;
    return n;
  }());
  float x[ROWICONS];
  const int32_t n = iconpositions(*r, x, ROWICONS);
  const int32_t sp = iconspacing(iconcount(*r));
  EXPECT_EQ(x[1] - x[0], sp + 10);
  // The next check reads the position just after the commander part, so at least one ordinary icon
  // must follow it.
  ASSERT_GT(n, r->coms);
  EXPECT_EQ(x[r->coms] - x[r->coms - 1], sp + 10 + 8) << "the gap after the commander part";
  // No owner: nothing at all.
  unit[c.unr].owner = -1;
  // The row is still full from the first call, so a count of 0 shows that the list is emptied even
  // for a unit without an owner.
  abilityiconlist(c.unr, -1, 250, *r);
  EXPECT_EQ(r->n, 0);
}

TEST_F(AbilityIcons, RandomMagicRows) {
  const int32_t mage = FIXLEADERTYPE;
  // The path bits of a mask begin at 0x80, so they come out seven places lower: shifts of 0 and 5
  // give 0x21, and the shift of 8 further down gives 0x100. The small number 51 is no such mask
  // but still yields the four lowest paths, 0x0f.
  spellab[0] = {static_cast<int16_t>(mage), (0x80 << 0) | (0x80 << 5), 150};
  spellab[1] = {static_cast<int16_t>(mage), 51, 1};
  spellab[2] = {static_cast<int16_t>(mage), 3, 2};  // a fixed path: no row
  spellab[3] = {static_cast<int16_t>(mage), 0x80 << 8, 40};
  // The entry with -1 closes the table, so nothing behind it is read as belonging to the mage.
  spellab[4] = {-1, -1, 65535};
  randmagicrow rows[RANDMAGICROWS];
  ASSERT_EQ(randommagicrows(mage, rows, RANDMAGICROWS), 3);
  EXPECT_EQ(rows[0].paths, 0x21u);
  // The entry of 150 reads as level 2 at 100 percent, while a chance of 40 stays at level 1 and 40
  // percent.
  EXPECT_EQ(randmagiclevel(rows[0].chance), 2);
  EXPECT_EQ(randmagicpercent(rows[0].chance), 100);
  EXPECT_EQ(rows[1].paths, 0x0fu);
  EXPECT_EQ(rows[1].chance, 100);
  EXPECT_EQ(randmagiclevel(rows[1].chance), 1);
  EXPECT_EQ(rows[2].paths, 0x100u) << "the priest path";
  EXPECT_EQ(randmagiclevel(40), 1);
  EXPECT_EQ(randmagicpercent(40), 40);
}

}  // namespace
}  // namespace abilityicons_test_file
