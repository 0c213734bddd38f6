#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "battle/actions.h"
#include "battle/aftermath.h"
#include "battle/battlestate.h"
#include "battle/driver.h"
#include "battle/grid.h"
#include "battle/newround.h"
#include "battle/soundqueue.h"
#include "battle/target.h"
#include "battleview/battlemsgs.h"
#include "battle/tempunits.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/files_replay.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/reset.h"
#include "game/rules_hp.h"
#include "game/unitstr.h"
#include "gamedata/monsters.h"
#include "tests/battle/battlefixture.h"
#include "tests/support/battle/plainbattle.h"
#include "game/squadunits.h"

namespace {

int32_t calls;
int32_t stands(int32_t) {
  calls++;
  return 0;
}
int32_t busy(int32_t) {
  calls++;
  return 1;
}

// The units stand still whatever melee does, so that a battle lasts.
struct BattleDriverWhole : testing::Test {
  void SetUp() override { tickaction = stands; }
  void TearDown() override { tickaction = exeord; }
};

void removeside(int32_t owner) {
  for (int32_t i = 0; i <= highestunit; i++)
    if (unit[i].owner == owner && unit[i].hp > 0) setunitlnr(i, 2);
}

}  // namespace

TEST(BattleDriverEnd, TheEndTestCountsSlotZeroOnly) {
  battlegame();
  int32_t a = fieldunit(T_MAN, DEF, 10, 10);
  EXPECT_EQ(endtest(), DEF);
  int32_t b = fieldunit(T_MAN, ATT, 20, 10);
  EXPECT_EQ(endtest(), -1);
  // An exhausted unit is absent only under end condition 1.
  unit[b].fatigue = 100;
  endcondition = 0;
  EXPECT_EQ(endtest(), -1);
  endcondition = 1;
  EXPECT_EQ(endtest(), DEF);
  endcondition = 0;
  // A live unit behind an empty slot 0 is never seen; a dead one in slot 0
  // goes, the one behind it moves up.
  bgsq[20][10].u[0] = -1;
  bgsq[20][10].u[1] = b;
  EXPECT_EQ(endtest(), DEF);
  setunithp(a, 0);
  int32_t c = fieldunit(T_MAN, DEF, 11, 10);
  bgsq[11][10].u[0] = -1;
  bgsq[10][10].u[1] = c;
  removecorpses();
  EXPECT_EQ(bgsq[10][10].u[0], c);
  EXPECT_EQ(bgsq[10][10].u[1], -1);
  bg.w = 0;
  EXPECT_EQ(endtest(), -2);
}

TEST(BattleDriverEnd, ADeadUnitBehindALiveOneStays) {
  battlegame();
  int32_t a = fieldunit(T_MAN, DEF, 10, 10);
  int32_t b = fieldunit(T_MAN, DEF, 10, 10);
  setunithp(b, 0);
  removecorpses();
  EXPECT_EQ(bgsq[10][10].u[0], a);
  EXPECT_EQ(bgsq[10][10].u[1], b);
}

TEST(BattleDriverTurn, ASideTurnEndsAfterAnIdleTickAndHasAtMostAHundred) {
  struct {
    int32_t (*action)(int32_t);
    int32_t calls;  // for two units of the side
  } cases[] = {{stands, 2}, {busy, 200}};
  for (auto &c : cases) {
    battlegame();
    int32_t u1 = fieldunit(T_MAN, DEF, 10, 10);
    int32_t u2 = fieldunit(T_MAN, DEF, 12, 10);
    unit[u2].order = 1;  // acts first in each tick, once
    fieldunit(T_MAN, ATT, 30, 10);
    tickaction = c.action;
    calls = 0;
    sideturn(DEF);
    tickaction = exeord;
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(unit[u1].acted, 0);
    EXPECT_EQ(unit[u2].acted, 0);
  }
}

TEST(BattleDriverOverkill, FiveTimesAThousandIsTheLine) {
  struct {
    int32_t enemy, own, overkill;
  } cases[] = {{1000, 5001, 1}, {1000, 5000, 0}, {1001, 5006, 0}};
  for (auto &c : cases) {
    battlegame();
    int32_t e = fieldunit(T_MAN, ATT, 10, 10);
    int32_t o = fieldunit(T_MAN, DEF, 20, 10);
    setunithp(e, 2000);
    int32_t k = unitstr(e) - 2000;  // strength grows with hit points one for one
    setunithp(e, (int16_t)(c.enemy - k));
    setunithp(o, (int16_t)(c.own - k));
    ASSERT_EQ(unitstr(e), c.enemy);
    ASSERT_EQ(unitstr(o), c.own);
    EXPECT_EQ(calcoverkill(DEF), c.overkill) << c.enemy << " vs " << c.own;
  }
}

TEST(BattleDriverChecksum, TheSumWrapsUnsigned) {
  battlegame();
  int32_t a = fieldunit(T_MAN, DEF, 10, 10);
  int32_t b = fieldunit(T_MAN, ATT, 20, 10);
  int32_t before = battlechecksum();
  unit[a].a1 = INT32_MAX;
  unit[b].a1 = INT32_MAX;
  uint32_t expect = (uint32_t)before + 2u * (uint32_t)INT32_MAX;
  EXPECT_EQ((uint32_t)battlechecksum(), expect);
  // The generator is looked at, not advanced.
  int64_t at = randposition();
  battlechecksum();
  EXPECT_EQ(randposition(), at);
}

TEST(BattleDriverChecks, BadProvincesAndKingdomsStop) {
  battlegame();
  EXPECT_EXIT(initbattle(-1, DEF, ATT, 0, 0, 0), testing::ExitedWithCode(1), "initbtl: bad lnr");
  EXPECT_EXIT(initbattle(MAXLNR + 1, DEF, ATT, 0, 0, 0), testing::ExitedWithCode(1), "initbtl: bad lnr");
  struct {
    int32_t def, att;
  } cases[] = {{-1, ATT}, {DEF, -1}, {200, ATT}, {DEF, 200}};
  for (auto &c : cases)
    EXPECT_EXIT(dobatl(c.def, c.att, 0, 1, 0, BLAND), testing::ExitedWithCode(1), "dobat1") << c.def << c.att;
}

TEST(BattleDriverProphet, GodsHeroesAndTheFamousKeepTheirRecords) {
  struct {
    const char *who;
    uint64_t ben2;
    int16_t heroab;
    bool famous;
    bool kept;
  } cases[] = {{"god", BEN2_PRETENDER, 0, false, true},
               {"hero", 0, 3, false, true},
               {"famous", 0, 0, true, true},
               {"plain", 0, 0, false, false}};
  for (auto &c : cases) {
    battlegame();
    int32_t cn = fieldcom(T_MAN, DEF, 10, 10);
    int32_t u = com[cn].unr;
    unit[u].ben2 |= c.ben2;
    com[cn].heroab = c.heroab;
    com[cn].items[0] = 0;
    gameinfo.hofsize = 5;
    scorelist[0] = c.famous ? cn : -1;
    kingdom[DEF].controller = CTRL_HUMAN;
    kingdom[DEF].prophet = (int16_t)cn;
    prophetdied(u);
    EXPECT_EQ(unit[u].hp, 0) << c.who;
    EXPECT_EQ(com[cn].unr >= 0, c.kept) << c.who;
    EXPECT_EQ(unit[u].lnr, c.kept ? LNR_DEADKEPT : -1) << c.who;
    EXPECT_EQ(kingdom[DEF].prophet, -6) << c.who;
    EXPECT_EQ(com[cn].deaths, 1) << c.who;
  }
}

TEST(BattleDriverSound, TheThirdSoundOnIsEverySecondOne) {
  emptysoundqueue();
  soundskip = 0;
  bgspeed = 100;
  for (int32_t s = 1; s <= 6; s++) queuesound((uint16_t)s, 100, 128);
  // 1 and 2 take the first slots; of 3..6 every second is dropped.
  EXPECT_EQ(soundqueue[0].sample, 1);
  EXPECT_EQ(soundqueue[1].sample, 2);
  EXPECT_EQ(soundqueue[2].sample, 4);
  EXPECT_EQ(soundqueue[3].sample, 6);
  EXPECT_EQ(soundqueuelast, 3);
  // Hidden, what is due is freed unplayed.
  static int32_t played;
  played = 0;
  battleplaysmp = [](int32_t, int32_t, int32_t) { played++; };
  bgvisible = 0;
  for (queuedsound &q : soundqueue) q.due = 0;
  EXPECT_EQ(dosoundqueue(), 1);
  EXPECT_EQ(played, 0);
  EXPECT_EQ(soundqueuelast, -1);
  battleplaysmp = nullptr;
}

TEST(BattleDriverBless, BlessingRaisesHitPointsByTheGainedMaximum) {
  battlegame();
  mondata[T_IMP].flags |= MF_HOLY;
  int32_t holy = fieldunit(T_IMP, DEF, 10, 10);
  int32_t plain = fieldunit(T_MAN, DEF, 12, 10);
  int32_t m0 = getmaxhp(holy);
  blessarmy(DEF, BLAND);
  EXPECT_TRUE(unit[holy].ben & 0x1);
  EXPECT_FALSE(unit[plain].ben & 0x1);
  EXPECT_EQ(unit[holy].hp, 10 + getmaxhp(holy) - m0);
  int32_t hp = unit[holy].hp;
  blessunit(holy);  // once only
  EXPECT_EQ(unit[holy].hp, hp);
}

TEST(BattleDriverSize, TeamHitPointsLeaveOutTheRoutedAndCountTemporaries) {
  battlegame();
  int32_t a = fieldunit(T_MAN, DEF, 10, 10);
  int32_t b = fieldunit(T_MAN, DEF, 11, 10);
  int32_t t = fieldunit(T_MAN, DEF, 12, 10);
  int32_t r = fieldunit(T_MAN, DEF, 13, 10);
  unit[t].tmp = 1;
  unit[r].order = 5;
  setunithp(b, 7);
  int32_t tmp = -1;
  EXPECT_EQ(sidesize(DEF, &tmp), 10 + 7 + 10);
  EXPECT_EQ(tmp, 10);
  (void)a;
}

TEST(BattleDriverSquads, StartSizesKeepTheLargestAndFreeEmptySquads) {
  battlegame();
  int32_t s = DEF * 5000 + 1;
  int32_t u[3];
  for (int32_t &x : u) {
    x = fieldunit(T_MAN, DEF, 10, 10);
    setunitsnr(x, s);
  }
  sqstartlast = -1;
  sqstartsizes();
  EXPECT_EQ(sqstartsizeof(s), 3);
  setunithp(u[0], 0);
  sqstartsizes();
  EXPECT_EQ(sqstartsizeof(s), 3);
  setunithp(u[1], 0);
  setunithp(u[2], 0);
  sqstartsizes();
  EXPECT_EQ(sqstartsizeof(s), 0);
  EXPECT_EQ(sqstartsizeof(-1), 1);
}

TEST_F(BattleDriverWhole, NobodyDefendingGivesTheAttackerTheFieldAtOnce) {
  plainbattle(10, 0);
  removeside(PB_DEF);
  EXPECT_EQ(fightbattle(99, 0, 0), PB_ATT);
  EXPECT_EQ(battleturn, 0);
  EXPECT_EQ(batland, -1) << "the aftermath ran";
}

TEST_F(BattleDriverWhole, AnEmptyFieldGivesMinusTwoAndTheAftermath) {
  plainbattle(10, 0);
  removeside(PB_DEF);
  removeside(PB_ATT);
  EXPECT_EQ(fightbattle(99, 0, 0), -2);
  EXPECT_EQ(batland, -1);
}

TEST_F(BattleDriverWhole, ExhaustedUnitsLoseUnderEndConditionOne) {
  plainbattle(10, 0);
  for (int32_t i = 0; i <= highestunit; i++)
    if (unit[i].owner == PB_ATT) {
      giveownfx(i, {{117, -200}});  // exhausted from the first round on
    }
  endcondition = 1;
  int32_t w = fightbattle(99, 0, 0);
  endcondition = 0;
  EXPECT_EQ(w, PB_DEF);
  EXPECT_LT(battleturn, 5);
}

// Units that never fight: the attacker routs after turn 75 and dies at
// turn 100; a unit of a kingdom without a side turn dies with it.
TEST_F(BattleDriverWhole, ALongBattleEndsAtTurnHundredForTheDefender) {
  struct {
    int32_t stranger;  // owner of one more unit on the field, -1 none
    int32_t turns;     // the stranger dies in the third side's turn
  } cases[] = {{-1, 100}, {24, 101}, {THIRDSIDE, 101}};
  for (auto &c : cases) {
    plainbattle(10, 0);
    static int32_t routedat, stranger, s;
    routedat = -1;
    stranger = c.stranger;
    s = -1;
    if (stranger >= 0) kingdom[stranger].controller = CTRL_AI;
    // The stranger rises on the field during the first turn.
    tickaction = [](int32_t u) -> int32_t {
      if (stranger >= 0 && s < 0) s = newtempunit(PB_DEFTYPE, 30, 15, stranger, -1);
      if (routedat < 0 && unit[u].owner == PB_ATT && unit[u].order == 5) routedat = battleturn;
      return 0;
    };
    EXPECT_EQ(fightbattle(5, 0, 0), PB_DEF) << c.stranger;
    EXPECT_EQ(battleturn, c.turns) << c.stranger;
    EXPECT_EQ(routedat, 76) << c.stranger;
    if (stranger >= 0) {
      ASSERT_GE(s, 0);
      EXPECT_LE(unit[s].hp, 0) << c.stranger;
    }
  }
}

TEST_F(BattleDriverWhole, PastTurnTwoHundredOnlyTheDefenderIsLeft) {
  battlegame();
  int32_t d = fieldunit(T_MAN, DEF, 40, 10);
  int32_t other = fieldunit(T_MAN, 24, 10, 10);
  battleturn = 201;
  newround(DEF, 0, 0);
  EXPECT_GT(unit[d].hp, 0);
  EXPECT_LE(unit[other].hp, 0);
  EXPECT_NE(readlog().find("every unit not of the defender dies"), std::string::npos);
}

// An army that stays routed round after round is told routed once.
TEST(BattleDriverTurn, ARoutIsToldOnce) {
  battlegame();
  fieldunit(T_MAN, DEF, 40, 10);
  fieldunit(T_MAN, ATT, 10, 10);
  clearbattlemsgs();
  int32_t told = 0;
  for (battleturn = 110; battleturn < 114; battleturn++) {
    newround(DEF, 0, 0);
    EXPECT_EQ(routedside, DEF) << "the defender breaks past its last round";
  }
  for (int32_t i = 0; i <= lastbattlemsg; i++) told += strstr(battlemsgtext(i), "are routed") != nullptr;
  EXPECT_EQ(told, 1);
}

// A confused unit that keeps its turn draws a second time for the wild
// action; one that loses it draws once.
TEST(BattleDriverTurn, ConfusionDrawsTwiceWhenTheTurnIsKept) {
  struct {
    bool keeps;  // the first draw is 30 or more
    int32_t extra;
  } cases[] = {{true, 2}, {false, 1}};
  static int32_t u;
  auto one = [](bool confused) {
    battlegame();
    u = fieldunit(T_MAN, DEF, 10, 10);
    fieldunit(T_MAN, ATT, 40, 10);
    if (confused) unit[u].aff |= 1ull << 34;
  };
  // The unit's order is looked after before anything else.
  one(false);
  int32_t before = draws(1, [] {
    ensureorder(u);
    return 0;
  });
  for (auto &c : cases) {
    uint32_t seed = 1;
    for (;; seed++) {
      seedrandom(seed);
      for (int32_t i = 0; i < before; i++) random(2);
      int32_t a = random(100), b = random(100);
      if (c.keeps ? (a >= 30 && b >= 20) : a < 30) break;
    }
    one(false);
    int32_t plain = draws(seed, [] { return exeord(u); });
    one(true);
    int32_t confused = draws(seed, [] { return exeord(u); });
    if (!c.keeps) {
      EXPECT_EQ(confused, before + 1);
      EXPECT_LE(unit[u].ap, 0) << "the turn is lost";
    } else {
      EXPECT_EQ(confused, plain + c.extra);
    }
  }
}

// After a battle the states of the battle alone end, in the high words too;
// the lasting marks there stay.
TEST(BattleDriverStatus, BattleOnlyStatesEndWithTheBattleLastingMarksStay) {
  struct {
    const char *what;
    uint64_t aff, ben2;
    bool kept;
  } cases[] = {
      {"shrinking", 1ull << 32, 0, false},     {"confusion", 1ull << 34, 0, false},
      {"fascination", 1ull << 36, 0, false},   {"fool's luck ready", 0, 1ull << 32, false},
      {"fool's luck spent", 0, 2ull << 32, false}, {"craving", 1ull << 33, 0, true},
      {"dementia", 1ull << 37, 0, true},       {"a new recruit", 0, 8ull << 32, true},
      {"a lost head", 0x80000000, 0, true},    {"a pretender", 0, 0x400, true},
  };
  for (auto &c : cases) {
    battlegame();
    int32_t u = fieldunit(T_MAN, DEF, 10, 10);
    unit[u].aff = c.aff;
    unit[u].ben2 = c.ben2;
    clearbattlestatus(u);
    EXPECT_EQ(unit[u].aff == c.aff && unit[u].ben2 == c.ben2, c.kept) << c.what;
  }
}

// A unit killed at the start of its own turn takes no further step of it:
// the poisoned dead makes no roll to shake off the stun of ability 299.
TEST(BattleDriverTurn, AUnitKilledAtItsTurnStartMakesNoReleaseRolls) {
  for (int32_t hp : {1, 10}) {
    battlegame();
    int32_t u = fieldunit(T_MAN, DEF, 10, 10);
    setunithp(u, hp);
    unit[u].psn = 40;  // four points this turn
    giveownfx(u, {{299, 5}});
    newround(DEF, 0, 0);
    int32_t left = 0;
    for (int32_t i = 0; i < 4; i++)
      if (unit[u].fxid[i] == 299) left = unit[u].fxval[i];
    if (hp == 1) {
      EXPECT_LE(unit[u].hp, 0);
      EXPECT_EQ(left, 5);
    } else {
      EXPECT_GT(unit[u].hp, 0);
      EXPECT_LT(left, 5) << "a living unit rolls and shakes some off";
    }
  }
}
