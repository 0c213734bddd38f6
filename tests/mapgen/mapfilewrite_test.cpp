// The map file of a generated map: header commands, links cut by border
// mountains, and the provinces closed to player starts.
#include <gtest/gtest.h>

#include <string>

#include "game/provlinks.h"
#include "game/records_gameinfo.h"
#include "game/records_land.h"
#include "mapgen/capitals.h"
#include "mapgen/mapfilewrite.h"
#include "mapgen/randommap.h"
#include "mapgen/workmap.h"
#include "tests/support/display/programrun.h"
#include "tests/mapgen/rmgfixture.h"
#include "worldmap/nbors.h"

namespace {

void mflink(int32_t a, int32_t b, int32_t spec) {
  addnbor(a, b);
  addnbor(b, a);
  if (spec) setnborspec(a, b, spec);
}

// n provinces 10 pixels apart on a row, all land.
void mfprovinces(int32_t n) {
  rmgmap(200, 100, 200.0f);
  for (int32_t l = 1; l <= n; l++) rmgprov(l, 10 * l, 50, 0);
  rmglandcount = n;
  gameinfo.wrapmap = 0;
}

std::string mfwrite() {
  writemapfile("w.map", "w", 0);
  return slurpfile("w.map");
}

uint32_t mfterrain(const std::string &text, int32_t l) {
  const std::string key = "#terrain " + std::to_string(l) + " ";
  const size_t at = text.find(key);
  return at == std::string::npos ? 0xffffffffu : (uint32_t)std::stoul(text.substr(at + key.size()));
}

bool has(const std::string &text, const std::string &line) { return text.find(line + "\n") != std::string::npos; }

TEST(RmgMapFile, HeaderAndWrapCommands) {
  struct {
    uint8_t wrap;
    const char *line;
  } cases[] = {{0, nullptr}, {1, "#hwraparound"}, {2, "#vwraparound"}, {3, "#wraparound"}};
  for (const auto &c : cases) {
    mfprovinces(3);
    gameinfo.wrapmap = c.wrap;
    const std::string t = mfwrite();
    EXPECT_EQ(t.rfind("--\n-- Random map file for Orvanes 4\n--\n", 0), 0u);
    EXPECT_TRUE(has(t, "#orv2title w"));
    EXPECT_TRUE(has(t, "#imagefile w.rgb"));
    EXPECT_TRUE(has(t, "#orvversion 350"));
    EXPECT_TRUE(has(t, "#defaultmapzoom 7.500000"));  // centres 10 pixels apart
    EXPECT_TRUE(has(t, "#description \"This is a randomly created map. It has 3 provinces and is 200 x 100 pixels large.\""));
    for (const char *w : {"#hwraparound", "#vwraparound", "#wraparound"})
      EXPECT_EQ(has(t, w), c.line && std::string(c.line) == w) << (int)c.wrap << w;
    EXPECT_EQ(t.find('\r'), std::string::npos);
  }
}

TEST(RmgMapFile, BorderMountainsCutLinksAndCloseStarts) {
  mfprovinces(8);
  // 1: passes to 2 over a border mountain, is cut from 3, keeps 4.
  mflink(1, 2, 1);
  mflink(1, 3, 0);
  mflink(1, 4, 0);
  mountborders[0][0] = 1, mountborders[0][1] = 2;
  mountborders[1][0] = 3, mountborders[1][1] = 1;
  highmountborder = 1;
  // 5: four land neighbours, every one across a river.
  for (int32_t q : {4, 6, 7, 8}) mflink(5, q, 2);
  for (int32_t a : {2, 3, 4, 6, 7, 8})
    for (int32_t b : {2, 3, 4, 6, 7, 8})
      if (a < b) mflink(a, b, 0);
  landgeo[2].terrain = TER_MOUNTAIN;
  impassable = 1;
  const std::string t = mfwrite();
  EXPECT_TRUE(has(t, "#neighbour 1 2"));
  EXPECT_TRUE(has(t, "#neighbourspec 1 2 1"));
  EXPECT_FALSE(has(t, "#neighbour 1 3"));
  EXPECT_TRUE(has(t, "#neighbour 1 4"));
  EXPECT_TRUE(has(t, "#neighbourspec 4 5 2"));
  EXPECT_EQ(LandNbors(1), 1);
  EXPECT_EQ(mfterrain(t, 1), (uint32_t)TER_NOSTART);  // one passable land neighbour
  EXPECT_EQ(mfterrain(t, 2), (uint32_t)TER_BORDERMOUNT);
  EXPECT_EQ(mfterrain(t, 5), (uint32_t)TER_NOSTART);  // all across rivers
  EXPECT_EQ(mfterrain(t, 6), 0u);
  EXPECT_EQ(landgeo[2].terrain, (uint32_t)TER_BORDERMOUNT);  // the record changes too
  EXPECT_EXIT(LandNbors(1505), testing::ExitedWithCode(1), "LandNbors: bad lnr");
}

TEST(RmgMapFile, SeaStartsCloseOnlyWithinTheQuota) {
  // 1, 2, 3: land beside sea 4 only, closed in the first pass; 4 has two
  // neighbours. With 5..8 well linked the quota of 0.75 x n leaves room.
  struct {
    int32_t n;
    bool closed;
  } cases[] = {{4, false}, {8, true}};
  for (const auto &c : cases) {
    mfprovinces(c.n);
    landgeo[4].terrain = TER_SEA;
    mflink(1, 4, 0);
    mflink(2, 4, 0);
    mflink(3, 2, 0);
    for (int32_t a = 5; a <= c.n; a++)
      for (int32_t b = a + 1; b <= c.n; b++) mflink(a, b, 0);
    const std::string t = mfwrite();
    EXPECT_EQ(mfterrain(t, 4), TER_SEA | (c.closed ? (uint32_t)TER_NOSTART : 0u)) << c.n;
    for (int32_t l = 1; l <= 3; l++) EXPECT_EQ(mfterrain(t, l), (uint32_t)TER_NOSTART) << l;
  }
}

TEST(RmgMapFile, ContinentsCountOneKindOnly) {
  // An island of 1, 2, 3 beside sea 4, which leads to the lone land 5.
  mfprovinces(5);
  landgeo[4].terrain = TER_SEA;
  mflink(1, 2, 0);
  mflink(2, 3, 0);
  mflink(1, 4, 0);
  mflink(4, 5, 0);
  const int32_t want[6] = {0, 3, 3, 3, 1, 1};
  for (int32_t l = 0; l <= 5; l++) EXPECT_EQ(contsize(l), want[l]) << l;
}

TEST(RmgMapFile, UnwritablePathIsFatal) {
  mfprovinces(3);
  EXPECT_EXIT(writemapfile("nodir/x/w.map", "w", 0), testing::ExitedWithCode(1), "Failed to create nodir/x/w.map");
}

}  // namespace
