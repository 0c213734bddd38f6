// What start-up hands to the GUI toolkit: its click sounds and the settings
// it reads. Called in text-only runs too; nothing here needs a window.
#pragma once
#include <cstdint>

extern int32_t guifade;           // fade effects of the boxes
extern int32_t guifastgrx;        // the fast-graphics count
extern int32_t guiscrollkeys[2];  // the two scroll-bar key switches

void setguisounds(int32_t a, int32_t b, int32_t c);    // the three click samples; -1 none
void setguisoundvol(int32_t a, int32_t b, int32_t c);  // their volumes 0..255
