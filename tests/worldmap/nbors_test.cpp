// The neighbour lists, border kinds and the bounded distances.
#include <gtest/gtest.h>

#include "foundation/random.h"
#include "game/provlinks.h"
#include "game/records_land.h"
#include "tests/worldmap/landdistref.h"
#include "tests/worldmap/mapfixture.h"
#include "tests/worldmap/landfixture.h"
#include "worldmap/nbors.h"

namespace nbors_test_file {

namespace {

TEST(Nbors, AddingTwiceOrPastTwentyChangesNothing) {
  mapgame(40);
  link(1, 2);
  link(1, 2);
  EXPECT_EQ(countnbors(1), 1);
  // 2 is listed already, so 3 to 21 fill slots 1 to 19 and the list is full when 22 comes.
  for (int32_t b = 2; b <= 22; b++) addnbor(1, b);
  EXPECT_EQ(countnbors(1), 20);
  EXPECT_EQ(landgeo[1].nbr[19], 21);  // 22 found no room
  EXPECT_EQ(countnbors(-1), 0);
  addnbor(1, 1504);
  addnbor(0, 3);
  EXPECT_EQ(countnbors(0), 0);
}

TEST(Nbors, RemovingSlotNineteenOfAFullList) {
  mapgame(40);
  // A full list has no zero behind slot 19, so removing that entry has to write the zero itself.
  for (int32_t b = 2; b <= 21; b++) addnbor(1, b);
  landgeo[1].nbrspec[19] = 2;
  removenbor(1, 21);
  EXPECT_EQ(countnbors(1), 19);
  EXPECT_EQ(landgeo[1].nbr[19], 0);
  EXPECT_EQ(landgeo[1].nbrspec[19], 0);
  removenbor(1, 3);  // later entries move forward with their kinds
  EXPECT_EQ(landgeo[1].nbr[1], 4);
  EXPECT_EQ(countnbors(1), 18);
  removenbor(1, 30);
  EXPECT_NE(maplog().find("removenbor 1 - 30 failed\n"), std::string::npos);
}

TEST(Nbors, BorderKindsFollowTheListedSides) {
  mapgame(40);
  setnborspec(1, 2, BORDER_RIVER);  // not neighbours
  EXPECT_EQ(getnborspec(1, 2), 0);
  link(1, 2);
  addnbor(3, 4);  // one direction only
  setnborspec(1, 2, BORDER_RIVER);
  setnborspec(2, 1, BORDER_PASS);
  // 3 lists 4 but not the other way round, so setting the kind must not put an entry into the list
  // of 4.
  setnborspec(3, 4, BORDER_PASS);
  // River is 2 and pass is 1; setting one keeps the other, and both sides hold the sum 3.
  EXPECT_EQ(getnborspec(1, 2), 3);
  EXPECT_EQ(getnborspec(2, 1), 3);
  EXPECT_EQ(getnborspec(3, 4), BORDER_PASS);
  EXPECT_EQ(countnbors(4), 0);
  clrnborspec(2, 1, BORDER_RIVER);
  EXPECT_EQ(getnborspec(1, 2), BORDER_PASS);
  setnborspec(1, 2, 0x8000);
  EXPECT_LT(getnborspec(1, 2), 0);
  EXPECT_EQ(getnborspec(-1, 2), 0);
}

TEST(Nbors, RandomNeighbourLeavesOutTheSea) {
  mapgame(40);
  link(1, 2);
  link(1, 3);
  link(1, 4);
  landgeo[3].terrain = TER_SEA;
  landgeo[4].terrain = TER_SEA | TER_DEEPSEA;
  seedrandom(5);
  for (int32_t i = 0; i < 50; i++) EXPECT_EQ(randomnbor(1, 0), 2);
  bool sea = false;
  for (int32_t i = 0; i < 50; i++) sea |= randomnbor(1, 1) != 2;
  EXPECT_TRUE(sea);
  link(5, 3);
  // Province 5 has a sea neighbour alone, so there is nothing to choose from; the random position
  // must not move, or later draws of a seeded game would change.
  const int32_t pos = randpos;
  EXPECT_EQ(randomnbor(5, 0), -1);
  EXPECT_EQ(randpos, pos);  // no draw
}

TEST(Nbors, DistancesAlongAChain) {
  mapgame(40);
  for (int32_t p = 1; p < 10; p++) link(p, p + 1);
  const struct {
    int32_t a, b, want;
  } cases[] = {{1, 2, 1}, {1, 7, 6}, {1, 8, 999}, {8, 1, 999}, {3, 3, 2}, {1, 41, 999}, {0, 2, 999}};
  // The search goes six steps at most: 1 to 7 is found, 1 to 8 would take seven and gives 999. A
  // province reaches itself in 2, out to a neighbour and back.
  for (const auto &c : cases) EXPECT_EQ(landdist(c.a, c.b), c.want) << c.a << "-" << c.b;
  mapgame(40);
  EXPECT_EQ(landdist(3, 3), 999);  // no way out
}

TEST(Nbors, WalksStopAtValuesOutsideTheMap) {
  mapgame(10);
  link(1, 2);
  landgeo[2].nbr[1] = -7;  // game files carry the lists
  landgeo[2].nbr[2] = 3;
  landgeo[2].nbr[3] = 0;
  // The walk ends at -7 and does not see the 3 behind it. countnbors looks for the closing zero
  // alone, so it counts all three entries.
  EXPECT_EQ(landdist(1, 3), 999);
  landgeo[2].nbr[1] = 11;  // above the count
  EXPECT_EQ(landdist(1, 3), 999);
  EXPECT_EQ(countnbors(2), 3);
  seedrandom(1);
  for (int32_t i = 0; i < 20; i++) EXPECT_EQ(randomnbor(2, 1), 1);
}

// Random dense graphs with one-way links too: the same answers as the
// literal search, a province to itself included.
TEST(Nbors, BoundedSearchAgreesWithTheLiteralOne) {
  for (int32_t round = 0; round < 4; round++) {
    mapgame(60);
    seedrandom(100 + round);
    for (int32_t p = 1; p <= 60; p++)
      for (int32_t k = 0; k < 2 + round; k++) {
        const int32_t q = random(60) + 1;
        if (q == p) continue;
        addnbor(p, q);
        // About one link in four stays one-way, so the two directions can differ.
        if (random(4)) addnbor(q, p);
      }
    for (int32_t a = 1; a <= 60; a++)
      for (int32_t b = 1; b <= 60; b++) ASSERT_EQ(landdist(a, b), landdistref::landdist(a, b)) << a << "-" << b;
    // The rounds set flags 1, 2, 3 and 1, so each throne bit is tried alone and both together.
    for (int32_t p = 1; p <= 60; p += 7) land[p].lflags |= 1 + round % 3;
    for (int32_t a = 1; a <= 60; a++) ASSERT_EQ(thronedist(a), landdistref::thronedist(a)) << a;
  }
}

TEST(Nbors, ThroneDistance) {
  mapgame(40);
  for (int32_t p = 1; p < 20; p++) link(p, p + 1);
  EXPECT_EQ(thronedist(5), 999);
  land[10].lflags |= 2;
  EXPECT_EQ(thronedist(5), 5);
  EXPECT_EQ(thronedist(10), 999);  // itself does not count
  land[4].lflags |= 1;
  EXPECT_EQ(thronedist(5), 1);
  // The nearest throne, 10, is seven steps off, one past the limit.
  EXPECT_EQ(thronedist(17), 999);
}

TEST(Nbors, PictureDistanceOfCentres) {
  mapgame(3);
  landgeo[1].x = 10, landgeo[1].y = 20;
  landgeo[2].x = 13, landgeo[2].y = 24;
  // The result is the square of the distance: 3 * 3 + 4 * 4 = 25, not 5.
  EXPECT_FLOAT_EQ(provdist(1, 2), 25.0f);
  EXPECT_EXIT(provdist(0, 2), testing::ExitedWithCode(1), "bad provdist");
}

}  // namespace

}  // namespace nbors_test_file
