// Adding to the recruitment queues and emptying them with a refund.
#include <gtest/gtest.h>

#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/rules_costs.h"
#include "gamedata/monsters.h"
#include "tests/turn/turnfixture.h"
#include "turn/recruitqueue.h"

namespace {

constexpr int32_t K = FIXA;
constexpr int32_t L = FIXCAPA;

// Prices are set on the two fixture types, and both provinces start with empty, unpaid queues and
// no unrest, so nothing left by the fixture can block or pay for a recruit.
class RecruitQueue : public testing::Test {
 protected:
  void SetUp() override {
    maketurngame();
    mondata[FIXTROOPTYPE].gcost = 10;
    mondata[FIXLEADERTYPE].gcost = 40;
    for (int32_t l : {L, FIXBESIEGED}) {
      land[l].uqlen = land[l].cqlen = 0;
      land[l].upaid = land[l].cpaid = 0;
      land[l].unrest = 0;
    }
    // The prices are asked of the cost rule instead of assuming 10 and 40, as the rule may adjust
    // them. They must be above 0, or running out of gold could not be tested.
    unitcost = getgcost(FIXTROOPTYPE, 0);
    comcost = getgcost(FIXLEADERTYPE, 1);
    ASSERT_GT(unitcost, 0);
    ASSERT_GT(comcost, 0);
  }
  int32_t unitcost = 0, comcost = 0;
};

TEST_F(RecruitQueue, TenAddsWithGoldForFourQueueFour) {
  // One gold short of five units: ten are asked for, four are bought, and unitcost - 1 remains.
  kingdom[K].gold = 4 * unitcost + unitcost - 1;
  EXPECT_EQ(recruitunits(L, K, FIXTROOPTYPE, SHIFTRECRUITS), 4);
  EXPECT_EQ(land[L].uqlen, 4);
  EXPECT_EQ(land[L].upaid, 4);
  EXPECT_EQ(kingdom[K].gold, unitcost - 1);
  for (int32_t i = 0; i < 4; i++) EXPECT_EQ(land[L].uqueue[i], FIXTROOPTYPE);
}

TEST_F(RecruitQueue, TheQueuesHoldTenCommandersAndAHundredUnits) {
  kingdom[K].gold = 100000;
  // Only the length is raised, and upaid is still 0. One more add fills the queue and marks all
  // 100 entries as paid.
  land[L].uqlen = UQUEUELEN - 1;
  EXPECT_EQ(recruitunit(L, K, FIXTROOPTYPE), 1);
  EXPECT_EQ(land[L].upaid, UQUEUELEN) << "paid up to the queue's length";
  EXPECT_EQ(recruitunit(L, K, FIXTROOPTYPE), 0) << "the 101st";
  EXPECT_EQ(land[L].uqlen, UQUEUELEN);
  land[L].cqlen = CQUEUELEN - 1;
  EXPECT_EQ(recruitcom(L, K, FIXLEADERTYPE), 1);
  // A refused commander must not cost anything, so the gold is compared before and after.
  const int32_t gold = kingdom[K].gold;
  EXPECT_EQ(recruitcom(L, K, FIXLEADERTYPE), 0) << "the 11th";
  EXPECT_EQ(kingdom[K].gold, gold);
  EXPECT_EQ(land[L].cqlen, CQUEUELEN);
}

TEST_F(RecruitQueue, OnlyTheHolderOfTheCountrysideRecruitsAndNotInUnrest) {
  kingdom[K].gold = 1000;
  struct {
    // Unrest of 99 still allows recruiting and 100 stops it. In the besieged province A holds only
    // the fort, which is not enough.
    int32_t lnr, unrest, queued;
  } cases[] = {{L, 99, 1}, {L, 100, 0}, {FIXBESIEGED, 0, 0}, {-1, 0, 0}};
  for (const auto &c : cases) {
    if (c.lnr >= 0) land[c.lnr].unrest = static_cast<int16_t>(c.unrest);
    EXPECT_EQ(recruitunit(c.lnr, K, FIXTROOPTYPE), c.queued) << c.lnr << " " << c.unrest;
    EXPECT_EQ(recruitcom(c.lnr, K, FIXLEADERTYPE), c.queued) << c.lnr << " " << c.unrest;
  }
  EXPECT_EQ(recruitunit(L, FIXB, FIXTROOPTYPE), 0) << "not the owner";
  EXPECT_EQ(recruitunit(L, K, -1), 0);
  // The out-of-range type ends the program, so this call runs in a child process, which must exit
  // with code 1 and print the given text.
  EXPECT_EXIT(recruitcom(L, K, MAXMNR + 1), testing::ExitedWithCode(1), "buar20000");
}

TEST_F(RecruitQueue, RefundGivesBackEveryEntryToTheFortOwner) {
  landrec &l = land[FIXBESIEGED];  // the countryside is C's, the fort A's
  l.uqueue[0] = l.uqueue[1] = FIXTROOPTYPE;
  l.uqlen = 2;
  // The paid count does not limit the refund: both units are paid back although only one is marked
  // as paid, giving 5 + 2 * unitcost + comcost.
  l.upaid = 1;  // the second came back by repeat recruitment
  l.cqueue[0] = FIXLEADERTYPE;
  l.cqlen = 1;
  l.cpaid = 1;
  l.respool = 33;
  l.lflags |= LF_CSLOW | LF_USLOW;
  kingdom[K].gold = 5;
  // Kept to show that the owner of the countryside gets nothing.
  const int32_t cgold = kingdom[FIXC].gold;
  refundrecruits(FIXBESIEGED);
  EXPECT_EQ(kingdom[K].gold, 5 + 2 * unitcost + comcost);
  EXPECT_EQ(kingdom[FIXC].gold, cgold);
  EXPECT_EQ(l.uqlen, 0);
  EXPECT_EQ(l.cqlen, 0);
  EXPECT_EQ(l.upaid, 0);
  EXPECT_EQ(l.cpaid, 0);
  EXPECT_EQ(l.respool, 0);
  EXPECT_EQ(l.lflags & (LF_CSLOW | LF_USLOW), 0);
  refundrecruits(-1);
}

TEST_F(RecruitQueue, ABadQueueLengthRefundsOnlyWhatTheQueueCanHold) {
  landrec &l = land[L];
  // Every slot is filled, so the whole queue is refundable. The length of 500 must be cut to
  // CQUEUELEN, or the refund would read past the array.
  for (int16_t &t : l.cqueue) t = FIXLEADERTYPE;
  l.cqlen = 500;
  kingdom[K].gold = 0;
  refundrecruits(L);
  EXPECT_EQ(kingdom[K].gold, CQUEUELEN * comcost);
}

}  // namespace
