// Dead gods prayed back to their capitals, and dormant and imprisoned gods
// coming into the world on their own.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/random.h"
#include "game/commanders.h"
#include "game/landunits.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_orvanes.h"
#include "game/records_unit.h"
#include "game/rules_hp.h"
#include "gamedata/nations.h"
#include "host/phases.h"
#include "tests/host/hostfixture.h"
#include "tests/support/game/fixturegame.h"

namespace rebirth_test_file {

namespace {

// Tests that try several seeds call SetUp again by hand to get a fresh game for each round, while
// TearDown runs once, at the end of the test.
class RebirthPhases : public testing::Test {
 protected:
  void SetUp() override {
    hostsetup();
    makefixturegame();
    clearmsgs();
  }
  // nationdata is shared by all tests in the program, so a feature added to A's nation must not
  // outlive the test that added it.
  void TearDown() override { memcpy(&nationdata[FIXA], &savednation, sizeof savednation); }
  // All paths are cleared first, so only the holy level in slot 8 can count. The god prayed for
  // goes in _a1, where values below 5 mean the priest's own.
  int32_t priest(int32_t owner, int32_t lnr, int32_t holy, int32_t calls) {
    const int32_t c = newcom(FIXLEADERTYPE, owner);
    EXPECT_GE(c, 0);
    setunitlnr(com[c].unr, lnr);
    memset(com[c].paths, 0, sizeof com[c].paths);
    com[c].paths[8] = static_cast<uint8_t>(holy);
    com[c].host_order = 14;
    com[c]._a1 = calls;
    return c;
  }
  // The god loses his place and his hit points, but his commander keeps the link to the body, so
  // tests can go on watching the same unit.
  void killgod(int32_t k) {
    const int32_t u = com[kingdom[k].god].unr;
    setunitlnr(u, -1);
    setunithp(u, 0);
  }
  // Copied when the fixture is built, before the first SetUp, and therefore not touched by the
  // later calls a test makes itself.
  nationrow savednation = nationdata[FIXA];
};

TEST_F(RebirthPhases, ThreeHolyPriestsBringTheGodBackInAboutNineMonths) {
  for (bool keep : {false, true}) {
    for (uint32_t seed = 1; seed <= 4; seed++) {
      SCOPED_TRACE(std::string(keep ? "keeps his magic" : "loses a level") + " seed " + std::to_string(seed));
      SetUp();
      if (keep) {
        int32_t i = 0;
        while (nationdata[FIXA].featid[i] > 0) i++;
        nationdata[FIXA].featid[i] = 268;
        nationdata[FIXA].featval[i] = 1;
        // The list ends at the first 0, so the end mark moves one place behind the added feature.
        nationdata[FIXA].featid[i + 1] = 0;
      }
      const int32_t god = kingdom[FIXA].god, gu = com[god].unr;
      uint8_t paths[9];
      memcpy(paths, com[god].paths, sizeof paths);
      killgod(FIXA);
      int32_t p[3];
      for (int32_t &c : p) c = priest(FIXA, 2, 2, 0);
      // A dead priest of level 9 stands among three living ones of level 2. If his prayers
      // counted, the god would return too early for the lower bound of seven months.
      const int32_t dead = priest(FIXA, 2, 9, 0);
      setunithp(com[dead].unr, 0);
      seedrandom(seed);
      int32_t months = 0;
      // The limit of 30 keeps a god who never returns from hanging the test, and the upper bound
      // below then fails.
      while (unit[gu].hp <= 0 && months < 30) {
        host_rebirth();
        months++;
      }
      EXPECT_GE(months, 7);
      EXPECT_LE(months, 12);
      EXPECT_EQ(unit[gu].lnr, FIXCAPA);
      EXPECT_EQ(unit[gu].hp, getmaxhp(gu));
      EXPECT_EQ(kingdom[FIXA].callgod, 0);
      for (int32_t c : p) EXPECT_EQ(com[c].host_order, 0);
      // Without the feature each path above 0 drops by one, so 3 becomes 2 while 0 stays 0. The
      // holy level in slot 8 is never lowered.
      for (int32_t i = 0; i < 8; i++) EXPECT_EQ(com[god].paths[i], keep || !paths[i] ? paths[i] : paths[i] - 1) << i;
      EXPECT_EQ(com[god].paths[8], paths[8]);
    }
  }
}

TEST_F(RebirthPhases, PrayersGoToTheCalledGodOnlyWhileHeIsDead) {
  killgod(FIXB);
  priest(FIXA, 2, 3, FIXB);
  priest(FIXA, 2, 3, FIXC);  // C's god lives
  priest(FIXB, 4, 3, 3);     // below 5: his own nation's god
  seedrandom(2);
  host_rebirth();
  // Two priests count for B: A's, who calls him by number, and B's own. The prayer to C's living
  // god is lost and does not fall to A instead.
  EXPECT_GE(kingdom[FIXB].callgod, 4);
  EXPECT_LE(kingdom[FIXB].callgod, 8);
  EXPECT_EQ(kingdom[FIXA].callgod, 0);
  EXPECT_EQ(kingdom[FIXC].callgod, 0);
  // One below the top of a signed 16-bit number, so the next month's prayers would run past it if
  // they were simply added.
  kingdom[FIXB].callgod = 32766;
  host_rebirth();
  EXPECT_EQ(kingdom[FIXB].callgod, 0) << "the god came back instead of the count overflowing";
}

TEST_F(RebirthPhases, SleepingGodsWakeInTheirMonths) {
  struct {
    uint32_t state;
    int32_t first, last;
    const char *words;
  } cases[] = {{GOD_DORMANT, 10, 13, " has awakened."}, {GOD_IMPRISONED, 28, 47, " has broken free."}};
  for (const auto &k : cases) {
    for (uint32_t seed = 1; seed <= 12; seed++) {
      SCOPED_TRACE(std::string(k.words) + " seed " + std::to_string(seed));
      SetUp();
      killgod(FIXA);
      orvanes[FIXA].godstate = k.state;
      gameinfo.awaketurn = 0;
      seedrandom(seed);
      const int32_t gu = com[kingdom[FIXA].god].unr;
      int32_t woke = -1;
      // The loop counts with the global gameturn itself, because host_awakening works by the
      // current month. Sixty months leave room beyond the latest waking at 47, and a god who never
      // wakes leaves woke at -1, which fails the lower bound.
      for (gameturn = 1; gameturn <= 60 && woke < 0; gameturn++) {
        host_awakening();
        if (unit[gu].hp > 0) woke = gameturn;
      }
      EXPECT_GE(woke, k.first);
      EXPECT_LE(woke, k.last);
      EXPECT_EQ(orvanes[FIXA].godstate, GOD_AWAKE);
      EXPECT_EQ(unit[gu].lnr, FIXCAPA);
      EXPECT_NE(msgtexts(RCV_ALLIES + FIXA).find(k.words), std::string::npos);
      const bool first = msgtexts(RCV_ALL).find("The dormant Pretender Gods are awakening.") != std::string::npos;
      EXPECT_EQ(first, k.state == GOD_DORMANT);
      // Only a dormant god brings the news to all nations and records the month in awaketurn. An
      // imprisoned one leaves it at 0.
      EXPECT_EQ(gameinfo.awaketurn, k.state == GOD_DORMANT ? woke : 0);
    }
  }
}

}  // namespace

}  // namespace rebirth_test_file
