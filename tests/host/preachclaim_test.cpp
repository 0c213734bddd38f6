// Preaching, the heresies, throne claims, throne blessings and the marks of
// known provinces, on the fixture game.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/random.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_orvanes.h"
#include "game/records_unit.h"
#include "game/rules_alliance.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "gamedata/sites.h"
#include "game/checkgame.h"
#include "host/phases.h"
#include "tests/fuzz/hostordersfuzz.h"
#include "tests/host/hostfixture.h"
#include "tests/support/game/fixturegame.h"

namespace preachclaim_test_file {

namespace {

constexpr int32_t PCUNDEAD = 6960;  // an undead leader type
constexpr int32_t PCTHRONE = 299;   // a test throne site row
constexpr int32_t PCL = 3;          // an independent province next to A's capital

class PreachAndClaim : public testing::Test {
 protected:
  nationrow saved[3];
  siterow savedsite;
  void SetUp() override {
    hostsetup();
    makefixturegame();
    for (int32_t i = 0; i < 3; i++) saved[i] = nationdata[FIXA + i];
    savedsite = sitedata[PCTHRONE];
    monrow &m = mondata[PCUNDEAD];
    m = mondata[FIXLEADERTYPE];
    m.flags |= MF_UNDEAD;
    seedrandom(31);
  }
  void TearDown() override {
    for (int32_t i = 0; i < 3; i++) nationdata[FIXA + i] = saved[i];
    sitedata[PCTHRONE] = savedsite;
  }
  // The scout of A stands in the province with the order.
  static int32_t scoutat(int32_t lnr, int32_t order) {
    const int32_t u = com[FIXSCOUTA].unr;
    setunitlnr(u, lnr);
    com[FIXSCOUTA].host_order = static_cast<uint8_t>(order);
    return u;
  }
  static void natfeat(int32_t k, int32_t code, int32_t v) {
    nationrow &r = nationdata[k];
    int32_t i = 0;
    while (i < NATIONATTRS - 1 && r.featid[i] > 0) i++;
    r.featid[i] = code;
    r.featval[i] = v;
    r.featid[i + 1] = 0;
  }
};

struct preachcase {
  const char *what;
  int32_t order, holy, death;
  bool undead;
  int32_t heretic;  // nation given the heresy's attribute, -1 none
  int32_t str, owner;
  int32_t minstr, maxstr;  // the strength after many months
  int32_t endowner;
};

TEST_F(PreachAndClaim, PreachersAndHeretics) {
  const preachcase cases[] = {
      // Power 0: a foreign orvane falls only at the 1 % minimum.
      {"undead holy 3, foreign", 6, 3, 0, true, -1, 10, FIXC, 8, 10, FIXC},
      {"undead holy 3, none", 43, 3, 0, true, -1, 0, -1, 0, 0, -1},
      // A living priest of holy 3 raises his team leader's orvane up to 6.
      {"priest holy 3, none", 6, 3, 0, false, -1, 0, -1, 6, 6, FIXA},
      // No heretic nation: no orvane rises, a foreign one still falls, and worn
      // down to 0 the province keeps its owner.
      {"heresy, nobody", 62, 0, 0, false, -1, 0, -1, 0, 0, -1},
      {"heresy, nobody, foreign", 62, 0, 0, false, -1, 3, FIXA, 0, 0, FIXA},
      {"heresy for C", 62, 0, 0, false, FIXC, 0, -1, 2, 2, FIXC},
      {"tartarian for B", 63, 0, 2, false, FIXB, 0, -1, 5, 5, FIXB},
  };
  for (const preachcase &c : cases) {
    makefixturegame();
    for (int32_t i = 0; i < 3; i++) nationdata[FIXA + i] = saved[i];
    if (c.heretic >= 0) natfeat(c.heretic, c.order == 62 ? 167 : 36, 1);
    const int32_t u = scoutat(PCL, c.order);
    if (c.undead) setunitmnr(u, PCUNDEAD);
    com[FIXSCOUTA].paths[P_HOLY] = static_cast<uint8_t>(c.holy);
    com[FIXSCOUTA].paths[P_DEATH] = static_cast<uint8_t>(c.death);
    land[PCL].orvane = static_cast<int16_t>(c.str);
    land[PCL].orvowner = static_cast<int16_t>(c.owner);
    for (int32_t month = 0; month < 60; month++) {
      com[FIXSCOUTA].host_order = static_cast<uint8_t>(c.order);
      host_preach();
      host_fhtagn();
      host_tartarian();
    }
    EXPECT_GE(land[PCL].orvane, c.minstr) << c.what;
    EXPECT_LE(land[PCL].orvane, c.maxstr) << c.what;
    EXPECT_EQ(land[PCL].orvowner, c.endowner) << c.what;
  }
}

TEST_F(PreachAndClaim, OnlyTheLivingPreachAndClaim) {
  const int32_t u = scoutat(PCL, 6);
  com[FIXSCOUTA].paths[P_HOLY] = 4;
  land[PCL].orvane = 0;
  land[PCL].orvowner = -1;
  setunithp(u, 0);
  ASSERT_EQ(unit[u].lnr, PCL);  // a body that fell this month still names its province
  for (int32_t i = 0; i < 20; i++) host_preach();
  EXPECT_EQ(land[PCL].orvane, 0);
  com[FIXSCOUTA].host_order = 69;
  land[PCL].sites[0] = PCTHRONE;
  land[PCL].siteknown[0] = 1;
  memset(&sitedata[PCTHRONE], 0, sizeof(siterow));
  sitedata[PCTHRONE].featid[0] = 276;
  sitedata[PCTHRONE].featval[0] = 1;
  host_claim();
  EXPECT_EQ(land[PCL].sitevalue, 0);
}

TEST_F(PreachAndClaim, ClaimsAndBlessings) {
  siterow &s = sitedata[PCTHRONE];
  memset(&s, 0, sizeof s);
  strcpy(s.name, "Throne of Tests");
  s.featid[0] = 276;
  s.featval[0] = 1;
  s.featid[1] = 510;
  s.featval[1] = 3;
  land[PCL].sites[0] = PCTHRONE;
  land[PCL].siteknown[0] = 1;
  land[PCL].owner = land[PCL].fortowner = FIXB;
  land[FIXCAPC].sites[1] = PCTHRONE;  // unclaimed: its blessing waits
  land[FIXCAPC].siteknown[1] = 1;
  // A priest of holy 2 loses his order; nothing is claimed.
  scoutat(PCL, 69);
  com[FIXSCOUTA].paths[P_HOLY] = 2;
  host_claim();
  EXPECT_EQ(com[FIXSCOUTA].host_order, 0);
  EXPECT_EQ(land[PCL].sitevalue, 0);
  // The god of A without holy magic claims for his team: everybody hears of it.
  const int32_t god = com[FIXGODA].unr;
  setunitlnr(god, PCL);
  com[FIXGODA].paths[P_HOLY] = 0;
  com[FIXGODA].host_order = 69;
  host_claim();
  EXPECT_EQ(com[FIXGODA].host_order, 0);
  EXPECT_EQ(land[PCL].sitevalue, FIXA);
  EXPECT_NE(msgtexts(RCV_ALL).find(std::string(nationdata[FIXA].name) + " has claimed Throne of Tests."), std::string::npos);
  // A claim of one's own team's throne again sends nothing.
  const std::string before = msgtexts(RCV_ALL);
  com[FIXGODA].host_order = 69;
  host_claim();
  EXPECT_EQ(msgtexts(RCV_ALL), before);
  // A claimed throne blesses the whole team; C has none. The one pass over
  // the provinces gives what each team's own sum gives.
  host_blessings();
  for (int32_t k : {FIXA, FIXB, FIXC})
    for (int32_t a = 500; a <= 550; a++) ASSERT_EQ(getbes(k, a), teamsiteattr(k, a, 1)) << k << " " << a;
  EXPECT_EQ(getbes(FIXA, 510), 3);
  EXPECT_EQ(getbes(FIXB, 510), 3);
  EXPECT_EQ(getbes(FIXC, 510), 0);
  // Lost to C: the claim goes, and so does the blessing.
  land[PCL].fortowner = FIXC;
  host_blessings();
  EXPECT_EQ(land[PCL].sitevalue, 0);
  EXPECT_NE(readlog().find("  throne in 3 declaimed\n"), std::string::npos);
  EXPECT_EQ(getbes(FIXA, 510), 0);
  EXPECT_EQ(orvanes[FIXA].effid[0], 0u);
  // Without a throne the order stays.
  land[PCL].sites[0] = 0;
  com[FIXGODA].host_order = 69;
  host_claim();
  EXPECT_EQ(com[FIXGODA].host_order, 69);
  EXPECT_NE(readlog().find("*** nothing to be claimed here\n"), std::string::npos);
}

TEST_F(PreachAndClaim, KnownMarksStay) {
  land[19].scouted[FIXA] = 0;
  setunitlnr(com[FIXSCOUTA].unr, 19);
  updknowby();
  ASSERT_EQ(land[19].scouted[FIXA], 1);
  setunitlnr(com[FIXSCOUTA].unr, FIXCAPA);
  updknowby();
  EXPECT_EQ(land[19].scouted[FIXA], 1);
}

// Orders that read the commander's province and nation only: crafted
// arguments and gems change nothing of the other nations.
TEST_F(PreachAndClaim, CraftedOrdersLeaveOtherNationsAlone) {
  const char *const lines[] = {
      "1 6 -1 -2147483648 2147483647 1504",   "6 6 200 -200 5 6",
      "1 43 99999 -99999 1505 0",             "6 43 -1 -1 -1 -1",
      "1 33 7 -7 0 0 0 0 0 0 0 0 0 127 0",    "6 33 0 0 0 0 0 0 0 0 0 0 0 -128 0",
      "2 62 1504 -1 200 -200",                "6 62 0 0 0 0 99 99 99 99 99 99 99 99 99",
      "2 63 1505 65535 0 0",                  "6 63 -2147483647 0 0 0",
      "0 69 1504 -5 0 0",                     "6 69 7 7 7 7",
  };
  const int32_t savedhighest = highestmon;
  for (const char *line : lines) {
    makefixturegame();
    highestmon = FIXMONSTERTYPE;  // the fixture's own types lie past the shipped ones
    const std::string in = std::string("orders\n") + line + "\n";
    const std::vector<int32_t> set = hostfuzzsetorders(reinterpret_cast<const uint8_t *>(in.data()), in.size());
    ASSERT_EQ(set.size(), 1u) << line;
    const int32_t who = unit[com[set[0]].unr].owner;
    std::vector<kingdomrec> kings(kingdom, kingdom + MAXKINGDOMS);
    std::vector<comrec> coms(com, com + MAXCOMS);
    for (void (*phase)() : {host_preach, host_fhtagn, host_tartarian, host_claim, host_blessings, host_spreadorv}) {
      phase();
      checkgame(2);
    }
    for (int32_t k = 0; k < MAXKINGDOMS; k++) {
      if (k == who) continue;
      EXPECT_EQ(memcmp(&kings[k], &kingdom[k], sizeof(kingdomrec)), 0) << line << " kingdom " << k;
    }
    for (int32_t c = 0; c <= highestcom; c++) {
      if (com[c].unr < 0 || unit[com[c].unr].owner == who) continue;
      EXPECT_EQ(memcmp(&coms[c], &com[c], sizeof(comrec)), 0) << line << " commander " << c;
    }
  }
  highestmon = savedhighest;
}


TEST_F(PreachAndClaim, ShippedBlessingSitesBlessTheirHolder) {
  struct {
    const char *site;
    int32_t code, value;
  } cases[] = {{"Shrine of Valour", 500, 1},  {"Field of Champions", 501, 1}, {"Field of Champions", 502, 1},
               {"Spring of Vigour", 505, 2},  {"Spring of Vigour", 506, 1},   {"Warded Circle", 503, 2},
               {"Warded Circle", 516, 1}};
  int32_t slot = 0;  // the first free slot: the walk stops at an empty one
  while (slot < LANDSITES - 1 && land[FIXCAPC].sites[slot] > 0) slot++;
  for (const auto &c : cases) {
    const int32_t s = sitename2nr(c.site);
    ASSERT_GT(s, 0) << c.site;
    land[FIXCAPC].sites[slot] = static_cast<int16_t>(s);
    land[FIXCAPC].siteknown[slot] = 1;
    host_blessings();
    EXPECT_EQ(getbes(FIXC, c.code), c.value) << c.site;
    land[FIXCAPC].siteknown[slot] = 0;  // an unfound site blesses nobody
    host_blessings();
    EXPECT_EQ(getbes(FIXC, c.code), 0) << c.site;
  }
}

}  // namespace

}  // namespace preachclaim_test_file
