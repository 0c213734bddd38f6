// What landed missiles and lasting sprites do to their square: the weapon's
// blast and its chain, blessed blasts, delayed clouds and their blasts.
#include <gtest/gtest.h>

#include <string>

#include "battle/battlestate.h"
#include "battle/grid.h"
#include "battleview/battlespr.h"
#include "battleview/landings.h"
#include "battleview/missiles.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "gamedata/weapons.h"
#include "magic/blast.h"
#include "tests/battleview/bvfixture.h"
#include "tests/support/game/fixturegame.h"

namespace {

enum { W_LAND1 = 1970, W_LAND2 = 1971, W_LAND3 = 1972 };

class Landings : public testing::Test {
 protected:
  void SetUp() override {
    bvtest::fixturefield();
    resetmissiles();
    resetbattlespr();
    dbglevel = 1;
    for (int32_t w : {W_LAND1, W_LAND2, W_LAND3}) {
      weapondata[w] = weaponrow{};
      weapondata[w].range = 10;
      weapondata[w].explspr[0] = -1;
      weapondata[w].flyspr[0] = 20;
    }
    seedrandom(8);
  }
  // The blasts that landing the missile made, by their log lines.
  int32_t blastsof(int32_t ms) {
    size_t from = bvtest::readlog().size();
    landmissile(ms);
    std::string log = bvtest::readlog().substr(from);
    int32_t n = 0;
    for (size_t p = log.find("blastsqr:"); p != std::string::npos; p = log.find("blastsqr:", p + 1)) n++;
    return n;
  }
  int32_t arrow(int32_t weapon, uint32_t hi = 0) {
    return addmw(1, 1, 5, 5, 1, 20, 1, -1, 0, -1, weapon, 0, FIXA, 2, 0x40000000, hi);
  }
};

}  // namespace

TEST_F(Landings, AChainGoesOnAfterAHitOrForANegativeLink) {
  struct chaincase {
    int32_t sec1, sec2, blasts;
  } cases[] = {
      {0, 0, 1},
      {W_LAND2, 0, 1},    // a positive link needs a hit; nobody stands there
      {-W_LAND2, 0, 2},
      {-W_LAND2, -W_LAND3, 3},
      {-W_LAND2, -W_LAND1, 2},  // a ring ends at the weapon already used
      {-W_LAND1, 0, 1},
      {-(WEAPONROWS + 3), 0, 1},
  };
  for (const chaincase &c : cases) {
    weapondata[W_LAND1].secondary = (int16_t)c.sec1;
    weapondata[W_LAND2].secondary = (int16_t)c.sec2;
    EXPECT_EQ(blastsof(arrow(W_LAND1)), c.blasts) << c.sec1 << " " << c.sec2;
  }
}

TEST_F(Landings, BlessedShotsBlastTwiceMore) {
  struct blesscase {
    uint32_t hi;
    int32_t blasts;
  } cases[] = {{0, 1}, {0x80000, 2}, {0x100000, 2}, {0x180000, 3}};
  for (const blesscase &c : cases) EXPECT_EQ(blastsof(arrow(W_LAND1, c.hi)), c.blasts) << c.hi;
}

TEST_F(Landings, TheMissilesSideIsTheBlastsAndIsUsedUp) {
  weapondata[W_LAND1].dt = 43;  // a border summoning shows whose side blasts
  weapondata[W_LAND1].dmg = FIXTROOPTYPE;
  int32_t before = highestunit;
  landmissile(arrow(W_LAND1));
  ASSERT_GT(highestunit, before);
  EXPECT_EQ(unit[highestunit].owner, FIXA);
  EXPECT_EQ(blastside, -1);
}

TEST_F(Landings, ACloudLastsAndBlastsAtItsSidesTurn) {
  // Effect 2005: a cloud of effect 5 for six side turns on each square.
  blastland = FIXCAPA;
  blastside = FIXB;
  blastsquare(-1, 7, 4, 10, 3, 1, 2005, 0x10, 0, -1, 0, 1, -1, 0);
  ASSERT_EQ(lastbattlespr, 0);
  const battlesprrec &b = battlespr[0];
  EXPECT_EQ(b.kind, 10159);
  EXPECT_EQ(b.frames, 5);
  EXPECT_EQ(b.repeat, 1);
  EXPECT_EQ(b.effect, 5);
  EXPECT_EQ(b.lifetime, 6);
  EXPECT_EQ(b.side, FIXB);
  EXPECT_EQ(b.damage, 3);
  EXPECT_EQ(b.special, 0x10);
  EXPECT_EQ(b.frametime, 50);
  size_t from = bvtest::readlog().size();
  sprblast(FIXCAPA, 0);
  std::string log = bvtest::readlog().substr(from);
  EXPECT_NE(log.find("blastsqr: unr-1 x7 y4 aoe1 dmg3 eff5 spc10"), std::string::npos) << log;
  EXPECT_EQ(blastland, -1);
  EXPECT_EQ(blastside, -1);
}
