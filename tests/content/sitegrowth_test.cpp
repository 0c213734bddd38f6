// The grown site table: enough sites, every path at every level, each new
// site placed by the random picker on some kind of province and found by a
// search of its path and level, recruits that name real types able to stand
// where the site lies, and pictures the misc sheet holds.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

#include "foundation/random.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/monflags.h"
#include "game/records_land.h"
#include "game/reset.h"
#include "game/rules_predicates.h"
#include "game/rules_recruit.h"
#include "gamedata/descriptions.h"
#include "gamedata/monsters.h"
#include "gamedata/sites.h"
#include "host/sitesearch.h"
#include "info/nationinfo.h"
#include "worldmap/landsetup.h"
#include "worldmap/nbors.h"

namespace {

int32_t sg_endrow() {
  int32_t n = 0;
  while (n < SITEROWS && sitedata[n].path != SITE_ENDPATH) n++;
  return n;
}

bool sg_real(int32_t s) { return s > 0 && strcmp(sitedata[s].name, "Unused Site") != 0; }

// The rows this table grew by: the free rows between the older ones and
// everything after them.
bool sg_new(int32_t s) {
  return sg_real(s) && ((s >= 146 && s <= 199) || (s >= 204 && s <= 295) || s == 299 || s == 339 || s >= 345);
}

// One province of each kind the picker tells apart, and the location bit
// that names it; the coast is coastal through its sea neighbour.
struct sg_kind {
  uint32_t bit, terrain;
  int32_t lnr;
};
const sg_kind sg_kinds[] = {{0x1, TER_SMALL, 1},       {0x2, TER_FOREST, 2},           {0x4, TER_MOUNTAIN, 3},
                            {0x8, TER_WASTE, 4},       {0x20, TER_SEA, 5},             {0x40, TER_LARGE, 6},
                            {0x80, TER_SWAMP, 7},      {0x100, TER_SEA | TER_DEEPSEA, 8}, {0x200, TER_CAVE, 9}};

void sg_world() {
  cleargame(1);
  for (int32_t p = 0; p <= 10; p++) {
    memset(&landgeo[p], 0, sizeof landgeo[p]);
    memset(&land[p], 0, sizeof land[p]);
  }
  for (const sg_kind &k : sg_kinds) landgeo[k.lnr].terrain = k.terrain;
  landcount = 9;
  addnbor(5, 6);
  addnbor(6, 5);
  for (int32_t k = 0; k < MAXKINGDOMS; k++) kingdom[k].teamleader = (int16_t)k;
  highestsite = sg_endrow() - 1;
}

bool sg_seabit(uint32_t bit) { return bit == 0x20 || bit == 0x100; }

}  // namespace

TEST(SiteGrowth, FourHundredSitesWithEveryPathAtEveryLevel) {
  int32_t sites = 0;
  std::map<std::string, int32_t> names;
  std::set<std::pair<int32_t, int32_t>> placed;  // (path, level) of sites the picker places
  for (int32_t s = 1; s < sg_endrow(); s++) {
    if (!sg_real(s)) continue;
    sites++;
    const siterow &r = sitedata[s];
    if (r.rarity >= 0 && r.rarity <= 2) placed.insert({r.path, r.level});
    const auto [it, fresh] = names.emplace(r.name, s);
    // Two older pairs share a name; every new site has one of its own.
    if (sg_new(s)) {
      EXPECT_TRUE(fresh) << s << " " << r.name << " is also row " << it->second;
      EXPECT_EQ(sitename2nr(r.name), s) << r.name;
    }
  }
  EXPECT_GE(sites, 400);
  for (int32_t path = 0; path <= 8; path++)
    for (int32_t level = 0; level <= 4; level++)
      EXPECT_TRUE(placed.count({path, level})) << "no placed site of path " << path << " level " << level;
  EXPECT_LT(sitedata[sg_endrow() - 1].rarity, 0) << "the last row is never drawn";
}

// Each new site: the picker gives it on a province of a kind its location
// names (in an era it is not kept out of), and a search of its path finds
// it at its level but not below; a site of no path is known at once.
TEST(SiteGrowth, EveryNewSiteIsPlacedOnSomeTerrainAndFoundBySearch) {
  sg_world();
  const int32_t last = sg_endrow() - 1;
  int32_t checked = 0;
  for (int32_t s = 1; s < last; s++) {
    if (!sg_new(s)) continue;
    const siterow &r = sitedata[s];
    ASSERT_GE(r.rarity, 0) << r.name;
    ASSERT_LE(r.rarity, 2) << r.name << ": the land draws ask for rarity 0..2";
    ASSERT_TRUE(r.path >= 0 || r.level == 0) << r.name << ": searches look by path only";
    int32_t era = 0;
    for (int32_t e = 1; e <= 3 && !era; e++)
      if (!(r.loc & (0x200 << e))) era = e;
    ASSERT_GT(era, 0) << r.name << " is kept out of every era";
    gameinfo.era = (uint16_t)era;
    int32_t where = -1;
    for (const sg_kind &k : sg_kinds) {
      if (!(r.loc & k.bit)) continue;
      for (int32_t i = 0; i < 2000 && where < 0; i++)
        if (randomsite(k.lnr, r.rarity, r.path, r.level) == s) where = k.lnr;
      if (where >= 0) break;
    }
    ASSERT_GT(where, 0) << r.name << " is never drawn";
    landrec &l = land[where];
    memset(l.sites, 0, sizeof l.sites);
    memset(l.siteknown, 0, sizeof l.siteknown);
    memset(l.searched, 0, sizeof l.searched);
    const int32_t slot = addfeatnr(where, s);
    ASSERT_GE(slot, 0);
    if (r.level == 0) {
      EXPECT_TRUE(l.siteknown[slot]) << r.name << " is found at once";
    } else {
      EXPECT_EQ(setsiteknown(5, where, r.path, r.level - 1), 0) << r.name;
      EXPECT_FALSE(l.siteknown[slot]) << r.name;
      EXPECT_EQ(setsiteknown(5, where, r.path, r.level), 1) << r.name;
      EXPECT_TRUE(l.siteknown[slot]) << r.name;
    }
    checked++;
  }
  EXPECT_GE(checked, 200);
}

// Recruits and summons name real types that can stand in every kind of
// province the site may lie in; commanders are leaders.
TEST(SiteGrowth, RecruitsAndSummonsAreRealTypesThatFitTheSite) {
  int32_t recruits = 0;
  for (int32_t s = 1; s < sg_endrow(); s++) {
    if (!sg_real(s)) continue;
    const siterow &r = sitedata[s];
    for (int32_t i = 0; i < SITEFEATS && r.featid[i]; i++) {
      const int32_t code = r.featid[i], t = r.featval[i];
      if (code != 11 && code != 12 && code != 29 && code != 30 && code != 18) continue;
      ASSERT_GT(t, 0) << r.name;
      ASSERT_LE(t, MAXMNR) << r.name;
      EXPECT_STRNE(mondata[t].name, "Unused Type") << r.name << " names type " << t;
      if (code == 12 || code == 30) {
        EXPECT_EQ(mondata[t].flags3 & 0x1000000u, 0u) << r.name << ": " << mondata[t].name;
      }
      for (const sg_kind &k : sg_kinds) {
        if (!(r.loc & k.bit)) continue;
        if (sg_seabit(k.bit)) {
          EXPECT_TRUE(canbesea(t)) << r.name << ": " << mondata[t].name << " at sea";
        } else {
          EXPECT_EQ(mondata[t].flags & MF_AQUATIC, 0u) << r.name << ": " << mondata[t].name << " on land";
        }
      }
      recruits++;
    }
  }
  EXPECT_GE(recruits, 50);
}

// A site entered to summon, to open the void or to scry lets in only mages
// of its own path, so it must have one.
TEST(SiteGrowth, SitesForMagesToEnterHaveAPath) {
  int32_t entered = 0;
  for (int32_t s = 1; s < sg_endrow(); s++) {
    if (!sg_real(s)) continue;
    const siterow &r = sitedata[s];
    for (int32_t i = 0; i < SITEFEATS && r.featid[i]; i++)
      if (r.featid[i] == 18 || r.featid[i] == 57 || r.featid[i] == 72) {
        EXPECT_GE(r.path, 0) << r.name;
        EXPECT_LE(r.path, 8) << r.name;
        entered++;
      }
  }
  EXPECT_GE(entered, 10);
}

// Every site has its own text under its number, and a picture and a class
// the site box and the nation overview can show.
TEST(SiteGrowth, EverySiteIsDescribedAndPictured) {
  for (int32_t s = 1; s < sg_endrow(); s++) {
    if (!sg_real(s)) continue;
    const siterow &r = sitedata[s];
    if (sg_new(s)) {
      EXPECT_GT(finddescr("site%d", s), 0) << s << " " << r.name;
    }
    EXPECT_GT(sitedescr(s), 0) << s << " " << r.name;
    const int32_t pic = sitepic(s);
    EXPECT_GE(pic, 154) << r.name;
    EXPECT_LE(pic, 183) << r.name << ": the site pictures end at the holy path's";
    EXPECT_GE(siteclass(s), 0);
    EXPECT_LE(siteclass(s), 4);
  }
}
