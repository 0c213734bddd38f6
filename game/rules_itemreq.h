// Abilities that need the unit statistics or the unit counts: whether a
// unit may use a magic item, an ability that a living type elsewhere can
// switch off, and an ability summed over an allied army.
#pragma once
#include <cstdint>
#include "game/fxcodes.h"

// Item requirements (unit abilities an item may carry).
enum {
  FX_MINSIZE = 384,
  FX_MAXSIZE = 385,
  FX_MINSTR = 386,
  FX_MINHANDS = 387,
  FX_SWITCHEDOFFBY = 433,  // a monster type whose living presence switches the ability off
  FX_REQEYES = 454,
  FX_FORBIDFLAGS = 455,    // type flag bits that may not be set
  FX_NEEDFLAGS = 456,      // type flag bits that must all be set
};

int32_t canuseitem(int32_t unr, int32_t item);  // 1 when the unit meets every requirement
// getunitfx, but 0 while a unit of the type the unit names in ability 433
// lives anywhere on the map.
int32_t condunitfx(int32_t unr, int32_t attr, int32_t sum);
// landfxsum over the units of the player's allies.
int32_t landfxsumallied(int32_t lnr, int32_t player, int32_t attr, int32_t sum);
