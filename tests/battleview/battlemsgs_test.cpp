// The battle message log: a ring of the last 2000 lines and the overlay's choice.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "battleview/battlemsgs.h"
#include "battleview/refresh.h"

namespace {

// The log is global, so it is emptied before each test and indexes start again at 0.
class BattleMsgs : public testing::Test {
 protected:
  void SetUp() override { clearbattlemsgs(); }
  // Returns the overlay's lines as texts, in the order picked. The buffer of 20 is enough for the
  // 10 rows of the largest mode used here.
  std::vector<std::string> shown(int32_t mode, int32_t scroll) {
    int32_t lines[20];
    int32_t n = pickbattlemsgs(mode, scroll, lines, battlemsgrows(mode));
    std::vector<std::string> v;
    for (int32_t i = 0; i < n; i++) v.push_back(battlemsgtext(lines[i]));
    return v;
  }
};

TEST_F(BattleMsgs, FullLogDropsTheOldestAndKeepsKindsWithTheirTexts) {
  for (int i = 0; i < 2003; i++) battlemsgt(i % 3 + 1, "line %d", i);
  ASSERT_EQ(lastbattlemsg, MAXBATTLEMSGS - 1);
  for (int32_t i : {0, 1, 999, 1998, 1999}) {
    EXPECT_EQ(battlemsgtext(i), "line " + std::to_string(i + 3)) << i;
    EXPECT_EQ(battlemsgkind(i), (i + 3) % 3 + 1) << i;
  }
  // Indexes outside the log give an empty text and kind 0.
  EXPECT_STREQ(battlemsgtext(2000), "");
  EXPECT_EQ(battlemsgkind(-1), 0);
  clearbattlemsgs();
  EXPECT_EQ(lastbattlemsg, -1);
  battlemsg("%s casts %s", "Ana", "Fog");
  EXPECT_STREQ(battlemsgtext(0), "Ana casts Fog");
  EXPECT_EQ(battlemsgkind(0), BM_MAIN);
}

TEST_F(BattleMsgs, LongTextsAreCut) {
  std::string big(1500, 'x');
  battlemsg("%s", big.c_str());
  battlemsgt(BM_DICE, "%s", big.c_str());
  EXPECT_EQ(std::string(battlemsgtext(0)), std::string(BATTLEMSGCHARS, 'x'));
  EXPECT_EQ(std::string(battlemsgtext(1)).size(), static_cast<size_t>(BATTLEMSGCHARS));
  // The format is expanded once: the doubled percent sign becomes one, and a %d that comes in as
  // an argument stays as it is.
  battlemsg("100%% sure %s", "%d");
  EXPECT_STREQ(battlemsgtext(2), "100% sure %d");
}

TEST_F(BattleMsgs, AppendingToAFullLogCostsNoMoreThanToAnEmptyOne) {
  using clk = std::chrono::steady_clock;
  auto cost = [](int n) {
    auto t0 = clk::now();
    for (int i = 0; i < n; i++) battlemsgt(BM_STRIKE, "%d", i);
    return std::chrono::duration<double>(clk::now() - t0).count();
  };
  double first = cost(MAXBATTLEMSGS);  // fills the log
  double full = cost(MAXBATTLEMSGS);   // every one drops the oldest
  // The factor and the extra hundredth of a second leave room for timing noise, but not for moving
  // the whole log at each append.
  EXPECT_LT(full, first * 5 + 0.01);
}

TEST_F(BattleMsgs, OverlayShowsTheNewestLinesOfItsKinds) {
  // Oldest first: kinds 1 2 3 1 2 3 1 1 1 1 1 1, plus an empty line of kind 1.
  const int kinds[] = {1, 2, 3, 1, 2, 3, 1, 1, 1, 1, 1, 1};
  for (int i = 0; i < 12; i++) battlemsgt(kinds[i], "m%d", i);
  // The empty line is the newest of kind 1 but takes no row, so the lists still begin with m11.
  battlemsgt(BM_MAIN, "%s", "");
  // Mode 0 shows kind 1, mode 1 adds kind 2 and mode 2 kind 3. Scroll skips that many matching
  // lines from the newest: kind 1 has eight, so in mode 0 a scroll of 4 leaves m7, m6, m3 and m0,
  // and 8 leaves none.
  struct row {
    int32_t mode, scroll;
    std::vector<std::string> want;
  } table[] = {
      {0, 0, {"m11", "m10", "m9", "m8", "m7"}},
      {0, 4, {"m7", "m6", "m3", "m0"}},
      {1, 0, {"m11", "m10", "m9", "m8", "m7", "m6", "m4", "m3", "m1", "m0"}},
      {1, 7, {"m3", "m1", "m0"}},
      {2, 6, {"m5", "m4", "m3", "m2", "m1", "m0"}},
      {0, 8, {}},
      {2, 40, {}},
  };
  for (const row &r : table) EXPECT_EQ(shown(r.mode, r.scroll), r.want) << r.mode << " " << r.scroll;
  EXPECT_EQ(battlemsgrows(0), 5);
  EXPECT_EQ(battlemsgrows(2), 10);
}

TEST_F(BattleMsgs, ClearingResetsTheScroll) {
  msgscroll = 7;
  clearbattlemsgs();
  EXPECT_EQ(msgscroll, 0);
}

}  // namespace
