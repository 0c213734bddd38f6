// The credits roll, sped up by the wheel: it rolls to its end, shows the
// empty screen of its last blank row and starts again from the top, until
// Esc; turning the wheel back far enough rolls it backwards.
#include <SDL.h>

#include <string>

#include "frontend/screens/credits.h"
#include "gui/guidata.h"
#include "tests/screens/screenfixture.h"
#include "tests/support/display/uiscript.h"
#include "tests/support/display/vdisplay.h"

namespace {

class Credits : public ScreenTest {};

// Wheel steps, as the SDL buttons of the wheel give them.
void wheel(int32_t steps) {
  const int32_t button = steps > 0 ? SDL_BUTTON_WHEELUP : SDL_BUTTON_WHEELDOWN;
  for (int32_t i = 0; i < (steps > 0 ? steps : -steps); i++) {
    pushbutton(button, true, 5, 5);
    pushbutton(button, false, 5, 5);
  }
}

bool showsanytext() {
  for (int32_t i = 0; i <= highestarea; i++)
    if (guiareas[i].h > 0 && guiareas[i].text[0] && guiareas[i].text[0] != ' ') return true;
  return false;
}

TEST_F(Credits, RollsToAnEmptyScreenAndStartsAgainUntilEsc) {
  // 0: rolling towards the end, 1: the end was on screen, 2: then empty, 3: the title again.
  int32_t phase = 0;
  uieveryframe = [&] {
    if (phase == 0 && uihastext("Thank you for playing")) phase = 1;
    else if (phase == 1 && !showsanytext()) phase = 2;
    else if (phase == 2 && uihastext("Thrones of Quellaris")) phase = 3;
  };
  uiscript s;
  s.name = "credits";
  s.shots = false;
  s.waitframes = 600;
  s.steps = {uicheck("", [] { wheel(150); }), uicheck("Thank you for playing", nullptr),
             uicheck("Thrones of Quellaris", [&] {
               if (phase < 3) uifail("the title came back without the empty screen: phase " + std::to_string(phase));
             })};
  s.steps[2].key = SDLK_ESCAPE;
  EXPECT_EQ(uirun(s, creditsroll), "") << "phase " << phase;
  uieveryframe = nullptr;
  EXPECT_EQ(phase, 3);
}

}  // namespace
