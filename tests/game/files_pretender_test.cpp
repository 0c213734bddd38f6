// Saved pretender gods: saved, loaded into free slots, counted without
// touching the game in play.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/paths.h"
#include "foundation/strings.h"
#include "game/files_header.h"
#include "game/files_pretender.h"
#include "game/passwords.h"
#include "game/records_com.h"
#include "game/records_orvanes.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/runpaths.h"
#include "tests/game/filesfixture.h"
#include "tests/support/game/fixturegame.h"

namespace files_pretender_test_file {

namespace {

using bytes = std::vector<uint8_t>;

// Slots to load into. They lie at or above the highest records of the fixture game, so a load
// leaves highestcom at 20 and highestunit at 40.
enum { SLOTC = 20, SLOTU = 40 };

std::string godfile(int32_t nation, int32_t index) {
  char p[GAMEPATHLEN];
  gamefilename(p, sizeof p, "newlords", 0, nation, index);
  return p;
}

// Compares raw bytes, padding included, so it also catches a change in a field the test doesn't
// name.
template <typename T>
bool same(const T &a, const T &b) {
  return memcmp(&a, &b, sizeof a) == 0;
}

// Starts each test without saved gods for FIXA, because files outlast a test and snl takes a free
// index. Record 0 gets a title of its own, which lets a test tell the saved sway from the
// nation's.
class Pretenders : public testing::Test {
 protected:
  void SetUp() override {
    mystrcpy(savepath, ".", sizeof savepath);
    dbglevel = 1;
    makefixturegame();
    for (int32_t i = 0; i < MAXNEWLORDS; i++) remove(godfile(FIXA, i).c_str());
    // The pretender design builds the god's sway in record 0.
    orvanes[0] = orvanes[FIXA];
    mystrcpy(orvanes[0].title, "the Designed", TITLELEN);
  }
};

TEST_F(Pretenders, ASavedGodLoadsIntoTheGivenSlots) {
  ASSERT_EQ(snl("newlords", FIXA, 0, FIXGODA, natpassword[FIXA], 1), 1);
  ASSERT_EQ(snl("newlords", FIXA, 0, FIXPROPHETA, "", 0), 1);
  EXPECT_EQ(std::string(lastcreatedpath), godfile(FIXA, 1));
  // Kept for comparison: snl saved the sway from record 0, and lnl without a last argument puts it
  // into orvanes[FIXA].
  const orvanesrec design = orvanes[0];

  char pw[PASSWORDLEN];
  int32_t type = -1;
  ASSERT_EQ(lnl("newlords", FIXA, SLOTC, SLOTU, pw, 0, &type), 1) << gamefileerror;
  EXPECT_EQ(type, 1);
  EXPECT_TRUE(checkpassword(FIXAPASSWORD, pw));
  EXPECT_STREQ(com[SLOTC].name, "Solace");
  EXPECT_EQ(com[SLOTC].unr, SLOTU);
  EXPECT_EQ(unit[SLOTU].cnr, SLOTC);
  EXPECT_EQ(unit[SLOTU].mnr, FIXGODTYPE);
  EXPECT_EQ(com[SLOTC].items[0], 3);
  EXPECT_EQ(highestcom, SLOTC);
  EXPECT_EQ(highestunit, SLOTU);
  EXPECT_TRUE(same(orvanes[FIXA], design)) << "a new game takes the god's sway";

  // Into a record of the caller's instead, the nation's stays as it is.
  orvanesrec sway{};
  // Makes the nation's record differ from the saved sway, so that an overwrite by lnl would show.
  mystrcpy(orvanes[FIXA].title, "the Living", TITLELEN);
  const orvanesrec live = orvanes[FIXA];
  ASSERT_EQ(lnl("newlords", FIXA, SLOTC + 1, SLOTU + 1, pw, 1, &type, &sway), 1);
  EXPECT_EQ(type, 0);
  EXPECT_EQ(pw[0], 0) << "an empty password stays empty";
  EXPECT_STREQ(sway.title, "the Designed");
  EXPECT_TRUE(same(orvanes[FIXA], live));
}

TEST_F(Pretenders, CountingReadsTheFilesOnly) {
  ASSERT_EQ(snl("newlords", FIXA, 0, FIXGODA, "", 1), 1);
  ASSERT_EQ(snl("newlords", FIXA, 0, FIXGODA, "", 2), 1);
  ASSERT_EQ(snl("newlords", FIXA, 0, FIXPROPHETA, "", 2), 1);
  // Counting by type depends on what the files hold, so records that a load could spill into are
  // copied here and compared afterwards.
  const unitrec u0 = unit[0];
  const comrec c0 = com[0];
  const orvanesrec sway = orvanes[FIXA];
  const int32_t hu = highestunit, hc = highestcom;
  struct {
    // A type of -1 counts the saved gods of any type: one of type 1 and two of type 2 give 3,
    // while type 0 finds none.
    int32_t type, count;
  } cases[] = {{-1, 3}, {1, 1}, {2, 2}, {0, 0}};
  for (auto &c : cases) EXPECT_EQ(loadnewlords(FIXA, c.type), c.count) << c.type;
  EXPECT_TRUE(same(unit[0], u0));
  EXPECT_TRUE(same(com[0], c0));
  EXPECT_TRUE(same(orvanes[FIXA], sway));
  EXPECT_EQ(highestunit, hu);
  EXPECT_EQ(highestcom, hc);

  // Gods high up the index range count as well, whatever lies below them.
  for (int32_t i = 0; i < 3; i++) remove(godfile(FIXA, i).c_str());
  ASSERT_EQ(snl("newlords", FIXA, 0, FIXGODA, "", 1), 1);
  ASSERT_EQ(movefile(godfile(FIXA, 0).c_str(), godfile(FIXA, 60).c_str()), 1);
  EXPECT_EQ(loadnewlords(FIXA, -1), 1);
}

TEST_F(Pretenders, DamagedOrMissingGodsAreRefusedAndLeaveTheSlots) {
  ASSERT_EQ(snl("newlords", FIXA, 0, FIXGODA, "", 1), 1);
  const bytes good = filebytes(godfile(FIXA, 0));
  const unitrec u = unit[SLOTU];
  const comrec c = com[SLOTC];
  const orvanesrec sway = orvanes[FIXA];
  int32_t type;
  struct {
    const char *what;
    int32_t index;
    int32_t flipat;  // -1: the file as saved
    // Part of the expected message. An empty one matches whatever gamefileerror holds, so the
    // missing file is checked by its return value and the untouched slots.
    const char *reason;
  } cases[] = {
      {"no such file", 5, -1, ""},
      {"index past the last", MAXNEWLORDS, -1, "lnl: no saved god 200"},
      {"negative index", -1, -1, "lnl: no saved god -1"},
      {"checksum", 0, static_cast<int32_t>(good.size()) - 20, "2h God-file for"},
  };
  for (auto &k : cases) {
    // Each round starts from the good bytes, so the damage of one case doesn't reach the next.
    bytes b = good;
    // One bit changed 20 bytes before the end is enough for the file to be refused.
    if (k.flipat >= 0) b[k.flipat] ^= 0x10;
    writebytes(godfile(FIXA, 0), b);
    EXPECT_EQ(lnl("newlords", FIXA, SLOTC, SLOTU, nullptr, k.index, &type), -1) << k.what;
    EXPECT_NE(std::string(gamefileerror).find(k.reason), std::string::npos) << k.what << ": " << gamefileerror;
    EXPECT_TRUE(same(unit[SLOTU], u) && same(com[SLOTC], c) && same(orvanes[FIXA], sway)) << k.what;
  }
}

TEST_F(Pretenders, The201stGodIsRefused) {
  ASSERT_EQ(snl("newlords", FIXA, 0, FIXGODA, "", 1), 1);
  // Copies fill indexes 1 to 199, which with the saved god at 0 makes MAXNEWLORDS, 200 files, and
  // leaves snl no free index.
  for (int32_t i = 1; i < MAXNEWLORDS; i++) ASSERT_GT(copyfile(godfile(FIXA, 0).c_str(), godfile(FIXA, i).c_str()), 0);
  EXPECT_EQ(loadnewlords(FIXA, 1), MAXNEWLORDS);
  EXPECT_EXIT(snl("newlords", FIXA, 0, FIXGODA, "", 1), testing::ExitedWithCode(1), "too many saved gods");
}

// -1 names no commander, and FIXFREECOM1 is a free slot without a unit. The two messages show that
// separate checks stop them.
TEST_F(Pretenders, AGodWithoutABodyCannotBeSaved) {
  EXPECT_EXIT(snl("newlords", FIXA, 0, -1, "", 0), testing::ExitedWithCode(1), "snl1");
  EXPECT_EXIT(snl("newlords", FIXA, 0, FIXFREECOM1, "", 0), testing::ExitedWithCode(1), "snl2");
}

}  // namespace

}  // namespace files_pretender_test_file
