// One battle in one province on the test game of shipped types: who
// attacks and who defends, what happens without a battle, what the battle
// leaves alone, the seeds and the generator afterwards.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/random.h"
#include "game/armies.h"
#include "game/landunits.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/units.h"
#include "host/battlesupport.h"
#include "host/planes.h"
#include "host/provbattle.h"
#include "tests/host/hostfixture.h"
#include "tests/support/game/testgames.h"

namespace {

uint32_t pbclock() { return 424242; }

bool said(const char *text) {
  for (int32_t m = 0; m <= highestmsg; m++)
    if (msg[m].kind != MSG_FREE && strstr(msg[m].text, text)) return true;
  return false;
}

bool logged(const std::string &line) { return readlog().find(line) != std::string::npos; }

class ProvBattle : public testing::Test {
 protected:
  void SetUp() override {
    hostsetup();
    ASSERT_TRUE(maketestgame("economy"));
    beginhostbattles();
    randomclock = pbclock;
    a = {unit[2].mnr, unit[1].mnr};
    b = {unit[10].mnr, unit[14].mnr};
    c = {unit[17].mnr, unit[21].mnr};
  }
  void TearDown() override { randomclock = saved; }
  struct types {
    int32_t troop, leader;
  } a{}, b{}, c{};
  int32_t army(const types &t, int32_t n, int32_t owner, int32_t lnr, uint8_t order = 0) {
    int32_t k = popgang(t.troop, t.leader, n, owner, lnr);
    com[k].host_order = order;
    return k;
  }
  // Province 9 for a field battle: A's, without defence or anybody in it.
  int32_t field() {
    land[9].owner = land[9].fortowner = FIXA;
    land[9].defence = 0;
    return 9;
  }
  uint32_t (*saved)() = randomclock;
};

TEST_F(ProvBattle, NoBattleWithoutSidesOrWithoutAFort) {
  const int32_t p = field();
  army(c, 3, FIXC, p, 31);  // a storm order where no fort stands
  const landrec before = land[p];
  EXPECT_EQ(host_battle(p, 1, 1, p), 0);
  EXPECT_EQ(memcmp(&before, &land[p], sizeof before), 0);
  EXPECT_EQ(host_battle(8, 0, 1, 8), 0) << "only the owner's independents stand there";
}

TEST_F(ProvBattle, AnUndefendedFortStandsWhileTheCountrysideFalls) {
  // A's capital: its army stays inside, no defence, no patrol.
  land[FIXCAPA].defence = 0;
  army(c, 3, FIXC, FIXCAPA);
  EXPECT_EQ(host_battle(FIXCAPA, 0, 1, FIXCAPA), -1);
  EXPECT_EQ(land[FIXCAPA].owner, FIXC);
  EXPECT_EQ(land[FIXCAPA].fortowner, FIXA) << "a siege begins";
  EXPECT_TRUE(said("Our undefended province Ashford has been conquered by the enemy."));
  EXPECT_TRUE(said("We have now taken control of the province Ashford. Our forces met no resistance."));
  EXPECT_FALSE(logged(" in lnr 1 (castlemode"));
}

// Leaderless troops scatter without a battle; those who fled wait to flee
// on as the dispersed of a battle do, and the flight moves or kills them.
TEST_F(ProvBattle, LeaderlessAttackersAreNeverFought) {
  const int32_t p = 2;  // A's Brightwater, where the fixture has a lone soldier of C
  for (int32_t i = 0; i < 6; i++) newunits(c.troop, FIXC, 1, p, -1);
  std::vector<int32_t> them;
  for (int32_t u = firstlandunit(p); u >= 0; u = nextlandunit(p, u))
    if (unit[u].owner == FIXC) them.push_back(u);
  EXPECT_EQ(host_battle(p, 0, 1, p), -1);
  EXPECT_FALSE(logged(" in lnr 2 (castlemode"));
  EXPECT_TRUE(said("There were 7 leaderless unit in the hostile province Brightwater. "));
  int32_t fled = 0;
  for (int32_t u : them) {
    if (unit[u].hp <= 0) continue;
    EXPECT_EQ(unit[u].lnr, -10) << u;
    EXPECT_EQ(unit[u].a1, p) << u;
    fled++;
  }
  EXPECT_GT(fled, 0);
  fleeunits();
  for (int32_t u : them) EXPECT_TRUE(unit[u].hp <= 0 || unit[u].lnr == FIXBESIEGED) << "C's one neighbour of Brightwater";
}

// A real battle: the ally defends and holds; the bystander, the hidden
// commander and everything elsewhere stand untouched and come back; the
// seed is new and goes into the ring, which wraps; the generator runs on
// from the clock and the count of battles.
TEST_F(ProvBattle, AnAllyHoldsAndBystandersComeBack) {
  const int32_t p = field();
  const int32_t ally = army(b, 10, FIXB, p);
  const int32_t foe = army(c, 1, FIXC, p);
  const int32_t sneak = army(c, 0, FIXC, p, 2);
  const int32_t beast = newunits(unit[23].mnr, 0, 1, p, -1);  // an independent beast
  const std::vector<int32_t> others = {beast, com[sneak].unr, 9};  // unit 9: B's god elsewhere
  std::vector<unitrec> untouched;
  for (int32_t u : others) untouched.push_back(unit[u]);
  // The first seed the generator would give is taken: it is drawn again.
  const uint32_t first = static_cast<uint32_t>(peekrandom(50000) + 1);
  seedring[5] = first;
  seedringpos = SEEDRING - 1;

  const int32_t seed = host_battle(p, 0, 1, p);
  ASSERT_GT(seed, 0);
  EXPECT_NE(static_cast<uint32_t>(seed), first);
  EXPECT_EQ(seedring[SEEDRING - 1], static_cast<uint32_t>(seed));
  EXPECT_EQ(seedringpos, 0);
  EXPECT_TRUE(logged("  7 vs 6 in lnr 9 (castlemode 0) laststand_att0 laststand_def0\n")) << "B defends for its ally";
  EXPECT_EQ(land[p].owner, FIXA);
  EXPECT_GT(unit[com[ally].unr].hp, 0);
  EXPECT_TRUE(com[foe].unr < 0 || unit[com[foe].unr].hp <= 0 || unit[com[foe].unr].lnr != p);
  EXPECT_TRUE(said("There was a battle in Ironmoss.\n\n\nOur forces defeated the attacking force from"));
  for (size_t i = 0; i < others.size(); i++) {
    const int32_t n = others[i];
    const unitrec &u = untouched[i];
    SCOPED_TRACE(n);
    EXPECT_EQ(unit[n].lnr, u.lnr);
    EXPECT_EQ(unit[n].hp, u.hp);
    EXPECT_EQ(unit[n].mnr, u.mnr);
    EXPECT_EQ(unit[n].owner, u.owner);
    EXPECT_EQ(unit[n].snr, u.snr);
  }
  EXPECT_TRUE(logged("  creature "));
  EXPECT_TRUE(logged("  sneaker "));
  // Two battles in one second do not share a stream.
  const int32_t pos = randpos, shift = randshift, mix = randmix;
  seedrandom(pbclock() + 1);
  EXPECT_TRUE(randpos == pos && randshift == shift && randmix == mix);
  EXPECT_EQ(hostbattlecount, 1);
}

TEST_F(ProvBattle, LandZeroNeverConquersAndBothStandToTheLast) {
  const int32_t p = field();
  const int32_t mine = army(a, 3, FIXA, p), theirs = army(c, 3, FIXC, p);
  setspecialland(p);
  for (int32_t k : {mine, theirs}) {
    followbonus = -50;  // everybody follows
    movetoland(k, p, 0, 2);
  }
  const int32_t owners[3] = {land[p].owner, land[FIXCAPA].owner, land[FIXCAPC].owner};
  EXPECT_GT(host_battle(0, 0, 0, p), 0);
  EXPECT_TRUE(logged(" in lnr 0 (castlemode 0) laststand_att1 laststand_def1\n"));
  EXPECT_EQ(land[p].owner, owners[0]);
  EXPECT_EQ(land[FIXCAPA].owner, owners[1]);
  EXPECT_EQ(land[FIXCAPC].owner, owners[2]);
}

}  // namespace
