// Aging of units and the path queries.
#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include <functional>

#include "foundation/random.h"
#include "game/fxcodes.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "magic/aging.h"
#include "tests/magic/magicfixture.h"
#include "tests/game/unitfixture.h"

namespace {

class AgingTest : public MagicTest {
 protected:
  // A unit of a new type living `life` years, in province 1.
  int32_t aged(int32_t life, int16_t age, int16_t hp = 10) {
    maketype(3990, "Ager", hp);
    addtypefx(3990, AB_MAXAGE, life);
    int32_t u = placeunit(3990, 0, 1, hp);
    unit[u].age = age;
    return u;
  }
};

// How many draws fn took from a generator seeded with s (at most 64).
int32_t drawsused(uint32_t s, const std::function<void()> &fn) {
  seedrandom(s);
  fn();
  int32_t after[4];
  for (int32_t &a : after) a = peekrandom(1 << 30), random(1 << 30);
  for (int32_t n = 0; n < 64; n++) {
    seedrandom(s);
    for (int32_t i = 0; i < n; i++) random(2);
    bool same = true;
    for (int32_t a : after) same = same && random(1 << 30) == a;
    if (same) return n;
  }
  return -1;
}

// A seed whose first random(1000) is v.
uint32_t seedfirst(int32_t v) {
  for (uint32_t s = 1;; s++) {
    seedrandom(s);
    if (random(1000) == v) return s;
  }
}

TEST_F(AgingTest, OnlyYearsPastTheLifeSpanRoll) {
  int32_t u = aged(50, 49);
  uint32_t s = seedfirst(999);  // no affliction
  EXPECT_EQ(drawsused(s, [&] { ageunit(u, 3, 0); }), 1);
  EXPECT_EQ(unit[u].age, 52);
  EXPECT_EQ(unit[u].aff, 0u);
}

TEST_F(AgingTest, DeathScaleRaisesTheChance) {
  // Life span 10, death 3: 5 x 1.3 x 150 = 975.
  struct row {
    int32_t first;
    bool afflicted;
  } rows[] = {{974, true}, {975, false}, {0, true}};
  for (const row &r : rows) {
    int32_t u = aged(10, 11);
    land[1].scales[3] = 3;
    int32_t n = drawsused(seedfirst(r.first), [&] { ageunit(u, 1, 0); });
    EXPECT_EQ(n > 1, r.afflicted) << r.first << " took " << n;
    EXPECT_EQ(unit[u].age, 12);
    emptygame(10);
  }
}

TEST_F(AgingTest, NegativeYearsRejuvenateWithoutDraws) {
  int32_t u = aged(50, 30);
  EXPECT_EQ(drawsused(7, [&] { ageunit(u, -100, 0); }), 0);
  EXPECT_EQ(unit[u].age, 0);
  unit[u].age = 30;
  ageunit(u, -4, 0);
  EXPECT_EQ(unit[u].age, 26);
  ageunit(-1, 5, 0);  // no unit: nothing
}

TEST_F(AgingTest, QuietAgingWastesDownToTwoHitPoints) {
  for (int32_t viaflag = 0; viaflag < 2; viaflag++) {
    int32_t u = aged(50, 150, 6);
    inbuildarmies = viaflag;
    seedrandom(3);
    ageunit(u, 10, viaflag ? 0 : 1);
    inbuildarmies = 0;
    EXPECT_EQ(unit[u].aff, 0u) << viaflag;
    EXPECT_EQ(unit[u].hp, 2) << viaflag;
    EXPECT_EQ(unit[u].age, 160) << viaflag;
    emptygame(10);
  }
}

TEST_F(AgingTest, LoudAgingFarPastTheSpanKills) {
  int32_t u = aged(50, 150, 4);
  seedrandom(3);
  ageunit(u, 10, 0);
  EXPECT_LE(unit[u].hp, 0);
  EXPECT_EQ(unit[u].age, 160);
}

TEST_F(AgingTest, CatchUpAgesTheYearsPastTheSpan) {
  int32_t u = aged(50, 60);
  EXPECT_EQ(drawsused(5, [&] { catchupage(u, 1); }), 9);  // ages 51..59 roll
  EXPECT_EQ(unit[u].age, 60);
  int32_t young = aged(50, 20);
  EXPECT_EQ(drawsused(5, [&] { catchupage(young, 1); }), 0);
  EXPECT_EQ(unit[young].age, 20);
}

TEST(AgingPaths, NamesAndWords) {
  struct row {
    uint32_t path;
    const char *name, *word;
  } rows[] = {
      {0, "Fire", "Fire"},          {7, "Blood", "Blood"},           {8, "Unknown path", "Priest"},
      {9, "Unknown path", "Unholy priest"}, {51, "Unknown path", "element"}, {52, "Unknown path", "sorcery"},
      {53, "Unknown path", "all"},  {54, "Unknown path", "nomag"},   {55, "Unknown path", "all10"},
      {56, "Unknown path", "all7"}, {10, "Unknown path", "nomag"},   {0xffffffffu, "Unknown path", "nomag"},
  };
  for (const row &r : rows) {
    EXPECT_STREQ(pathname(r.path), r.name) << r.path;
    EXPECT_STREQ(pathword(r.path), r.word) << r.path;
  }
}

}  // namespace
