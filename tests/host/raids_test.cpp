// Raids on enemy provinces and sneakers found by patrols: who is caught,
// what a raid kills and takes, what unrest does to patrols, and the
// interception battle fought away from the map.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/random.h"
#include "game/commanders.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_ench.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/units.h"
#include "gamedata/monsters.h"
#include "host/patrol.h"
#include "host/phases.h"
#include "host/pillage.h"
#include "host/raids.h"
#include "tests/host/hostfixture.h"
#include "tests/support/game/fixturegame.h"
#include "tests/support/game/testgames.h"

namespace raids_test_file {

namespace {

// The rows run on from 6960, so RPILLER, at 6962, is the highest of the three, and SetUp counts on
// that when it raises highestmon.
enum { RWALKER = 6960, RFLIER, RPILLER };
constexpr int32_t RTARGET = 11;  // C's province without a fort, defence 15
constexpr int32_t RHOME = 12;    // the independent province next to it

// A bonus of 0 leaves the first effect slot as hosttesttype made it. Any other value goes there
// under effect 131, and it is what gives RPILLER the pillage strength that RWALKER lacks.
void raidtype(int32_t row, uint64_t flags, int32_t bonus) {
  char name[NAMELEN];
  snprintf(name, sizeof name, "Raid Type %d", row);
  monrow &m = hosttesttype(row, name, flags);
  if (bonus) {
    m.fxid[0] = 131;
    m.fxval[0] = static_cast<int16_t>(bonus);
  }
}

class RaidPhase : public testing::Test {
 protected:
  void SetUp() override {
    hostsetup();
    makefixturegame();
    raidtype(RWALKER, 0, 0);
    raidtype(RFLIER, MF_FLYING, 0);
    raidtype(RPILLER, 0, 20);
    // std::max can only raise the mark, so a fixture that already has higher rows keeps them.
    highestmon = std::max(highestmon, static_cast<int32_t>(RPILLER));
    ench[0].kind = 0;  // no watchful god
    clearmsgs();
  }
  int32_t leader(int32_t mnr, int32_t owner, int32_t lnr) {
    const int32_t c = newcom(mnr, owner);
    EXPECT_GE(c, 0);
    setunitlnr(com[c].unr, lnr);
    unit[com[c].unr].age = 0;
    return c;
  }
  // The raider stands in RHOME, next door, and not in the province he raids. Order 65 takes its
  // target from _a1, and nothing is checked here, so tests can pass targets that do not exist.
  int32_t raider(int32_t mnr, int32_t target) {
    const int32_t c = leader(mnr, FIXA, RHOME);
    com[c].host_order = 65;
    com[c]._a1 = target;
    return c;
  }
  // Each try starts from its own seed, 1 to 100, so the count is repeatable, reads as a
  // percentage, and meets the same random numbers for every raider and every defence.
  int32_t catches(int32_t c, int32_t target) {
    int32_t n = 0;
    for (uint32_t seed = 1; seed <= 100; seed++) {
      seedrandom(seed);
      n += raidcaught(c, target);
    }
    return n;
  }
};

TEST_F(RaidPhase, WeakPatrolsNeverCatchAndFastRaidersStillMayBe) {
  const int32_t walker = raider(RWALKER, RTARGET), flier = raider(RFLIER, RTARGET);
  // The bounds in the table were set for speeds 12 and 50. If a type's speed changes, the test
  // stops here instead of failing later with puzzling counts.
  ASSERT_EQ(compillspeed(walker), 12);
  ASSERT_EQ(compillspeed(flier), 50);
  struct {
    int32_t defence;
    int32_t walkerlo, walkerhi, flierhi;  // catches in 100 raids
  } cases[] = {
      {0, 0, 0, 0},     // strength 0: no try at all
      {14, 0, 0, 0},
      {15, 0, 0, 0},    // strength 2, one try at the open-ended roll
      {100, 80, 100, 5},
  };
  for (const auto &k : cases) {
    SCOPED_TRACE("defence " + std::to_string(k.defence));
    land[RTARGET].defence = static_cast<uint8_t>(k.defence);
    const int32_t w = catches(walker, RTARGET), f = catches(flier, RTARGET);
    // With a single try the open-ended roll can still go the patrol's way now and then, so the
    // walker is allowed up to 20 catches in 100 and the table's 0 is not used for him. The flier
    // must still never be caught.
    if (k.defence == 15) {
      EXPECT_LE(w, 20);
    } else {
      EXPECT_GE(w, k.walkerlo);
      EXPECT_LE(w, k.walkerhi);
    }
    EXPECT_LE(f, k.flierhi);
  }
}

TEST_F(RaidPhase, RaidsKillTakeGoldOrAreRepelled) {
  // Without defence the patrol has strength 0 and makes no try, so both raiders are sure to reach
  // the inhabitants.
  land[RTARGET].defence = 0;
  struct {
    int32_t pop, mnr;
    bool success;
  } cases[] = {
      {1000, RPILLER, true},   // pillage strength 200 against a population of 100
      {3000, RWALKER, false},  // no pillage strength against 300
  };
  for (const auto &k : cases) {
    SCOPED_TRACE(k.pop);
    clearmsgs();
    landrec &l = land[RTARGET];
    l.population = static_cast<int16_t>(k.pop);
    // The first case leaves the flag set. Clearing it for each case means that a set flag can only
    // come from the raid just made.
    l.lflags &= static_cast<uint16_t>(~LF_PILLAGED);
    // Taken anew for each case, because the first raid changes both the treasury and the province.
    const int32_t gold = kingdom[FIXA].gold, unrest = l.unrest;
    const int32_t c = raider(k.mnr, RTARGET);
    seedrandom(3);
    host_raid();
    const std::string mine = msgtexts(FIXA), theirs = msgtexts(FIXC);
    const int32_t killed = k.pop - l.population;
    if (k.success) {
      // 75 % of the strength is the share: 150 per ten thousand.
      EXPECT_EQ(killed, 15);
      EXPECT_EQ(kingdom[FIXA].gold, gold + 7);
      EXPECT_TRUE(l.lflags & LF_PILLAGED);
      // The message tells ten times the drop in the record: 15 off the population is reported as
      // 150 people.
      EXPECT_NE(mine.find("has raided in Kestrel. 150 people were killed and 7 gold were confiscated."),
                std::string::npos)
          << mine;
      EXPECT_NE(theirs.find("an enemy force has raided Kestrel. 150 people were killed."), std::string::npos)
          << theirs;
    } else {
      // A repelled raid may still kill, so only a ceiling is checked: at most 1500 of the 3000.
      EXPECT_LE(killed, k.pop / 2);
      EXPECT_EQ(kingdom[FIXA].gold, gold);
      EXPECT_NE(mine.find("tried to raid Kestrel."), std::string::npos) << mine;
      EXPECT_NE(theirs.find("were repelled by the inhabitants."), std::string::npos) << theirs;
    }
    EXPECT_GE(l.unrest, unrest);
    // Unrest may rise by at most ten for each point of population lost, so the 15 of the first
    // case allow up to 150.
    EXPECT_LE(l.unrest - unrest, 10 * killed);
    EXPECT_EQ(com[c].host_order, 65) << "the raid goes on next month";
    // The order outlives the raid, so without this the first raider would raid again in the second
    // case and spoil its numbers.
    com[c].host_order = 0;
  }
}

// The targets are A's own capital, zero, a negative number, the first number past the last
// province and one far beyond. Each must end the order without a message, and the raider is the
// type that can take gold, so a raid carried out by mistake could show in the treasury.
TEST_F(RaidPhase, RaidsOnOwnOrMissingProvincesAreWithdrawn) {
  const int32_t gold = kingdom[FIXA].gold;
  for (int32_t target : {FIXCAPA, 0, -5, FIXTUREPROVS + 1, 30000}) {
    SCOPED_TRACE(target);
    clearmsgs();
    const int32_t c = raider(RPILLER, target);
    host_raid();
    EXPECT_EQ(com[c].host_order, 0);
    EXPECT_EQ(msgtexts(FIXA), "");
    EXPECT_EQ(kingdom[FIXA].gold, gold);
  }
}

// The first half measures how much patrol strength unrest costs, the second shows that a province
// without defence leaves a sneaker alone.
TEST_F(RaidPhase, UnrestWeakensThePatrolAndNoPatrolFindsNobody) {
  land[RTARGET].defence = 100;
  struct {
    // Unrest up to 5 costs nothing. Above that half of it is lost, 6 giving 3 and 40 giving 20,
    // and the loss stops at 50, so 300 costs no more than 100.
    int32_t unrest, loss;
  } cases[] = {{0, 0}, {5, 0}, {6, 3}, {40, 20}, {100, 50}, {300, 50}};
  int32_t calm = 0;
  for (const auto &k : cases) {
    SCOPED_TRACE(k.unrest);
    land[RTARGET].unrest = static_cast<int16_t>(k.unrest);
    // The same seed before each call makes the random part of the strength equal, so the
    // difference from the calm value is the loss from unrest alone.
    seedrandom(11);
    const int32_t p = sneakpatrol(RTARGET);
    // The row without unrest has to stay first, since all later rows are measured against it.
    if (k.unrest == 0) calm = p;
    EXPECT_EQ(calm - p, k.loss);
  }
  land[RTARGET].defence = 0;
  // The table leaves unrest at 300, which would weaken the patrol by itself. It is cleared so that
  // the missing defence alone explains the result.
  land[RTARGET].unrest = 0;
  const int32_t c = leader(RWALKER, FIXA, RTARGET);
  com[c].host_order = 2;
  for (uint32_t seed = 1; seed <= 30; seed++) {
    seedrandom(seed);
    EXPECT_LE(sneakpatrol(RTARGET), 0);
    host_destealth();
  }
  EXPECT_EQ(com[c].host_order, 2);
  EXPECT_EQ(msgtexts(FIXA), "");
}

// Interceptions and discoveries are real battles, fought with shipped types.
class RaidBattles : public testing::Test {
 protected:
  void SetUp() override {
    hostsetup();
    ASSERT_TRUE(maketestgame("economy"));
    ench[0].kind = 0;
    clearmsgs();
  }
  int32_t leader(int32_t owner, int32_t lnr) {
    const int32_t c = newcom(unit[1].mnr, owner);
    setunitlnr(com[c].unr, lnr);
    unit[com[c].unr].age = 0;
    return c;
  }
};

// The test looks for a seed that gets the raider caught, then runs the whole raid phase from that
// seed and checks the battle messages, the raider's place and what is left in province 0.
TEST_F(RaidBattles, ACaughtRaiderFightsAwayFromTheMapAndKeepsHisRetreatOrder) {
  land[RTARGET].defence = 25;
  const int32_t patroller = leader(FIXC, RTARGET);
  com[patroller].host_order = 3;
  // A raider nobody there can kill, so that he lives to take his order back.
  constexpr int32_t tough = 6965;
  // The whole row is copied before its numbers are raised, so the shipped type stays unchanged for
  // the patroller, who uses it too.
  mondata[tough] = mondata[unit[1].mnr];
  mondata[tough].hp = 3000;
  mondata[tough].prot = 60;
  mondata[tough].mor = 50;
  mondata[tough].att = 40;
  mondata[tough].def = 40;
  mondata[tough].str = 60;
  highestmon = std::max(highestmon, tough);
  const int32_t c = leader(FIXA, RHOME);
  setunitmnr(com[c].unr, tough);
  // Hit points belong to the unit as well as to its type, so the body needs them set apart from
  // the new type.
  setunithp(com[c].unr, 3000);
  com[c].host_order = 65;
  com[c]._a1 = RTARGET;
  // An arbitrary mark that must still be there after the battle.
  com[c].cord = 7;
  uint32_t seed = 1;
  for (; seed < 200; seed++) {
    seedrandom(seed);
    if (raidcaught(c, RTARGET)) break;
  }
  // The search has used up random numbers, so the seed is set again to let host_raid meet the same
  // rolls. This holds only while host_raid draws nothing before it tests this raider. If no seed
  // below 200 catches him, the check for "was caught" is there to stop the test.
  seedrandom(seed);
  host_raid();
  const std::string log = readlog();
  ASSERT_NE(log.find("was caught"), std::string::npos) << log;
  int32_t battles = 0;
  for (int32_t m = 0; m <= highestmsg; m++) {
    if (msg[m].kind != MSG_BATTLE) continue;
    battles++;
    // The fight takes place in scratch province 0, but its messages must name the province that
    // was raided.
    EXPECT_EQ(msg[m].subject2, RTARGET);
    EXPECT_NE(msg[m].subject, 0);
  }
  EXPECT_EQ(battles, 2);
  EXPECT_NE(msgtexts(FIXA).find("raiding party was intercepted by an enemy force and combat ensued."),
            std::string::npos);
  EXPECT_NE(msgtexts(FIXC).find("Patrolling forces in Kestrel intercepted a raiding party"), std::string::npos);
  ASSERT_GE(com[c].unr, 0) << "he cannot be killed";
  EXPECT_EQ(com[c].cord, 7);
  EXPECT_EQ(unit[com[c].unr].lnr, RHOME);
  // The patroller may die in the fight, so his place is checked only if he still has a living
  // body.
  if (com[patroller].unr >= 0 && unit[com[patroller].unr].hp > 0) {
    EXPECT_EQ(unit[com[patroller].unr].lnr, RTARGET);
  }
  EXPECT_EQ(firstlandunit(0), -1) << "the scratch province is empty again";
}

TEST_F(RaidBattles, AFoundSneakerIsAttackedAndLosesHisOrder) {
  land[RTARGET].defence = 100;
  const int32_t c = leader(FIXA, RTARGET);
  com[c].host_order = 2;
  // A fixed seed makes the patrol's rolls the same in every run.
  seedrandom(4);
  host_destealth();
  EXPECT_EQ(com[c].host_order, 0);
  EXPECT_NE(msgtexts(FIXA).find("was discovered and attacked in Kestrel"), std::string::npos) << msgtexts(FIXA);
  EXPECT_NE(msgtexts(FIXC).find("A sneaking enemy was discovered by the local militia"), std::string::npos)
      << msgtexts(FIXC);
}

}  // namespace

}  // namespace raids_test_file
