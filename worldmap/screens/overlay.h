// What the map shows over the picture for each province: flags, forts,
// temples, victory points, the income box, markers, names, armies and the
// movement arrows of the viewer's commanders (the game view), or a neutral
// flag and the terrain icons (the map editor's view).
#pragma once
#include <cstdint>

#include "game/records_numbers.h"

// mapfilter bits
enum : int32_t {
  MF_ORVANE = 0x1,
  MF_FLAGS = 0x4,
  MF_ARMIES = 0x8,
  MF_ARROWS = 0x10,
  MF_MISC = 0x40,
  MF_INCOMEBOX = 0x80,
  MF_FORTS = 0x100,
  MF_TEMPLES = 0x200,
  MF_NAMES = 0x400,
};
extern int32_t mapfilter;  // the viewer's map filter word; the province view copies it in

// The map editor's display switches, for the whole run.
extern int32_t markterrain, markthrone, markstart, markmanysites;

// When each commander's order arrow was given (timems), 1 once grown, 0 none.
extern uint32_t arrowtime[MAXCOMS];

enum { OVERLAY_EDITOR = 1, OVERLAY_GAME = 2 };
// The flag's side as a part of the symbol size.
constexpr float MAPFLAG = 1.0f;
// Adds the province's symbols to the frame's GUI areas.
void drawlandsymbols(int32_t viewer, int32_t lnr, int32_t mode, int32_t selected);
// One arrow from a province to the nearest copy of another; the four colour
// values are not used.
void drawmovearrow(int32_t from, int32_t to, int32_t kind, uint32_t start, float r, float g, float b, float a,
                   float size);
