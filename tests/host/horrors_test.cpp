// Horrors on the shipped test game: the chance of an attack by marks, the
// lone fight in the scratch province, the horror classes, the ritual rule,
// the seeds and the two special hunters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/random.h"
#include "game/armies.h"
#include "game/enchantments.h"
#include "game/landunits.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/unitfx.h"
#include "game/commanders.h"
#include "gamedata/monsters.h"
#include "host/horrors.h"
#include "host/hostinit.h"
#include "host/phases.h"
#include "host/planes.h"
#include "host/provbattle.h"
#include "tests/host/hostfixture.h"
#include "tests/support/game/testgames.h"

namespace {

uint32_t horrorclock() { return 515151; }

int32_t horrorattacks() {
  const std::string log = readlog();
  int32_t n = 0;
  for (size_t at = log.find("Monsterassassination cnr"); at != std::string::npos;
       at = log.find("Monsterassassination cnr", at + 1))
    n++;
  return n;
}

int32_t horrormsgs(int32_t k, const char *text, int32_t *index = nullptr) {
  int32_t n = 0;
  for (int32_t m = 0; m <= highestmsg; m++)
    if (msg[m].kind != MSG_FREE && msg[m].receiver == k && strstr(msg[m].text, text)) {
      n++;
      if (index) *index = m;
    }
  return n;
}

class HorrorTest : public testing::Test {
 protected:
  void SetUp() override {
    hostsetup();
    ASSERT_TRUE(maketestgame("economy"));
    beginhostbattles();
    randomclock = horrorclock;
    troop = unit[2].mnr;
    leader = unit[1].mnr;
    seedrandom(77);
  }
  void TearDown() override { randomclock = saved; }
  // A's lone commander in the province, with marks.
  int32_t victim(int32_t lnr, int32_t marks, int32_t troops = 0) {
    const int32_t k = popgang(troop, leader, troops, FIXA, 9);
    if (marks > 0) addunitfx(com[k].unr, FX_HMARKS, marks, 1);
    setunitlnr(com[k].unr, lnr);
    return k;
  }
  int32_t troop = 0, leader = 0;
  uint32_t (*saved)() = randomclock;
};

// Only marks call horrors; 100 marks or more give at most 500 in 1000, and
// the corruption of the astral plane multiplies the chance tenfold. The
// victim stands at sea, where no horror can reach him, so that every attack
// is counted without a battle.
TEST_F(HorrorTest, HorrorAttacksFollowTheMarks) {
  struct {
    int32_t marks;
    bool corrupted;
    int32_t lo, hi;  // attacks in 400 months
  } cases[] = {{0, true, 0, 0}, {4, false, 1, 30}, {150, false, 160, 240}, {100, true, 400, 400}};
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.marks << " marks, corrupted " << c.corrupted);
    ASSERT_TRUE(maketestgame("economy"));
    if (c.corrupted) newench(ENCH_ASTRALCORRUPTION, -1, -1, 1);
    victim(FIXSEA, c.marks);
    clearlog();
    for (int32_t i = 0; i < 400; i++) host_horrorattacks();
    EXPECT_GE(horrorattacks(), c.lo);
    EXPECT_LE(horrorattacks(), c.hi);
    EXPECT_EQ(horrormsgs(FIXA, "suddenly attacked"), 0) << "no horror fights at sea";
    EXPECT_EQ(firstlandunit(0), -1);
  }
}

// The victim goes alone (his troops are no guards) into the scratch
// province, his battle orders are cleared for the fight and given back, and
// everybody left of his side is home afterwards. Off the map only the
// planes are fields; the dead are never attacked.
TEST_F(HorrorTest, AMonsterFightsTheVictimAloneAndLeavesNothingBehind) {
  struct {
    const char *what;
    int32_t lnr;
    bool dead, attacked;
  } cases[] = {
      {"a province", 9, false, true},    {"the void", PLANE_VOID, false, true},
      {"the sea", FIXSEA, false, false}, {"on the way back", -15, false, false},
      {"a dead commander", 9, true, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(maketestgame("economy"));
    const int32_t k = victim(c.lnr, 0, 4);
    com[k].cord = 5;
    com[k].script[0] = 7;
    if (c.dead) setunithp(com[k].unr, 0);
    std::vector<int32_t> troops;
    for (int32_t u = firstlandunit(9); u >= 0; u = nextlandunit(9, u))
      if (u != com[k].unr) troops.push_back(u);
    clearlog();
    monsterassassination(k, MON_LESSERHORROR, 1, "", 1, 0);
    int32_t m = -1;
    EXPECT_EQ(horrormsgs(FIXA, "was suddenly attacked by a Lesser Horror.", &m), c.attacked ? 1 : 0);
    if (m >= 0) {
      EXPECT_EQ(msg[m].kind, MSG_BATTLE);
      EXPECT_NE(msg[m].subject, 0) << "the battle's seed";
      EXPECT_EQ(msg[m].subject2, c.lnr >= 1 ? c.lnr : 0);
    }
    EXPECT_EQ(firstlandunit(0), -1);
    for (int32_t u : troops) EXPECT_TRUE(unit[u].hp > 0 && unit[u].lnr == 9) << u;
    const int32_t vu = com[k].unr;
    if (vu >= 0 && unit[vu].hp > 0) {
      EXPECT_EQ(unit[vu].lnr, c.lnr);
      EXPECT_EQ(com[k].cord, 5);
      EXPECT_EQ(com[k].script[0], 7);
    }
  }
}

// The classes: a doom horror is of class 3 and says so, a horror at least of
// class 2, a fixed type is itself. When a mod removed every horror, nothing
// attacks and no seed turns into one.
TEST_F(HorrorTest, HorrorClassesAndAWorldWithoutHorrors) {
  struct {
    int32_t cls, lo, hi;
    bool doom;
  } cases[] = {{-3, 3, 3, true}, {-2, 2, 3, false}, {-1, 1, 3, false}, {MON_HORROR, 2, 2, false}};
  for (const auto &c : cases) {
    for (int32_t i = 0; i < 20; i++) {
      int32_t doom = -1;
      const int32_t t = randhorror(-1, c.cls, &doom);
      ASSERT_GE(t, 0);
      const int32_t cls = getmonfx(t, FX_HCLASS);
      EXPECT_GE(cls, c.lo) << c.cls;
      EXPECT_LE(cls, c.hi) << c.cls;
      EXPECT_EQ(doom, cls == 3 ? 1 : 0);
      if (c.doom) {
        EXPECT_EQ(doom, 1);
      }
    }
  }
  std::vector<monrow> keep(mondata, mondata + MONROWS);
  for (int32_t m = 0; m < MONROWS; m++)
    for (int32_t s = 0; s < MONFX; s++)
      if (mondata[m].fxid[s] == FX_HCLASS) mondata[m].fxid[s] = 1;
  const int32_t k = victim(9, 5);
  const int32_t seed = popgang(troop, leader, 0, FIXA, 9);
  addunitfx(com[seed].unr, FX_HSEED, 1, 0);
  addunitfx(com[seed].unr, FX_HMARKS, 3, 1);
  clearlog();
  EXPECT_EQ(randhorror(-1, -1, nullptr), -1);
  monsterassassination(k, -1, 1, "", 1, 0);
  for (int32_t i = 0; i < 60; i++) host_horrorseed();
  std::copy(keep.begin(), keep.end(), mondata);
  EXPECT_EQ(horrormsgs(FIXA, "attacked"), 0);
  EXPECT_EQ(firstlandunit(0), -1);
  EXPECT_GT(unit[com[seed].unr].hp, 0);
  EXPECT_NE(readlog().find("no horror type exists"), std::string::npos);
}

// Rituals feed the month's ritual power, but blood and astral ones do not,
// and only the corrupted astral plane sends horrors, never after blood magic.
TEST_F(HorrorTest, RitualsRaiseThePowerAndCallHorrorsByPath) {
  struct {
    const char *what;
    int32_t path, gems, startpower;
    bool corrupted;
    int32_t power, attacks;
  } cases[] = {
      {"fire", 0, 10, 100, false, 110, 0},
      {"fire, negative gems", 0, -5, 100, false, 100, 0},
      {"fire, saturated", 0, 100, 32760, false, 32767, 0},
      {"blood", 7, 10, 100, true, 100, 0},
      {"astral", 4, 10, 100, false, 100, 0},
      {"astral, corrupted", 4, 10, 100, true, 100, 1},
      {"fire, corrupted", 0, 10, 100, true, 110, 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(maketestgame("economy"));
    if (c.corrupted) newench(ENCH_ASTRALCORRUPTION, -1, -1, 1);
    const int32_t k = victim(9, 10);
    ritualpower = static_cast<int16_t>(c.startpower);
    clearlog();
    hgu(k, c.path, c.gems);
    EXPECT_EQ(ritualpower, c.power);
    EXPECT_EQ(horrorattacks(), c.attacks);
    EXPECT_EQ(firstlandunit(0), -1);
  }
}

// A seed marks the units of its own side around it and never another's.
TEST_F(HorrorTest, ASeedMarksItsOwnSide) {
  const int32_t k = popgang(troop, leader, 8, FIXA, 9);
  popgang(troop, leader, 8, FIXC, 9);
  addunitfx(com[k].unr, FX_HSEED, 2, 0);
  host_horrorseed();
  int32_t marked = 0;
  for (int32_t u = firstlandunit(9); u >= 0; u = nextlandunit(9, u)) {
    if (unit[u].owner == FIXC) {
      EXPECT_EQ(getunitfx(u, FX_HMARKS, 1), 0);
    }
    if (unit[u].owner == FIXA && u != com[k].unr) marked += getunitfx(u, FX_HMARKS, 1) > 0;
  }
  EXPECT_GE(marked, 1);
  EXPECT_LE(marked, 5);
}

// The hunter of the famous and the eater of gods come only while none of
// their kind lives.
TEST_F(HorrorTest, TheSpecialHuntersComeOnlyWhileNoneOfTheirKindLives) {
  struct {
    const char *what;
    int32_t type;
    void (*phase)();
    bool alive;
  } cases[] = {
      {"hunter alive", MON_HUNTEROFFAMOUS, host_specialhorrors1, true},
      {"hunter gone", MON_HUNTEROFFAMOUS, host_specialhorrors1, false},
      {"eater alive", MON_EATEROFGODS, host_specialhorrors2, true},
      {"eater gone", MON_EATEROFGODS, host_specialhorrors2, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(maketestgame("economy"));
    newench(ENCH_ASTRALCORRUPTION, -1, -1, 1);
    for (int32_t cnr : {FIXSCOUTA, FIXLEADERC, FIXGODA, FIXGODB, FIXGODC})
      addunitfx(com[cnr].unr, FX_HMARKS, 9, 1);
    if (c.alive) {
      const int32_t h = newcom(c.type, 0);
      ASSERT_GE(h, 0);
      setunitlnr(com[h].unr, 8);
    }
    clearlog();
    seedrandom(31);
    for (int32_t i = 0; i < 80 && horrorattacks() == 0; i++) c.phase();
    EXPECT_EQ(horrorattacks(), c.alive ? 0 : 1);
    EXPECT_EQ(firstlandunit(0), -1);
  }
}

}  // namespace
