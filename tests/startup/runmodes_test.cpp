/*
 * Checks what the start-up code sets up before a game runs: which nations become computer players,
 * the full-screen size that is settled on, sprite numbers worked out from labels, and the state
 * general_init() leaves behind. The tests work directly on the program's global tables, so the
 * nation rows are saved and restored around each player test, and the sprite test puts back the
 * one field it changes. Cases that end the program run as death tests in a child process, which
 * keeps their changes to globals away from the checks that follow.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "fixture.h"
#include "battleview/burning.h"
#include "foundation/fatal.h"
#include "frontend/participants.h"
#include "game/guardwords.h"
#include "game/records_kingdom.h"
#include "game/records_unit.h"
#include "game/reset.h"
#include "game/runpaths.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "startup/main.h"
#include "startup/runmodes.h"
#include "foundation/sprfiles.h"
#include "startup/spritelabels.h"

namespace {

// Zeroing the whole row first keeps fields of the shipped nation from leaking into a test. The
// name must fit the row's name field, its end mark included.
void setnation(int32_t k, const char *name, int16_t state, int16_t era) {
  memset(&nationdata[k], 0, sizeof nationdata[k]);
  strcpy(nationdata[k].name, name);
  nationdata[k].state = state;
  nationdata[k].era = era;
}

// The shipped rows are put back after each test.
class AllAi : public testing::Test {
 protected:
  void SetUp() override {
    memcpy(saved, nationdata, sizeof saved);
    cleargame(1);
    // Rows 0..4 have the chosen era too: they must still never be players.
    for (int32_t k = 0; k < FIRSTNATION; k++) nationdata[k].era = 3;
    // For era 3 only rows 6, 7 and 9 qualify. Row 5 fails by its era, row 8 by its state, and row
    // 11 only because it stands after the end row.
    setnation(5, "Early", 0, 1);
    setnation(6, "Late", 0, 3);
    setnation(7, "Ziziv", 0, 3);
    setnation(8, "Unused", NS_FREE, 3);
    setnation(9, "Other late", 0, 3);
    setnation(10, "end", NS_END, 0);
    setnation(11, "Beyond the end", 0, 3);
  }
  void TearDown() override { memcpy(nationdata, saved, sizeof saved); }

  // Scans every row instead of stopping at the end row, so a player wrongly made beyond it would
  // show up. The result is in ascending row order, which the expected lists rely on.
  std::vector<int32_t> computers() {
    std::vector<int32_t> ks;
    for (int32_t k = 0; k < NATIONROWS; k++)
      if (kingdom[k].controller == CTRL_AI) {
        EXPECT_EQ(kingdom[k].ailevel, 2) << k;
        ks.push_back(k);
      }
    return ks;
  }

  nationrow saved[NATIONROWS];
};

TEST_F(AllAi, OnlyNationsInUseOfTheEra) {
  allaiplayers(3, 0);
  EXPECT_EQ(computers(), (std::vector<int32_t>{6, 7, 9}));
  for (int32_t k : {0, 1, 4, 8, 11}) EXPECT_NE(kingdom[k].controller, CTRL_AI) << k;
}

TEST_F(AllAi, AlmostLeavesZizivOut) {
  allaiplayers(3, 1);
  EXPECT_EQ(computers(), (std::vector<int32_t>{6, 9}));
  // The second choice starts from a cleared game, since computers() would also list players left
  // over from the first.
  cleargame(1);
  allaiplayers(1, 1);
  EXPECT_EQ(computers(), (std::vector<int32_t>{5}));
}

int32_t okonly(int32_t w, int32_t h, const std::vector<std::pair<int32_t, int32_t>> &taken) {
  for (auto &s : taken)
    if (s.first == w && s.second == h) return 1;
  return 0;
}

// bydisplay() is passed as a plain function and can't carry a case's list itself, so the list is
// handed over here and must be set before each fitfullscreen() call.
std::vector<std::pair<int32_t, int32_t>> display;
int32_t bydisplay(int32_t w, int32_t h, int32_t) { return okonly(w, h, display); }

// Width and height are lowered separately: 1280x400 ends as 640x400, because its height is already
// under 480. With nothing accepted the result is still 640x480, so the caller gets a size even
// when the display refused it.
TEST(FullScreen, RefusedSizesAreLoweredTwiceAtMost) {
  struct {
    int32_t w, h;
    std::vector<std::pair<int32_t, int32_t>> taken;
    int32_t expw, exph;
  } cases[] = {
      {1600, 1200, {{1600, 1200}}, 1600, 1200},
      {1600, 1200, {{800, 600}}, 800, 600},
      {1600, 1200, {{640, 480}}, 640, 480},
      {1600, 1200, {}, 640, 480},           // no further fallback
      {0, 0, {{1024, 768}}, 1024, 768},     // unset
      {0, 0, {}, 640, 480},
      {640, 400, {{640, 400}}, 640, 400},
      {700, 500, {}, 640, 480},             // only what is above the limit is lowered
      {1280, 400, {}, 640, 400},
      {-2, -2, {{-2, -2}}, -2, -2},         // the desktop
  };
  for (auto &c : cases) {
    display = c.taken;
    int32_t w = c.w, h = c.h;
    fitfullscreen(&w, &h, 32, bydisplay);
    EXPECT_EQ(w, c.expw) << c.w << "x" << c.h;
    EXPECT_EQ(h, c.exph) << c.w << "x" << c.h;
  }
}

// The labels of the shipped unit sheet.
TEST(SpriteLabels, ReferencesBecomeSpritesOfTheLabel) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  initsprites(ORV4_DATADIR);
  // The bad number is set in the child only. That also matters because spritelabels() works once
  // per process: the call below must be the first one here.
  EXPECT_EXIT(
      {
        mondata[0].spr = 100000;
        spritelabels();
      },
      testing::ExitedWithCode(1), "bad label, mon no one \\(0\\)");
  int32_t keep = mondata[0].spr;
  // 1999 splits into label 1 and offset 999, hence the expected unitlabels[1] + 999.
  mondata[0].spr = 1999;
  spritelabels();
  EXPECT_GT(unitlabels[1], 0);
  EXPECT_EQ(mondata[0].spr, unitlabels[1] + 999);
  mondata[0].spr = 1999;
  spritelabels();  // once per process
  EXPECT_EQ(mondata[0].spr, 1999);
  mondata[0].spr = keep;
}

TEST(GeneralInit, MakesTheTemporaryDirectoryAfreshAndPrivate) {
  freshstart();
  // A leftover file, so that the count of 0 entries below proves the old contents went.
  touch(std::string(temppath) + "/tmp_fl");
  // Spoiled on purpose: the 12345 expected below must then have been written by general_init().
  guardword3 = 0;
  lastparticipant = 3, lastburn = 7;  // a new game's choice and a battle's fires of an earlier game
  general_init();
  EXPECT_EQ(lastparticipant, -1);
  EXPECT_EQ(lastburn, -1);
  EXPECT_EQ(entries(temppath), 0);
  struct stat st;
  ASSERT_EQ(stat(temppath, &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  for (int32_t g : {guardword1, guardword2, guardword3, guardword4, guardword5}) EXPECT_EQ(g, 12345);
  EXPECT_EQ(highestunit, -1);
}

// The old directory is removed through the killtmpfiles hook. With the hook cleared, the one from
// freshstart() is still there when general_init() wants to make its own, and the run must stop.
TEST(GeneralInit, ADirectoryThatStaysIsFatal) {
  freshstart();
  EXPECT_EXIT(
      {
        quit_hooks.killtmpfiles = nullptr;
        general_init();
      },
      testing::ExitedWithCode(1), "Failed to create temp directory properly \\(already existed\\)");
}

}  // namespace
