// The end credits and the random tips of the title menu and the progress screen.
#pragma once
#include <cstdint>

void creditsroll();  // rolls until Esc, Enter, Space or a click
// One tip into buf (size bytes): a keyboard tip one time in five, else a
// game tip, drawn from the effects' generator so that no game changes.
void randomtip(char *buf, int32_t size);
