// Whole generated maps: what the map reader finds in the written files, and
// the same seeds giving the same files.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "foundation/random.h"
#include "foundation/strings.h"
#include "game/provlinks.h"
#include "game/records_gameinfo.h"
#include "game/records_land.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "mapgen/mapfilewrite.h"
#include "mapgen/randommap.h"
#include "tests/support/display/programrun.h"
#include "worldmap/bigmap.h"
#include "worldmap/mapfile.h"
#include "worldmap/picture.h"

namespace {

// Copy of one generated map, taken out of the globals because the next run or a read of the files
// overwrites them. nbrs is indexed by province number with entry 0 left empty, while centres holds
// province 1 at index 0.
struct rmgmade {
  std::vector<std::vector<int32_t>> nbrs;  // sorted, per province
  std::vector<std::pair<int32_t, int32_t>> centres;
  std::map<std::pair<int32_t, int32_t>, int32_t> specs;  // border kinds of the generated links
  std::string rgb, map;
};

// Collects the links now in landgeo, whether the generator or the reader put them there. A
// province's list stops at its first entry below 1 or at MAXNBR, and sorting makes two lists
// comparable when their links were added in a different order.
std::vector<std::vector<int32_t>> rmgnbrlists() {
  std::vector<std::vector<int32_t>> all((size_t)landcount + 1);
  for (int32_t l = 1; l <= landcount; l++) {
    for (int32_t i = 0; i < MAXNBR && landgeo[l].nbr[i] >= 1; i++) all[(size_t)l].push_back(landgeo[l].nbr[i]);
    std::sort(all[(size_t)l].begin(), all[(size_t)l].end());
  }
  return all;
}

// Generates map g in the current directory and returns its records and files. The links are copied
// after writemapfile, which drops a cut link from the text but leaves it in landgeo, so nbrs can
// still hold links that g.map lacks.
rmgmade rmgmake(uint32_t seed, int32_t w, int32_t h, int32_t prov, int32_t aa, int32_t ew, int32_t ns) {
  resetsettings();
  mystrcpy(localmappath, ".", PATHSIZE);
  mystrcpy(mappath, "nowhere", PATHSIZE);
  seedrandom(seed);
  csrand(seed);
  CreateRandomMap("g", ".", w, h, prov, 0.3f, 0.45f, 0.2f, 0, aa, 50, ew, ns, 150, 3, 4.0f);
  writemapfile("./g.map", "g", 0);
  rmgmade m;
  m.nbrs = rmgnbrlists();
  for (int32_t l = 1; l <= landcount; l++)
    for (int32_t i = 0; i < MAXNBR && landgeo[l].nbr[i] >= 1; i++) m.specs[{l, landgeo[l].nbr[i]}] = landgeo[l].nbrspec[i];
  for (int32_t l = 1; l <= landcount; l++) m.centres.push_back({landgeo[l].x, landgeo[l].y});
  m.rgb = slurpfile("g.rgb");
  m.map = slurpfile("g.map");
  return m;
}

int32_t rmgcount(const std::string &text, const std::string &word) {
  int32_t n = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) n++;
  return n;
}

TEST(RmgDriver, TheReaderFindsTheMapAsGenerated) {
  const rmgmade m = rmgmake(7, 400, 300, 20, 0, 1, 0);
  ASSERT_EQ(m.centres.size(), 20u);
  EXPECT_EQ(gameinfo.wrapmap, 1);
  EXPECT_EQ(rmgcount(m.map, "#terrain "), 20);
  freemappic();
  bigmap.name[0] = 0;
  ASSERT_EQ(FindCapitals("", "g.rgb"), 1);
  ASSERT_EQ(landcount, 20);
  ASSERT_EQ(bigmap.w, 400);
  ASSERT_EQ(bigmap.h, 300);
  // Pure white marks a capital, so 20 provinces must give exactly 20 such pixels, whatever their
  // alpha.
  int32_t white = 0;
  for (int64_t i = 0; i < (int64_t)bigmap.w * bigmap.h; i++) {
    const uint8_t *p = bigmap.pix + i * 4;
    white += p[0] == 255 && p[1] == 255 && p[2] == 255;
  }
  EXPECT_EQ(white, 20);
  for (int32_t l = 1; l <= 20; l++) {
    EXPECT_EQ(landgeo[l].x, m.centres[(size_t)l - 1].first) << l;
    EXPECT_EQ(landgeo[l].y, m.centres[(size_t)l - 1].second) << l;
  }
  // A border mountain without a pass cuts its link in the file.
  auto expected = m.nbrs;
  int32_t cut = 0;
  for (int32_t l = 1; l <= 20; l++)
    for (int32_t q : m.nbrs[(size_t)l])
      if (ismountborder(l, q) && !(m.specs.at({l, q}) & BORDER_PASS)) {
        // The loop meets a link from both ends, and each visit erases it from the list of l alone,
        // so both directions have to come up for expected to stay symmetric.
        auto &e = expected[(size_t)l];
        e.erase(std::find(e.begin(), e.end(), q));
        cut++;
      }
  EXPECT_GT(cut, 0);
  int32_t riverlinks = 0;
  for (const auto &[pair, kind] : m.specs) riverlinks += (kind & BORDER_RIVER) != 0;
  EXPECT_GT(riverlinks, 0);
  int32_t raised = 0;
  for (size_t at = m.map.find("#terrain "); at != std::string::npos; at = m.map.find("#terrain ", at + 1)) {
    // The tag takes 9 characters, so in "#terrain 12 64" the search starts at the 1 and finds the
    // space before 64, the terrain value.
    const uint32_t t = (uint32_t)std::stoul(m.map.substr(m.map.find(' ', at + 9) + 1));
    EXPECT_FALSE(t & TER_MOUNTAIN);
    raised += (t & TER_BORDERMOUNT) != 0;
  }
  EXPECT_GT(raised, 0);
  ASSERT_EQ(readmapfile("", "g.map", 3), 1) << maperror;
  const auto read = rmgnbrlists();
  // Counts each link from both ends: the 19 links that 20 joined provinces need at least make 38.
  int32_t links = 0;
  for (int32_t l = 1; l <= 20; l++) {
    EXPECT_EQ(read[(size_t)l], expected[(size_t)l]) << l;
    links += (int32_t)read[(size_t)l].size();
    for (int32_t q : read[(size_t)l]) {
      const auto &back = read[(size_t)q];
      EXPECT_TRUE(std::find(back.begin(), back.end(), l) != back.end()) << l << "-" << q;
    }
  }
  EXPECT_GE(links, 2 * 19);  // at least a connected graph's worth
}

TEST(RmgDriver, SameSeedsSameFilesAlsoWithWrapAndAntialiasing) {
  struct {
    int32_t w, h, aa, ew, ns;
  } cases[] = {{240, 160, 0, 0, 0}, {160, 120, 1, 1, 1}};
  for (const auto &c : cases) {
    // Both runs share one process, so equal files also need that nothing left by the first reaches
    // the second. The third run changes the seed alone and would match them if the seed had no
    // effect.
    const rmgmade a = rmgmake(21, c.w, c.h, 12, c.aa, c.ew, c.ns);
    const rmgmade b = rmgmake(21, c.w, c.h, 12, c.aa, c.ew, c.ns);
    const rmgmade other = rmgmake(22, c.w, c.h, 12, c.aa, c.ew, c.ns);
    EXPECT_EQ(a.rgb, b.rgb) << c.aa;
    EXPECT_EQ(a.map, b.map) << c.aa;
    EXPECT_NE(a.rgb, other.rgb) << c.aa;
    EXPECT_NE(a.map, other.map) << c.aa;
    EXPECT_TRUE(a.map.find("is " + std::to_string(c.w) + " x " + std::to_string(c.h) + " pixels") != std::string::npos)
        << a.map;
  }
}

}  // namespace
