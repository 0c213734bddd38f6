// The army-size cache of the province view and the count of free units.
#include <gtest/gtest.h>

#include "game/msgs.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_links.h"
#include "game/squadunits.h"
#include "tests/game/rulesfixture.h"

namespace armysizecache_test {

enum { ME = 7, ALLY = 8, FOE = 9, A = 20, B = 21, C = 22 };

class ArmySizeCache : public testing::Test {
 protected:
  void SetUp() override {
    emptygame(5);
    clearallmsgs();
    for (int32_t k : {ME, ALLY, FOE}) kingdom[k].controller = CTRL_HUMAN, kingdom[k].teamleader = (int16_t)k;
    kingdom[ALLY].teamleader = ME;
    armyviewflags = 0;
  }
  void TearDown() override { armyviewflags = 0; }
  static void troops(int32_t mnr, int32_t owner, int32_t lnr, int32_t n) {
    for (int32_t i = 0; i < n; i++) placeunit(mnr, owner, lnr);
  }
  // A scouting report: total, then main type and count, second type and count.
  static void report(int32_t kind, int32_t lnr, int32_t total, int32_t t1, int32_t n1, int32_t t2, int32_t n2) {
    const int32_t m = newmsg(-1, ME, kind, lnr);
    ASSERT_GE(m, 0);
    int32_t *d = msg[m].data;
    d[0] = total, d[1] = t1, d[3] = n1, d[5] = t2, d[4] = n2;
  }
  static void owners(int32_t lnr, int32_t owner, int32_t fortowner) {
    land[lnr].owner = (int16_t)owner;
    land[lnr].fortowner = (int16_t)fortowner;
  }
};

TEST_F(ArmySizeCache, SourcesAndMergeByProvince) {
  // 1: own province: own units, the commander's body among them.
  owners(1, ME, ME);
  troops(A, ME, 1, 3);
  troops(B, ME, 1, 5);
  troops(C, FOE, 1, 4);
  placecom(C, ME, 1);
  // 2: an ally's province: his report merged, the second type overtaking the
  // first swaps them; a first count of 0 takes the total.
  owners(2, ALLY, ALLY);
  troops(A, ME, 2, 2);  // not counted without 0x1000
  report(MSG_ALLYSCOUT, 2, 12, B, 0, C, 3);
  // 3: a foreign province with no report at all.
  owners(3, FOE, FOE);
  troops(A, ME, 3, 1);
  // 4: a foreign province with a damaged report: its types are dropped.
  owners(4, FOE, FOE);
  report(MSG_SCOUT, 4, 30, 9000, 20, -4, 10);
  // 5: own province with 0x2000: the allies' report adds to the same types.
  owners(5, FOE, ME);
  troops(A, ME, 5, 4);
  troops(B, ME, 5, 2);
  report(MSG_ALLYSCOUT, 5, 9, B, 3, C, 6);
  armyviewflags = 0x2000;
  cachearmysizes(ME);
  struct row {
    int32_t lnr, coms, total, t1, n1, t2, n2;
  } rows[] = {
      {1, 1, 9, B, 5, A, 3},     // own units and the commander's body
      {2, 0, 12, B, 12, C, 3},
      {3, 0, 0, -1, 0, -1, 0},
      {4, 0, 30, -1, 0, -1, 0},
      {5, 0, 15, C, 6, B, 5},    // B 2 + 3; C 6 replaces A 4 as second, then swaps
  };
  for (const row &r : rows) {
    const armysizerec &a = armysizecache[r.lnr];
    EXPECT_EQ(a.coms, r.coms) << r.lnr;
    EXPECT_EQ(a.total, r.total) << r.lnr;
    EXPECT_EQ(a.type1, r.t1) << r.lnr;
    EXPECT_EQ(a.count1, r.n1) << r.lnr;
    EXPECT_EQ(a.type2, r.t2) << r.lnr;
    EXPECT_EQ(a.count2, r.n2) << r.lnr;
  }
  // Without 0x2000 province 5 loses the allies' report.
  armyviewflags = 0x1000;
  cachearmysizes(ME);
  EXPECT_EQ(armysizecache[5].total, 6);
  EXPECT_EQ(armysizecache[2].total, 14);  // own units in the ally's province now count
  EXPECT_EQ(armysizecache[2].type1, B);
  EXPECT_EQ(armysizecache[2].count1, 12);
}

TEST_F(ArmySizeCache, FreeUnitsLeaveOutSquadsAndCommanders) {
  troops(A, ME, 1, 3);
  troops(B, ME, 1, 2);
  troops(A, FOE, 2, 4);
  const int32_t led = placeunit(A, ME, 1);
  unit[led].snr = ME * 5000 + 1;
  placecom(A, ME, 1);
  setunithp(placeunit(A, ME, 1, 1), 0);
  struct row {
    int32_t lnr, owner, mnr, want;
  } rows[] = {{1, -1, -1, 5}, {1, ME, A, 3}, {-1, -1, A, 7}, {-1, FOE, -1, 4}, {2, ME, -1, 0}, {3, -1, -1, 0}};
  for (const row &r : rows) EXPECT_EQ(countunitsf(r.lnr, r.owner, r.mnr), r.want) << r.lnr << " " << r.owner;
}

TEST_F(ArmySizeCache, ScoutFlagEmptiesTheCommanderUnitsCache) {
  const int32_t c = placecom(A, ME, 1);
  const int32_t u = placeunit(B, ME, 1);
  setunitsnr(u, ME * 5000 + 3);
  com[c].snr[0] = ME * 5000 + 3;
  setscoutflag(1);
  EXPECT_EQ(comunits(c, nullptr, nullptr), 1);
  setunitsnr(u, -1);  // the cache keeps the old count ...
  EXPECT_EQ(comunits(c, nullptr, nullptr), 1);
  setscoutflag(1);   // ... until the switch goes on again
  EXPECT_EQ(comunits(c, nullptr, nullptr), 0);
  setscoutflag(0);
}

}  // namespace armysizecache_test
