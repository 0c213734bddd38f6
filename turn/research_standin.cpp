// Stand-ins until the research screen's rules are written: the researchers'
// points are shared by the percentages as they are, and the percentages are
// left alone.
#include "turn/research.h"

#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_numbers.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/rules_paths.h"
#include "turn/orders.h"

void fixresearch(int32_t, int32_t) {}

int32_t calcresearch(int32_t k, int32_t school) {
  if (k < 0 || k >= MAXKINGDOMS || school < -1 || school >= RESEARCHSCHOOLS) return 0;
  if (kingdom[k].controller != CTRL_HUMAN && kingdom[k].controller != CTRL_AI) return 0;
  int64_t rp = 0;
  for (int32_t c = 0; c <= highestcom && c < MAXCOMS; c++) {
    int32_t u = com[c].unr;
    if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].owner != k || unit[u].lnr < 1) continue;
    if (com[c].host_order == ORD_RESEARCH) rp += comresearch(c, 0);
  }
  if (school >= 0) rp = rp * research[k].alloc[school] / 100;
  return rp > 30000 ? 30000 : static_cast<int32_t>(rp);
}
