// The random event table: its accessors and the start-up check that refuses
// scripted events without any limit.
#include "gamedata/events.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/guardwords.h"
#include "game/reset.h"
#include "game/settings.h"

namespace {

// The tests overwrite the global event table, so its bytes are saved before each test and put back
// afterwards. That lets the shipped table be checked whatever ran earlier.
class Events : public testing::Test {
 protected:
  void SetUp() override { memcpy(saved, evtdata, sizeof evtdata); }
  void TearDown() override { memcpy(evtdata, saved, sizeof evtdata); }
  // Row n with the given codes; the table ends after it.
  static void row(int n, int rarity, std::initializer_list<std::pair<int, int64_t>> effs,
                  std::initializer_list<std::pair<int, int>> reqs = {}) {
    // Clearing the row first leaves code 0 in the unused slots, which ends a list shorter than its
    // array.
    evtdata[n] = {};
    evtdata[n].text = "An event.";
    evtdata[n].rarity = (int8_t)rarity;
    int i = 0;
    for (auto &e : effs) evtdata[n].effkind[i] = (int16_t)e.first, evtdata[n].effval[i++] = e.second;
    i = 0;
    for (auto &r : reqs) evtdata[n].reqkind[i] = (int16_t)r.first, evtdata[n].reqval[i++] = r.second;
    // Writing row n also replaces row n + 1, so a test has to fill its rows in ascending order,
    // and n + 1 must stay below EVENTROWS.
    evtdata[n + 1] = {};
    evtdata[n + 1].text = "end";
    evtdata[n + 1].rarity = EVT_END;
  }
  static evtrow saved[EVENTROWS];
};
evtrow Events::saved[EVENTROWS];

}  // namespace

TEST_F(Events, ValuesOfTheFirstCodeUntilTheListEnds) {
  row(0, EVT_GOOD, {{42, 10}}, {{2, 30}});
  row(1, EVT_GOOD, {{12, 5}, {42, 70}, {12, 9}, {0, 0}, {8, 3}}, {{14, 1}, {2, 20}});
  struct {
    // Code 12 stands twice in row 1 and its first value, 5, wins. Code 8 comes after the 0 entry,
    // so the caller's default of -1 is returned.
    int evt, code, want;
  } effs[] = {{0, 42, -1}, {1, 42, 70}, {1, 12, 5}, {1, 8, -1}, {1, 99, -1}};
  for (auto &c : effs) EXPECT_EQ(evteffval(c.evt, c.code, -1), c.want) << c.evt << " " << c.code;
  EXPECT_EQ(evtreqval(0, 2, -7), -7) << "event 0 is real, but its values cannot be read";
  EXPECT_EQ(evtreqval(1, 2, 0), 20);
  EXPECT_EQ(evtreqval(1, 5, 4), 4);
  evtdata[1].effkind[1] = -1;  // a code below 1 ends the list
  EXPECT_EQ(evteffval(1, 12, 0), 5);
  EXPECT_EQ(evteffval(1, 42, 0), 0);
  // the low 32 bits of a 64-bit value
  row(2, EVT_BAD, {{77, (int64_t)1 << 40 | 0x400000}});
  // Bit 40 is lost when the value is cut to 32 bits, which leaves 0x400000.
  EXPECT_EQ(evteffval(2, 77, 0), 0x400000);
  EXPECT_EXIT(evteffval(EVENTROWS, 42, 0), testing::ExitedWithCode(1), "evteffval: bad evtnr");
  EXPECT_EXIT(evtreqval(EVENTROWS, 2, 0), testing::ExitedWithCode(1), "evtreqval: bad evtnr");
}

TEST_F(Events, FindevtidComparesAllSixtyFourBits) {
  row(0, EVT_SCRIPTED, {{42, 1}});
  row(1, EVT_SCRIPTED, {{42, 1}, {40, (int64_t)1 << 33 | 17}});
  row(2, EVT_SCRIPTED, {{40, 17}});
  row(3, EVT_SCRIPTED, {{40, 17}});
  // Row 1 holds 2^33 + 17, whose low 32 bits are also 17, so a 32-bit comparison would answer 1
  // here. Of the equal rows 2 and 3 the lower one is returned.
  EXPECT_EQ(findevtid(17), 2);
  EXPECT_EQ(findevtid((int64_t)1 << 33 | 17), 1);
  EXPECT_EQ(findevtid(18), -1);
  // An end mark in row 0 hides the rows behind it, although row 2 still holds 17.
  evtdata[0].rarity = EVT_END;
  EXPECT_EQ(findevtid(17), -1);
}

TEST_F(Events, TheShippedTablePassesTheStartUpCheck) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(countsupercommon(), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  cleargame(1);
  setguardwords();
  textonly = 1;
  // Returning is the whole test, because a super common event would make this call exit with code
  // 1.
  checkevents();
}

TEST_F(Events, OnlyScriptedEventsWithoutALimitAreSuperCommon) {
  struct {
    int rarity;
    std::initializer_list<std::pair<int, int>> reqs;
    bool super;
  } cases[] = {
      {EVT_SCRIPTED, {{53, 3}}, true},            // rare, but every month again
      {EVT_SCRIPTED, {{53, 3}, {58, 2}}, false},  // at most twice
      {EVT_SCRIPTED, {{53, 6}, {58, 1}}, true},   // too common for the unique limit
      {EVT_SCRIPTED, {{53, 1}}, false},
      {EVT_SCRIPTED, {{61, 994}}, false},
      {EVT_SCRIPTED, {{51, 1}}, false},
      {EVT_SCRIPTED, {{59, 4}}, false},
      {EVT_SCRIPTED, {{5, 1}, {2, 50}}, true},
      {EVT_WORLDSCRIPTED, {{20, 12}}, true},
      {EVT_WORLD, {}, false},  // never scripted
      {EVT_GOOD, {}, false},
  };
  for (auto &c : cases) {
    // Row 0 will do here: evtreqval gives only the default for event 0, but the count still
    // depends on the requirements stored in that row.
    row(0, c.rarity, {{42, 10}}, c.reqs);
    testing::internal::CaptureStdout();
    int32_t n = countsupercommon();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(n, c.super ? 1 : 0) << c.rarity << " " << out;
    EXPECT_EQ(out.empty(), !c.super) << out;
  }
  row(0, EVT_SCRIPTED, {{42, 10}}, {{53, 3}});
  EXPECT_EXIT(checkevents(), testing::ExitedWithCode(1), "super common event");
  testing::internal::CaptureStdout();
  countsupercommon();
  // The 3 after r is the value given for requirement 53.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Super common event (r3 u0): An event.\n");
}
