// The developers' browsers of the built-in data, opened from the console.
#pragma once
#include <cstdint>

void browsenations();  // nations with their pretender forms
void browseflags();    // every nation's flag
void browseheroes();   // the national heroes
void browsegods();     // the pretender forms
void browsemonsters(int32_t first, int32_t last);  // monster types first..last
void warmatrixbox();   // the wars of the computer players and the war matrix
