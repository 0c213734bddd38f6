// The commanders of a grown full-size game: one unit in sixty leads, as one
// squad, the units of his nation that stand 1..8 map lengths after him.
#pragma once
#include <cstdio>

#include "game/records_com.h"
#include "game/records_numbers.h"
#include "game/records_unit.h"
#include "tests/support/game/fixturegame.h"

// ownerof(u) is the nation of the leader unit u, or 0 for none.
template <class OWNEROF>
void benchsquads(int32_t units, OWNEROF ownerof) {
  int32_t c = highestcom;
  for (int32_t u = FIXUNITS; u < units && c < MAXCOMS - 1; u += 60) {
    const int32_t owner = ownerof(u);
    if (owner == 0) continue;
    unit[u].owner = static_cast<int16_t>(owner);
    c++;
    clearcom(c);
    snprintf(com[c].name, COMNAMELEN, "Leader %d", c);
    com[c].unr = u;
    unit[u].cnr = c;
    unit[u].mnr = FIXLEADERTYPE;
    const int32_t squad = owner * SQUADSPERKDM + 100 + c % 4000;
    com[c].snr[0] = squad;
    for (int32_t v = u + MAXLNR; v < units && v < u + 9 * MAXLNR; v += MAXLNR) {
      unit[v].owner = static_cast<int16_t>(owner);
      unit[v].mnr = FIXTROOPTYPE;
      unit[v].snr = squad;
    }
  }
  highestcom = c;
}
