#include "startup/modlist.h"

#include <cstring>

#include "foundation/fatal.h"
#include "foundation/strings.h"

static char modnames[MAXMODS][MODNAMELEN];
static int32_t hmod = -1;  // last used index

static int32_t modindex(const char *name) {
  for (int32_t i = 0; i <= hmod; i++)
    if (strcmp(modnames[i], name) == 0) return i;
  return -1;
}

void cfgenablemod(const char *name) {
  char cut[MODNAMELEN];
  mystrcpy(cut, name, MODNAMELEN);
  int32_t found = modindex(cut);
  if (found < 0 && hmod < MAXMODS - 1) mystrcpy(modnames[++hmod], cut, MODNAMELEN);
  dbgprintf(" Enabledmod %s (%d) hem %d\n", cut, found, hmod);
}

void cfgclearmods() { hmod = -1; }

int32_t cfgmodcount() { return hmod + 1; }

const char *cfgmodname(int32_t i) {
  failif(i < 0 || i > hmod, "cfgmodname: bad mod %d", i);
  return modnames[i];
}
