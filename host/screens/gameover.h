// The Game Over screen a window's host shows when the game has been won.
#pragma once
#include <cstdint>

// 1 when hosting goes on, 0 when the program is to end.
int32_t gameoverscreen();
// Puts it into gameover_screen unless a test put a screen there first.
void registerhostscreens();
