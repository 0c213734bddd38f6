// The sway record of each kingdom: the god's scales, title, state and blessings.
#pragma once
#include <cstdint>
#include "game/records_numbers.h"

enum { TITLELEN = 250, GODEFFECTS = 64 };

// godstate
enum : uint32_t { GOD_AWAKE = 0, GOD_DORMANT = 1, GOD_IMPRISONED = 2 };

struct orvanesrec {
  int8_t godscales[6];     // -3..3; positive = turmoil, sloth, cold, death, misfortune, drain
  char title[TITLELEN];    // ruler's title or epithet
  uint32_t godstate;       // GOD_ values
  uint32_t godstate2;      // second state word of the pretender design
  uint32_t effid[GODEFFECTS];  // blessing and throne effects; the list ends at the first 0
  int32_t effval[GODEFFECTS];
};

extern orvanesrec orvanes[MAXKINGDOMS];

void clearorvanes();  // every record to 0
