// The shipped maps' painted pictures (data/maps/, made by the data tool from
// the art package) against the maps' own pictures (maps/): the same
// provinces at the same centres, the same terrain and the same neighbours
// with the same border kinds, and a picture that is no longer flat colours.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <unordered_set>

#include "foundation/heap.h"
#include "foundation/strings.h"
#include "foundation/tga.h"
#include "game/records_land.h"
#include "game/runpaths.h"
#include "tests/support/game/fixturegame.h"
#include "worldmap/bigmap.h"
#include "worldmap/mapfile.h"
#include "worldmap/nbors.h"
#include "worldmap/picture.h"

namespace {

// Everything the analysis and the map file give a province, as text.
std::string analyse(const std::string &dir, const char *map) {
  makefixturegame();
  resetmapsettings();
  mystrcpy(localmappath, "nowhere", PATHSIZE);
  mystrcpy(mappath, dir.c_str(), PATHSIZE);
  freemappic();
  bigmap.name[0] = 0;
  if (readmapfile("", map, 1) != 1) return std::string("unreadable: ") + maperror;
  if (FindCapitals("", mapimagename) != 1) return std::string("no picture: ") + maperror;
  CalcAutozoom();
  if (readmapfile("", map, 3) != 1 || readmapfile("", map, 2) != 1) return std::string("unreadable: ") + maperror;
  std::string out = std::to_string(landcount) + " provinces\n";
  for (int32_t p = 1; p <= landcount; p++) {
    out += std::to_string(p) + " at " + std::to_string(landgeo[p].x) + "," + std::to_string(landgeo[p].y) +
           " terrain " + std::to_string(landgeo[p].terrain) + ":";
    for (int32_t i = 0; i < countnbors(p); i++)
      out += " " + std::to_string(landgeo[p].nbr[i]) + "/" + std::to_string(landgeo[p].nbrspec[i]);
    out += "\n";
  }
  // The neighbours found from the picture alone, not from the map file.
  for (int32_t p = 1; p <= landcount; p++) landgeo[p].nbr[0] = 0;
  FindNbors();
  for (int32_t p = 1; p <= landcount; p++) {
    out += std::to_string(p) + " sees:";
    for (int32_t i = 0; i < countnbors(p); i++) out += " " + std::to_string(landgeo[p].nbr[i]);
    out += "\n";
  }
  return out;
}

int32_t colours(const std::string &path) {
  int32_t w = 0, h = 0;
  uint8_t *px = loadtga(path.c_str(), &w, &h, 0);
  if (!px) return 0;
  std::unordered_set<uint32_t> seen;
  for (int64_t i = 0; i < (int64_t)w * h; i++) seen.insert((uint32_t)px[i * 4] << 16 | px[i * 4 + 1] << 8 | px[i * 4 + 2]);
  myfree(px);
  return (int32_t)seen.size();
}

TEST(WorldArt, PaintedMapsAnalyseAsTheirOwnPictures) {
  for (const char *name : {"small", "midsize"}) {
    const std::string map = std::string(name) + ".map";
    const std::string own = analyse(ORV4_SOURCE_DIR "/maps", map.c_str());
    const std::string painted = analyse(ORV4_DATADIR "/maps", map.c_str());
    ASSERT_NE(own.find(" provinces"), std::string::npos) << own;
    EXPECT_GT(atoi(own.c_str()), 20) << name;
    EXPECT_EQ(own, painted) << name;
  }
}

TEST(WorldArt, PaintedMapsAreNoLongerFlatColours) {
  for (const char *name : {"small", "midsize"}) {
    EXPECT_LT(colours(ORV4_SOURCE_DIR "/maps/" + std::string(name) + ".tga"), 1000) << name;
    EXPECT_GT(colours(ORV4_DATADIR "/maps/" + std::string(name) + ".tga"), 1000) << name;
  }
}

}  // namespace
