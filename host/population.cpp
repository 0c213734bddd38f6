/*
 * Takes people from a province, holding population at zero or above and corpses at the 16-bit
 * maximum; popkillpct turns a percentage into a number and leaves the rest to killpop.
 */
#include "host/population.h"

#include "foundation/fatal.h"
#include "game/records_land.h"

int32_t killpop(int32_t lnr, int32_t n, int32_t nocorpsepct) {
  if (lnr < 0) return 0;
  quitif(lnr >= MAXLANDS, "killpop: bad lnr");
  landrec &l = land[lnr];
  int32_t killed = n < 0 ? 0 : n;
  if (killed > l.population) killed = l.population < 0 ? 0 : l.population;
  l.population = static_cast<int16_t>(l.population - killed);
  int32_t corpses = l.corpses[0] + killed - killed * nocorpsepct / 100;
  l.corpses[0] = static_cast<int16_t>(corpses > 32767 ? 32767 : corpses);
  return killed;
}

int32_t popkillpct(int32_t lnr, int32_t pct, int32_t nocorpsepct) {
  if (lnr < 0) return 0;
  quitif(lnr >= MAXLANDS, "popkillpct: bad lnr");
  if (pct < 0) pct = 0;
  if (pct > 100) pct = 100;
  // Adding 99 rounds up: 5 percent of 150 is 7.5 and kills 8, and 1 percent of 1 still kills 1.
  int32_t n = (land[lnr].population * pct + 99) / 100;
  return killpop(lnr, n, nocorpsepct);
}
