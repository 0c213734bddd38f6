// Mages searching their province for magic sites: what each level finds,
// what allies learn, and the buildings sites bring.
#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <string>

#include "game/commanders.h"
#include "game/landunits.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_numbers.h"
#include "game/records_unit.h"
#include "game/sitelists.h"
#include "gamedata/sites.h"
#include "host/forts.h"
#include "host/phases.h"
#include "host/sitesearch.h"
#include "tests/host/hostfixture.h"
#include "tests/support/game/fixturegame.h"

namespace sitesearch_test_file {

namespace {

// Test sites in rows past the shipped ones.
enum { SFIRE0 = 1980, SFIRE2, SFIRE3, SAIR1, SFORT, SLABTEMPLE };
constexpr int32_t SPROV = 12;  // an independent province without a fort

// The row is wiped first, so the site starts with an empty feature list and nothing from earlier
// use of the row remains.
void testsite(int32_t row, const char *name, int32_t path, int32_t level) {
  siterow &s = sitedata[row];
  memset(&s, 0, sizeof s);
  snprintf(s.name, sizeof s.name, "%s", name);
  s.path = static_cast<int16_t>(path);
  s.level = static_cast<int16_t>(level);
}

// Slots must be filled from 0 without gaps, because a feature id of 0 ends the list.
void sitefeat(int32_t row, int32_t i, int32_t id, int32_t val) {
  sitedata[row].featid[i] = static_cast<uint16_t>(id);
  sitedata[row].featval[i] = val;
}

class SearchPhase : public testing::Test {
 protected:
  void SetUp() override {
    hostsetup();
    makefixturegame();
    testsite(SFIRE0, "Ember Hollow", 0, 0);
    testsite(SFIRE2, "Cinder Well", 0, 2);
    testsite(SFIRE3, "Ash Throne", 0, 3);
    testsite(SAIR1, "Windy Crag", 1, 1);
    testsite(SFORT, "Old Keep", 3, 1);
    sitefeat(SFORT, 0, SITEFX_FORT, 3);
    sitefeat(SFORT, 1, SITEFX_FORTOPT, 6);
    testsite(SLABTEMPLE, "Shrine Study", 8, 1);
    sitefeat(SLABTEMPLE, 0, SITEFX_LAB, 1);
    sitefeat(SLABTEMPLE, 1, SITEFX_TEMPLE, 1);
    int32_t slot = 0;
    // The order fixes the digits of known(): fire 0, fire 2, fire 3, then air 1.
    for (int32_t s : {SFIRE0, SFIRE2, SFIRE3, SAIR1}) setlandsite(SPROV, slot++, s);
    clearmsgs();
  }
  // Only the fire level is left to the mage, so whatever he finds comes from path 0. Order 7 makes
  // him search.
  int32_t searcher(int32_t owner, int32_t lnr, int32_t fire) {
    const int32_t c = newcom(FIXLEADERTYPE, owner);
    EXPECT_GE(c, 0);
    setunitlnr(com[c].unr, lnr);
    memset(com[c].paths, 0, sizeof com[c].paths);
    com[c].paths[0] = static_cast<uint8_t>(fire);
    com[c].host_order = 7;
    return c;
  }
  std::string known() const {
    std::string s;
    for (int32_t i = 0; i < 4; i++) s += land[SPROV].siteknown[i] ? '1' : '0';
    return s;
  }
};

// Three searches follow one another in the same province, and each depends on what the one before
// it found and recorded.
TEST_F(SearchPhase, EachLevelFindsItsSitesAndAlliesShareWhatWasSearched) {
  const int32_t c = searcher(FIXA, SPROV, 2);
  host_search();
  EXPECT_EQ(known(), "1100") << "fire 0 and 2, not fire 3 nor air";
  EXPECT_EQ(com[c].host_order, 0);
  // The highest level searched is kept for each nation and path, and an ally gets the same entry
  // without a mage of his own there.
  EXPECT_EQ(land[SPROV].searched[FIXA][0], 2);
  EXPECT_EQ(land[SPROV].searched[FIXB][0], 2) << "B is A's ally";
  EXPECT_EQ(land[SPROV].searched[FIXC][0], 0);
  std::string t = msgtexts(FIXA);
  EXPECT_NE(t.find("has found 2 magic sites in"), std::string::npos) << t;
  EXPECT_NE(t.find("The sites found were:\n\nEmber Hollow\n\nCinder Well\n\n"), std::string::npos) << t;

  clearmsgs();
  // B's mage is no better than the search A has already shared, so he has nothing left to find.
  const int32_t again = searcher(FIXB, SPROV, 2);
  host_search();
  t = msgtexts(FIXB);
  EXPECT_NE(t.find("for magic sites, but none was found."), std::string::npos) << t;
  // Takes B's mage out of the next phase, so that C's mage is the only one searching.
  com[again].host_order = 0;

  clearmsgs();
  // C shares nothing with A and starts from 0, yet his message names only the fire 3 site, since
  // the other two are already known in the province.
  searcher(FIXC, SPROV, 3);
  host_search();
  EXPECT_EQ(known(), "1110");
  t = msgtexts(FIXC);
  EXPECT_NE(t.find("has found a magic site in"), std::string::npos) << t;
  EXPECT_NE(t.find("The site found was:\n\nAsh Throne\n\n"), std::string::npos) << t;
  EXPECT_EQ(t.find("Ember Hollow"), std::string::npos) << "sites found before are not told again";
}

TEST_F(SearchPhase, TheDeadAndTheHomelessDoNotSearch) {
  const int32_t dead = searcher(FIXA, SPROV, 3);
  setunithp(com[dead].unr, 0);
  const int32_t away = searcher(FIXA, SPROV, 3);
  setunitlnr(com[away].unr, -1);
  host_search();
  EXPECT_EQ(known(), "0000");
  EXPECT_EQ(msgtexts(FIXA), "");
  // setsiteknown returns how many sites it found. A nation, province or path of -1 must give 0 and
  // not be used as an index.
  EXPECT_EQ(setsiteknown(-1, SPROV, 0, 3) + setsiteknown(FIXA, -1, 0, 3) + setsiteknown(FIXA, SPROV, -1, 3), 0);
}

TEST_F(SearchPhase, SitesBringBuildingsButNeverReplaceAFort) {
  struct {
    int32_t lnr, fortbefore, fortafter;
    bool optadded;
  } cases[] = {
      {SPROV, 0, 3, true},       // the keep stands up and opens its extension
      {FIXCAPA, 3, 3, false},    // A's fortress stays as it is
      {FIXBESIEGED, 1, 1, false},
  };
  for (const auto &k : cases) {
    SCOPED_TRACE(k.lnr);
    landrec &l = land[k.lnr];
    ASSERT_EQ(l.fort, k.fortbefore);
    int16_t opts[FORTOPTS];
    memcpy(opts, l.fortopts, sizeof opts);
    // Both are cleared so that the 1 checked at the end can only come from the shrine, even in a
    // capital that had them before.
    l.lab = l.temple = 0;
    setlandsite(k.lnr, 6, SFORT);
    setlandsite(k.lnr, 7, SLABTEMPLE);
    // The sites must start unknown for sitefound to have something to reveal.
    l.siteknown[6] = l.siteknown[7] = 0;
    sitefound(k.lnr, 6);
    sitefound(k.lnr, 7);
    EXPECT_EQ(l.fort, k.fortafter);
    // Option 6 may stand in the first slot only where the keep was built. Where a fort stood
    // before, the saved options must match byte for byte.
    EXPECT_EQ(l.fortopts[0] == 6, k.optadded);
    if (!k.optadded) {
      EXPECT_EQ(memcmp(opts, l.fortopts, sizeof opts), 0);
    }
    EXPECT_EQ(l.lab, 1);
    EXPECT_EQ(l.temple, 1);
    EXPECT_TRUE(l.siteknown[6] && l.siteknown[7]);
  }
}

// The shipped table is first scanned for one site of each path and level, then a mage's level is
// raised step by step over these sites.
TEST_F(SearchPhase, ShippedSitesOfEveryPathAndLevelAreFoundByTheirMages) {
  int32_t bylevel[NPATHS][4];
  int32_t lab = -1, temple = -1, keep = -1;
  for (auto &p : bylevel) std::fill(p, p + 4, -1);
  // Row 0 stands for an empty slot, so the scan begins at 1 and stops at the end mark, before the
  // test rows that SetUp wrote.
  for (int32_t s = 1; s < SITEROWS && sitedata[s].path != SITE_ENDPATH; s++) {
    const siterow &r = sitedata[s];
    // Later rows overwrite earlier ones, so the last site of each path and level is the one used.
    if (r.path >= 0 && r.path < NPATHS && r.level >= 0 && r.level < 4) bylevel[r.path][r.level] = s;
    // The bound leaves one slot spare because the keep test also looks at the feature after the
    // current one.
    for (int32_t i = 0; i + 1 < SITEFEATS && r.featid[i]; i++) {
      if (r.featid[i] == SITEFX_LAB) lab = s;
      if (r.featid[i] == SITEFX_TEMPLE) temple = s;
      if (r.featid[i] == SITEFX_FORT && r.featid[i + 1] == SITEFX_FORTOPT) keep = s;
    }
  }
  EXPECT_GE(lab, 1);
  EXPECT_GE(temple, 1);
  EXPECT_GE(keep, 1);
  for (int32_t path = 0; path < NPATHS; path++) {
    SCOPED_TRACE(path);
    // Slot and level match here: slot 2 holds the level 2 site, and slots from 4 on are empty.
    for (int32_t slot = 0; slot < LANDSITES; slot++) setlandsite(SPROV, slot, slot < 4 ? bylevel[path][slot] : 0);
    memset(land[SPROV].siteknown, 0, LANDSITES);
    for (int32_t k = 0; k < MAXKINGDOMS; k++) land[SPROV].searched[k][path] = 0;
    for (int32_t level = 0; level < 4; level++) ASSERT_GE(bylevel[path][level], 1) << level;
    for (int32_t level = 1; level <= 3; level++) {
      // Level 1 finds the sites of levels 0 and 1 together, hence 2. Each further level adds just
      // its own site, as those below are already known.
      EXPECT_EQ(setsiteknown(FIXC, SPROV, path, level), level == 1 ? 2 : 1) << level;
      EXPECT_EQ(land[SPROV].siteknown[level], 1);
      // Level 3 is left out because slot 4 holds no site to compare with.
      if (level < 3) {
        EXPECT_EQ(land[SPROV].siteknown[level + 1], 0);
      }
    }
  }
}

}  // namespace

}  // namespace sitesearch_test_file
