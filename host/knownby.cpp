// The late host step that remembers for good which provinces each nation
// has come to know by name.
#include <vector>

#include "foundation/fatal.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "host/phases.h"
#include "host/progress.h"
#include "turn/infolevel.h"

void updknowby() {
  dbgprintf2("  updknowby\n");
  knowledgepass(1);
  for (int32_t k = 5; k < MAXKINGDOMS; k++) {
    if (kingdom[k].controller == CTRL_NONE) continue;
    waitscreen("");
    // Marking a province scouted changes no neighbour's part: one memo serves the nation's pass.
    std::vector<int8_t> spreads;
    for (int32_t l = 1; l <= landcount && l <= MAXLNR; l++)
      if (!land[l].scouted[k] && knowsname(l, k, spreads)) land[l].scouted[k] = 1;
  }
  knowledgepass(0);
}
