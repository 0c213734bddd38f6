/*
 * Fills a province's list of fort types. maxfort walks the fort table up to the row whose picture
 * is -1 and passes each type the fort owner may build to addfortopt, which appends it unless it is
 * already listed.
 */
#include "host/forts.h"

#include "foundation/fatal.h"
#include "game/records_land.h"
#include "gamedata/forts.h"
#include "turn/buildmenus.h"

int32_t addfortopt(int32_t lnr, int32_t fort) {
  if (lnr < 0 || lnr > MAXLNR || fort < 1 || landhasfort(lnr, fort)) return -1;
  int16_t *opts = land[lnr].fortopts;
  for (int32_t i = 0; i < FORTOPTS; i++) {
    if (opts[i] >= 1) continue;
    opts[i] = static_cast<int16_t>(fort);
    // Later slots may hold old values, so the terminator is written anew after each addition.
    if (i + 1 < FORTOPTS) opts[i + 1] = 0;
    return i;
  }
  return -1;
}

void maxfort(int32_t lnr) {
  if (lnr < 0 || lnr > MAXLNR) return;
  const landrec &l = land[lnr];
  dbgprintf2("maxfort %d %d %d\n", l.fortowner, lnr, l.fort);
  quitif(l.fortowner < 0, "maxfort");
  for (int32_t t = 1; t < FORTROWS && fortdata[t].picture != -1; t++)
    if (canbuildfort(l.fortowner, lnr, t)) addfortopt(lnr, t);
}
