// Random heroes at the capitals and lone units in foreign land, on the
// fixture game.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/random.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/units.h"
#include "gamedata/nations.h"
#include "host/heroes.h"
#include "host/phases.h"
#include "tests/host/hostfixture.h"
#include "tests/support/game/fixturegame.h"

namespace heroes_test_file {

namespace {

// Runs the monthly hero and lone unit phases on the fixture game and checks who appears in a
// capital and which units survive abroad. HeroPhase plants hero types in the global nation row of
// HK, so it keeps a copy from construction and puts it back in SetUp and TearDown; otherwise the
// change would reach later tests. The hero tests add entries with attr and count the result with
// heroesafter. Tests with a case table call SetUp by hand, so that each case starts afresh.
constexpr int32_t HK = FIXA;
constexpr int32_t HONCE = FIXMONSTERTYPE, HAGAIN = FIXTROOPTYPE;

class HeroPhase : public testing::Test {
 protected:
  HeroPhase() { memcpy(&saved, &nationdata[HK], sizeof saved); }
  void SetUp() override {
    memcpy(&nationdata[HK], &saved, sizeof saved);
    hostsetup();
    makefixturegame();
    land[FIXCAPA].scales[4] = -3;  // luck: 6 % a month
  }
  void TearDown() override { memcpy(&nationdata[HK], &saved, sizeof saved); }
  void attr(int32_t code, int32_t value) {
    nationrow &n = nationdata[HK];
    // Writes to the first slot whose featid is not above 0 and ends the row with a 0 behind it. In
    // a full row the last slot is overwritten.
    int32_t i = 0;
    while (i < NATIONATTRS - 1 && n.featid[i] > 0) i++;
    n.featid[i] = code;
    n.featval[i] = value;
    if (i + 1 < NATIONATTRS) n.featid[i + 1] = 0;
  }
  // Commanders of the type the kingdom has in its capital after many months.
  int32_t heroesafter(int32_t mnr, int32_t months) {
    // The fixed seed makes every count repeatable. With months 0 no phase runs, and the result is
    // simply the number already there.
    seedrandom(99);
    for (int32_t i = 0; i < months; i++) host_heroes();
    int32_t n = 0;
    for (int32_t c = firstlandcom(FIXCAPA); c >= 0; c = nextlandcom(FIXCAPA, c))
      n += unit[com[c].unr].mnr == mnr && unit[com[c].unr].owner == HK;
    return n;
  }
  nationrow saved;
};

TEST_F(HeroPhase, RandHeroDrawsTheNationsTypes) {
  EXPECT_EQ(randhero(-1), -1);
  EXPECT_EQ(randhero(HK), -1) << "a nation without heroes";
  attr(141, HONCE);
  for (uint32_t seed = 1; seed < 40; seed++) {
    seedrandom(seed);
    int32_t h = randhero(HK);
    // A draw may also come to nothing, so -1 is allowed beside the only type listed.
    EXPECT_TRUE(h == -1 || h == HONCE) << h;
  }
}

TEST_F(HeroPhase, OnceAGameOrAgainAndAgain) {
  // Codes 139 and 145 or 146 differ in repetition: the first brings its hero once and lists the
  // type as used, the others bring theirs again and never list it.
  struct {
    const char *what;
    int32_t code, mnr;
    int32_t fortowner, capital, usedlast;
    int32_t minheroes, maxheroes;
    bool listed;
  } cases[] = {
      {"hero once", 139, HONCE, HK, FIXCAPA, 0, 1, 1, true},
      {"multihero again", 146, HAGAIN, HK, FIXCAPA, 0, 2, 1000, false},
      {"capital taken", 139, HONCE, FIXC, FIXCAPA, 0, 0, 0, false},
      {"capital beyond the map", 139, HONCE, HK, 3000, 0, 0, 0, false},
      {"capital none", 139, HONCE, HK, -1, 0, 0, 0, false},
      {"list full: no hero", 139, HONCE, HK, FIXCAPA, MAXUSEDHEROES - 1, 0, 0, false},
      {"list full: multihero", 145, HAGAIN, HK, FIXCAPA, MAXUSEDHEROES - 1, 2, 1000, false},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    attr(c.code, c.mnr);
    land[FIXCAPA].fortowner = static_cast<int16_t>(c.fortowner);
    kingdom[HK].capital = static_cast<int16_t>(c.capital);
    usedheroes.last = c.usedlast;
    // last is an index, so slots 0 to last are taken, here by another type. At MAXUSEDHEROES - 1
    // no slot is free.
    for (int32_t i = 0; i < MAXUSEDHEROES; i++) usedheroes.mnr[i] = i <= c.usedlast ? FIXLEADERTYPE : 0;
    // Commanders of this type may already stand in the capital, so only the increase counts.
    const int32_t before = heroesafter(c.mnr, 0);
    clearlog();
    const int32_t n = heroesafter(c.mnr, 300) - before;
    EXPECT_GE(n, c.minheroes);
    EXPECT_LE(n, c.maxheroes);
    EXPECT_EQ(isusedhero(c.mnr), c.listed ? 1 : 0);
    EXPECT_LE(usedheroes.last, MAXUSEDHEROES - 1);
    // A hero who comes once cannot appear if his type cannot be noted; the full list is logged
    // instead. The multihero does not need the list.
    if (c.usedlast == MAXUSEDHEROES - 1 && c.mnr == HONCE) {
      EXPECT_NE(readlog().find("used heroes list full"), std::string::npos);
    }
  }
}

TEST_F(HeroPhase, TheHeroIsToldAtTheGates) {
  attr(139, HONCE);
  ASSERT_EQ(heroesafter(HONCE, 300), 1);
  const std::string t = msgtexts(HK);
  EXPECT_NE(t.find("appeared at the gates of your"), std::string::npos) << t;
}

TEST_F(HeroPhase, LoneUnitsInForeignLand) {
  constexpr int32_t B = FIXB, C = FIXC;
  // Squad numbers come in blocks of SQUADSPERKDM per kingdom; this one lies in HK's own block.
  const int32_t squad = HK * SQUADSPERKDM + 60;
  // The unit dies only if neither the countryside nor the fort is its own or an ally's, and it has
  // no squad, is no commander and stands on the map.
  struct {
    const char *what;
    int32_t lnr, owner, fortowner, snr;
    bool commander, lives;
  } cases[] = {
      {"enemy land", 11, C, C, -1, false, false},
      {"independent land", 12, 0, 0, -1, false, false},
      {"ally's countryside", 10, B, B, -1, false, true},
      {"own fort, enemy countryside", FIXBESIEGED, C, HK, -1, false, true},
      {"enemy fort, own countryside", 11, HK, C, -1, false, true},
      {"in a squad", 11, C, C, squad, false, true},
      {"a commander", 11, C, C, -1, true, true},
      {"off the map", -1, C, C, -1, false, true},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    if (c.lnr >= 0) {
      land[c.lnr].owner = static_cast<int16_t>(c.owner);
      land[c.lnr].fortowner = static_cast<int16_t>(c.fortowner);
    }
    int32_t u = newunits(FIXTROOPTYPE, HK, 1, c.lnr >= 0 ? c.lnr : 1, c.snr);
    // The unit is created in province 1 first and then moved off the map.
    if (c.lnr < 0) setunitlnr(u, c.lnr);
    if (c.commander) {
      const int32_t n = FIXFREECOM1;
      // The link between unit and commander is kept on both sides, so both are set.
      unit[u].cnr = n;
      setcomunr(n, u);
    }
    host_offloners();
    EXPECT_EQ(unit[u].hp > 0, c.lives);
  }
}

}  // namespace

}  // namespace heroes_test_file
