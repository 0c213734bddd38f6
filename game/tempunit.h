// A unit or commander made only to be shown in a box (a monster type that
// has no unit yet) and taken away again without a trace: no death effects,
// no draw of the game generator, the table counters and the slots it took
// as they were before.
#pragma once
#include <cstdint>

#include "game/records_com.h"
#include "game/records_unit.h"

struct tempunit {
  int32_t unr = -1;
  int32_t cnr = -1;
  // What the maker saves to put back.
  int32_t highunit = -1, highcom = -1;
  int32_t randpos = 0, randshift = 0, randmix = 0;
  uint16_t preview = 0;
  int32_t holders[4] = {-1, -1, -1, -1};  // commanders whose body the unit slot was
  unitrec oldunit{};
  comrec oldcom{};
};

// A sample unit of the type for the owner (a commander when asked), on the
// province when lnr is 0 or more; the unit number, -1 when none could be made.
int32_t maketempunit(tempunit &t, int32_t mnr, int32_t owner, int32_t lnr, bool commander);
// Takes it away and puts back what its making changed; nothing when none was made.
void releasetempunit(tempunit &t);
