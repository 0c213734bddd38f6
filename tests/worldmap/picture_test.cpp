// The analysis of pictures made in the test, and the loaded picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/strings.h"
#include "foundation/tga.h"
#include "game/files_master.h"
#include "game/records_gameinfo.h"
#include "game/records_land.h"
#include "game/runpaths.h"
#include "tests/worldmap/mapfixture.h"
#include "worldmap/bigmap.h"
#include "worldmap/mapfile.h"
#include "worldmap/nbors.h"
#include "worldmap/picture.h"

namespace {

// Draws small grey images in memory, saves them as 24-bit TGA files and hands them to the map
// code, which finds province centres at pure white pixels and borders at red ones. The loaded
// picture, the province table and the camera are globals, so the tests first call mapgame(0) and
// here() to start from a known state. After that a file name goes to FindCapitals or LoadBigMap,
// and the checks read landgeo, landcount, bigmap, mapzoom or maperror.
struct picture {
  int32_t w, h;
  std::vector<uint8_t> rgb;
  // Grey 90 in all three channels is neither marker nor border, so only what a test draws can
  // count.
  picture(int32_t w_, int32_t h_) : w(w_), h(h_), rgb((size_t)w_ * h_ * 3, 90) {}
  void set(int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b) {
    // Rows run from the top with three bytes a pixel: in a picture 60 wide, (10, 5) starts at byte
    // (5 * 60 + 10) * 3 = 930. There is no range check, so x and y must lie inside.
    uint8_t *p = &rgb[((size_t)y * w + x) * 3];
    p[0] = r, p[1] = g, p[2] = b;
  }
  void marker(int32_t x, int32_t y) { set(x, y, 255, 255, 255); }
  void redcolumn(int32_t x, int32_t width) {
    for (int32_t y = 0; y < h; y++)
      for (int32_t i = 0; i < width; i++) set(x + i, y, 200, 20, 20);
  }
  // A failed ASSERT leaves only this helper; the calling test goes on to its load.
  void save(const char *name) const { ASSERT_EQ(savetga24(rgb.data(), w, h, name), 1); }
};

// Lookups go to the current directory, where save() writes. Clearing the name matters because a
// picture whose name is already loaded is not read again.
void here() {
  mystrcpy(localmappath, ".", PATHSIZE);
  mystrcpy(mappath, "nowhere", PATHSIZE);
  freemappic();
  bigmap.name[0] = 0;
}

TEST(MapPicture, MarkersAreNumberedInScanOrder) {
  mapgame(0);
  here();
  // The markers are drawn out of order, so the numbering can only come from the scan: top row
  // first, then left to right, which puts (10, 5) before (50, 5).
  picture p(60, 40);
  p.marker(50, 5);
  p.marker(10, 5);
  p.marker(30, 0);
  p.marker(5, 30);
  p.set(20, 20, 255, 255, 254);  // not pure white
  p.save("order.tga");
  ASSERT_EQ(FindCapitals("", "order.tga"), 1);
  ASSERT_EQ(landcount, 4);
  const int32_t want[4][2] = {{30, 0}, {10, 5}, {50, 5}, {5, 30}};
  for (int32_t l = 1; l <= 4; l++) {
    EXPECT_EQ(landgeo[l].x, want[l - 1][0]);
    EXPECT_EQ(landgeo[l].y, want[l - 1][1]);
    EXPECT_EQ(landgeo[l].groundcol[0], 0xffff);
  }
  EXPECT_EQ(landgeo[0].x, -500);
  EXPECT_NE(maplog().find("cap 30 0\n"), std::string::npos);
}

TEST(MapPicture, BorderCrossings) {
  mapgame(0);
  here();
  picture p(300, 20);
  p.redcolumn(50, 3);   // one thick border
  p.redcolumn(150, 2);  // and another further on
  p.save("borders.tga");
  ASSERT_EQ(FindCapitals("", "borders.tga"), 1);
  EXPECT_EQ(isred(51, 5), 1);
  EXPECT_EQ(isred(60, 5), 0);
  EXPECT_EQ(isred(-10, 5), 0);
  // The line crosses x 50 to 52, three red pixels that count as one border.
  EXPECT_EQ(countborders(10, 5, 100, 5, 0), 1);
  EXPECT_EQ(countborders(10, 5, 250, 5, 0), 2);
  EXPECT_EQ(countborders(10, 5, 11, 5, 0), 0);
  // The far end lies outside the picture, which answers 99 instead of a count.
  EXPECT_EQ(countborders(0, 0, 5000, 0, 0), 99);
  // The start is 2 pixels from the red at 50 to 52, well within the 30 passed as the last
  // argument.
  EXPECT_EQ(countborders(48, 5, 100, 5, 30), 0);  // still pausing when it meets the border
}

// Three provinces in a row: 1 and 2 share a border, 3 lies behind a second
// one; a fourth without a border between it and the third.
TEST(MapPicture, NeighboursFromThePicture) {
  mapgame(0);
  here();
  picture p(400, 60);
  p.redcolumn(100, 3);
  p.redcolumn(200, 3);
  p.marker(50, 30);
  p.marker(150, 30);
  p.marker(250, 30);
  p.marker(350, 31);
  p.save("row.tga");
  ASSERT_EQ(FindCapitals("", "row.tga"), 1);
  ASSERT_EQ(landcount, 4);
  FindNbors();
  EXPECT_EQ(countnbors(1), 1);
  EXPECT_EQ(landgeo[1].nbr[0], 2);
  // Province 2 has one red column on either side, while a line from 1 to 3 crosses both and makes
  // no neighbours.
  EXPECT_EQ(countnbors(2), 2);
  EXPECT_EQ(countnbors(4), 1);
  // No red lies between x 250 and 350, yet 3 and 4 are neighbours: a border is not required.
  EXPECT_EQ(landgeo[4].nbr[0], 3);
  const std::string log = maplog();
  EXPECT_NE(log.find(" prov 1 and 2 are nbors\n"), std::string::npos);
  EXPECT_EQ(log.find(" prov 1 and 3"), std::string::npos);
}

TEST(MapPicture, AutozoomAndCloseCentres) {
  mapgame(0);
  here();
  picture one(20, 20);
  one.marker(5, 5);
  one.save("one.tga");
  ASSERT_EQ(FindCapitals("", "one.tga"), 1);
  CalcAutozoom();
  EXPECT_FLOAT_EQ(autozoom, 94 / std::sqrt(99999.0f));
  landcount = 0;
  CalcAutozoom();
  EXPECT_FLOAT_EQ(autozoom, 1.0f);

  picture two(40, 20);
  two.marker(5, 5);
  two.marker(7, 6);
  two.marker(30, 15);
  two.save("two.tga");
  ASSERT_EQ(FindCapitals("", "two.tga"), 1);
  int32_t d;
  // Centres (5, 5) and (7, 6) differ by 2 and 1, about 2.24 in a straight line; the answer is 3.
  EXPECT_EQ(nearestcentre(1, &d), 2);
  EXPECT_EQ(d, 3);
  testing::internal::CaptureStdout();
  checkcentres();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Warning: Land 1 and 2 are only 3 pixels from each other\n");
}

TEST(MapPicture, LoadingRefusesInsteadOfStopping) {
  mapgame(0);
  here();
  EXPECT_EQ(FindCapitals("", "missing.tga"), MAPREFUSED);
  EXPECT_STREQ(maperror, "Can't find map image: missing.tga");
  writefile("junk.tga", "this is no picture at all, not even close to one");
  EXPECT_EQ(LoadBigMap("", "junk.tga"), 0);
  EXPECT_EQ(bigmap.pix, nullptr);
  EXPECT_EQ(LoadBigMap("", "../junk.tga"), 0);
  // A header that claims a picture wider than 32 tiles.
  std::string big(18 + 16385 * 3, 0);
  big[2] = 2;
  // The width is stored low byte first: 16385 is 64 * 256 + 1, so the bytes are 1 and 64.
  big[12] = (char)(16385 & 255), big[13] = (char)(16385 >> 8);
  big[14] = 1;
  big[16] = 24;
  writefile("wide.tga", big);
  EXPECT_EQ(LoadBigMap("", "wide.tga"), 0);
  EXPECT_STREQ(maperror, "Map image wide.tga is too large");
}

TEST(MapPicture, LoadingTwiceKeepsTheZoom) {
  mapgame(0);
  here();
  picture p(30, 30);
  p.marker(3, 3);
  p.save("twice.tga");
  autozoom = 2.0f;
  EXPECT_EQ(LoadBigMap("", "twice.tga"), 1);
  EXPECT_FLOAT_EQ(mapzoom, 2.0f);
  mapzoom = 3.0f;
  // The 0 here means that the picture was already loaded, so a zoom the player has changed
  // survives.
  EXPECT_EQ(LoadBigMap("", "twice.tga"), 0);
  EXPECT_FLOAT_EQ(mapzoom, 3.0f);
  // Rows from the top: the marker is where it was drawn.
  EXPECT_EQ(bigmap.pix[(3 * 30 + 3) * 4], 255);
}

TEST(MapPicture, ScreenPositionsAndWraparound) {
  mapgame(0);
  here();
  picture p(200, 100);
  p.marker(5, 50);
  p.marker(100, 50);
  p.save("wrap.tga");
  ASSERT_EQ(FindCapitals("", "wrap.tga"), 1);
  // With zoom 1 and the camera in the middle of a view as large as the picture, screen and map
  // positions are the same.
  mapzoom = 1.0f;
  mapcamx = 100, mapcamy = 50;
  mapscreenw = 200, mapscreenh = 100;
  setmapview(0, 0, 200, 100);
  EXPECT_FLOAT_EQ(L2Sx(2), 100);
  EXPECT_FLOAT_EQ(L2Sy(2), 50);
  // Just right of the right edge lies the left edge's province.
  EXPECT_EQ(landatpos(199, 50, 0), 2);
  // Unwrapped, province 2 is 99 pixels away and province 1 is 194. Wrapped, the copy of 1 at 5 +
  // 199 = 204 is only 5 away.
  EXPECT_EQ(landatpos(199, 50, 1), 1);
  gameinfo.wrapmap = 1;
  EXPECT_FLOAT_EQ(nearestcopyx(1, 199, 50), 5 + 199);
  EXPECT_FLOAT_EQ(nearestcopyy(1, 199, 50), 50);
  landcount = 0;
  EXPECT_EQ(landatpos(10, 10, 0), -1);
}

}  // namespace
