// The nation chooser, the nation summary page and the era chooser.
#pragma once
#include <cstdint>

// Codes of choosenation besides a nation number.
enum {
  CN_CANCEL = -1,
  CN_NONE = -2,
  CN_EVERYONE = 999,
  CN_ALLIES = 998,
  CN_RANDOM = 995,
  CN_RANDOMLAND = 994,
  CN_RANDOMWATER = 993,
};

// Modes 1..3 the nations of that era, 5 the kingdoms in play, 6 the human ones.
int32_t choosenation(int32_t mode, int32_t allownone, int32_t alloweveryone, int32_t excluded, int32_t allowallies,
                     int32_t allowrandoms);
// 1 Ok, 2 the 'R' key, 0 Cancel.
int32_t nationsummary(int32_t n, int32_t showgod, int32_t cancel);
// The windowed "Select Era": 1..3, 0 cancelled.
int32_t selecterawindow(int32_t check);
