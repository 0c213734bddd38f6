// Hosting a game whose settings name mods: the host executes them before
// the turn, and refuses a game whose mod is missing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "foundation/fatal.h"
#include "foundation/paths.h"
#include "foundation/strings.h"
#include "game/checkgame.h"
#include "game/guardwords.h"
#include "game/records_gameinfo.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "gamedata/general.h"
#include "gamedata/monsters.h"
#include "gamedata/weapons.h"
#include "host/hostturn.h"
#include "host/phases.h"
#include "mods/modfiles.h"
#include "tests/mods/modfixture.h"
#include "tests/support/game/fixturegame.h"

namespace {

const char *const MODGAME = "modhost";

std::string modhostslurp(const std::string &path) {
  std::string s;
  FILE *f = fopen(path.c_str(), "rb");
  if (!f) return s;
  char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  fclose(f);
  return s;
}

// Maps each file name in the game's directory to its bytes, so comparing two maps shows added,
// removed and changed files alike. The directory has to exist, so writegame must run first.
std::map<std::string, std::string> modhostfiles() {
  std::map<std::string, std::string> out;
  const std::string dir = std::string(savepath) + "/" + MODGAME;
  for (const auto &e : std::filesystem::directory_iterator(dir)) out[e.path().filename().string()] = modhostslurp(e.path().string());
  return out;
}

class ModHosting : public ModTest {
 protected:
  void SetUp() override {
    ModTest::SetUp();
    // resetsettings runs before the assignments below, which could otherwise be lost; textonly,
    // already set by the base class, is therefore set again.
    resetsettings();
    initgeneral();
    setguardwords();
    textonly = 1;
    sounddev = 0;
    checkeveryphase = 1;
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    const std::string save = std::string(cwd) + "/save", tmp = std::string(cwd) + "/tmp";
    mkdirs(save.c_str());
    mkdirs(tmp.c_str());
    mystrcpy(savepath, save.c_str(), PATHSIZE);
    mystrcpy(temppath, tmp.c_str(), PATHSIZE);
    writemodfile("example_arms.om", modhostslurp(ORV4_SOURCE_DIR "/data/mods/example_arms.om"));
    writemodfile("example_realm.om", modhostslurp(ORV4_SOURCE_DIR "/data/mods/example_realm.om"));
  }
  // Builds the fixture game, names one or two mods in its settings and writes it to disk; hostturn
  // then reads the list from there. The order matters: the mod names go into gameinfo after
  // makefixturegame and before writefixturegame.
  void writegame(const char *mod, const char *second = nullptr) {
    makefixturegame();
    // The fixture's types stand past the shipped rows, where a table that
    // mods prepared lets the check see them: they get sound statistics.
    for (int32_t t : {FIXGODTYPE, FIXTROOPTYPE, FIXLEADERTYPE, FIXMONSTERTYPE}) {
      monrow &m = mondata[t];
      m.ap = 12;
      m.mapmove = 2;
      m.str = m.prec = m.att = m.def = m.mr = m.mor = 10;
    }
    // The rows above are filled in directly, so highestmon is moved by hand to FIXMONSTERTYPE.
    highestmon = FIXMONSTERTYPE;
    gameinfo.lastmod = second ? 1 : 0;
    mystrcpy(gameinfo.modfile[0], mod, MODFILELEN);
    if (second) mystrcpy(gameinfo.modfile[1], second, MODFILELEN);
    writefixturegame(MODGAME);
  }
};

TEST_F(ModHosting, TheGamesModIsExecutedAndPassesTheCheck) {
  writegame("example_arms.om");
  // The enabled list is emptied so that example_arms.om, found in it after the turn, can have come
  // just from the game's settings.
  clearenabledmods();
  dbglevel = 1;  // the host runs the full check
  testing::internal::CaptureStderr();
  EXPECT_EQ(hostturn(MODGAME, FIXTURETURN), 0);
  const std::string err = testing::internal::GetCapturedStderr();
  dbglevel = 0;
  EXPECT_EQ(err.find(".om:"), std::string::npos) << "the example has no refused line: " << err;
  EXPECT_EQ(hem, 0);
  EXPECT_STREQ(enabledmods[0], "example_arms.om");
  const int32_t blade = weaponnr("Thornblade");
  ASSERT_EQ(blade, 700);
  EXPECT_EQ(weapondata[weaponnr("Spear")].dmg, 4);
  // The restored value is 100, so 110 comes from the mod.
  EXPECT_EQ(poppergold, 110);
  checkgame(1);
}

// The host checks the game after every phase at log level 1: the realm's
// types, nation, spell and item pass it.
TEST_F(ModHosting, BothExamplesAreHostedAndPassTheCheckAfterEveryPhase) {
  writegame("example_arms.om", "example_realm.om");
  clearenabledmods();
  dbglevel = 1;
  testing::internal::CaptureStderr();
  EXPECT_EQ(hostturn(MODGAME, FIXTURETURN), 0);
  const std::string err = testing::internal::GetCapturedStderr();
  dbglevel = 0;
  EXPECT_EQ(err.find(".om:"), std::string::npos) << "the examples have no refused line: " << err;
  EXPECT_EQ(hem, 1);
  EXPECT_STREQ(mondata[3050].name, "Thorn Warden");
  // The warden of one example carries the blade of the other, so this checks the two mods
  // together.
  EXPECT_EQ(mondata[3050].weapons[0], weaponnr("Thornblade"));
  checkgame(1);
}

TEST_F(ModHosting, AGameWhoseModIsMissingIsNotHosted) {
  writegame("gone.om");
  const auto before = modhostfiles();
  // EXPECT_EXIT runs hostturn in a child process, so its exit leaves this one alive; files written
  // by the child would still be on the shared disk for the comparison below.
  EXPECT_EXIT(hostturn(MODGAME, FIXTURETURN), testing::ExitedWithCode(1), "Mod not installed: gone.om");
  EXPECT_TRUE(modhostfiles() == before) << "nothing is written";
}

}  // namespace
