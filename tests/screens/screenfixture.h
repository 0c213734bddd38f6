// What the screen tests share: the program's window under the virtual
// display with the graphics start-up done and the shipped font and sprites
// loaded, a fresh GUI and settings for every test, and the window sizes the
// screens are opened at.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

class ScreenTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// Resizes the window: empty when it took the size.
std::string windowsize(int32_t w, int32_t h);
// Every box lies inside the virtual screen: empty, else the first that does not.
std::string boxesinside();
// The folder of the stored pictures.
std::string storedpictures();
// Fresh "saves" and "tmp" folders of the test as the save and temporary
// paths; a turn's password prompt is answered with A's password.
void freshgamedirs();
// Hosts a game's turn text-only under a fixed clock: hostturn's result.
int32_t hostfixed(const char *game, int32_t turn);
// Hosts a game's turn text-only under a fixed clock, then reads the new
// master file in: the turn it holds, -1 when the host or the reading failed.
int32_t hostandload(const char *game, int32_t turn);
