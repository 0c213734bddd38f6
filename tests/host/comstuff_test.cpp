// Commanders producing units by their orders and by their monthly
// abilities, entering sites, and gazing into the void.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "foundation/random.h"
#include "game/armies.h"
#include "game/landunits.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/unitfx.h"
#include "game/units.h"
#include "gamedata/monsters.h"
#include "gamedata/sites.h"
#include "host/comstuff.h"
#include "host/phases.h"
#include "turn/orders.h"
#include "tests/host/hostfixture.h"
#include "tests/support/game/testgames.h"

namespace comstuff_test_file {
namespace {

constexpr int32_t PROV = 12;  // an independent province
constexpr int32_t PRIEST = 6983;  // an undead priest with every leadership, no other ability
constexpr int32_t MAGE = 6984;    // a living mage
constexpr int32_t FRAILMAGE = 6985;
constexpr int32_t ATTEMPTS = 150;
constexpr uint64_t UNDEAD = 0x20;
constexpr int32_t WILLINGNATION = 84;  // the void turns on its summoners less often

enum {
  SITE_RUIN = 340, SITE_VOID = 341, SITE_WOLVES = 342, SITE_DRILL = 343,
  MON_LICTOR = 259, MON_SNAKE = 693, MON_CHARIOT = 1659, MON_HORSE = 189,
  MON_STARBORN = 1406, MON_VOIDLORD = 754, MON_LYNX = 694, MON_BEASTWARDEN = 3637,
};

uint32_t abilityclock() { return 646464; }

class Abilities : public testing::Test {
 protected:
  void SetUp() override {
    hostsetup();
    randomclock = abilityclock;  // the fights with the void's creatures are seeded from it
    ASSERT_TRUE(maketestgame("economy"));
    monrow &p = hosttesttype(PRIEST, "Test Priest", UNDEAD);
    p.flags3 = 0x1000 | 0x10000000;  // superior undead and plain leader
    p.gcost = 10000;
    monrow &m = hosttesttype(MAGE, "Test Mage", 0);
    m.flags3 = 0x80 | 0x10000000;
    m.gcost = 10000;
    monrow &f = hosttesttype(FRAILMAGE, "Frail Mage", 0);
    f = m;
    f.hp = 1;  // the creatures that turn on him end the fight at once
    troop = unit[2].mnr;
    clearmsgs();
    seedrandom(777);
  }
  int32_t commander(int32_t type, int32_t lnr, int32_t owner = FIXA) {
    const int32_t c = popgang(troop, type, 0, owner, lnr);
    EXPECT_GE(c, 0);
    memset(com[c].paths, 0, sizeof com[c].paths);
    return c;
  }
  // Living units of the owner in the province, bodies of commanders left out.
  static int32_t troops(int32_t lnr, int32_t owner, int32_t mnr = -1) {
    int32_t n = 0;
    for (int32_t u = firstlandunit(lnr); u >= 0; u = nextlandunit(lnr, u))
      if (unit[u].owner == owner && unit[u].cnr < 0 && (mnr < 0 || unit[u].mnr == mnr)) n++;
    return n;
  }
  void TearDown() override { randomclock = savedclock; }
  int32_t troop = 0;
  uint32_t (*savedclock)() = randomclock;
};

TEST_F(Abilities, ReanimationCountsFollowThePriestLevelAndTheOrvane) {
  struct {
    int32_t order, mnr, perlevel, fixed;  // perlevel * L + fixed units before the bonuses
    bool orvane;                          // the orvane bonus applies
  } rows[] = {
      {24, MON_HORSE, 1, -1, true},
      {28, MON_CHARIOT, 1, -1, true},
      {25, MON_LICTOR, 1, -2, false},
      {26, MON_SNAKE, 1, -1, false},
      {23, -1, 2, 1, true},  // skeletons, of the nation's kinds
      {21, -1, 1, 5, true},  // ghouls, even without priesthood
  };
  for (const auto &r : rows)
    for (int32_t level = 0; level <= 4; level++)
      for (int32_t orvane = 0; orvane <= 1; orvane++) {
        SCOPED_TRACE(testing::Message() << "order " << r.order << " level " << level << " orvane " << orvane);
        land[PROV].population = 1000;
        land[PROV].orvowner = static_cast<int16_t>(orvane ? FIXA : -1);
        land[PROV].orvane = static_cast<int16_t>(orvane ? 10 : 0);
        const int32_t c = commander(PRIEST, PROV);
        com[c].paths[P_HOLY] = static_cast<uint8_t>(level);
        com[c].host_order = static_cast<uint8_t>(r.order);
        const int32_t want = std::max(0, r.perlevel * level + r.fixed + (orvane && r.orvane ? 1 : 0));
        comstuff();
        EXPECT_EQ(troops(PROV, FIXA, r.mnr), want);
        if (r.order == 21) {
          EXPECT_EQ(land[PROV].population, 1000 - want) << "ghouls are made of the living";
        }
        for (int32_t u = firstlandunit(PROV); u >= 0; u = nextlandunit(PROV, u))
          if (unit[u].owner == FIXA) killunit(u);
      }
}

TEST_F(Abilities, TheDeadAndTheLivingLimitWhatRises) {
  const int32_t c = commander(PRIEST, PROV);
  com[c].paths[P_HOLY] = 4;
  com[c].host_order = 22;  // zombies: 32 wanted
  land[PROV].corpses[0] = 3;
  land[PROV].corpses[1] = 2;
  comstuff();
  EXPECT_EQ(troops(PROV, FIXA), 5) << "one zombie per corpse";

  ASSERT_TRUE(maketestgame("economy"));
  const int32_t g = commander(PRIEST, PROV);
  com[g].paths[P_HOLY] = 4;
  com[g].host_order = 21;  // ghouls: 9 wanted
  land[PROV].population = 4;
  comstuff();
  EXPECT_EQ(troops(PROV, FIXA), 4);
  EXPECT_EQ(land[PROV].population, 0);

  ASSERT_TRUE(maketestgame("economy"));
  const int32_t s = commander(PRIEST, FIXSEA);
  com[s].paths[P_HOLY] = 4;
  com[s].host_order = 21;
  land[FIXSEA].population = 100;
  comstuff();
  EXPECT_EQ(troops(FIXSEA, FIXA), 0) << "no ghouls at sea";
}

TEST_F(Abilities, AnEmptySiteSlotGivesNothingButTheMonthlyAbilitiesStillWork) {
  const int32_t slots[] = {3, 8, -1, 1000};
  for (int32_t slot : slots) {
    SCOPED_TRACE(slot);
    ASSERT_TRUE(maketestgame("economy"));
    memset(land[PROV].sites, 0, sizeof land[PROV].sites);
    land[PROV].sites[0] = SITE_WOLVES;
    land[PROV].siteknown[0] = 1;
    const int32_t c = commander(MON_BEASTWARDEN, PROV);
    com[c].host_order = ORD_ENTERSITE;
    com[c]._a1 = slot;
    comstuff();
    EXPECT_EQ(troops(PROV, FIXA, MON_LYNX), 1) << "the warden's monthly lynx, and no wolf-shrine lynx";
  }
  ASSERT_TRUE(maketestgame("economy"));
  land[PROV].sites[0] = SITE_WOLVES;
  land[PROV].siteknown[0] = 1;
  land[PROV].sites[1] = SITE_DRILL;
  land[PROV].siteknown[1] = 0;
  const int32_t c = commander(MAGE, PROV);
  com[c].host_order = ORD_ENTERSITE;
  com[c]._a1 = 0;
  comstuff();
  EXPECT_EQ(troops(PROV, FIXA, MON_LYNX), 1) << "the shrine's beast";
  com[c]._a1 = 1;
  const int16_t xp = unit[com[c].unr].xp;
  comstuff();
  EXPECT_EQ(unit[com[c].unr].xp, xp) << "a site not yet found cannot be entered";
  land[PROV].siteknown[1] = 1;
  comstuff();
  EXPECT_EQ(unit[com[c].unr].xp, xp + 5);
}

TEST_F(Abilities, ScalesMoveByHalfChancesAndBadScalesAreSkipped) {
  const int32_t c = commander(MAGE, PROV);
  addunitfx(com[c].unr, 229, 102, 0);  // raises the cold scale
  land[PROV].scales[2] = 0;
  for (int32_t i = 0; i < 40; i++) comstuff();
  EXPECT_EQ(land[PROV].scales[2], 3) << "at most 3";
  unit[com[c].unr].fxval[0] = 107;
  clearlog();
  const int8_t before[6] = {land[PROV].scales[0], land[PROV].scales[1], land[PROV].scales[2],
                            land[PROV].scales[3], land[PROV].scales[4], land[PROV].scales[5]};
  comstuff();
  EXPECT_EQ(memcmp(before, land[PROV].scales, sizeof before), 0);
  EXPECT_NE(readlog().find("incscale, bad scale 107"), std::string::npos);
}

TEST_F(Abilities, CuresAreReportedToTheOwner) {
  const int32_t c = commander(3643, FIXCAPA);  // cures three diseases a month
  for (int32_t u = firstlandunit(FIXCAPA); u >= 0; u = nextlandunit(FIXCAPA, u))
    if (unit[u].owner == FIXA) unit[u].aff |= AFF_DISEASED;
  (void)c;
  comstuff();
  EXPECT_NE(msgtexts(FIXA).find("3 units were cured from their disease."), std::string::npos) << msgtexts(FIXA);
}

// The void answers a roll of 18 with the one Starborn of the game; every
// later 18, and every 18 once the list of used heroes is full, brings a Void
// Lord instead.
TEST_F(Abilities, TheStarbornComesOncePerGame) {
  for (int32_t full = 0; full <= 1; full++) {
    SCOPED_TRACE(full);
    ASSERT_TRUE(maketestgame("economy"));
    if (full) {
      for (int32_t i = 0; i < MAXUSEDHEROES; i++) usedheroes.mnr[i] = 1;
      usedheroes.last = MAXUSEDHEROES - 1;
    }
    // Summoners try until the void has answered enough rolls of 18: two
    // while the Starborn may come, one once the list is full.
    const int32_t wanted = full ? 1 : 2;
    int32_t eighteens = 0, attempt = 0;
    for (; attempt < ATTEMPTS && eighteens < wanted; attempt++) {
      const int32_t c = commander(FRAILMAGE, FIXCAPA, WILLINGNATION);
      com[c].paths[P_ASTRAL] = 3;
      addunitfx(com[c].unr, FX_VOIDPROGRESS, 100, 1);
      addunitfx(com[c].unr, FX_VOIDSKILL, 22, 1);  // rolls of 13 to 23
      clearlog();
      voidsummon(c);
      const std::string log = readlog();
      const size_t at = log.find("void roll 18: ");
      if (at != std::string::npos && log.compare(log.find('\n', at) - 8, 8, "answered") == 0) eighteens++;
    }
    EXPECT_EQ(eighteens, wanted) << "the rule is put to the test";
    EXPECT_EQ(livingunits(MON_STARBORN), full ? 0 : 1);
    int32_t listed = 0;
    for (int32_t i = 0; i <= usedheroes.last; i++) listed += usedheroes.mnr[i] == MON_STARBORN;
    EXPECT_EQ(listed, full ? 0 : 1);
  }
}

}  // namespace
}  // namespace comstuff_test_file
