// The Game Over screen of a won game hosted with a window: its score graphs
// and back, and the key that lets hosting go on.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "host/gameover.h"
#include "host/phases.h"
#include "host/progress.h"
#include "host/screens/gameover.h"
#include "tests/screens/screenfixture.h"
#include "tests/support/display/uiscript.h"
#include "tests/support/game/fixturegame.h"

namespace {

class GameOver : public ScreenTest {};

TEST_F(GameOver, ScoreGraphsComeBackAndItsKeyLetsHostingGoOn) {
  registerhostscreens();
  ASSERT_TRUE(gameover_screen);
  makefixturegame();
  gameinfo.winner = FIXA;
  waitstate.step[0] = 0;
  uiscript s;
  s.name = "gameover";
  s.steps = {uikey("Game Over!", 's'), uikey("Provinces", SDLK_ESCAPE), uikey("Game Over!", 67)};
  EXPECT_EQ(uirun(s, [] { host_winners(); }), "");
  EXPECT_STREQ(waitstate.step, "Thinking...");
}

}  // namespace
