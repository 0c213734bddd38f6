// The terrain chooser of the independents: per era and terrain class the
// lists of group and population type entries. Not changed by mods.
#pragma once
#include <cstdint>

enum { POPCHOOSERROWS = 31 };

// Terrain classes in the order they are tested.
enum {
  PT_DEEPSEA = 0, PT_SEA = 1, PT_CAVE = 2, PT_COAST = 3, PT_FARM = 4,
  PT_FOREST = 5, PT_MOUNTAIN = 6, PT_SWAMP = 7, PT_WASTE = 8, PT_PLAIN = 9,
  PT_CLASSES = 10,
};

// A list holds entries "Gn/p" (group n, population type p; a trailing '*'
// quarters the population) or "-" (nothing), separated by spaces.
struct popchooserrow {
  int8_t era;          // 1 early, 2 middle, 3 late; -1 marks the END row
  int8_t terrain;      // PT_ above
  int16_t rarefrom;    // a first random(100) at or above it leaves the common list
  int16_t specialfrom; // then a second one at or above it takes the special list
  const char *common;
  const char *rare;
  const char *special;
};
extern popchooserrow popchooser[POPCHOOSERROWS];
