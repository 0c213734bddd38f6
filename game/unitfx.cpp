/*
 * Updates the slot that already holds the ability, or else puts it into a free one.
 */
#include "game/unitfx.h"
#include <algorithm>
#include "foundation/fatal.h"
#include "game/landunits.h"
#include "game/records_unit.h"

int32_t addunitfx(int32_t unr, int32_t id, int32_t value, uint32_t add) {
  dbgprintf("addunitfx: unr%d fx%d fxattr%d\n", unr, id, value);
  if (unr < 0 || unr >= MAXUNITS) return -1;
  unitrec &u = unit[unr];
  noteunitchange(unr);
  // This search must finish first, or an earlier free slot could take a second copy.
  for (int32_t i = 0; i < 4; i++)
    if (u.fxid[i] == id) {
      // With 3 held and 5 given, the slot gets 8 with add set and 5 without.
      u.fxval[i] = (int16_t)(add ? u.fxval[i] + value : std::max<int32_t>(u.fxval[i], value));
      return i;
    }
  // A slot with value 0 is free whatever its id.
  for (int32_t i = 0; i < 4; i++)
    if (u.fxid[i] == 0 || u.fxval[i] == 0) {
      int32_t old = u.fxval[i];
      u.fxid[i] = (uint16_t)id;
      u.fxval[i] = (int16_t)(add ? old + value : std::max(old, value));
      return i;
    }
  return -1;
}
