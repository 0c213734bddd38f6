// The Mod Preferences screen and a mod's information screen under a script,
// on three test mods in a mod directory of the test's own: the enabled list
// the clicks build, the version texts, the banner rule and what the
// configuration file keeps.
#include <SDL.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "foundation/strings.h"
#include "frontend/screens/preferences.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "gui/boxitems.h"
#include "gui/guiareas.h"
#include "gui/guidata.h"
#include "gui/guitex.h"
#include "mods/modfiles.h"
#include "mods/screens/modprefs.h"
#include "startup/config.h"
#include "tests/screens/screenfixture.h"
#include "tests/support/display/programrun.h"
#include "tests/support/display/uiscript.h"

namespace modscreens_test_file {
namespace {

class ModScreens : public ScreenTest {
 protected:
  // Both directories outlive a test, so the configuration and the three mods are removed here as
  // well as the lists in memory. Otherwise the test without mods could find those of the other
  // one.
  void SetUp() override {
    ScreenTest::SetUp();
    mkdir("modconf", 0755);
    mystrcpy(confpath, "modconf", PATHSIZE);
    remove("modconf/orv4config");
    mkdir("screenmods", 0755);
    mystrcpy(modpath, "screenmods", PATHSIZE);
    for (const char *f : {"alpha.om", "beta.om", "gamma.om"}) remove((std::string("screenmods/") + f).c_str());
    clearenabledmods();
    // The screen saves through this hook. With confpath already pointing at modconf, the result
    // goes to the test's own directory.
    saveprefs = saveconfig;
  }
  void TearDown() override {
    saveprefs = nullptr;
    clearenabledmods();
    // -1 is the empty list, as these variables hold the last index and not a count.
    highinstalled = -1;
    ScreenTest::TearDown();
  }
  // The three cover the banner cases: an icon outside the mod directory, an icon inside it, and no
  // icon. Alpha's 1.5 has to be shown as 1.05, while 2.10 and 1.0 stay as written.
  static void threemods() {
    writefile("screenmods/alpha.om", "#modname \"Alpha\"\n#version 1.5\n#icon \"../x.tga\"\n#description \"First\"\n");
    writefile("screenmods/beta.om", "#modname \"Beta\"\n#version 2.10\n#icon \"beta.tga\"\n#description \"Second\"\n");
    writefile("screenmods/gamma.om", "#modname \"Gamma\"\n#version 1.0\n");
  }
};

// The order is kept, because the order of enabling is what the test is about. hem is the last
// index, so -1 gives an empty vector.
std::vector<std::string> enabledlist() {
  std::vector<std::string> v;
  for (int32_t i = 0; i <= hem; i++) v.push_back(enabledmods[i]);
  return v;
}

// The check holds its own copy of want, since it runs long after this call has returned. It sees
// the list before the step's own click changes it.
uistep inlist(uistep s, std::vector<std::string> want) {
  s.check = [want] {
    if (enabledlist() != want) uifail("enabled list of " + std::to_string(hem + 1) + " names, not as expected");
  };
  return s;
}

// The information screen of a mod: its version text, and the banner it shows.
uistep info(const std::string &version, bool shipped) {
  uistep s = uikey(version, SDLK_ESCAPE);
  s.check = [shipped] {
    // Textures are compared by number: the shipped banner's is looked up by its path and set
    // against the one the screen shows.
    const uint32_t banner = mtttex(findmtt((std::string(datapath) + "/modbanner.tga").c_str()));
    uint32_t shown = 0;
    for (int32_t i = 0; i <= highestitem; i++)
      if (boxitems[i].type == IT_TEX) shown = boxitems[i].tex;
    if (!shown) uifail("no banner");
    if ((shown == banner) != shipped) uifail(shipped ? "not the shipped banner" : "the shipped banner");
  };
  return s;
}

const char *const LIST = "Mod Preferences";

TEST_F(ModScreens, EnabledInClickOrderAndKept) {
  threemods();
  // The picture outside the mod directory that "../x.tga" would reach, and Beta's own.
  const std::string pic = slurpfile(std::string(datapath) + "/guititle.tga");
  // The file really exists one level above screenmods, so Alpha showing the shipped banner comes
  // from the rule on icon paths and not from a missing picture.
  writefile("x.tga", pic);
  writefile("screenmods/beta.tga", pic);
  uiscript s;
  s.name = "modprefs";
  s.shots = false;
  // Gamma and then Alpha give gamma, alpha. Switching Gamma off and on again moves it to the end:
  // alpha, gamma. Beta is added and taken away, so the list closes the same way. The empty steps
  // at 6, 8 and 10 are filled in below.
  s.steps = {uiclicktext(LIST, "Gamma"),
             uiclicktext(LIST, "Alpha"),
             inlist(uiclicktext(LIST, "Gamma (enabled)"), {"gamma.om", "alpha.om"}),
             uiclicktext(LIST, "Gamma"),
             inlist(uiclicktext(LIST, "Beta"), {"alpha.om", "gamma.om"}),
             uiclicktext(LIST, "Beta (enabled)"),
             uistep{},
             info("Alpha, version 1.05", true),
             uistep{},
             info("Beta, version 2.10", false),
             uistep{},
             info("Gamma, version 1.0", true),
             inlist(uikey(LIST, SDLK_ESCAPE), {"alpha.om", "gamma.om"})};
  // The right clicks that open the information screens.
  const char *rows[] = {"Alpha (enabled)", "Beta", "Gamma (enabled)"};
  // 6 + 2 * k gives steps 6, 8 and 10. Inserting a step earlier in the list shifts these places.
  for (int32_t k = 0; k < 3; k++) {
    s.steps[6 + 2 * k] = uiclicktext(LIST, rows[k]);
    s.steps[6 + 2 * k].button = 3;
  }
  ASSERT_EQ(uirun(s, modprefs), "");
  // The list in memory is emptied first, so the names compared next can only come from the
  // configuration file.
  clearenabledmods();
  loadconfig();
  EXPECT_EQ(enabledlist(), (std::vector<std::string>{"alpha.om", "gamma.om"}));
}

TEST_F(ModScreens, WithoutModsOnlyTheTitleAndExit) {
  uiscript s;
  s.name = "nomods";
  s.shots = false;
  s.steps = {uikey(LIST, SDLK_RETURN)};
  // With no mod installed, a text item other than "Exit" would be a row that should not be there.
  s.steps[0].check = [] {
    for (int32_t i = 0; i <= highestitem; i++)
      if (boxitems[i].type == IT_TEXT && std::string(boxitems[i].text) != "Exit")
        uifail(std::string("an item \"") + boxitems[i].text + "\"");
  };
  EXPECT_EQ(uirun(s, modprefs), "");
}

}  // namespace
}  // namespace modscreens_test_file
