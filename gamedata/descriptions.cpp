#include "gamedata/descriptions.h"

#include <cstdarg>
#include <cstdio>

#include "foundation/fatal.h"
#include "foundation/strings.h"
#include "gamedata/monsters.h"
#include "gamedata/sites.h"
#include "gamedata/spells.h"

static bool isend(const char *e) { return !e || strcaseeq(e, ":end") == 0; }

// The text line of the first group with a key line ":key"; 0 when none.
// A null entry or the ":end" line stops every walk, so a damaged table
// answers 0 instead of running off its end.
static int32_t keysearch(const char *const *tab, int32_t rows, const char *key) {
  if (isend(tab[0])) return 0;
  for (int32_t i = 0;;) {
    const char *e = tab[i];
    if (e[0] == ':' && strcaseeq(e + 1, key) == 0) {
      int32_t j = i + 1;
      while (j < rows && !isend(tab[j]) && tab[j][0] == ':') j++;
      return j < rows && !isend(tab[j]) ? j : 0;
    }
    if (++i >= rows || isend(tab[i])) return 0;
  }
}

int32_t finddescr(const char *fmt, ...) {
  char key[DESCRKEYLEN];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(key, sizeof key, fmt, ap);
  va_end(ap);
  return keysearch(descrdata, DESCRROWS, key);
}

int32_t mondescr(int32_t mnr) {
  failif(mnr < 0 || mnr >= MONROWS, "mondescr: bad m");
  int32_t d = finddescr("mon%d", mnr);
  if (d > 0 && descrdata[d][0]) return d;
  d = finddescr("%s", mondata[mnr].name);
  return d > 0 && descrdata[d][0] ? d : 0;
}

int32_t getspldscr(int32_t spellnr) {
  failif(spellnr < 0 || spellnr >= SPELLROWS, "getspldscr: bad splnr");
  return keysearch(spldscrdata, SPLDSCRROWS, spelldata[spellnr].name);
}

// Sites share names (two "Clear Spring"s), so their texts go by number.
int32_t sitedescr(int32_t snr) {
  if (snr < 1 || snr >= SITEROWS) return 0;
  const int32_t d = finddescr("site%d", snr);
  return d > 0 ? d : finddescr("%s", sitedata[snr].name);
}
