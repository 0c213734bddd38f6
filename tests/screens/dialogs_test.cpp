// The windowed dialogs driven by typed keys: the masked input box shows one
// star per character, whatever was typed, keeps no more than its field, and
// hands the text over only on Ok.
#include <SDL.h>

#include <cstring>
#include <string>

#include "gui/dialogs.h"
#include "gfx/frame.h"
#include "gfx/window.h"
#include "gui/guidata.h"
#include "tests/screens/screenfixture.h"
#include "tests/support/display/uiscript.h"
#include "tests/support/display/vdisplay.h"

namespace {

// The pixels of the first box in the last frame.
std::vector<uint8_t> boxpixels() {
  const box &b = boxes[0];
  const int32_t x0 = static_cast<int32_t>(b.x * scrw / vscrw), x1 = static_cast<int32_t>((b.x + b.w) * scrw / vscrw);
  const int32_t y0 = static_cast<int32_t>(b.y * scrh / vscrh), y1 = static_cast<int32_t>((b.y + b.h) * scrh / vscrh);
  std::vector<uint8_t> px;
  for (int32_t y = y0; y < y1; y++)
    for (int32_t x = x0; x < x1; x++)
      for (int32_t c = 0; c < 3; c++) px.push_back(lastframe.at(x, y, c));
  return px;
}

class Dialogs : public ScreenTest {};

TEST_F(Dialogs, MaskedInputShowsStarsOnlyAndIsBounded) {
  // What the field looks like after each text: equal lengths look alike.
  struct {
    const char *typed;
    int32_t n;
    const char *got;
  } cases[] = {{"abc", 20, "abc"}, {"xyz", 20, "xyz"}, {"abcd", 20, "abcd"}, {"a;b c'd\"efghijklmnop", 8, "a;b c'd"}};
  std::vector<std::vector<uint8_t>> frames;
  for (auto &c : cases) {
    char buf[40];
    memset(buf, 'Q', sizeof buf);
    uiscript s;
    s.name = "maskedinput";
    s.steps = {uitype("Password", c.typed), uicheck("Password", [&] { frames.push_back(boxpixels()); }),
               uiclick("Password", 1)};
    s.steps[1].frames = 2;
    s.shots = false;
    int32_t r = -9;
    pushmotion(1, 1);  // off the buttons the last case clicked
    ASSERT_EQ(uirun(s, [&] { r = maskedinputbox("Password", buf, c.n, 1); }), "") << c.typed;
    EXPECT_EQ(r, 1);
    EXPECT_STREQ(buf, c.got);
    EXPECT_EQ(highestarea, -1) << "nothing points at the box's storage once it returned";
  }
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_TRUE(frames[0] == frames[1]) << "\"abc\" and \"xyz\" show alike";
  EXPECT_FALSE(frames[0] == frames[2]) << "a fourth star shows";

  char buf[20] = "kept";
  uiscript s;
  s.name = "maskedcancel";
  s.steps = {uitype("Password", "secret"), uiclick("Password", 2)};
  int32_t r = -9;
  ASSERT_EQ(uirun(s, [&] { r = maskedinputbox("Password", buf, sizeof buf, 1); }), "");
  EXPECT_EQ(r, 0);
  EXPECT_STREQ(buf, "") << "Cancel hands nothing over";
}

TEST_F(Dialogs, AScriptNamesTheStepAndTheBoxSeen) {
  uiscript s;
  s.name = "wrongbox";
  s.waitframes = 20;
  s.steps = {uikey("Not this one", SDLK_RETURN)};
  const std::string why = uirun(s, [] { guimsgbox("Some message"); });
  EXPECT_NE(why.find("step 1"), std::string::npos) << why;
  EXPECT_NE(why.find("\"Not this one\" was not up"), std::string::npos) << why;
  EXPECT_NE(why.find("\"Some message\""), std::string::npos) << why;
}

}  // namespace
