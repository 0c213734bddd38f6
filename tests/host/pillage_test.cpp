// Pillage and relinquish orders on the fixture game, one phase at a time.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "foundation/random.h"
#include "game/commanders.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/units.h"
#include "gamedata/monsters.h"
#include "host/phases.h"
#include "host/pillage.h"
#include "tests/host/hostfixture.h"
#include "tests/support/game/fixturegame.h"

namespace pillage_test_file {

namespace {

// Test types below the fixture's own rows: strength 8 and 12 action points,
// so that fear sets the pillage strength exactly.
enum { PWALKER = 6975, PFLIER, PFEAR5, PSTR10, PSTR2000 };
constexpr int32_t PL = 6;  // A's province without a fort
constexpr int32_t PK = FIXA;

// Fills a monster row with the same plain body each time, so that two types differ only in fear
// and flags. A fear of 0 leaves the effect slots empty.
void pilltype(int32_t row, int32_t fear, uint64_t flags) {
  monrow &m = mondata[row];
  // Wiping the whole row first keeps values left there earlier from adding to the strength.
  memset(&m, 0, sizeof m);
  snprintf(m.name, NAMELEN, "Pillage Type %d", row);
  m.spr = 1;
  m.size = 2;
  m.hp = 10;
  m.str = 8;
  m.ap = 12;
  m.mor = 10;
  m.flags = flags;
  if (fear) {
    m.fxid[0] = 183;
    m.fxval[0] = fear;
  }
}

// Adds the pillage types to the fixture game and offers helpers that place commanders and troops.
// Tests with a table of cases call SetUp again for each case, so it has to be repeatable within
// one test.
class PillagePhase : public testing::Test {
 protected:
  void SetUp() override {
    hostsetup();
    makefixturegame();
    pilltype(PWALKER, 0, 0);
    pilltype(PFLIER, 0, MF_FLYING);
    pilltype(PFEAR5, 5, 0);
    pilltype(PSTR10, 0, 0);
    // Fear counts ten times: (8 + 12 + 398 x 10) / 2 = 2000.
    pilltype(PSTR2000, 398, 0);
    // Raises the highest monster number to take in the test rows, and never lowers it.
    highestmon = PSTR2000 > highestmon ? PSTR2000 : highestmon;
    clearmsgs();
  }
  // A new commander of the type for the owner in the province.
  int32_t leader(int32_t mnr, int32_t owner, int32_t lnr) {
    int32_t c = newcom(mnr, owner);
    // ASSERT cannot be used here, because it returns without a value and this function must return
    // one.
    EXPECT_GE(c, 0);
    setunitlnr(com[c].unr, lnr);
    unit[com[c].unr].age = 0;
    return c;
  }
  // A squad number of -1 puts the unit in no squad.
  int32_t troop(int32_t mnr, int32_t owner, int32_t lnr, int32_t snr) {
    int32_t u = newunits(mnr, owner, 1, lnr, snr);
    unit[u].age = 0;
    return u;
  }
};

TEST_F(PillagePhase, UnitStrengthAndSpeed) {
  // Strength is half of strength plus action points plus ten times fear, rounded down. A flier
  // counts 25 in place of its 12 action points, giving 33 / 2 = 16, and moves at 50.
  struct {
    int32_t mnr, str, speed;
  } cases[] = {
      {PWALKER, (8 + 12) / 2, 12},
      {PFLIER, (8 + 25) / 2, 50},
      {PFEAR5, (8 + 12 + 50) / 2, 12},
      {PSTR2000, 2000, 12},
  };
  for (auto &c : cases) {
    int32_t u = troop(c.mnr, PK, PL, -1);
    EXPECT_EQ(unitpillstr(u), c.str) << c.mnr;
    EXPECT_EQ(unitpillspeed(u), c.speed) << c.mnr;
  }
  EXPECT_EQ(compillstr(-1), 0);
  EXPECT_EQ(compillspeed(-1), 0);
  EXPECT_EQ(compillstr(FIXFREECOM1), 0) << "a commander without a body";
  EXPECT_EQ(compillspeed(FIXFREECOM1), 0);
}

TEST_F(PillagePhase, ArmyCountsItsLivingSquadsStandingWithIt) {
  const int32_t c = leader(PFLIER, PK, PL);
  const int32_t s1 = PK * SQUADSPERKDM + 40, s2 = s1 + 1, other = s1 + 2;
  com[c].snr[0] = s1;
  // The second squad sits in slot 3 rather than slot 1, so a count that looked only at the first
  // slots would miss it.
  com[c].snr[3] = s2;
  troop(PWALKER, PK, PL, s1);
  troop(PFEAR5, PK, PL, s2);
  troop(PFEAR5, PK, PL + 1, s1);           // his squad, elsewhere
  troop(PFEAR5, PK, PL, other);            // another squad beside him
  troop(PFEAR5, PK, PL, -1);               // no squad
  setunithp(troop(PFEAR5, PK, PL, s1), 0);  // dead
  // The flying commander gives 16, the walker 10 and the one living fear troop in his squads and
  // province 35, together 61.
  EXPECT_EQ(compillstr(c), 16 + 10 + 35);
  // The slowest member sets the pace: the walkers' 12, not the leader's 50.
  EXPECT_EQ(compillspeed(c), 12);
  // The same as a plain scan of every unit.
  int32_t plain = unitpillstr(com[c].unr);
  for (int32_t u = 0; u <= highestunit; u++)
    if (u != com[c].unr && unit[u].hp > 0 && unit[u].lnr == PL && (unit[u].snr == s1 || unit[u].snr == s2))
      plain += unitpillstr(u);
  EXPECT_EQ(compillstr(c), plain);
  const int32_t alone = leader(PFLIER, PK, PL);
  EXPECT_EQ(compillspeed(alone), 50);
}

struct pillaged {
  int32_t pop, corpses, gold, unrest, flags, counter, order;
  std::string text;
};

TEST_F(PillagePhase, StrengthAgainstPeopleDecides) {
  // Pillage succeeds when strength is above population / 15, rounded down: 10 fails against 300 /
  // 15 = 20 but beats 149 / 15 = 9. Success kills population x rate / 2000, so 500 people at rates
  // 401 to 450 lose 100 to 112.
  struct {
    int32_t mnr, pop;
    bool success;
    int32_t minkill, maxkill;
  } cases[] = {
      {PSTR10, 300, false, 1, 1000},    // 10 is not above 300 / 15
      {PSTR10, 149, true, 0, 0},        // 10 is above 9, but a rate of 10 kills 149 x 10 / 2000 = 0
      {PSTR2000, 500, true, 100, 112},  // r = 401..450
  };
  std::set<int32_t> kills;
  for (auto &c : cases)
    for (uint32_t seed = 1; seed <= 12; seed++) {
      SCOPED_TRACE("type " + std::to_string(c.mnr) + " pop " + std::to_string(c.pop) + " seed " + std::to_string(seed));
      // The framework runs SetUp once per test, so it is called here to keep losses, gold and
      // messages of one seed out of the next.
      SetUp();
      const int32_t p = leader(c.mnr, PK, PL);
      com[p].host_order = 30;
      landrec &l = land[PL];
      l.population = static_cast<int16_t>(c.pop);
      l.corpses[0] = 0;
      l.pillaged = 0;
      l.lflags = 0;
      const pillaged was{l.population, l.corpses[0], kingdom[PK].gold, l.unrest, l.lflags, l.pillaged, 30, ""};
      // Seeding after the setup makes the draws of the phase depend on the seed alone.
      seedrandom(seed);
      host_pillage();
      const int32_t k = was.pop - l.population;
      const std::string t = msgtexts(PK);
      EXPECT_EQ(com[p].host_order, 30) << "the order stays";
      // Half of the dead, rounded down, leave no corpse: 101 killed leave 101 - 50 = 51.
      EXPECT_EQ(l.corpses[0], k - k * 50 / 100);
      // Population is counted in tens, so a loss of 112 is reported as 1120 people.
      EXPECT_NE(t.find(std::to_string(10 * k) + " people were killed"), std::string::npos) << t;
      if (c.success) {
        EXPECT_GE(k, c.minkill);
        EXPECT_LE(k, c.maxkill);
        // Each two units of population killed bring one gold, so 112 give 56. A success that kills
        // nobody brings none, yet still marks the province and raises unrest.
        EXPECT_EQ(kingdom[PK].gold, was.gold + k / 2);
        EXPECT_EQ(l.pillaged, k / 2);
        EXPECT_TRUE(l.lflags & LF_PILLAGED);
        EXPECT_GE(l.unrest, was.unrest + 4);
        EXPECT_NE(t.find("has pillaged in"), std::string::npos);
        EXPECT_NE(t.find(std::to_string(k / 2) + " gold were confiscated."), std::string::npos);
        if (c.mnr == PSTR2000) kills.insert(k);
      } else {
        // A failed attempt still kills someone and raises unrest, but brings no gold and leaves no
        // pillage mark.
        EXPECT_GE(k, 1);
        EXPECT_EQ(kingdom[PK].gold, was.gold);
        EXPECT_EQ(l.lflags & LF_PILLAGED, 0);
        EXPECT_GE(l.unrest, was.unrest + 2);
        EXPECT_NE(t.find("tried to pillage"), std::string::npos) << t;
      }
    }
  // Twelve seeds giving one single loss would mean a fixed rate.
  EXPECT_GE(kills.size(), 2u) << "the rate is drawn";
}

TEST_F(PillagePhase, OddPillagersAreSkipped) {
  // A freed record and a dead body keep their order byte; a pillager sent
  // off the map after the orders were checked stands in no province.
  const int32_t freed = leader(PSTR2000, PK, PL), dead = leader(PSTR2000, PK, PL), away = leader(PSTR2000, PK, PL);
  for (int32_t c : {freed, dead, away}) com[c].host_order = 30;
  killcom(freed);
  // Written again after killcom, so that the phase is sure to meet a freed record that still
  // carries the order.
  com[freed].host_order = 30;
  setunithp(com[dead].unr, 0);
  setunitlnr(com[away].unr, -15);
  const int32_t pop = land[PL].population;
  host_pillage();
  EXPECT_EQ(land[PL].population, pop);
  EXPECT_EQ(msgtexts(PK), "");
  const std::string log = readlog();
  EXPECT_NE(log.find("has no living unit, skipped"), std::string::npos) << log;
  EXPECT_NE(log.find("is in no province (-15), skipped"), std::string::npos) << log;
}

TEST_F(PillagePhase, RelinquishHandsOverWhatTheOwnerHolds) {
  constexpr int32_t B = FIXB, C = FIXC;
  // Only the owner can hand over a province, and only with an allied commander present. The fort
  // goes along if he holds it too; under siege it stays with C. An order in another's countryside
  // changes nothing and sends no message.
  struct {
    const char *what;
    int32_t owner, fortowner;
    bool allyhere;
    int32_t wantowner, wantfort;
    const char *msga, *msgb;
  } cases[] = {
      {"own province", PK, PK, true, B, B, "You have successfully relinquished", "has been relinquished to you."},
      {"under siege", PK, C, true, B, C, "You have successfully relinquished", "has been relinquished to you."},
      {"another's countryside", C, PK, true, C, PK, "", ""},
      {"no ally there", PK, PK, false, PK, PK, "failed due to no allied commander being present there.", ""},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    landrec &l = land[PL];
    l.owner = static_cast<int16_t>(c.owner);
    l.fortowner = static_cast<int16_t>(c.fortowner);
    l.defence = 20;
    const int32_t r = leader(PWALKER, PK, PL);
    com[r].host_order = 66;
    if (c.allyhere) leader(PWALKER, B, PL);
    host_relinquish();
    EXPECT_EQ(com[r].host_order, 0) << "the order is removed";
    EXPECT_EQ(l.owner, c.wantowner);
    EXPECT_EQ(l.fortowner, c.wantfort);
    // A handover costs a quarter of the defence here, 20 to 15; a refused one leaves it alone.
    EXPECT_EQ(l.defence, c.wantowner == B ? 15 : 20);
    const std::string a = msgtexts(PK), b = msgtexts(B);
    // An empty expected text demands no messages at all, not merely the absence of this one.
    EXPECT_EQ(*c.msga ? a.find(c.msga) != std::string::npos : a.empty(), true) << a;
    EXPECT_EQ(*c.msgb ? b.find(c.msgb) != std::string::npos : b.empty(), true) << b;
  }
}

TEST_F(PillagePhase, AFreedRecordWithTheRelinquishOrderIsSkipped) {
  const int32_t r = leader(PWALKER, PK, PL);
  // With B's commander present the handover would otherwise go through, so the freed record is the
  // only thing that stops it.
  leader(PWALKER, FIXB, PL);
  killcom(r);
  com[r].host_order = 66;
  host_relinquish();
  EXPECT_EQ(land[PL].owner, PK);
  EXPECT_NE(readlog().find("still orders a relinquish, skipped"), std::string::npos);
}

}  // namespace

}  // namespace pillage_test_file
