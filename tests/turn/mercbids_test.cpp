// What a company demands of a nation, and the gold that moves between the
// treasury and a bid as the bid box places, raises, lowers and withdraws it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_merc.h"
#include "game/records_unit.h"
#include "game/rules_leadership.h"
#include "game/squadunits.h"
#include "gamedata/monsters.h"
#include "tests/turn/turnfixture.h"
#include "turn/mercbids.h"

namespace mercbids_test_file {
namespace {

// Checks a mercenary company's price and offer text, and that no gold is lost or made while a bid
// is changed. startmercbid() moves gold from the treasury into a bid the caller holds,
// raisemercbid() and lowermercbid() shift single pounds between the two, and placemercbid() stores
// the result without taking more. withdrawmercbid() returns what is stored. SetUp frees the
// company from any contract, fixes its price and clears earlier bids.
constexpr int32_t CO = 0;  // the fixture's company, led by Grimwald
constexpr int32_t COSTLY = 48;

class MercBids : public testing::Test {
 protected:
  void SetUp() override {
    maketurngame();
    mercrec &m = merc[CO];
    m.minpay = 100;
    m.employer = -1;
    m.monthsleft = 0;
    memset(m.prices, 0, sizeof m.prices);
    // Fixed percentages, whatever the nations' attributes say.
    const int16_t list[] = {FIXA, 100, FIXB, 100, COSTLY, 100, FIXC, 150};
    memcpy(m.prices, list, sizeof list);
    for (int32_t k : {FIXA, FIXB, COSTLY}) {
      kingdom[k].mercbid[CO] = 0;
      kingdom[k].mercland[CO] = -1;
    }
  }
  std::string offer(int32_t player, std::string *others = nullptr) {
    char text[3000], other[200];
    mercoffer(CO, player, text, sizeof text, other, sizeof other);
    if (others) *others = other;
    return text;
  }
};

// The price is minpay times the nation's percentage, so 150 for FIXC. The present employer pays
// half, and nation 48 pays 125 although its percentage is 100. The extra line about other nations
// appears just where the price differs from the usual 100.
TEST_F(MercBids, WhatTheCompanyDemands) {
  struct {
    const char *what;
    int32_t player, employer, price;
    const char *wording;
    bool otherline;
  } rows[] = {
      {"plain nation", FIXA, -1, 100, "demands 100 pounds of gold for employment.", false},
      {"current employer", FIXA, FIXA, 50, "demands 50 pounds of gold for another three months of service.", true},
      {"another nation than the employer", FIXB, FIXA, 100, "demands 100 pounds of gold for employment.", false},
      {"nation 48", COSTLY, -1, 125, "demands 125 pounds of gold for employment.", true},
      {"its own percentage", FIXC, -1, 150, "demands 150 pounds of gold for employment.", true},
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(r.what);
    merc[CO].employer = static_cast<int16_t>(r.employer);
    EXPECT_EQ(mercprice(r.player, CO), r.price);
    std::string others;
    const std::string text = offer(r.player, &others);
    EXPECT_NE(text.find(r.wording), std::string::npos) << text;
    EXPECT_EQ(others, r.otherline ? "(Demands 100 pounds of gold for employment by most other nations)" : "");
  }
}

// The sentence depends on three things: a magic path makes him a mage, units under him bring in
// the number he can lead, and without units a size of 4 or more calls him huge. Type 150 is exempt
// from the last.
TEST_F(MercBids, TheCommanderAndTheContractInTheText) {
  const int32_t leaderunit = com[FIXMERCLEADER].unr;
  const int32_t men = leadership(FIXMERCLEADER);
  ASSERT_GT(men, 0);
  // The text gives the number he is able to lead, not the three units he has here.
  const std::string n = std::to_string(men);
  struct {
    const char *what;
    bool troops, magic;
    int32_t mnr, size;
    std::string sentence;
  } rows[] = {
      {"mage with men", true, true, FIXLEADERTYPE, 2, "The mage Grimwald commands " + n + " men and"},
      {"men without magic", true, false, FIXLEADERTYPE, 2, "Grimwald commands " + n + " men and"},
      {"lone mage", false, true, FIXLEADERTYPE, 2, "The mage Grimwald doesn't command any men and"},
      {"huge alone", false, false, FIXLEADERTYPE, 4, "Grimwald doesn't command any men but is quite huge himself. and"},
      {"small alone", false, false, FIXLEADERTYPE, 3, "Grimwald doesn't command any men and"},
      {"type 150, whatever its size", false, false, 150, 6, "Grimwald doesn't command any men and"},
  };
  // Sizes belong to the monster type and are shared by every unit of it, so each row restores them
  // before the next one runs.
  const int16_t size0 = mondata[FIXLEADERTYPE].size, size150 = mondata[150].size;
  for (const auto &r : rows) {
    SCOPED_TRACE(r.what);
    // Putting these units in squad 77 gives the commander his men; -1 takes them away again.
    for (int32_t u = 29; u <= 31; u++) setunitsnr(u, r.troops ? 77 : -1);
    com[FIXMERCLEADER].paths[0] = r.magic ? 1 : 0;
    setunitmnr(leaderunit, r.mnr);
    mondata[r.mnr].size = static_cast<int16_t>(r.size);
    // rfind() from position 0 can match only at the very start, so the offer must begin with the
    // sentence.
    EXPECT_EQ(offer(FIXA).rfind(r.sentence, 0), 0u) << offer(FIXA);
    mondata[FIXLEADERTYPE].size = size0, mondata[150].size = size150;
  }
  setunitmnr(leaderunit, FIXLEADERTYPE);
  // With two months left the company names no price and takes no bid; in the last month bidding
  // opens again.
  merc[CO].monthsleft = 2;
  EXPECT_NE(offer(FIXA).find(" and has 2 month remaining on current contract"), std::string::npos);
  EXPECT_EQ(offer(FIXA).find("demands"), std::string::npos);
  EXPECT_FALSE(mercbiddable(CO));
  merc[CO].monthsleft = 1;
  EXPECT_TRUE(mercbiddable(CO));
}

// The opening bid is the smaller of price and treasury: of 500 it takes 100 and leaves 400, of 30
// it takes all 30, and then there is nothing left to raise with.
TEST_F(MercBids, HireStartsAtThePriceOrTheTreasury) {
  struct {
    int32_t gold, start, left, plus;
  } rows[] = {{500, 100, 400, 1}, {30, 30, 0, 0}, {0, 0, 0, 0}};
  for (const auto &r : rows) {
    kingdom[FIXA].gold = r.gold;
    const int32_t bid = startmercbid(FIXA, CO);
    EXPECT_EQ(bid, r.start) << r.gold;
    EXPECT_EQ(kingdom[FIXA].gold, r.left) << r.gold;
    EXPECT_EQ(mercbidplusok(FIXA, bid), r.plus) << r.gold;
    EXPECT_EQ(kingdom[FIXA].mercbid[CO], 0) << "nothing is stored before the panel's Ok";
    // Placing takes no further gold, so the withdrawal after it must restore the treasury to the
    // pound.
    placemercbid(FIXA, CO, bid, FIXCAPA);
    withdrawmercbid(FIXA, CO);
    EXPECT_EQ(kingdom[FIXA].gold, r.gold) << "a withdrawn bid gives back all it took";
  }
}

TEST_F(MercBids, HireTwiceReturnsTheFirstBidBeforeTheSecond) {
  kingdom[FIXA].gold = 250;
  int32_t bid = startmercbid(FIXA, CO);
  // Two raises bring the bid from 100 to 102 and the treasury from 150 to 148.
  bid = raisemercbid(FIXA, raisemercbid(FIXA, bid));
  placemercbid(FIXA, CO, bid, FIXCAPA);
  EXPECT_EQ(kingdom[FIXA].mercbid[CO], 102);
  EXPECT_EQ(kingdom[FIXA].mercland[CO], FIXCAPA);
  EXPECT_EQ(kingdom[FIXA].gold, 148);
  // Starting anew first returns the stored 102, making 250 again, and then takes 100. In the other
  // order, or without the return, the nation would pay for both bids.
  bid = startmercbid(FIXA, CO);
  EXPECT_EQ(bid, 100);
  EXPECT_EQ(kingdom[FIXA].gold, 150) << "the treasury never pays twice";
  EXPECT_EQ(kingdom[FIXA].mercbid[CO], 0);
  EXPECT_EQ(kingdom[FIXA].mercland[CO], -1);
  // Lowered to nothing, the bid stores nothing and all its gold is back.
  while (bid > 0) bid = lowermercbid(FIXA, bid);
  EXPECT_EQ(lowermercbid(FIXA, 0), 0);
  // A bid of 0 stores no province either, although one is passed in.
  placemercbid(FIXA, CO, bid, FIXCAPA);
  EXPECT_EQ(kingdom[FIXA].mercbid[CO], 0);
  EXPECT_EQ(kingdom[FIXA].mercland[CO], -1);
  EXPECT_EQ(kingdom[FIXA].gold, 250);
}

TEST_F(MercBids, TheBidStopsWhereTheStoredWordStillCounts) {
  // More than any bid can reach, so only the limit on the bid itself can refuse a raise.
  kingdom[FIXA].gold = 100000;
  struct {
    int32_t bid, plus;
  } rows[] = {{MAXMERCBID - 1, 1}, {MAXMERCBID, 0}, {65535, 0}};
  for (const auto &r : rows) EXPECT_EQ(mercbidplusok(FIXA, r.bid), r.plus) << r.bid;
  EXPECT_EQ(raisemercbid(FIXA, MAXMERCBID), MAXMERCBID);
  EXPECT_EQ(kingdom[FIXA].gold, 100000) << "a refused plus takes no gold";
  // A price past the limit starts the bid at the limit.
  merc[CO].minpay = 30000;
  // prices[1] is the percentage of FIXA, so the price is 30000 * 200 / 100 = 60000, which is over
  // the limit.
  merc[CO].prices[1] = 200;
  EXPECT_EQ(startmercbid(FIXA, CO), MAXMERCBID);
  EXPECT_EQ(kingdom[FIXA].gold, 100000 - MAXMERCBID);
  // A stored word past the signed range was never paid and gives nothing back.
  kingdom[FIXB].gold = 0;
  kingdom[FIXB].mercbid[CO] = 65535;
  withdrawmercbid(FIXB, CO);
  EXPECT_EQ(kingdom[FIXB].gold, 0);
  EXPECT_EQ(kingdom[FIXB].mercbid[CO], 0);
}

}  // namespace
}  // namespace mercbids_test_file
