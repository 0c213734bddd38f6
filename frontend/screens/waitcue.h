// Small input and sound routines of the screens.
#pragma once
#include <cstdint>

void waitrelease();  // returns once no mouse button is held
// One frame in which Space, Enter and Esc all give action 1: its action.
int32_t waitkey();
void soundcue(int32_t sample);  // full volume, centred, when sound is on
