/*
 * Finds a site by name, ignoring case; the first match before the END row wins.
 */
#include "gamedata/sites.h"

#include "foundation/fatal.h"
#include "foundation/strings.h"

int32_t sitename2nr(const char *name) {
  failif(!name, "sitename2nr: bad ptr");
  if (!name) return -1;
  for (int32_t s = 0; s < SITEROWS && sitedata[s].path < SITE_ENDPATH; s++)
    if (strcaseeq(sitedata[s].name, name) == 0) return s;
  return -1;
}
