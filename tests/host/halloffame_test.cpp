// The hall of fame, heroes, the score figures and the final scores on the
// fixture game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "foundation/random.h"
#include "game/commanders.h"
#include "game/halloffame.h"
#include "game/landunits.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/rules_hp.h"
#include "game/rules_income.h"
#include "game/rules_kingdom.h"
#include "game/rules_orvane.h"
#include "game/rules_paths.h"
#include "game/rules_weapons.h"
#include "game/settings.h"
#include "game/units.h"
#include "gamedata/monsters.h"
#include "host/halloffame.h"
#include "host/phases.h"
#include "host/scorefigures.h"
#include "tests/host/hostfixture.h"
#include "tests/support/game/fixturegame.h"

namespace halloffame_test_file {

namespace {

// Drives the score list, hero and final score steps of the host on a freshly built fixture game
// and compares them with figures the tests work out themselves. Tests set fields of com, unit,
// kingdom and research directly, call a phase, then read scorelist, the commanders, the kingdoms'
// scores or the messages back. host_scorelist has to run before the tests that look at its list or
// at the kingdoms' scores. TearDown puts hostmode back to 0, since the final score test changes
// that global.
class FamePhase : public testing::Test {
 protected:
  void SetUp() override {
    hostsetup();
    makefixturegame();
    gameturn = FIXTURETURN;
    gameinfo.hofsize = 15;
    clearmsgs();
  }
  void TearDown() override { hostmode = 0; }
  // n plain commanders of A in its capital with rising experience, from xp.
  void famous(int32_t n, int32_t xp) {
    for (int32_t i = 0; i < n; i++) {
      int32_t c = newcom(FIXLEADERTYPE, FIXA);
      // ASSERT_GE returns only from this helper, so the calling test goes on after a failure here.
      ASSERT_GE(c, 0);
      setunitlnr(com[c].unr, FIXCAPA);
      // famous(3, 40), for example, gives experience 40, 41 and 42, so the last commander made
      // ranks highest.
      unit[com[c].unr].xp = static_cast<int16_t>(xp + i);
    }
  }
};

TEST_F(FamePhase, Score) {
  const int32_t c = FIXLEADERC, u = com[c].unr;
  com[c].kills = 23;
  com[c].meleekills = 2;
  com[c].deaths = 1;
  unit[u].xp = 7;
  // The division drops the remainder: 23 / 5 is 4, the middle term is 2 * 6 = 12, and with 7
  // experience the score is 23.
  EXPECT_EQ(hofscore(c), 23 / 5 + 2 * (2 + 4 * 1) + 7);
  struct {
    const char *what;
    int32_t cnr, score;
  } cases[] = {
      {"negative", -1, -1},         {"beyond the highest", highestcom + 1, -1},
      {"free record", FIXFREECOM1, -1}, {"pretender", FIXGODB, -1},
      {"commander 0 is a god", 0, -1},
  };
  for (auto &k : cases) EXPECT_EQ(hofscore(k.cnr), k.score) << k.what;
  // A kingdom's god who is no pretender, and commander 0 as a plain one.
  unit[com[FIXGODC].unr].ben2 = 0;
  // With ben2 cleared, the pretender flag can no longer be the reason for -1; being the god of the
  // kingdom must be enough.
  EXPECT_EQ(hofscore(FIXGODC), -1) << "the kingdom's god";
  unit[0].ben2 = 0;
  // Commander 0 must lose both marks, the flag on his unit and his place as A's god, before he
  // gets a score. The expected figure is then one below the plain formula.
  kingdom[FIXA].god = -1;
  EXPECT_EQ(hofscore(0), com[0].kills / 5 + 2 * (com[0].meleekills + 4 * com[0].deaths) + unit[0].xp - 1);
}

TEST_F(FamePhase, TurnsZeroAndOneKeepItEmpty) {
  for (int32_t turn : {0, 1, 2}) {
    SetUp();
    // The turn is set after SetUp, which would otherwise overwrite it with FIXTURETURN. Turn 2 is
    // the first that fills the list.
    gameturn = turn;
    host_scorelist();
    EXPECT_EQ(scorelist[0] >= 0, turn >= 2) << turn;
  }
}

TEST_F(FamePhase, FifteenSortedEntriesOfWhomTheFirstNCount) {
  famous(20, 50);
  // The list is still filled to HOFLEN entries with this smaller size; only the first five count
  // for isinhof. The twenty commanders from famous are more than the list has room for.
  gameinfo.hofsize = 5;
  host_scorelist();
  std::set<int32_t> in;
  for (int32_t i = 0; i < HOFLEN; i++) {
    ASSERT_GE(scorelist[i], 0) << i;
    in.insert(scorelist[i]);
    if (i) {
      EXPECT_GE(hofscore(scorelist[i - 1]), hofscore(scorelist[i])) << i;
    }
    EXPECT_EQ(isinhof(scorelist[i]), i < 5) << i;
    EXPECT_FALSE(unit[com[scorelist[i]].unr].ben2 & BEN2_PRETENDER) << "a god entered";
  }
  // A set drops duplicates, so a full count proves that nobody is listed twice.
  EXPECT_EQ(in.size(), static_cast<size_t>(HOFLEN));
  // The best fifteen of everybody.
  int32_t best = 0;
  for (int32_t c = 0; c <= highestcom; c++)
    if (!in.count(c)) best = std::max(best, hofscore(c));
  EXPECT_LE(best, hofscore(scorelist[HOFLEN - 1]));
  // Only the counted entries become heroes.
  for (int32_t c = 0; c <= highestcom; c++) com[c].heroab = 0;
  // heroab was just zeroed for everybody, so a positive value below can only come from this call.
  seedrandom(5);
  host_becomehero();
  for (int32_t i = 0; i < HOFLEN; i++) EXPECT_EQ(com[scorelist[i]].heroab > 0, i < 5) << i;
}

TEST_F(FamePhase, EqualScoresKeepTheirOrder) {
  for (int32_t i = 0; i < HOFLEN; i++) scorelist[i] = -1;
  famous(3, 40);
  // Relies on famous having made the three highest commander numbers, in order of experience.
  const int32_t a = highestcom - 2, b = highestcom - 1, c = highestcom;
  // The experience is now 40 for a, 41 for b and 40 for c. The list is therefore already in order,
  // and the sort must neither swap the tied a and c nor move the free slots marked -1.
  unit[com[c].unr].xp = unit[com[a].unr].xp;
  scorelist[0] = static_cast<int16_t>(b);
  scorelist[1] = static_cast<int16_t>(a);
  scorelist[2] = static_cast<int16_t>(c);
  sorthof();
  EXPECT_EQ(scorelist[0], b);
  EXPECT_EQ(scorelist[1], a);
  EXPECT_EQ(scorelist[2], c);
  EXPECT_EQ(scorelist[3], -1);
}

TEST_F(FamePhase, HeroLevelsGrowSlowerWithLevel) {
  struct {
    int32_t level, most;
  } cases[] = {{100, 20}, {199, 20}, {200, 10}, {299, 10}, {300, 5}, {900, 5}};
  for (auto &k : cases) {
    std::set<int32_t> gains;
    for (uint32_t seed = 1; seed <= 60; seed++) {
      // A heroab above 0 makes him a hero already, and the level is set anew for each seed, so
      // every gain measured comes from one call.
      com[FIXSCOUTA].heroab = 2;
      com[FIXSCOUTA].herolvl = static_cast<int16_t>(k.level);
      ASSERT_TRUE(isinhof(FIXSCOUTA));
      seedrandom(seed);
      host_becomehero();
      gains.insert(com[FIXSCOUTA].herolvl - k.level);
    }
    EXPECT_GE(*gains.begin(), 1) << k.level;
    // The highest gain must be reached exactly, which is why many seeds are tried; a single draw
    // could fall short of it.
    EXPECT_EQ(*gains.rbegin(), k.most) << k.level;
  }
}

TEST_F(FamePhase, HeroKindsFitTheCommander) {
  const int32_t c = FIXLEADERC, u = com[c].unr;
  struct {
    const char *what;
    int32_t owner, death;
    bool mage;
  } cases[] = {
      {"death mage", FIXC, 1, true},
      {"death mage of kingdom 40", 40, 1, true},
      {"plain leader", FIXC, 0, false},
  };
  for (auto &k : cases) {
    SCOPED_TRACE(k.what);
    unit[u].owner = static_cast<int16_t>(k.owner);
    // With all paths zeroed, paths[5] alone decides whether the commander has magic.
    memset(com[c].paths, 0, sizeof com[c].paths);
    com[c].paths[5] = static_cast<uint8_t>(k.death);
    std::set<int32_t> kinds;
    for (uint32_t seed = 1; seed <= 600; seed++) {
      seedrandom(seed);
      // One hit point leaves a wound for kind 7 to heal; the check below expects that kind to
      // bring him to his maximum.
      setunithp(u, 1);
      const int32_t kind = becomehero(c);
      kinds.insert(kind);
      EXPECT_TRUE((kind >= 1 && kind <= 12) || (kind >= 100 && kind <= 106)) << kind;
      EXPECT_EQ(com[c].heroab, kind);
      EXPECT_EQ(com[c].herolvl, 100);
      if (kind == 7) {
        EXPECT_EQ(unit[u].hp, getmaxhp(u));
      }
    }
    EXPECT_TRUE(kinds.count(1) && kinds.count(12)) << "the common kinds";
    // Kind 102 needs death magic and is refused to owner 40, although that case has the same magic
    // as the first.
    EXPECT_EQ(kinds.count(102) > 0, k.death > 0 && k.owner != 40);
    EXPECT_EQ(kinds.count(103) > 0, k.mage) << "stored magic";
    EXPECT_EQ(kinds.count(105) > 0, !k.mage) << "no mage";
    // Kind 9 is open to mages, and to others only if getmissile finds something for the unit.
    EXPECT_EQ(kinds.count(9) > 0, k.mage || getmissile(u, 0) > 0);
  }
}

TEST_F(FamePhase, ScoreFiguresMatchThePlainCountsAndSaturate) {
  gameinfo.researchspeed = 3;
  // Level 10 in all seven fields at research speed 3 lifts B's spending above 65535, so the cap is
  // really exercised.
  for (int32_t s = 0; s < 7; s++) research[FIXB].level[s] = 10;
  host_scorelist();
  for (int32_t k : {FIXA, FIXB, FIXC}) {
    SCOPED_TRACE(k);
    int32_t army = 0, forts = 0, orv = 0, gems = 0;
    for (int32_t u = 0; u <= highestunit; u++)
      if (unit[u].hp > 0 && unit[u].owner == k) army += mondata[unit[u].mnr].size;
    for (int32_t p = 1; p <= landcount; p++) {
      forts += land[p].fortowner == k && land[p].fort >= 1;
      // A friendly province counts once, and once more if the kingdom also owns its fort.
      if (friendlyorv(k, p) > 0) orv += 1 + (land[p].fortowner == k);
    }
    for (int32_t g = 0; g < 8; g++) gems += getgeminc(k, g);
    const uint16_t *s = kingdom[k].scores;
    // The order must match the indices of kingdom.scores. The army is capped at 32000 and research
    // at 65535, the largest value a uint16_t can hold.
    const int32_t want[NSCORES] = {nbrlandsof(k), forts,  orvanesum(k), std::min(army, 32000),
                                   gems,          std::min(resspent(k), 65535), getkinc(k), orv,
                                   nbrthrones(k)};
    for (int32_t i = 0; i < NSCORES; i++) EXPECT_EQ(s[i], want[i]) << "figure " << i;
  }
  EXPECT_GT(resspent(FIXB), 65535) << "the case saturates";
  EXPECT_EQ(kingdom[FIXB].scores[SCORE_RESEARCH], 65535);
}

TEST_F(FamePhase, FinalScoresOnlyInTheFinalHost) {
  // Fills the kingdoms' scores from which the points below are read.
  host_scorelist();
  for (int32_t mode : {1, 2}) {
    SCOPED_TRACE(mode);
    clearmsgs();
    hostmode = mode;
    finalscores(FIXTURETURN);
    const std::string a = msgtexts(FIXA);
    EXPECT_EQ(msgtexts(20), "") << "a kingdom not in play";
    if (mode == 1) {
      EXPECT_EQ(a, "");
      continue;
    }
    // rfind with position 0 tests for a prefix: the text must start with this heading.
    EXPECT_EQ(a.rfind("The game has come to an end!\n\nFinal Scores\n\n", 0), 0u) << a;
    for (int32_t g : {FIXGODA, FIXGODB, FIXGODC}) {
      const int32_t k = unit[com[g].unr].owner;
      const std::string line = std::string(com[g].name) + " of ";
      const size_t at = a.find(line);
      EXPECT_NE(at, std::string::npos) << line;
      // The search starts at the god's own line, so equal points printed above it do not count.
      EXPECT_NE(a.find(std::to_string(kingdom[k].scores[SCORE_ORVPROVS]) + " points\n\n", at), std::string::npos);
    }
  }
}

}  // namespace

}  // namespace halloffame_test_file
