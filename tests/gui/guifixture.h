// What the GUI tests share: the shipped font's widths loaded once, a fresh
// GUI for every test, and the log of the test so far.
#pragma once
#include <gtest/gtest.h>

#include <string>

// The font of the build's data: its widths (text-only tests) or the whole
// font (under the virtual display).
std::string shippedfont();
// The log of this test's directory.
std::string guilog();
// How often a text occurs in the log.
int32_t logcount(const std::string &text);

// Text-only: the font's widths, an empty GUI on an 800 x 600 screen.
class GuiTest : public testing::Test {
 protected:
  void SetUp() override;
};

// Under the virtual display: the program's window of 1024 x 768 with the
// graphics start-up done, the font and the GUI textures loaded.
class GuiWindowTest : public GuiTest {
 protected:
  void SetUp() override;
};

// Window pixels of a virtual point; SDL counts y from the top.
int32_t windowx(float vx);
int32_t windowy(float vy);
// The SDL events of the pointer moving to a virtual point and a click of the
// SDL button there, and of a key typed.
void pushclick(float vx, float vy, int32_t button = 1);
void pushtyped(int32_t sym, int32_t mod = 0);
