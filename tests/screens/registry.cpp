// The screen registry: every screen entry function with the fixture that
// opens it. Each is opened at four window sizes; every box it shows must lie
// inside the screen, and its leaving key (Esc unless the row says otherwise)
// must bring the entry function back. A screen is added as one row.
#include <SDL.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "game/dialogs.h"
#include "gui/dialogs.h"
#include "tests/screens/screenfixture.h"
#include "tests/support/display/uiscript.h"

namespace {

struct screenentry {
  const char *name;
  const char *box;             // what shows that it is up: a title or a text of its items
  std::function<void()> open;  // the fixture and the entry function
  uistep leave;                // what leaves it; a step without input: it returns by itself
};

char answer[INPUTFIELD];

uistep esc() { return uikey("", SDLK_ESCAPE); }
uistep clickon(int32_t action) { return uiclick("", action); }
uistep none() { return uistep{}; }

const std::vector<screenentry> &registry() {
  static const std::vector<screenentry> rows = {
      {"message box", "The registry's message", [] { guimsgbox("The registry's message"); }, esc()},
      {"input box", "Registry question", [] { guiinputbox("Registry question", answer, 20, 1, 1); }, clickon(2)},
      {"masked input box", "Registry password", [] { maskedinputbox("Registry password", answer, 20, 1); },
       clickon(2)},
      {"progress bar", "Registry progress",
       [] {
         for (int32_t i = 0; i < 5; i++) guishowprogress("Registry progress", i * 20, "step");
       },
       none()},
  };
  return rows;
}

class Registry : public ScreenTest {};

TEST_F(Registry, EveryScreenFitsEverySizeAndLeaves) {
  const int32_t sizes[][2] = {{640, 480}, {800, 600}, {1024, 768}, {1600, 1200}};
  for (auto &sz : sizes) {
    ASSERT_EQ(windowsize(sz[0], sz[1]), "");
    for (const screenentry &e : registry()) {
      const std::string at = std::string(e.name) + " at " + std::to_string(sz[0]) + " x " + std::to_string(sz[1]);
      std::string outside;
      uiscript s;
      s.name = "registry_" + std::to_string(sz[0]);
      s.shots = false;
      uistep look = uicheck(e.box, [&] {
        if (outside.empty()) outside = boxesinside();
      });
      s.steps.push_back(look);
      if (e.leave.key || e.leave.action || !e.leave.text.empty()) {
        uistep leave = e.leave;
        if (leave.box.empty()) leave.box = e.box;
        s.steps.push_back(leave);
      }
      EXPECT_EQ(uirun(s, e.open), "") << at;
      EXPECT_EQ(outside, "") << at;
    }
  }
  ASSERT_EQ(windowsize(1024, 768), "");
}

}  // namespace
