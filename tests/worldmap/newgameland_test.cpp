// A new game's land on the shipped maps, as new game creation runs it: the
// same seeds give the same provinces, units and commanders, and the mid-size
// map finds starts for every early nation.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <set>
#include <vector>

#include "foundation/fatal.h"
#include "foundation/paths.h"
#include "foundation/random.h"
#include "foundation/strings.h"
#include "frontend/gamesettings.h"
#include "game/checkgame.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_alliance.h"
#include "game/reset.h"
#include "game/runpaths.h"
#include "gamedata/nations.h"
#include "tests/worldmap/landfixture.h"
#include "tests/worldmap/mapfixture.h"
#include "worldmap/bigmap.h"
#include "worldmap/landsetup.h"
#include "worldmap/mapfile.h"
#include "worldmap/picture.h"
#include "worldmap/startpos.h"

namespace {

// The map's provinces with their independents and the starts of the era's
// nations (at most count of them); findstartpos's answer.
int32_t newland(const char *map, int32_t era, int32_t count, uint16_t victory) {
  cleargame(1);
  dbglevel = 1;
  dbgreset();
  resetmapsettings();
  mystrcpy(localmappath, "nowhere", PATHSIZE);
  mystrcpy(mappath, shippedmaps().c_str(), PATHSIZE);
  // Drops the picture and its name left by an earlier call, so that a second newland starts like
  // the first.
  freemappic();
  bigmap.name[0] = 0;
  clearlands();
  // Both generators start anew at every call; the same draws in the same order are what makes two
  // runs comparable.
  seedrandom(4242);
  csrand(4242);  // the picture pass draws the battle seeds of the provinces
  // The order counts: the description pass fills mapimagename, FindCapitals works from that
  // picture, and the terrain pass comes before initlands.
  EXPECT_EQ(readmapfile("", map, 1), 1) << maperror;
  EXPECT_EQ(FindCapitals("", mapimagename), 1) << maperror;
  EXPECT_EQ(readmapfile("", map, 3), 1) << maperror;
  gameinfo.era = (uint16_t)era;
  gameinfo.indepstr = 5;
  gameinfo.magicsites = 40;
  gameinfo.victory = victory;
  // 3 + 1 + 1 gives the five thrones that the small map test counts.
  thronecount[0] = 3, thronecount[1] = 1, thronecount[2] = 1;
  startpostimerule = 0;
  initlands();
  checkgame(1);  // before the nations join: they have no gods yet
  for (int32_t n = FIRSTNATION, placed = 0; n < NATIONROWS && placed < count; n++)
    if (nationdata[n].state >= 0 && nationdata[n].era == era) {
      // Of every three nations the first is human: with four placed, the first and the fourth are
      // human, the other two computer players.
      kingdom[n].controller = placed % 3 ? CTRL_AI : CTRL_HUMAN;
      kingdom[n].teamleader = (int16_t)n;
      placed++;
    }
  return findstartpos();
}

template <typename T>
std::vector<uint8_t> bytes(const T *rows, int32_t n) {
  // Raw bytes of the rows, padding included, since the whole record is compared. An n of 0 or less
  // gives an empty vector and reads nothing.
  const uint8_t *p = reinterpret_cast<const uint8_t *>(rows);
  return std::vector<uint8_t>(p, p + sizeof(T) * (n > 0 ? n : 0));
}

struct snapshot {
  std::vector<uint8_t> lands, geo, units, coms, starts;
  bool operator==(const snapshot &o) const {
    return lands == o.lands && geo == o.geo && units == o.units && coms == o.coms && starts == o.starts;
  }
};

snapshot take() {
  // The counters are last used indexes, so + 1 takes in the last record; row 0 is included as
  // well.
  return {bytes(land, landcount + 1), bytes(landgeo, landcount + 1), bytes(unit, highestunit + 1),
          bytes(com, highestcom + 1), bytes(startland, 200)};
}

using NewGameLand = LandTest;

TEST_F(NewGameLand, SmallMapTwiceGivesTheSameRecords) {
  ASSERT_EQ(newland("small.map", 1, 4, VIC_THRONES), 1);
  const snapshot first = take();
  EXPECT_GT(highestcom, 0) << "independents were made";
  int32_t thrones = 0, named = 0;
  for (int32_t p = 1; p <= landcount; p++) {
    thrones += (land[p].lflags & LF_VPMASK) != 0;
    named += land[p].name[0] != 0;
    EXPECT_GE(land[p].population, 0) << p;
    EXPECT_NE(land[p].poptype, 0xff) << p;
  }
  EXPECT_EQ(thrones, 5);
  EXPECT_EQ(named, landcount);
  ASSERT_EQ(newland("small.map", 1, 4, VIC_THRONES), 1);
  const snapshot second = take();
  // The comparison as a whole only says that something differs; the loop below then names the
  // record and byte.
  EXPECT_TRUE(second == first) << "the same seeds and map gave other records";
  struct {
    const char *what;
    const std::vector<uint8_t> &a, &b;
    size_t size;
  } parts[] = {{"land", first.lands, second.lands, sizeof(landrec)},
               {"landgeo", first.geo, second.geo, sizeof(landgeorec)},
               {"unit", first.units, second.units, sizeof(unitrec)},
               {"com", first.coms, second.coms, sizeof(comrec)},
               {"startland", first.starts, second.starts, sizeof(int32_t)}};
  for (auto &part : parts) {
    EXPECT_EQ(part.a.size(), part.b.size()) << part.what;
    for (size_t i = 0; i < part.a.size() && i < part.b.size(); i++)
      if (part.a[i] != part.b[i]) {
        // i counts bytes: in startland, with 4 bytes an entry, byte 30 is entry 7, byte 2.
        ADD_FAILURE() << part.what << " " << i / part.size << " differs at byte " << i % part.size;
        // The first difference of each part is enough, as later ones often follow from it.
        break;
      }
  }
}

TEST_F(NewGameLand, MidsizeMapPlacesEveryEarlyNation) {
  const auto t0 = std::chrono::steady_clock::now();
  // A limit of 200 lets every nation of era 1 with a state of 0 or more join, 30 as counted below.
  ASSERT_EQ(newland("midsize.map", 1, 200, VIC_CONQUER), 1);
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::set<int32_t> starts;
  int32_t nations = 0;
  for (int32_t n = FIRSTNATION; n < MAXKINGDOMS; n++) {
    if (kingdom[n].controller != CTRL_AI && kingdom[n].controller != CTRL_HUMAN) continue;
    nations++;
    const int32_t p = startland[n];
    // A missing start ends the test here, before p is used as an index.
    ASSERT_GE(p, 1) << n;
    EXPECT_LE(p, landcount);
    EXPECT_TRUE(starts.insert(p).second) << "two nations in " << p;
    EXPECT_FALSE(landgeo[p].terrain & TER_NOSTART) << p;
    // Water nations must start in the sea and the others on land; either mismatch fails.
    EXPECT_EQ((landgeo[p].terrain & TER_SEA) != 0, watnation(n) != 0) << n << " in " << p;
  }
  EXPECT_EQ(nations, 30);
  printf("midsize map, %d provinces: land set-up and starts of %d nations in %.1f s\n", landcount, nations, secs);
}

}  // namespace
