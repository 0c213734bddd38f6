// What the map screen tests share: the program's window on the virtual
// display with the shipped data, the shipped small map, pictures made in
// the test, the GUI areas of a frame, and a scripted next frame.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gui/guidata.h"

// The window at 1024 x 768 (or the size given), the settings reset, the
// sprites, font and unit sprite labels of the shipped data.
class MapWindowTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

void resizewindow(int32_t w, int32_t h);
// The fixture game with the map state emptied: no picture, a picture size of
// w x h, the camera at its centre at zoom 1, every province known.
void fixturemap(int32_t w = 500, int32_t h = 400);
// A shipped map (or the small one) read as a new game reads it, from the
// data directory, over the fixture game's nations and holdings.
void shippedmap(const char *map);
void smallmap();
// The mid-size map with every province held by one of the fixture's three
// nations, forts and temples spread over them, and A's god and army moved to
// the province nearest the map's centre, which it returns.
int32_t midsizegame();
// A picture of w x h in the test's directory (found as a user's map):
// colour by position, alpha 255 unless a pixel is given.
void testpicture(const char *name, int32_t w, int32_t h, int32_t alphax = -1, int32_t alphay = -1,
                 uint8_t alpha = 255);
// Its pixel at (x, y), rows from the top.
void picturecolour(int32_t w, int32_t x, int32_t y, uint8_t out[3]);

// GUI areas of one sprite sheet (and frame, -1 any) in the current frame.
std::vector<const guiarea *> areasof(int32_t file, int32_t nr = -1);
// Texts of the box items of the current frame.
std::vector<std::string> boxtexts();

// Runs fn before the swap of each following frame, with the frame's number
// from 1; cleared by TearDown.
void everyframe(std::function<void(int32_t)> fn);
// The window pixel of a virtual point.
int32_t winx(float vx);
int32_t winy(float vy);
void clickat(float vx, float vy, int32_t button = 1);
void typekey(int32_t sym);
// Compares the last frame, shrunk 8 times, with the stored picture
// tests/screens/<name>_ref.tga within a tolerance for renderer differences;
// without one it writes it and fails.
void matchesstored(const std::string &name);
// The map frame over the current game: the map and every province's
// overlay, until Esc; the frames drawn.
int32_t mapframe(int32_t viewer);
