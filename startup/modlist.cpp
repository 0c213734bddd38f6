/*
 * Passes the start-up's calls through to the mod subsystem's enabled list, in which hem indexes
 * the last entry, -1 when empty.
 */
#include "startup/modlist.h"

#include "foundation/fatal.h"
#include "mods/modfiles.h"

static_assert((int)MAXMODS == (int)MAXMODFILES && (int)MODNAMELEN == (int)MODFILENAMELEN, "one enabled list");

void cfgenablemod(const char *name) { enablemod(name); }

void cfgclearmods() { clearenabledmods(); }

int32_t cfgmodcount() { return hem + 1; }

const char *cfgmodname(int32_t i) {
  failif(i < 0 || i > hem, "cfgmodname: bad mod %d", i);
  return enabledmods[i];
}
