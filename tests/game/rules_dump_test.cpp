// The unit dump in the log and the stops over units no rule can handle.
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <string>
#include "foundation/fatal.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_unit.h"
#include "game/rules_dump.h"
#include "gamedata/nations.h"
#include "tests/game/rulesfixture.h"
#include "tests/game/unitfixture.h"

// From game/settings.h, whose constants clash with the record sizes.
#include "game/settings.h"
#include "game/squadunits.h"

namespace {

// Checks the text a unit dump leaves in the log and the checks that stop the program over bad
// units. The stopping calls run in child processes, so their results come back as an exit code, as
// text on stderr or as files read afterwards. This reader returns an empty string for a file that
// cannot be opened, so a popup file never written shows up as a failed comparison.
std::string readfile(const char *name) {
  FILE *f = fopen(name, "rb");
  if (!f) return "";
  std::string s;
  for (int ch; (ch = fgetc(f)) != EOF;) s += (char)ch;
  fclose(f);
  return s;
}

enum { LORD = 6940 };

class Dump : public testing::Test {
 protected:
  void SetUp() override {
    emptygame(10);
    maketype(LORD, "Test Baron", 20);
    strcpy(nationdata[7].name, "Testland");
    // The hooks are global, so each test begins with none installed.
    bug_hooks = {};
  }
};

TEST_F(Dump, DumpShowsOwnerTypeAndBattleState) {
  int32_t u = placeunit(LORD, 7, 3);
  setunitsnr(u, 35001);
  unit[u].order = 4;
  unit[u].x = 5;
  unit[u].y = 6;
  dumpunit(u);
  EXPECT_EQ(readlog(),
            "--------- Unit nbr 0 ------------\n"
            "owner: 7 (Testland)\n"
            "type: 6940 (Test Baron)\n"
            "hp: 10  lnr: 3  snr: 35001  order: 4\n"
            "x:5  y:6\n"
            "\n");
}

TEST_F(Dump, DumpOfBadNumbersAndEmptyTypes) {
  dumpunit(200000);
  EXPECT_EQ(readlog(), "--------- Unit nbr 200000 ------------\n\n");
  // The log is emptied so that the next comparison sees the second dump alone.
  dbgreset();
  // An owner without a name is shown as a bare number, and type 0 leaves out the type, hit point
  // and position lines.
  int32_t u = placeunit(0, 250, 3);
  dumpunit(u);
  EXPECT_EQ(readlog(), "--------- Unit nbr 0 ------------\nowner: 250\n\n");
}

// The hooks store here what they were shown. They run in the child, so the parent's copies never
// change and the child has to print them itself.
static int32_t shownbox = -1;
static std::string shownpopup;

TEST_F(Dump, Bug3StopsOnlyOnTheLow16Bits) {
  int32_t u = placeunit(LORD, 7, 3);
  // 65536 is 0x10000, whose low 16 bits are 0, so the call returns without logging.
  bug3(65536, "exeord: bad unr", u);
  EXPECT_EQ(readlog(), "");
  EXPECT_EXIT(bug3(1, "exeord: bad unr", u), testing::ExitedWithCode(1), "exeord: bad unr");
}

TEST_F(Dump, Bug3LogsDumpsShowsAndStops) {
  int32_t u = placeunit(LORD, 7, 3);
  // Exit code 1 shows that bug3 itself stopped the child; 3 would mean the unit box was opened in
  // text mode.
  EXPECT_EQ(childexit([&] {
              textonly = 1;
              bug_hooks.ustatbox = [](int32_t) { _exit(3); };  // no window: never shown
              freopen("popup.txt", "w", stdout);
              bug3(1, "hp: bad", u);
            }),
            1);
  EXPECT_EQ(readfile("popup.txt"), "Något gick fel\n\n unit 0\n\nhp: bad\n");
  EXPECT_EQ(readlog().find("bug3 0: hp: bad\n--------- Unit nbr 0 ---"), 0u) << readlog();

  // The quit hook prints what both boxes received, which shows that they were called before the
  // program ended.
  EXPECT_EXIT(
      {
        textonly = 0;
        bug_hooks.msgbox = [](const char *t) { shownpopup = t; };
        bug_hooks.ustatbox = [](int32_t unr) { shownbox = unr; };
        quit_hooks.killtmpfiles = [] { fprintf(stderr, "[%s|%d]", shownpopup.c_str(), shownbox); };
        bug3(1, "hp: bad", u);
      },
      testing::ExitedWithCode(1), "\\[Något gick fel\n\n unit 0\n\nhp: bad\\|0\\]");
}

TEST_F(Dump, CheckUnitAndCommander) {
  int32_t c = placecom(LORD, 7, 3);
  int32_t u = com[c].unr;
  setunithp(u, 0);
  checkunit(u, "move");  // a unit at 0 hit points passes
  checkcom(c, "move");
  EXPECT_EXIT(checkunit(u + 1, "move"), testing::ExitedWithCode(1), "move: bad unr");
  EXPECT_EXIT(checkunit(-1, "move"), testing::ExitedWithCode(1), "move: bad unr");
  EXPECT_EXIT(checkcom(c + 1, "move"), testing::ExitedWithCode(1), "move: bad cnr 1");
  setunithp(u, -1);
  EXPECT_EXIT(checkcom(c, "move"), testing::ExitedWithCode(1), "move: unit dead");
  // Hit points are restored first, so the unit is alive and the owner is what stops the check.
  setunithp(u, 5);
  unit[u].owner = 200;
  EXPECT_EXIT(checkunit(u, "move"), testing::ExitedWithCode(1), "move: bad owner");
}

}  // namespace
