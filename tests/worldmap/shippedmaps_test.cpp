// The maps that come with the program: they load, their lists agree with
// their pictures, they write back to the same bytes, and mapdraw makes them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/paths.h"
#include "foundation/strings.h"
#include "game/provlinks.h"
#include "game/records_gameinfo.h"
#include "game/records_land.h"
#include "game/rules_alliance.h"
#include "game/rules_kingdom.h"
#include "game/runpaths.h"
#include "gamedata/nations.h"
#include "tests/worldmap/mapfixture.h"
#include "worldmap/bigmap.h"
#include "worldmap/mapfile.h"
#include "worldmap/mapwrite.h"
#include "worldmap/nbors.h"
#include "worldmap/picture.h"

namespace {

// Loads the two maps that come with the program and checks them against their pictures, their own
// files and the output of mapdraw. loadshipped fills the global land tables, and most tests then
// read landgeo, land and landcount directly. The checks on allowed nations reset the game and read
// the map again in mode 4, so they come after the checks on provinces. The last test loads no map:
// it builds a directory tree and looks at the path that setpaths picks.
struct shipped {
  const char *map, *pic;
  int32_t lo, hi;
};
// The tests pick maps by index, so small must stay first. Both bounds on the province count are
// inclusive.
const shipped MAPS[] = {{"small.map", "small.tga", 20, 30}, {"midsize.map", "midsize.tga", 150, 250}};

// As a new game reads a map: picture, description, terrain, main pass.
void loadshipped(const shipped &m) {
  mapgame(0);
  // The local directory must not answer, or a map lying there could be tested instead of the
  // shipped one.
  mystrcpy(localmappath, "nowhere", PATHSIZE);
  mystrcpy(mappath, shippedmaps().c_str(), PATHSIZE);
  // Dropping the picture and its name forces a fresh read, since a picture of the same name would
  // count as loaded.
  freemappic();
  bigmap.name[0] = 0;
  // This pass yields mapimagename, which FindCapitals needs. FindCapitals in turn numbers the
  // provinces that the later passes refer to.
  ASSERT_EQ(readmapfile("", m.map, 1), 1) << maperror;
  ASSERT_STREQ(mapimagename, m.pic);
  ASSERT_EQ(FindCapitals("", mapimagename), 1) << maperror;
  CalcAutozoom();
  ASSERT_EQ(readmapfile("", m.map, 3), 1) << maperror;
  ASSERT_EQ(readmapfile("", m.map, 2), 1) << maperror;
}

int32_t count(uint32_t bits) {
  int32_t n = 0;
  // A province counts only when it has all the bits asked for: TER_SEA | TER_DEEPSEA does not
  // count shallow sea.
  for (int32_t p = 1; p <= landcount; p++) n += (landgeo[p].terrain & bits) == bits;
  return n;
}

int32_t borders(int32_t kind) {
  int32_t n = 0;
  for (int32_t a = 1; a <= landcount; a++)
    for (int32_t i = 0; i < countnbors(a); i++) n += (landgeo[a].nbrspec[i] & kind) != 0;
  // Both sides list a shared border, so 8 hits are 4 borders. This relies on the lists being
  // symmetric.
  return n / 2;
}

TEST(ShippedMaps, LoadWithSymmetricListsThatThePictureGives) {
  for (const shipped &m : MAPS) {
    loadshipped(m);
    EXPECT_GE(landcount, m.lo) << m.map;
    EXPECT_LE(landcount, m.hi) << m.map;
    for (int32_t a = 1; a <= landcount; a++) {
      EXPECT_GT(countnbors(a), 0) << m.map << " " << a;
      for (int32_t i = 0; i < countnbors(a); i++) {
        const int32_t b = landgeo[a].nbr[i];
        EXPECT_EQ(getnborspec(a, b), getnborspec(b, a)) << a << "-" << b;
        EXPECT_NE(landdist(b, a), FARAWAY) << a << "-" << b;
      }
    }
    int32_t lists[MAXLANDS][MAXNBR];
    // The lists from the file are kept before they are wiped, padded with 0, which is no province
    // number and so marks the end.
    for (int32_t p = 1; p <= landcount; p++)
      for (int32_t i = 0; i < MAXNBR; i++) lists[p][i] = i < countnbors(p) ? landgeo[p].nbr[i] : 0;
    // A zero in the first place empties the list, so what FindNbors leaves comes from the picture
    // alone.
    for (int32_t p = 1; p <= landcount; p++) landgeo[p].nbr[0] = 0;
    FindNbors();
    for (int32_t p = 1; p <= landcount; p++) {
      std::string want, got;
      for (int32_t i = 0; i < MAXNBR && lists[p][i]; i++) want += std::to_string(lists[p][i]) + " ";
      for (int32_t i = 0; i < countnbors(p); i++) got += std::to_string(landgeo[p].nbr[i]) + " ";
      // The text comparison covers the order too: "2 5 " and "5 2 " differ.
      EXPECT_EQ(want, got) << m.map << " province " << p;
    }
  }
}

TEST(ShippedMaps, SmallMapHasEveryKindOfLand) {
  loadshipped(MAPS[0]);
  EXPECT_GT(count(TER_SEA), 2);
  EXPECT_GT(count(TER_SEA | TER_DEEPSEA), 0);
  EXPECT_GT(count(TER_MOUNTAIN), 0);
  EXPECT_GT(count(TER_FOREST), 0);
  EXPECT_GT(count(TER_SWAMP), 0);
  EXPECT_GT(borders(BORDER_PASS), 0);
  EXPECT_GT(borders(BORDER_RIVER), 0);
  int32_t forts = 0;
  for (int32_t p = 1; p <= landcount; p++) {
    forts += land[p].fort > 0;
    EXPECT_NE(land[p].name[0], 0) << p;
  }
  EXPECT_EQ(forts, 2);
  mapgame(0);
  mystrcpy(mappath, shippedmaps().c_str(), PATHSIZE);
  readmapfile("", "small.map", 4);
  // Indexed by era; slot 0 is counted but not checked.
  int32_t per[4] = {0, 0, 0, 0}, water[4] = {0, 0, 0, 0};
  for (int32_t n = 0; n < NATIONROWS; n++)
    if (mapallowed[n]) {
      ASSERT_TRUE(nationrowinuse(n)) << n;
      per[nationdata[n].era]++;
      water[nationdata[n].era] += watnation(n) > 0;
    }
  for (int32_t era = 1; era <= 3; era++) {
    EXPECT_EQ(per[era], 4) << era;
    EXPECT_EQ(water[era], 1) << era;
  }
}

TEST(ShippedMaps, MidsizeMapHasAFifthSeaAndThroneSites) {
  loadshipped(MAPS[1]);
  const int32_t sea = count(TER_SEA);
  // The division rounds down, so with 200 provinces 51 seas still give 25 and pass, while 52 give
  // 26 and fail.
  EXPECT_GE(sea * 100 / landcount, 15);
  EXPECT_LE(sea * 100 / landcount, 25);
  EXPECT_GE(count(TER_THRONE), 5);
  mapgame(0);
  mystrcpy(mappath, shippedmaps().c_str(), PATHSIZE);
  readmapfile("", "midsize.map", 4);
  EXPECT_EQ(mapallowedflag, 0);
}

TEST(ShippedMaps, MidsizeMapStartsOnLand) {
  loadshipped(MAPS[1]);
  // Its thirty nations outnumber the starts, so the land nations first in
  // number order take every one of them: a start in the sea drowns an army.
  const std::string file = readfile(shippedmaps() + "/midsize.map");
  int32_t starts = 0;
  // The leading newline admits the command only at the start of a line. The pattern is 8
  // characters long, hence the + 8 that brings atoi to the number.
  for (size_t at = file.find("\n#start "); at != std::string::npos; at = file.find("\n#start ", at + 1)) {
    const int32_t p = atoi(file.c_str() + at + 8);
    // The range is asserted first because p indexes landgeo on the next line.
    ASSERT_TRUE(p >= 1 && p <= landcount) << p;
    EXPECT_EQ(landgeo[p].terrain & TER_SEA, 0u) << p;
    starts++;
  }
  EXPECT_EQ(starts, 16);
}

TEST(ShippedMaps, WriteBackToTheSameBytes) {
  for (const shipped &m : MAPS) {
    loadshipped(m);
    // cmf writes the tables as loadshipped left them, so whatever the reader drops or changes
    // shows up as a difference.
    cmf("again.map", m.pic);
    const std::string again = readfile("again.map"), file = readfile(shippedmaps() + "/" + m.map);
    // The scenario lines that mapdraw adds follow what cmf writes.
    EXPECT_EQ(file.substr(0, again.size()), again) << m.map;
  }
}

TEST(ShippedMaps, MapdrawRebuildsThemByteForByte) {
  mkdirs("drawn");
  for (const char *name : {"small", "midsize"}) {
    const std::string cmd = std::string(ORV4_MAPDRAW) + " " + name + " drawn > /dev/null";
    ASSERT_EQ(system(cmd.c_str()), 0) << cmd;
    for (const char *ext : {".map", ".tga"}) {
      const std::string file = std::string(name) + ext;
      // Comparing inside EXPECT_TRUE keeps the picture's bytes out of a failure message.
      EXPECT_TRUE(readfile("drawn/" + file) == readfile(shippedmaps() + "/" + file)) << file;
    }
  }
}

TEST(ShippedMaps, DataMapDirectoryIsFoundBesideTheProgram) {
  // With both variables unset, the directory has to be found from the program's own path.
  unsetenv("ORV4_MAPS");
  unsetenv("ORV4_DATA");
  mkdirs("tree/maps");
  mkdirs("tree/build/debug");
  setpaths("tree/build/debug/orv4");
  // Nothing named maps lies beside the program yet, so the one two levels up is taken. Once the
  // nearer one exists it wins.
  EXPECT_STREQ(mappath, "tree/build/debug/../../maps");
  mkdirs("tree/build/debug/maps");
  setpaths("tree/build/debug/orv4");
  EXPECT_STREQ(mappath, "tree/build/debug/maps");
  removetempdir();
}

}  // namespace
