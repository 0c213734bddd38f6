// Executing the enabled mods: the order of the passes, what a later mod may
// name, the restore, the re-execution test and the game's mod list.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/fatal.h"
#include "foundation/strings.h"
#include "game/records_gameinfo.h"
#include "game/runpaths.h"
#include "gamedata/general.h"
#include "gamedata/mercs.h"
#include "gamedata/monsters.h"
#include "gamedata/tables.h"
#include "gamedata/weapons.h"
#include "mods/modexec.h"
#include "mods/modfiles.h"
#include "mods/modparse.h"
#include "tests/mods/modfixture.h"

namespace {

using ModExec = ModTest;

const char *const MODA =
    "#modname \"A\"\n#version 3.4\n#newweapon 700\n#name \"Alpha Blade\"\n#dmg 8\n#end\n"
    "#selectweapon \"Beta Blade\"\n#dmg 1\n#end\n#poppergold 150\n";
const char *const MODB =
    "#modname \"B\"\n#newweapon 701\n#name \"Beta Blade\"\n#end\n#selectweapon \"Alpha Blade\"\n#dmg 9\n#end\n";

TEST_F(ModExec, ElevenPassesPerModInOrderAndLaterModsNameEarlierOnes) {
  writemodfile("a.om", MODA);
  writemodfile("b.om", MODB);
  dbglevel = 1;
  // The count may already stand above zero, so the test compares with its value before the run.
  const int32_t refused = modrefusals;
  testing::internal::CaptureStderr();
  runmods({"a.om", "b.om"});
  const std::string err = testing::internal::GetCapturedStderr();
  const char *const passes[] = {"weapons", "armors", "units",   "names",    "magic sites", "nations",
                                "spells",  "magic items", "general", "poptypes", "mercs"};
  const auto lines = loglines(" Loading ");
  // Eleven passes for each of the two mods. All of a.om's come first: lines[10] is its mercs pass,
  // lines[11] the weapons pass of b.om.
  ASSERT_EQ(lines.size(), 22u);
  for (int32_t m = 0; m < 2; m++)
    for (int32_t p = 0; p < 11; p++)
      EXPECT_EQ(lines[m * 11 + p], std::string(" Loading ") + passes[p] + " " + (m ? "b.om" : "a.om") + "\n");
  // A ran before B made the blade it names; B finds A's.
  EXPECT_EQ(modrefusals, refused + 1);
  EXPECT_NE(err.find("a.om:7: Bad #selectweapon command"), std::string::npos) << err;
  EXPECT_EQ(weapondata[700].dmg, 9);
  EXPECT_STREQ(weapondata[701].name, "Beta Blade");
  EXPECT_EQ(poppergold, 150);
}

TEST_F(ModExec, TheSameListGivesTheSameTablesAndTheRestoreGivesEveryByteBack) {
  writemodfile("a.om", MODA);
  writemodfile("b.om", MODB);
  // The shipped example, copied as an operator would install it.
  {
    FILE *f = fopen(ORV4_SOURCE_DIR "/data/mods/example_arms.om", "rb");
    ASSERT_NE(f, nullptr);
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    fclose(f);
    writemodfile("example_arms.om", text);
  }
  testing::internal::CaptureStderr();
  runmods({"example_arms.om", "a.om", "b.om"});
  const std::string once = modtablebytes();
  // On the tables left by the first run a.om would find the Beta Blade that was missing before;
  // the run has to start from restored tables to repeat the same result.
  runmods({"example_arms.om", "a.om", "b.om"});
  testing::internal::GetCapturedStderr();
  {
    const std::string again = modtablebytes();
    // d stops at the first differing byte, or at the shorter length. With the two table sizes in
    // the message it helps to place the difference, since modtablebytes puts mercdata and
    // weapondata first.
    size_t d = 0;
    while (d < once.size() && d < again.size() && once[d] == again[d]) d++;
    EXPECT_TRUE(once == again) << "executing the same list again changes nothing; first difference at " << d << " of "
                               << once.size() << "/" << again.size() << " merc " << sizeof mercdata << " w " << sizeof weapondata;
  }
  // Without this the equality above would also hold for mods that did nothing.
  EXPECT_FALSE(once == restored);

  // What no kept copy holds is put back too.
  mystrcpy(fixednames[12], "Somebody", NAMELEN);
  modspritecounters[SPRC_MONSTER].next += 7;
  modspritecounters[SPRC_ITEM].next += 3;
  restoretables();
  EXPECT_TRUE(restored == modtablebytes());
  EXPECT_EQ(fixednames[12][0], 0);
  EXPECT_EQ(poppergold, 100);
}

TEST_F(ModExec, UpdateModsRunsOnlyWhenTheListChanged) {
  writemodfile("a.om", MODA);
  enablemod("a.om");
  testing::internal::CaptureStderr();
  updatemods();
  EXPECT_STREQ(weapondata[700].name, "Alpha Blade");
  // The file changes on disk while the enabled list stays the same; updatemods goes by the list,
  // so "Edited" must not show up.
  writemodfile("a.om", "#modname \"A\"\n#newweapon 700\n#name \"Edited\"\n#end\n");
  updatemods();
  EXPECT_STREQ(weapondata[700].name, "Alpha Blade") << "an unchanged list is not executed again";
  disablemod("a.om");
  updatemods();
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(restored == modtablebytes()) << "removing the only mod restores its tables";
}

TEST_F(ModExec, TheGamesListMovesBetweenSettingsAndTheEnabledList) {
  writemodfile("a.om", MODA);
  writemodfile("b.om", MODB);
  enablemod("a.om");
  enablemod("b.om");
  // Start from an empty list, so that what follows can come only from EM2GI. lastmod and hem are
  // indexes of the last entry: -1 means none, 1 means two.
  gameinfo.lastmod = -1;
  EM2GI();
  EXPECT_EQ(gameinfo.lastmod, 1);
  EXPECT_STREQ(gameinfo.modfile[0], "a.om");
  EXPECT_EQ(gameinfo.modmajor[0], 3);
  EXPECT_EQ(gameinfo.modminor[0], 4);
  EXPECT_STREQ(gameinfo.modfile[1], "b.om");

  clearenabledmods();
  EXPECT_EQ(ConfirmGameInfoMods(), 1);
  EnableGameInfoMods();
  EXPECT_EQ(hem, 1);
  EXPECT_STREQ(enabledmods[1], "b.om");

  // Names from a game file never leave the mod directory.
  struct gamelistcase {
    // Slots of the game's list. An empty name is passed over, a repeated one is enabled once, and
    // one with a path is reported missing and not enabled.
    const char *names[3];
    // confirmed is 1 when the whole list is there and -1 otherwise; enabled counts entries, where
    // a plain name such as gone.om counts though its file is missing.
    int confirmed, enabled;
    // The first missing name in list order: the last case has two bad names, and /tmp/b.om is the
    // one expected.
    const char *missing;
  } cases[] = {
      {{"a.om", "", "b.om"}, 1, 2, nullptr},
      {{"a.om", "gone.om", "b.om"}, -1, 3, "gone.om"},
      {{"../a.om", "a.om", "a.om"}, -1, 1, "../a.om"},
      {{"a.om", "/tmp/b.om", "mods\\b.om"}, -1, 1, "/tmp/b.om"},
  };
  for (const gamelistcase &c : cases) {
    gameinfo.lastmod = 2;
    for (int32_t i = 0; i < 3; i++) mystrcpy(gameinfo.modfile[i], c.names[i], MODFILELEN);
    testing::internal::CaptureStdout();
    EXPECT_EQ(ConfirmGameInfoMods(), c.confirmed) << c.names[1];
    const std::string out = testing::internal::GetCapturedStdout();
    if (c.missing) {
      EXPECT_NE(out.find(std::string("The following mod needs to be installed:\n\n") + c.missing), std::string::npos) << out;
    }
    const char *missing = missinggamemod();
    EXPECT_STREQ(missing ? missing : "(none)", c.missing ? c.missing : "(none)");
    EnableGameInfoMods();
    EXPECT_EQ(hem + 1, c.enabled) << c.names[1];
  }
  gameinfo.lastmod = -1;
  EXPECT_EQ(ConfirmGameInfoMods(), 1);
  EnableGameInfoMods();
  EXPECT_EQ(hem, -1);
}

TEST_F(ModExec, AGameWithAMissingModIsNotHosted) {
  gameinfo.lastmod = 0;
  mystrcpy(gameinfo.modfile[0], "gone.om", MODFILELEN);
  EXPECT_EXIT(requiregamemods(), testing::ExitedWithCode(1), "Mod not installed: gone.om");
  // gameinfo is global and TearDown leaves it alone, so the list is emptied by hand.
  gameinfo.lastmod = -1;
}

}  // namespace
