#include "game/rules_linkrepair.h"
#include "game/records_com.h"
#include "game/records_unit.h"
#include "game/rules_squads.h"
#include "game/squadunits.h"

void fixunitrefs() {
  for (int32_t u = 0; u <= highestunit; u++) {
    unitrec &r = unit[u];
    if (r.hp <= 0 || r.snr == -1) continue;
    int32_t c = findsquadcom(r.snr);
    int32_t cu = c >= 0 ? com[c].unr : -1;
    bool broken = cu < 0 || cu >= MAXUNITS || unit[cu].hp <= 0 || unit[cu].owner != r.owner ||
                  (unit[cu].lnr != r.lnr && unit[cu].lnr != 0);
    if (broken) setunitsnr(u, -1);
  }
}

void fixcomslots() {
  for (int32_t c = 0; c <= highestcom; c++) {
    if (com[c].unr < 0) continue;
    for (int32_t &s : com[c].snr)
      if (s != -1 && squadcount(s) == 0) s = -1;
  }
}
